#include "core/printing/PrintCells.h"
#include "core/printing/PrinterRoutines.h"
#include "tests/masterdata/RecordingPrintTest.h"

using namespace PrintCells;
using Kind = RecordingCanvas::Kind;

namespace {

// On the recording canvas a 10-point character is 100 twips wide.
class PrintCellsTest : public RecordingPrintTest {
 protected:
  void SetUp() override {
    RecordingPrintTest::SetUp();
    PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), 0);
    PrinterRoutines::SetPrintFont(10, false, false);
  }
  std::vector<Op> textOps() const {
    std::vector<Op> out;
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Text) out.push_back(op);
    return out;
  }
};

TEST_F(PrintCellsTest, ATextIsCutToItsWidthAndEndsWithTheMark) {
  const struct {
    const char* text;
    double width;
    const char* shown;
  } cases[] = {
      {"Jane Smith", 1000, "Jane Smith"},  // exactly as wide as the room
      {"Jane Smith", 999, "Jane S..."},
      {"Jane Smith", 800, "Jane..."},  // no blank before the mark
      {"Jane Smith", 300, "..."},
      {"Jane Smith", 299, ""},  // not even the mark fits
      {"", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitText(QString::fromLatin1(c.text), c.width), QString::fromLatin1(c.shown)) << c.text << " " << c.width;
  // The canvas's own font decides: twice the size, half the characters.
  PrinterRoutines::SetPrintFont(20, false, false);
  EXPECT_EQ(FitText(QStringLiteral("Jane Smith"), 1000), QStringLiteral("Ja..."));
}

TEST_F(PrintCellsTest, ACellLeavesABlanksWidthBeforeTheNextColumn) {
  canvas.CurrentX = 1440;
  PrintCell(QStringLiteral("Jane Smith"), 2540, false);  // 1100 twips: the name and a blank
  EXPECT_EQ(canvas.CurrentX, 2440);
  canvas.CurrentX = 1440;
  PrintCell(QStringLiteral("Jane Smith"), 2539, true);
  const auto ops = textOps();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].text, QStringLiteral("Jane Smith"));
  EXPECT_EQ(ops[0].x, 1440);
  EXPECT_EQ(ops[1].text, QStringLiteral("Jane S..."));
  EXPECT_EQ(ops[1].x, 1440);
  EXPECT_EQ(canvas.CurrentX, 0);
  EXPECT_EQ(canvas.CurrentY, 230);
}

TEST_F(PrintCellsTest, ARowCutsFreeTextAtTheNextColumnAndKeepsFiguresWhole) {
  // A name, a date that may not be cut even where it runs on, a free text
  // before a right-aligned figure whose heading stands further left, and the
  // figure; a last free text ends at the row's limit.
  PrintRow({Cell::Text(1440, QStringLiteral("Northern Lakes")), Cell::Whole(2440, QStringLiteral("12/14/2026")),
            Cell::Text(3600, QStringLiteral("Spring Water")), Cell::Figure(6000, QStringLiteral("$5.00"), 5000),
            Cell::Text(6400, QStringLiteral("Van 12"))},
           7000);
  const auto ops = textOps();
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].text, QStringLiteral("Northe..."));  // 1440 + 900, a blank before the date
  EXPECT_EQ(ops[1].text, QStringLiteral("12/14/2026"));
  EXPECT_EQ(ops[1].x, 2440);
  EXPECT_EQ(ops[2].text, QStringLiteral("Spring Water"));  // 3600 + 1200 ends before the heading at 5000
  EXPECT_EQ(ops[3].text, QStringLiteral("$5.00"));
  EXPECT_EQ(ops[3].x, 5500);
  EXPECT_EQ(ops[4].text, QStringLiteral("Va..."));  // 6400 + 500, a blank before 7000
  EXPECT_EQ(canvas.CurrentX, 0);
  EXPECT_EQ(canvas.CurrentY, 230);

  // A figure wider than its heading's room starts the column where it starts.
  canvas.ops.clear();
  PrintRow({Cell::Text(1440, QStringLiteral("Spring Water")), Cell::Figure(3000, QStringLiteral("$1,234.50"), 2800)},
           12240, false);
  EXPECT_EQ(textOps()[0].text, QStringLiteral("Sp..."));  // 2100 - 1440 - 100 = 560 twips
  EXPECT_EQ(canvas.CurrentY, 230);  // no line end
}

TEST_F(PrintCellsTest, AWrappedWordTooLongForItsBoxIsCutAtTheNextColumn) {
  const QString word = QStringLiteral("Supercalifragilisticexpialidocious");  // 34 characters
  PrinterRoutines::PrintWrapped(0, 0, 1000, 360, word);
  PrinterRoutines::PrintWrapped(0, 1000, 1000, 360, word, 2000);
  PrinterRoutines::PrintWrapped(0, 2000, 1000, 460, QStringLiteral("Jane Smith Jones"), 2000);
  const auto ops = textOps();
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(ops[0].text, word);  // without a column to keep out of: whole, as ever
  EXPECT_EQ(ops[1].text, QStringLiteral("Supercalifragili..."));  // 1900 twips: sixteen letters and the mark
  EXPECT_EQ(ops[2].text, QStringLiteral("Jane "));  // lines that fit their box are not touched
  EXPECT_EQ(ops[3].text, QStringLiteral("Smith "));
}

}  // namespace
