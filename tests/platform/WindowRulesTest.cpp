#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProgramTest.h"

#include <QDir>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

namespace {

// A window with a plain button and a clickable picture.
class RulesForm : public Form {
 public:
  RulesForm() : Form(QStringLiteral("frmRules"), QStringLiteral("TestKey")) {}
  void Form_Load() override {
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(10, 10, 80, 30);
    picture = new QPushButton(this);
    picture->setFlat(true);
    picture->setGeometry(10, 50, 80, 30);
    connect(ok, &QPushButton::clicked, this, [this] { ++clicks; });
    resize(300, 200);
  }
  QPushButton* ok = nullptr;
  QPushButton* picture = nullptr;
  int clicks = 0;
};

using WindowRulesTest = ProgramTest;

TEST_F(WindowRulesTest, AFocusedButtonAnswersReturnEnterAndSpaceAndAPictureIsNoFocusStop) {
  RulesForm& f = Forms::Get<RulesForm>();
  Forms::ShowForm(f);
  f.ok->setFocus();
  QTest::keyClick(f.ok, Qt::Key_Return);
  QTest::keyClick(f.ok, Qt::Key_Enter);
  QTest::keyClick(f.ok, Qt::Key_Space);
  EXPECT_EQ(f.clicks, 3);
  EXPECT_EQ(f.picture->focusPolicy(), Qt::NoFocus);
  EXPECT_NE(f.ok->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowRulesTest, AWindowFirstOpensCentredAndAStoredLayoutStaysOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  {
    RulesForm& f = Forms::Get<RulesForm>();
    EXPECT_LE((f.frameGeometry().center() - area.center()).manhattanLength(), 2);
    Forms::Unload(f);
    ProcessDeletes();
  }
  // A layout kept from a larger screen, far to the right and below.
  QWidget far;
  far.setGeometry(area.right() + 2000, area.bottom() + 1500, 300, 200);
  LayoutStore::Save(&far, QStringLiteral("TestKey/frmRules"));
  RulesForm& f = Forms::Get<RulesForm>();
  EXPECT_TRUE(area.contains(f.frameGeometry())) << f.frameGeometry().x() << "," << f.frameGeometry().y();
  EXPECT_EQ(f.size(), QSize(300, 200));
}

// The layouts file is written whole or not at all: a disk that fills up
// part-way keeps the layouts of the last write byte for byte, and the next
// write with room holds every layout.
TEST_F(WindowRulesTest, ADiskThatIsFullKeepsTheLayoutsAsTheyWere) {
  QWidget a, b;
  a.setGeometry(100, 100, 300, 200);
  LayoutStore::Save(&a, QStringLiteral("TestKey/frmA"));
  LayoutStore::Flush();
  const QByteArray kept = readFile("/WindowLayout.ini");
  ASSERT_TRUE(kept.contains("frmA"));
  b.setGeometry(120, 140, 400, 300);
  LayoutStore::Save(&b, QStringLiteral("TestKey/frmB"));
  {
    FileSizeLimit full(static_cast<rlim_t>(kept.size()) + 8);
    LayoutStore::Flush();
  }
  EXPECT_EQ(readFile("/WindowLayout.ini"), kept);
  LayoutStore::Flush();
  const QByteArray now = readFile("/WindowLayout.ini");
  EXPECT_TRUE(now.contains("frmA") && now.contains("frmB"));
  EXPECT_EQ(QDir(path("/")).entryList({QStringLiteral("WindowLayout*")}, QDir::Files),
            QStringList{"WindowLayout.ini"});
}

QStringList Column(const DataGrid& g, int col) {
  QStringList out;
  for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, col);
  return out;
}

TEST_F(WindowRulesTest, TheGenericOrderPutsNumbersByValueFirstThenTextWithoutRegardToCase) {
  struct Case {
    QStringList cells;
    QStringList sorted;
  };
  const Case cases[] = {
      {{"10", "9.5", "100", "$1,250.00", "-$5.00"}, {"-$5.00", "9.5", "10", "100", "$1,250.00"}},
      {{"C", "a", "B"}, {"a", "B", "C"}},
      {{"van", "12", "Truck", "$3.00", "apple"}, {"$3.00", "12", "apple", "Truck", "van"}},
      {{"b", "B", "a", "2", "2.0"}, {"2", "2.0", "a", "b", "B"}},  // equal keys keep their order
      {{"", "x", "0"}, {"0", "", "x"}},
  };
  // The reader the program installs (the fixture wires the program's windows
  // and helpers), then the grid's own reader of the locale's numbers.
  for (const bool installed : {true, false}) {
    if (!installed) DataGrid::SetNumberReader({});
    for (const Case& c : cases) {
      DataGrid g;
      g.setCols(2);
      g.setRows(1);
      for (int i = 0; i < c.cells.size(); ++i) g.AddItem({c.cells[i], QString::number(i)});
      g.Sort(0, DataGrid::SortKind::GenericAscending);
      EXPECT_EQ(Column(g, 0), c.sorted) << installed << " " << c.cells.join(u',').toStdString();
    }
  }
}

}  // namespace
