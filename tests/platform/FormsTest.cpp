/*
 * Exercises the window registry and the Form base class through small test windows. Forms::Get
 * creates a window of a given type on first use and runs its load hook. ShowForm, HideForm, Unload
 * and UnloadAll then drive the activate, deactivate and unload hooks, which the test windows
 * record in one shared journal so each test can compare the exact sequence. Layouts are kept per
 * key and window name across an unload, and ProcessDeletes runs between an unload and the next Get
 * of the same type. The last tests check real message boxes and keyboard use of a menu bar on a
 * shown window.
 */
#include "platform/Forms.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Windows that write what happens to them into one shared journal.
std::vector<std::string> journal;

// Each value of N is a distinct type, so Forms::Get keeps FormA, FormB and FormC as separate
// windows; the name comes from N (frmTest1, frmTest2, frmTest3), while all three share the key
// TestKey.
template <int N>
class TestForm : public Form {
 public:
  TestForm() : Form(QStringLiteral("frmTest%1").arg(N), QStringLiteral("TestKey")) {}
  void Form_Load() override { note("load"); }
  void Form_Activate() override { note("activate"); }
  void Form_Deactivate() override { note("deactivate"); }
  void Form_Unload() override { note("unload"); }

 private:
  // The window name as prefix keeps entries from several windows apart in the one journal, giving
  // entries such as "frmTest2 load".
  void note(const char* what) { journal.push_back(formName().toStdString() + " " + what); }
};
using FormA = TestForm<1>;
using FormB = TestForm<2>;
using FormC = TestForm<3>;

class FormsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The journal is a namespace global that outlives each test, so it is emptied after the base
    // setup and then holds only what the test body causes.
    journal.clear();
  }
};

TEST_F(FormsTest, AWindowLoadsOnceOnFirstUseAndLoadingDoesNotShowIt) {
  FormA& a = Forms::Get<FormA>();
  FormA& again = Forms::Get<FormA>();
  // The second Get returns the same object and does not load again, so the journal below holds one
  // load per window type.
  EXPECT_EQ(&a, &again);
  EXPECT_FALSE(a.isVisible());
  Forms::Get<FormB>();
  EXPECT_EQ(journal, (std::vector<std::string>{"frmTest1 load", "frmTest2 load"}));
  // LoadOrder follows the order of first use, not the order of type or name.
  const auto order = Forms::LoadOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0]->formName(), QStringLiteral("frmTest1"));
  EXPECT_EQ(order[1]->formName(), QStringLiteral("frmTest2"));
}

TEST_F(FormsTest, ShowingAndHidingRunActivateAndDeactivateOnce) {
  FormA& a = Forms::Get<FormA>();
  FormB& b = Forms::Get<FormB>();
  // Cleared so the two load entries from the Gets above do not enter the expected sequence.
  journal.clear();
  Forms::ShowForm(a);
  Forms::ShowForm(a);  // already the active window: nothing runs again
  Forms::ShowForm(b);  // a menu opening a routine window ...
  Forms::HideForm(a);  // ... and hiding itself
  Forms::HideForm(b);
  Forms::ShowForm(a);
  // Traced: showing a activates it; the repeat adds nothing; showing b deactivates a and activates
  // b; hiding a adds nothing because a is no longer active; hiding b deactivates it; showing a
  // activates it again.
  EXPECT_EQ(journal, (std::vector<std::string>{"frmTest1 activate", "frmTest1 deactivate", "frmTest2 activate",
                                               "frmTest2 deactivate", "frmTest1 activate"}));
  EXPECT_TRUE(a.isVisible());
  EXPECT_FALSE(b.isVisible());
  EXPECT_EQ(Forms::ActiveForm(), &a);
}

TEST_F(FormsTest, UnloadAllGoesFromTheLastLoadedToTheFirst) {
  Forms::Get<FormB>();
  Forms::Get<FormA>();
  Forms::Get<FormC>();
  journal.clear();
  // Loaded as B, A, C, so the unloads run C, A, B, that is frmTest3, frmTest1, frmTest2, and the
  // load order is left empty.
  Forms::UnloadAll();
  EXPECT_EQ(journal, (std::vector<std::string>{"frmTest3 unload", "frmTest1 unload", "frmTest2 unload"}));
  EXPECT_TRUE(Forms::LoadOrder().empty());
  EXPECT_FALSE(Forms::IsLoaded<FormA>());
  // Runs between the unload and the next Get, so the Get below builds a new window whose load
  // shows in the journal again.
  ProcessDeletes();
  // A window used again after its unload loads anew.
  journal.clear();
  Forms::Get<FormA>();
  EXPECT_EQ(journal, (std::vector<std::string>{"frmTest1 load"}));
}

TEST_F(FormsTest, TheCloseBoxEndsTheProgramThroughTheExitRoutine) {
  FormA& a = Forms::Get<FormA>();
  Forms::Get<FormB>();
  Forms::ShowForm(a);
  journal.clear();
  // Closing the active window adds one to the fixture's programEnds and unloads every loaded
  // window, B before A: the reverse of their load order, as in UnloadAll.
  a.close();
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"frmTest2 unload", "frmTest1 unload"}));
  EXPECT_TRUE(Forms::LoadOrder().empty());
}

TEST_F(FormsTest, LayoutIsKeptUnderTheKeyJoinedWithTheWindowName) {
  FormA& a = Forms::Get<FormA>();
  // The layout group joins the key and the window name with a slash.
  EXPECT_EQ(a.layoutGroup(), QStringLiteral("TestKey/frmTest1"));
  a.setGeometry(40, 60, 333, 222);
  // Unloading keeps the geometry; only the size is compared after the reload, not the position.
  Forms::Unload(a);
  ProcessDeletes();
  FormA& again = Forms::Get<FormA>();
  // FormB, whose group is TestKey/frmTest2, is checked below not to take this size.
  EXPECT_EQ(again.size(), QSize(333, 222));
  // Another window of the same key keeps a layout of its own.
  EXPECT_NE(Forms::Get<FormB>().size(), QSize(333, 222));
}

// A window that sets a default size when it loads.
class SizedForm : public Form {
 public:
  SizedForm() : Form(QStringLiteral("frmSized"), QStringLiteral("TestKey")) {}
  // Sets a size during load, so the kept layout has to come into force after Form_Load to win, as
  // the test below checks.
  void Form_Load() override { resize(400, 300); }
};

TEST_F(FormsTest, TheKeptLayoutWinsOverTheWindowsDefaultSize) {
  SizedForm& f = Forms::Get<SizedForm>();
  // With no kept layout, the first load keeps the size set in Form_Load.
  EXPECT_EQ(f.size(), QSize(400, 300));
  f.resize(640, 480);
  Forms::Unload(f);
  ProcessDeletes();
  // The second load runs Form_Load's resize to 400 by 300 again, yet the kept 640 by 480 ends up
  // in force.
  EXPECT_EQ(Forms::Get<SizedForm>().size(), QSize(640, 480));
}

TEST_F(FormsTest, AMessageBoxWithNoTitleShowsTheProgramsTitle) {
  // The scripted answers are used in order: the first box gets Ok and the second gets No.
  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::No);
  MsgBox(QStringLiteral("Saved"));
  // A title passed in is kept as it stands, and the buttons asked for are recorded with the
  // prompt.
  EXPECT_EQ(MsgBox(QStringLiteral("Delete?"), MsgButtons::YesNo, QStringLiteral("Delete Verification")), MsgAnswer::No);
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("OmbrelDeliveryScheduler"));
  EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Delete Verification"));
  EXPECT_EQ(messages.prompts[1].buttons, MsgButtons::YesNo);
}

// The box itself: Return presses the default button, the first one unless the
// prompt names another, as the test service's Return answers.
TEST_F(FormsTest, ReturnInTheMessageBoxPressesItsDefaultButton) {
  // No default is named here, so the first button, Yes, is the default; the two copies below name
  // No and Cancel instead.
  MessagePrompt question{QStringLiteral("Continue?"), ProgramTitle(), MsgButtons::YesNo, MsgIcon::None};
  MessagePrompt deleting = question;
  deleting.defaultButton = MsgAnswer::No;
  MessagePrompt template_{QStringLiteral("Delete?"), ProgramTitle(), MsgButtons::OkCancel, MsgIcon::None};
  template_.defaultButton = MsgAnswer::Cancel;
  const struct {
    const char* what;
    MessagePrompt prompt;
    MsgAnswer answer;
  } cases[] = {{"plain question", question, MsgAnswer::Yes},
               {"deleting question", deleting, MsgAnswer::No},
               {"deleting OK/Cancel", template_, MsgAnswer::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A real box is built from the prompt with no parent; the unique_ptr deletes it at the end of
    // each pass.
    const std::unique_ptr<QMessageBox> box(NewMessageBox(c.prompt, nullptr));
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box.get()));
    QWidget* focus = QApplication::focusWidget();
    // Return goes to the widget focused inside the box, or to the box itself if nothing has focus.
    QTest::keyClick(focus ? focus : box.get(), Qt::Key_Return);
    // The box may close after the key has been handled, so this waits up to a second for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }, 1000));
    EXPECT_EQ(AnswerOf(*box), c.answer);
    // ReturnAnswer is the answer the test service gives for Return; matching it against the real
    // box keeps scripted tests in step with the real box.
    EXPECT_EQ(ReturnAnswer(c.prompt), c.answer);
  }
}

// A window whose menu bar holds entries with no menu of their own beside a
// menu.
class MenuBarForm : public Form {
 public:
  MenuBarForm() : Form(QStringLiteral("frmMenuBar"), QStringLiteral("TestKey")) {}
  // The bar holds a plain entry, a menu and another plain entry, above two line edits; the first
  // line edit, box, is where focus starts in each case.
  void Form_Load() override {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    first = bar->addAction(QStringLiteral("Delete Records"));
    menu = bar->addMenu(QStringLiteral("Files"));
    item = menu->addAction(QStringLiteral("Print"));
    last = bar->addAction(QStringLiteral("Toggle Instructions"));
    layout->setMenuBar(bar);
    box = new QLineEdit(this);
    layout->addWidget(box);
    layout->addWidget(new QLineEdit(this));
    // Each of the three actions appends its own text to triggered; a is captured by value, so
    // every lambda keeps its own action.
    for (QAction* a : {first, item, last})
      connect(a, &QAction::triggered, this, [this, a] { triggered << a->text(); });
    resize(300, 200);
  }
  QMenuBar* bar() const { return findChild<QMenuBar*>(); }
  QAction* first = nullptr;
  QMenu* menu = nullptr;
  QAction* item = nullptr;
  QAction* last = nullptr;
  QLineEdit* box = nullptr;
  QStringList triggered;
};

// F10 highlights the first entry of the menu bar; the arrows go from entry to
// entry, opening the menus on the way; Return or Space uses an entry with no
// menu, and Escape leaves the bar. Afterwards the keys go where they went
// before F10.
TEST_F(FormsTest, EveryMenuBarEntryIsUsedByFTenTheArrowsAndReturn) {
  MenuBarForm& w = Forms::Get<MenuBarForm>();
  Forms::ShowForm(w);
  // The window must be active for F10 to reach its bar and for the focus checks below to hold.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // A key, then the moment an operator takes before the next one.
  const auto press = [](Qt::Key key) {
    // While a menu is open, its popup takes the keys, so the key goes to the popup rather than to
    // the focused widget.
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : QApplication::focusWidget(), key);
    QTest::qWait(20);
  };
  // The bar counts as left once no popup is open, no entry is highlighted and focus is back in
  // box, where it was before F10.
  const auto leftTheBar = [&] {
    return QTest::qWaitFor([&] {
      return !QApplication::activePopupWidget() && !w.bar()->activeAction() && QApplication::focusWidget() == w.box;
    }, 1000);
  };
  // Traced for the fourth case: F10 highlights Delete Records, Left wraps to Toggle Instructions,
  // a second Left reaches Files and opens its menu, Down highlights Print, and Return triggers it.
  const struct {
    const char* what;
    std::vector<Qt::Key> keys;
    QStringList triggered;
  } cases[] = {
      {"Return on the first entry", {Qt::Key_F10, Qt::Key_Return}, {"Delete Records"}},
      {"past the menu to the last entry", {Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space},
       {"Toggle Instructions"}},
      {"Left from the first entry is the last", {Qt::Key_F10, Qt::Key_Left, Qt::Key_Return}, {"Toggle Instructions"}},
      {"into the menu from the right", {Qt::Key_F10, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down, Qt::Key_Return},
       {"Print"}},
      {"Escape leaves the bar", {Qt::Key_F10, Qt::Key_Escape}, {}},
      {"Escape closes the menu, then leaves the bar", {Qt::Key_F10, Qt::Key_Right, Qt::Key_Escape, Qt::Key_Escape}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass starts from an empty record and with focus in box, which leftTheBar then expects
    // back.
    w.triggered.clear();
    w.box->setFocus();
    for (const Qt::Key key : c.keys) press(key);
    EXPECT_TRUE(leftTheBar());
    EXPECT_EQ(w.triggered, c.triggered);
  }
  // The menu opens on the way.
  w.box->setFocus();
  press(Qt::Key_F10);
  EXPECT_EQ(w.bar()->activeAction(), w.first);
  // Right from the first entry reaches Files and opens its menu; the next Right closes the menu
  // and highlights the last entry.
  press(Qt::Key_Right);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w.menu; }, 1000));
  press(Qt::Key_Right);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 1000));
  EXPECT_EQ(w.bar()->activeAction(), w.last);
  press(Qt::Key_Escape);
  EXPECT_TRUE(leftTheBar());
}

}  // namespace
