/*
 * Prints inventory reports and tally sheets onto a recording canvas and checks the positions,
 * fonts, page breaks and document count it records. Rows builds the given number of grid rows
 * whose first column is "Item n" and whose last is n, with the same values in between. Positions
 * are in twips, 1440 to the inch, so 14400 is ten inches and 9360 six and a half. Each test queues
 * the printer dialog's answer before calling PrintInventory.
 */
#include "core/settings/SetupSettings.h"
#include "masterdata/InventoryReport.h"
#include "platform/PainterCanvas.h"
#include "tests/masterdata/RecordingPrintTest.h"

#include <algorithm>

namespace {

class InventoryReportTest : public RecordingPrintTest {
 protected:
  static InventoryReport::Rows Rows(int count) {
    InventoryReport::Rows rows;
    for (int i = 1; i <= count; ++i)
      rows.push_back({QStringLiteral("Item %1").arg(i), QStringLiteral("Tools"), QStringLiteral("$12.50"),
                      QStringLiteral("$20.00"), QStringLiteral("3"), QStringLiteral("$18.00"), QStringLiteral("10"),
                      QStringLiteral("20"), QStringLiteral("5"), QString::number(i)});
    return rows;
  }
};

TEST_F(InventoryReportTest, TheReportIsLandscapeInColourWithTheLettersheadAndTheColumnsInPlace) {
  // A business data file must exist for the letterhead name to print; a later test leaves it out
  // and the name does not appear.
  writeFile("/MyBusinessData.txt", "x");
  LiveSettings().BusinessName = QStringLiteral("Harbour Water");
  messages.expect(MsgAnswer::Ok);  // the printer dialog
  InventoryReport::PrintInventory(InventoryReport::kReportTitle, Rows(1), {});
  EXPECT_EQ(canvas.orientation, PrintCanvas::Orientation::Landscape);
  EXPECT_TRUE(canvas.ColorMode);
  EXPECT_EQ(canvas.documents, 1);
  ASSERT_TRUE(text("Harbour Water"));
  const Op* title = text("Inventory Report");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->x, 7120);
  EXPECT_EQ(title->y, 576);
  EXPECT_TRUE(title->font.bold && title->font.underline && title->font.size == 12);
  EXPECT_EQ(text("Date 12/14/2026")->x, 12960);
  ASSERT_TRUE(text("Description"));
  EXPECT_EQ(text("Description")->y, 2880);
  EXPECT_EQ(text("When At")->x, 14040);
  const Op* row = text("Item 1");
  ASSERT_TRUE(row);
  // The header row sits at 2880 and the first grid row 690 below it, at 3570.
  EXPECT_EQ(row->y, 3570);
  EXPECT_EQ(text("$12.50")->x, 5160);
  EXPECT_EQ(text("$12.50")->y, 3570);
  // Finds the first text "5" drawn, the ninth column's value, placed at 14400 less 100.
  EXPECT_EQ(text("5")->x, 14400 - 100);
}

TEST_F(InventoryReportTest, AnEmptyLineAfterEveryFifthRowAndAPageBreakThatRestartsTheCount) {
  messages.expect(MsgAnswer::Ok);
  InventoryReport::PrintInventory(InventoryReport::kReportTitle, Rows(29), {});
  // Rows step 230 apart; after Item 5 an empty line doubles the step to 460, and Item 7 is back to
  // 230.
  EXPECT_EQ(text("Item 5")->y + 460, text("Item 6")->y);
  EXPECT_EQ(text("Item 6")->y + 230, text("Item 7")->y);
  const Op* last = text("Item 29");
  ASSERT_TRUE(last);
  // Item 28 ends page 1 and Item 29 starts page 2 at 3340, one step above page 1's first row at
  // 3570.
  EXPECT_EQ(last->page, 2);
  EXPECT_EQ(last->y, 3340);
  EXPECT_EQ(text("Item 28")->page, 1);
  EXPECT_EQ(text("Inventory Report", 1)->page, 2);  // the header again
  // No drawn text may fall past the printable bottom on any page.
  EXPECT_EQ(BelowTheBottom(canvas), QStringList());
}

TEST_F(InventoryReportTest, AnEmptyGridAndNoBusinessDataPrintTheHeaderOnly) {
  LiveSettings().BusinessName = QStringLiteral("Harbour Water");
  messages.expect(MsgAnswer::Ok);
  // Without the business data file the name is not printed, even though it is set.
  InventoryReport::PrintInventory(InventoryReport::kReportTitle, {}, {});
  EXPECT_FALSE(text("Harbour Water"));
  EXPECT_TRUE(text("Inventory Report"));
  EXPECT_TRUE(text("Reorder Qty"));
  EXPECT_EQ(canvas.documents, 1);
}

TEST_F(InventoryReportTest, TallySheetsAreOneDocumentPerNamedLocation) {
  messages.expect(MsgAnswer::Ok);
  InventoryReport::PrintInventory(InventoryReport::kTallyTitle, Rows(2),
                                  {QStringLiteral("Warehouse"), QString(), QStringLiteral("Van 2"), QString(), QString()});
  // Only the two non-empty locations out of five produce a document.
  EXPECT_EQ(canvas.documents, 2);
  EXPECT_EQ(canvas.orientation, PrintCanvas::Orientation::Portrait);
  const Op* location = text("Location: Warehouse");
  ASSERT_TRUE(location);
  EXPECT_EQ(location->x, 8280);
  EXPECT_EQ(location->y, 576);
  EXPECT_TRUE(text("Location: Van 2"));
  const Op* date = text("Date 12/14/2026");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->x + 1500, 10800);  // right-aligned on 7.5 in, inside the 8.5-inch page
  EXPECT_EQ(date->y, 936);
  EXPECT_EQ(text("On-Hand Count")->x, 5760);
  EXPECT_EQ(text("_______________")->x, 5760);
  EXPECT_EQ(text("5")->x, 9360 - 100);

  // Only the drawing ops are cleared while documents keeps counting, so a total still at 2 shows
  // that the all-empty list begins no document.
  canvas.ops.clear();
  messages.expect(MsgAnswer::Ok);
  InventoryReport::PrintInventory(InventoryReport::kTallyTitle, Rows(2), {QString(), QString(), QString(), QString(), QString()});
  EXPECT_TRUE(canvas.ops.empty());
  EXPECT_EQ(canvas.documents, 2);
}

TEST_F(InventoryReportTest, ACancelledDialogPrintsNothing) {
  // Cancel answers the printer dialog and Ok the notice that follows.
  messages.expect(MsgAnswer::Cancel);
  messages.expect(MsgAnswer::Ok);
  InventoryReport::PrintInventory(InventoryReport::kReportTitle, Rows(3), {});
  EXPECT_TRUE(canvas.ops.empty());
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("The Inventory will not be Printed"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("OmbrelDeliveryScheduler"));
}

TEST_F(InventoryReportTest, TheReportRendersToAPdf) {
  const QString file = path("/inventory.pdf");
  {
    // Scoped so the PDF canvas is destroyed before the file is read, and the recording canvas is
    // reinstalled first so the installed printer never outlives it.
    PdfCanvas pdf(file);
    InstallPrinter(&pdf);
    messages.expect(MsgAnswer::Ok);
    // Forty rows run past the 28 that fit on the first page, so the PDF gets a page break as well.
    InventoryReport::PrintInventory(InventoryReport::kReportTitle, Rows(40), {});
    InstallPrinter(&canvas);
  }
  EXPECT_TRUE(readFile("/inventory.pdf").startsWith("%PDF"));
}

}  // namespace
