/*
 * Checks rules that every program window follows, using windows built for the test and fetched
 * through Forms::Get. Buttons answer Return, keypad Enter and Space. An Alt letter that no control
 * answers beeps and enters nothing in any kind of box, while AltGr characters and button mnemonics
 * still work. Tab leaves boxes of several lines, a clickable picture reacts to a left click and
 * takes no focus, and a window opens centred, with a stored layout off the screen brought back
 * onto it. Beeps are counted by the fixture's messages service.
 */
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace {

class RulesForm : public Form {
 public:
  RulesForm() : Form(QStringLiteral("frmRules"), QStringLiteral("TestKey")) {}
  void Form_Load() override {
    auto* layout = new QVBoxLayout(this);
    button = new QPushButton(QStringLiteral("Go"), this);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    resize(300, 200);
  }
  QPushButton* button = nullptr;
  int clicks = 0;
};

// A window with a box of every kind, a grid whose keys enter its cells (as
// the delivery slip's does) and a button reached by its letter.
class BoxesForm : public Form {
 public:
  BoxesForm() : Form(QStringLiteral("frmBoxes"), QStringLiteral("TestKey")) {}
  void Form_Load() override {
    auto* layout = new QVBoxLayout(this);
    line = new QLineEdit(QStringLiteral("1001"), this);
    plain = new QPlainTextEdit(QStringLiteral("Notes"), this);
    rich = new QTextEdit(QStringLiteral("Rich"), this);
    combo = new QComboBox(this);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("Peoria"));
    spin = new QSpinBox(this);
    spin->setValue(12);
    date = new DatePicker(this);
    date->setValue(QDate(2026, 6, 10));
    grid = new DataGrid(this);
    grid->setCols(2);
    grid->setRows(3);
    // The form filters the grid's key presses, so a printable key reaching the grid is recorded in
    // gridTyped, standing in for entry into a cell.
    grid->installEventFilter(this);
    // The ampersand makes G the button's mnemonic, which the Alt test uses below.
    go = new QPushButton(QStringLiteral("&Go"), this);
    QObject::connect(go, &QPushButton::clicked, [this] { ++clicks; });
    // Created and added in this order; the Tab test expects the same order in the focus chain:
    // line, plain, rich, combo.
    for (QWidget* w : std::initializer_list<QWidget*>{line, plain, rich, combo, spin, date, grid, go})
      layout->addWidget(w);
  }
  QLineEdit* line = nullptr;
  QPlainTextEdit* plain = nullptr;
  QTextEdit* rich = nullptr;
  QComboBox* combo = nullptr;
  QSpinBox* spin = nullptr;
  DatePicker* date = nullptr;
  DataGrid* grid = nullptr;
  QPushButton* go = nullptr;
  QString gridTyped;  // what the grid took as typed into its cell
  int clicks = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == grid && event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      // Only one printable character is taken; Tab, the arrows and other keys with empty or
      // control text go on to the form's own filter.
      if (text.size() == 1 && text[0].isPrint()) {
        gridTyped += text;
        return true;
      }
    }
    // Everything else is handed to Form::eventFilter, so the base class's handling stays in force.
    return Form::eventFilter(watched, event);
  }
};

class HouseRulesTest : public ProgramTest {};

TEST_F(HouseRulesTest, AFocusedButtonAnswersReturnEnterAndSpace) {
  RulesForm& f = Forms::Get<RulesForm>();
  QTest::keyClick(f.button, Qt::Key_Return);
  QTest::keyClick(f.button, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(f.button, Qt::Key_Space);
  // Return, keypad Enter and Space give one click each.
  EXPECT_EQ(f.clicks, 3);
  // Ctrl+Return, and Return on a disabled button, click nothing, so the count stays 3.
  QTest::keyClick(f.button, Qt::Key_Return, Qt::ControlModifier);
  f.button->setEnabled(false);
  QTest::keyClick(f.button, Qt::Key_Return);
  EXPECT_EQ(f.clicks, 3);
}

// A letter typed with Alt that no control answers enters nothing, whatever
// the box; AltGr (Alt with Ctrl, or the group switch) still enters its
// character; a letter that a control answers still reaches the control.
TEST_F(HouseRulesTest, AnAltLetterNoControlAnswersEntersNothingInAnyBox) {
  BoxesForm& f = Forms::Get<BoxesForm>();
  Forms::ShowForm(f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const struct {
    const char* what;
    QWidget* box;
    char key;
    std::function<QString()> text;
  } cases[] = {
      {"line", f.line, 'd', [&] { return f.line->text(); }},
      {"plain", f.plain, 'q', [&] { return f.plain->toPlainText(); }},
      {"rich", f.rich, 'e', [&] { return f.rich->toPlainText(); }},
      {"combo", f.combo, 'd', [&] { return f.combo->currentText(); }},
      {"spin", f.spin, '5', [&] { return f.spin->text(); }},
      {"date", f.date, '7', [&] { return f.date->text(); }},
      {"grid", f.grid, 'd', [&] { return f.gridTyped; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.box->setFocus();
    const QString before = c.text();
    const int beeps = messages.beeps;
    // Plain Alt and Alt with Shift make two key presses, two beeps and no text.
    QTest::keyClick(c.box, c.key, Qt::AltModifier);
    QTest::keyClick(c.box, c.key, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(c.text(), before);
    EXPECT_EQ(messages.beeps, beeps + 2);
  }
  // AltGr characters go in.
  f.line->setFocus();
  // Moves the cursor to the end, so the AltGr characters are appended after 1001.
  f.line->end(false);
  // Alt with Ctrl, Alt with the group switch, and the group switch alone each insert @.
  QTest::keyClick(f.line, '@', Qt::AltModifier | Qt::ControlModifier);
  QTest::keyClick(f.line, '@', Qt::AltModifier | Qt::GroupSwitchModifier);
  QTest::keyClick(f.line, '@', Qt::GroupSwitchModifier);
  EXPECT_EQ(f.line->text(), QStringLiteral("1001@@@"));
  // The button's letter clicks it, from a box too, and types nothing.
  QTest::keyClick(f.line, 'g', Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.clicks == 1; }, 1000));
  EXPECT_EQ(f.line->text(), QStringLiteral("1001@@@"));
}

// Tab and Shift+Tab in a box of several lines move to the next and previous
// control, as in every other box, and type nothing into it.
TEST_F(HouseRulesTest, TabInABoxOfSeveralLinesMovesToTheNextControl) {
  BoxesForm& f = Forms::Get<BoxesForm>();
  Forms::ShowForm(f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const struct {
    QWidget* box;
    std::function<QString()> text;
    QWidget* next;
    QWidget* previous;
  } cases[] = {
      {f.plain, [&] { return f.plain->toPlainText(); }, f.rich, f.line},
      {f.rich, [&] { return f.rich->toPlainText(); }, f.combo, f.plain},
  };
  for (const auto& c : cases) {
    // The class name tells the plain and rich boxes apart in a failure message.
    SCOPED_TRACE(c.box->metaObject()->className());
    const QString before = c.text();
    c.box->setFocus();
    QTest::keyClick(c.box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.next);
    c.box->setFocus();
    // Qt delivers Shift+Tab as Backtab with Shift held.
    QTest::keyClick(c.box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.previous);
    // Neither key typed a tab into the box.
    EXPECT_EQ(c.text(), before);
  }
}

TEST_F(HouseRulesTest, AClickablePictureActsOnAClickAndIsNoFocusStop) {
  ClickablePicture picture;
  int clicks = 0;
  picture.onClick = [&] { ++clicks; };
  picture.resize(40, 40);
  QTest::mouseClick(&picture, Qt::LeftButton);
  // Only the left button counts.
  QTest::mouseClick(&picture, Qt::RightButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(picture.focusPolicy(), Qt::NoFocus);
}

TEST_F(HouseRulesTest, AWindowFirstOpensCentredAndAStoredLayoutIsKeptOnTheScreen) {
  // availableGeometry leaves out the areas the desktop reserves, so it is where a window may
  // stand.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  {
    RulesForm& f = Forms::Get<RulesForm>();
    // Centred to within one pixel, which allows for halving an odd difference.
    EXPECT_LE(std::abs(f.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(f.geometry().center().y() - screen.center().y()), 1);
    // Stored far off the screen and larger than it.
    f.setGeometry(screen.right() + 500, screen.bottom() + 500, screen.width() + 200, 150);
    LayoutStore::Save(&f, f.layoutGroup());
    Forms::Unload(f);
    ProcessDeletes();
  }
  RulesForm& again = Forms::Get<RulesForm>();
  // The reloaded window must lie wholly inside the screen area, so it has been moved and narrowed
  // while its height is kept.
  EXPECT_TRUE(screen.contains(again.geometry())) << again.geometry().x() << "," << again.geometry().y();
  EXPECT_EQ(again.height(), 150);
}

}  // namespace
