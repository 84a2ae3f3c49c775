/*
 * Checks the page layout that OMPrint::PrintInvoiceDocument draws, by printing onto the recording
 * canvas and inspecting its list of text, line, box and picture operations, each with its page,
 * position, size, font and ink in twips. The fixture sets a Harbour Bakery letterhead, USA-style
 * addresses and only the first tax. Invoice() builds a populated one-row document that tests then
 * change, and print() sets up a portrait printer before printing, so each test adjusts
 * LiveSettings first and then prints. Helpers pick recorded operations by text, page or kind, and
 * at() asserts where a text starts. Two tests print to a PDF instead and read its text back when
 * the poppler tools are installed.
 */
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "platform/PainterCanvas.h"
#include "scheduling/OMPrintInvoice.h"
#include "tests/masterdata/RecordingPrintTest.h"
#include "tests/scheduling/PrintedTexts.h"


#include <set>
#include <tuple>

using namespace OMPrint;
using Kind = RecordingCanvas::Kind;

namespace {

// The recording canvas: a 10-point character is 100 twips wide, a line 230 high.
class InvoicePrintTest : public RecordingPrintTest {
 protected:
  // Tax 2 is off, so its row at y 13032 stays empty until a test turns ckApply2ndTax on.
  void SetUp() override {
    RecordingPrintTest::SetUp();
    UseHarbourBakery();
    SetupSettings& s = LiveSettings();
    s.cmdAddress = QStringLiteral("USA Style Address");
    s.ckApply1stTax = 1;
    s.cboTaxHeading1 = QStringLiteral("Sales Tax");
    s.ckApply2ndTax = 0;
    s.cboTaxHeading2 = QStringLiteral("City Tax");
  }

  // A one-row populated invoice, plus further rows r = 2..rows with quantity r, description Item
  // r, price $1.00 and amount $r.00; the totals stay fixed whatever the rows. The account and the
  // delivered-to fields carry stray blanks that tests show trimmed, and the delivery date is
  // tomorrow, so the date line reads Sheduled for.
  static InvoiceDocument Invoice(int rows = 1) {
    InvoiceDocument d;
    d.account = QStringLiteral(" 1001 ");
    d.invoiceNo = QStringLiteral("20260001");
    d.date = Today();
    d.soldTo = {QStringLiteral("Jane Smith"), QStringLiteral("12 Elm St"), QString(),
                QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701")};
    d.deliveredTo = {QStringLiteral("Jane Smith "), QStringLiteral(" 99 Oak Ave"), QString(),
                     QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62702")};
    d.vehicle = QStringLiteral("Van");
    d.deliveryDate = Today().addDays(1);
    d.items.push_back({QStringLiteral("2"), QStringLiteral("Widget"), QStringLiteral("$12.50"), QStringLiteral("$25.00")});
    for (int r = 2; r <= rows; ++r)
      d.items.push_back({QString::number(r), QStringLiteral("Item %1").arg(r), QStringLiteral("$1.00"),
                         QStringLiteral("$%1.00").arg(r)});
    d.subtotal = QStringLiteral("$100.00");
    d.tax1 = QStringLiteral("$5.00");
    d.tax2 = QStringLiteral("$0.00");
    d.grandTotal = QStringLiteral("$105.00");
    d.deliveryCharge = QStringLiteral("$0.00");
    return d;
  }

  void print(const InvoiceDocument& d) {
    // ckColor is passed on so the colour tests get the border and data inks.
    PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
    PrintInvoiceDocument(d);
  }

  // A square red logo printed `size` twips wide and high.
  static void UseLogo(double size) {
    // A 40-by-40 image; only Image3Width and Image3Height set the size it is drawn at.
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    SetupSettings& s = LiveSettings();
    s.Image3 = logo;
    s.Image3Width = size;
    s.Image3Height = size;
  }

  // An invoice of `rows` item rows, populated or blank, on a fresh recording.
  void printInvoice(int rows, bool populated) {
    // Cleared first so the checks see only this print.
    canvas.ops.clear();
    InvoiceDocument d = Invoice(rows);
    d.populated = populated;
    print(d);
  }

  std::vector<Op> all(const QString& t) const { return TextOps(canvas, t); }
  ::testing::AssertionResult at(const QString& t, double x, double y, int page = 1) const {
    return PrintedAt(canvas, t, x, y, page);
  }
  // Lines drawn on a page, as rounded (x1, y1, x2, y2).
  std::set<std::tuple<int, int, int, int>> lines(int page = 1) const {
    // A set, so a line drawn twice counts once; coordinates are rounded so lines compare as whole
    // twips.
    std::set<std::tuple<int, int, int, int>> out;
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Line && op.page == page)
        out.insert({qRound(op.x), qRound(op.y), qRound(op.x2), qRound(op.y2)});
    return out;
  }
  bool printedOnPage(const QString& t, int page) const {
    for (const Op& op : all(t))
      if (op.page == page) return true;
    return false;
  }
  // The highest page any operation landed on, or 1 when nothing was drawn.
  int lastPage() const {
    int page = 1;
    for (const Op& op : canvas.ops) page = std::max(page, op.page);
    return page;
  }
};

TEST_F(InvoicePrintTest, TheFormFrameGridTitleAndLetterhead) {
  print(Invoice());
  std::vector<Op> boxes;
  for (const Op& op : canvas.ops)
    if (op.kind == Kind::Box) boxes.push_back(op);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(std::tie(boxes[0].x, boxes[0].y, boxes[0].x2, boxes[0].y2), std::make_tuple(360.0, 504.0, 11880.0, 5040.0));
  EXPECT_EQ(boxes[0].lineWidth, 6);

  const std::set<std::tuple<int, int, int, int>> expected = {
      // the seven horizontal lines
      {360, 5760, 11880, 5760}, {360, 6120, 11880, 6120}, {360, 6480, 11880, 6480}, {360, 6840, 11880, 6840},
      {360, 12240, 11880, 12240}, {360, 13680, 11880, 13680}, {360, 14400, 11880, 14400},
      // the five totals rules
      {7920, 12600, 11880, 12600}, {7920, 12960, 11880, 12960}, {7920, 13320, 11880, 13320},
      {7920, 13680, 11880, 13680}, {7920, 14040, 11880, 14040},
      // the six vertical lines
      {360, 5760, 360, 14400}, {1800, 6480, 1800, 14400}, {3240, 5760, 3240, 12240},
      {7920, 5760, 7920, 14400}, {10080, 6480, 10080, 14400}, {11880, 5760, 11880, 14400}};
  EXPECT_EQ(lines(), expected);
  for (const Op& op : canvas.ops)
    if (op.kind == Kind::Line) {
      EXPECT_EQ(op.lineWidth, 6);
    }

  EXPECT_TRUE(at(QStringLiteral("INVOICE"), 7200, 720));
  EXPECT_EQ(text(QStringLiteral("INVOICE"))->font, (PrintCanvas::Font{QStringLiteral("Arial"), 26, true, false}));
  EXPECT_TRUE(at(QStringLiteral("Harbour Bakery"), 1080, 720));
  EXPECT_EQ(text(QStringLiteral("Harbour Bakery"))->font, (PrintCanvas::Font{QStringLiteral("Arial"), 12, true, false}));
  EXPECT_TRUE(at(QStringLiteral("12 Quay St"), 1080, 996));
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_EQ(canvas.ScaleWidth(), 12240);
}

// With colour on, every line and box takes the border ink, and headings, items and amounts take
// the data ink, while the Sub-Total label stays black (0).
TEST_F(InvoicePrintTest, TheFrameAndGridInTheBorderInkTheHeadingsInTheTextInk) {
  LiveSettings().ckColor = 1;
  LiveSettings().txtBorders = 0x00FF00;
  LiveSettings().txtData = 0xFF0000;
  print(Invoice());
  for (const Op& op : canvas.ops)
    if (op.kind == Kind::Line || op.kind == Kind::Box) {
      EXPECT_EQ(op.ink, 0x00FF00u);
    }
  for (const char* t : {"INVOICE", "Harbour Bakery", "INVOICE NO: 20260001", "QTY", "SOLD TO:", "DELIVERED TO:",
                        "Widget", "$100.00"})
    EXPECT_EQ(text(QString::fromLatin1(t))->ink, 0xFF0000u) << t;
  EXPECT_EQ(text(QStringLiteral("Sub-Total"))->ink, 0u);
}

// The top-right lines sit at x 7200 and step down 230 twips each from 1296; every heading is Arial
// 10 bold.
TEST_F(InvoicePrintTest, TheTopSectionAndColumnHeadings) {
  print(Invoice());
  struct Case {
    const char* text;
    double x, y;
  };
  const Case cases[] = {
      {"Date 12/14/2026", 7200, 1296},
      {"INVOICE NO: 20260001", 7200, 1526},
      {"Amount Enclosed              _______________", 7200, 1756},
      {"Acct: 1001", 7200, 1986},
      {"Page  1", 7200, 2216},
      {"Vehicle", 1296, 5832},
      {"QTY", 864, 6552},
      {"DESCRIPTION", 4464, 6552},
      {"PRICE", 8784, 6552},
      {"TOTAL", 10800, 6552},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(at(QString::fromLatin1(c.text), c.x, c.y));
    EXPECT_EQ(text(QString::fromLatin1(c.text))->font, (PrintCanvas::Font{QStringLiteral("Arial"), 10, true, false}))
        << c.text;
  }
}

// Sold-to lines start at (1080, 2808) and step 230: name, street, an apartment only when one is
// given, then the city line, so Apt 3 pushes the city from 3498 to 3728. The USA sold-to city line
// is City, ST Zip, while the delivered-to one has no blank after the comma. International style
// prints the city, then the zip field on its own line, and drops the state on both blocks.
TEST_F(InvoicePrintTest, SoldToAndDeliveredToBlocks) {
  struct Case {
    const char* what;
    bool usa;
    InvoiceAddress soldTo;
    std::vector<std::tuple<QString, double, double>> expected;
  };
  const Case cases[] = {
      {"no apartment, USA",
       true,
       {"Jane Smith", "12 Elm St", "", "Springfield", "IL", "62701"},
       {{"SOLD TO:", 1080, 2808},
        {"Jane Smith", 1080, 3038},
        {"12 Elm St", 1080, 3268},
        {"Springfield, IL 62701", 1080, 3498},
        {"DELIVERED TO:", 7200, 2808},
        {"99 Oak Ave", 7200, 3268},
        {"Springfield,IL 62702", 7200, 3498}}},
      {"apartment",
       true,
       {"Jane Smith", "12 Elm St", "Apt 3", "Springfield", "IL", "62701"},
       {{"Apt 3", 1080, 3498}, {"Springfield, IL 62701", 1080, 3728}}},
      {"international: city line, then zip line, no state",
       false,
       {"Jane Smith", "12 Elm St", "", "Port Louis", "IL", "Mauritius"},
       {{"Port Louis", 1080, 3498}, {"Mauritius", 1080, 3728}, {"Springfield", 7200, 3498}, {"62702", 7200, 3728}}},
  };
  for (const Case& c : cases) {
    canvas.ops.clear();
    LiveSettings().cmdAddress = c.usa ? QStringLiteral("USA Style Address") : QStringLiteral("International Style Address");
    InvoiceDocument d = Invoice();
    d.soldTo = c.soldTo;
    print(d);
    for (const auto& [t, x, y] : c.expected) EXPECT_TRUE(at(t, x, y)) << c.what;
    if (!c.usa) {
      for (const Op& op : all(QStringLiteral("IL"))) EXPECT_LT(op.y, 2808) << c.what;  // the letterhead's only
      EXPECT_TRUE(all(QStringLiteral("Port Louis, IL Mauritius")).empty()) << c.what;
    }
  }
}

// The vehicle and the date line need both a delivered-to address and a vehicle other than None. A
// delivery today reads Delivered On, a later one Sheduled for. Six empty delivered-to fields drop
// the whole block, vehicle and date line included, while the Vehicle heading is always printed.
TEST_F(InvoicePrintTest, DeliveredToVehicleAndDateLine) {
  struct Case {
    const char* what;
    InvoiceAddress deliveredTo;
    const char* vehicle;
    int deliveryInDays;
    const char* dateLine;  // nullptr: none
    bool address;
  };
  const InvoiceAddress address{"Jane Smith", "99 Oak Ave", "", "Springfield", "IL", "62702"};
  const Case cases[] = {
      {"delivery tomorrow", address, "Van", 1, "Sheduled for - 12/15/2026", true},
      {"delivery today", address, "Van", 0, "Delivered On - 12/14/2026", true},
      {"vehicle None", address, "None", 1, nullptr, true},
      {"six empty fields", {}, "Van", 1, nullptr, false},
  };
  for (const Case& c : cases) {
    canvas.ops.clear();
    InvoiceDocument d = Invoice();
    d.deliveredTo = c.deliveredTo;
    d.vehicle = QString::fromLatin1(c.vehicle);
    d.deliveryDate = Today().addDays(c.deliveryInDays);
    print(d);
    EXPECT_EQ(text(QStringLiteral("DELIVERED TO:")) != nullptr, c.address) << c.what;
    EXPECT_EQ(text(QStringLiteral("Springfield,IL 62702")) != nullptr, c.address) << c.what;
    const bool vehicleLine = c.dateLine != nullptr;
    EXPECT_EQ(text(QString::fromLatin1(c.vehicle)) != nullptr, vehicleLine) << c.what;
    if (vehicleLine) {
      EXPECT_TRUE(at(QString::fromLatin1(c.vehicle), 3456, 5832)) << c.what;
      EXPECT_TRUE(at(QString::fromLatin1(c.dateLine), 9072, 6192)) << c.what;
    } else {
      for (const Op& op : canvas.ops)
        EXPECT_FALSE(op.text.startsWith(u"Sheduled") || op.text.startsWith(u"Delivered On")) << c.what;
    }
    EXPECT_TRUE(at(QStringLiteral("Vehicle"), 1296, 5832)) << c.what;
  }
}

// $25.00 is 6 characters of 100 twips, so starting at 10920 it ends at 11520; $12.50 ends at 9516.
TEST_F(InvoicePrintTest, AnItemRowAlignsQuantityPriceAndAmount) {
  print(Invoice());
  EXPECT_TRUE(at(QStringLiteral("2"), 1124, 7056));
  EXPECT_TRUE(at(QStringLiteral("$12.50"), 8916, 7056));
  EXPECT_TRUE(at(QStringLiteral("$25.00"), 10920, 7056));
  EXPECT_TRUE(at(QStringLiteral("Widget"), 3312, 7056));
}

// Labels sit at x 8064 and are black in either mode, and with the second tax off no text may land
// on its row at 13032. The total is Arial 12 bold, 7 characters of 120 twips, so $105.00 starts at
// 11520 - 840 = 10680. It is blue with colour on and black with colour off, while the other
// amounts take the data ink only with colour on.
TEST_F(InvoicePrintTest, TotalsLabelsAndAmounts) {
  struct Case {
    const char* what;
    bool color;
    quint32 totalInk;
  };
  const Case cases[] = {{"colour off", false, 0}, {"colour on", true, 0x0000FF}};
  for (const Case& c : cases) {
    canvas.ops.clear();
    LiveSettings().ckColor = c.color ? 1 : 0;
    LiveSettings().txtData = 0x123456;
    print(Invoice());
    for (const auto& [label, y] : {std::pair{"Sub-Total", 12312}, {"Sales Tax", 12672}, {"Delivery Charge", 13392},
                                    {"Total", 14112}}) {
      EXPECT_TRUE(at(QString::fromLatin1(label), 8064, y)) << c.what;
      EXPECT_EQ(text(QString::fromLatin1(label))->ink, 0u) << c.what;
    }
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Text && std::abs(op.y - 13032) < 1) ADD_FAILURE() << "tax 2 row: " << op.text.toStdString();
    EXPECT_TRUE(at(QStringLiteral("$100.00"), 10820, 12312)) << c.what;
    EXPECT_TRUE(at(QStringLiteral("$5.00"), 11020, 12672)) << c.what;
    EXPECT_TRUE(at(QStringLiteral("$0.00"), 11020, 13392)) << c.what;
    EXPECT_TRUE(at(QStringLiteral("$105.00"), 10680, 14112)) << c.what;
    const Op* total = text(QStringLiteral("$105.00"));
    EXPECT_EQ(total->font, (PrintCanvas::Font{QStringLiteral("Arial"), 12, true, false})) << c.what;
    EXPECT_EQ(total->ink, c.totalInk) << c.what;
    EXPECT_EQ(text(QStringLiteral("$100.00"))->ink, c.color ? 0x123456u : 0u) << c.what;
  }
}

// Bare numbers are printed as currency: 1250 gives $1,250.00, nine characters starting 900 left of
// 11520, and -7.5 gives the credit ($7.50). A zero second tax keeps its City Tax heading but
// prints no amount right of x 10000. The 12-point total of 9 characters starts 1080 left of 11520.
TEST_F(InvoicePrintTest, AmountsInTheCurrencyFormatAndZeroTaxesLeftEmpty) {
  LiveSettings().ckApply2ndTax = 1;
  InvoiceDocument d = Invoice();
  d.subtotal = QStringLiteral("1250");
  d.tax1 = QStringLiteral("25");
  d.tax2 = QStringLiteral("0");
  d.deliveryCharge = QStringLiteral("-7.5");
  d.grandTotal = QStringLiteral("$1,267.50");
  print(d);
  EXPECT_TRUE(at(QStringLiteral("$1,250.00"), 11520 - 900, 12312));
  EXPECT_TRUE(at(QStringLiteral("$25.00"), 10920, 12672));  // the tax in the plain form
  EXPECT_TRUE(at(QStringLiteral("City Tax"), 8064, 13032));  // heading kept, amount row empty
  EXPECT_TRUE(at(QStringLiteral("($7.50)"), 11520 - 700, 13392));  // a credit in parentheses
  EXPECT_TRUE(at(QStringLiteral("$1,267.50"), 11520 - 1080, 14112));
  for (const Op& op : canvas.ops)
    if (op.kind == Kind::Text && std::abs(op.y - 13032) < 1 && op.x > 10000)
      ADD_FAILURE() << "tax 2 amount: " << op.text.toStdString();
}

// Without data the invoice number is left blank, and ten extra rules, 475 apart from 7344 down to
// 11619, stand in for item rows, making 28 lines. Items, totals labels and amounts are all left
// out, but the address headings stay.
TEST_F(InvoicePrintTest, ABlankFormHasRulesInPlaceOfItemsAndTotals) {
  InvoiceDocument d = Invoice();
  d.populated = false;
  print(d);
  EXPECT_TRUE(at(QStringLiteral("INVOICE NO: "), 7200, 1526));
  EXPECT_TRUE(all(QStringLiteral("INVOICE NO: 20260001")).empty());
  for (int k = 0; k < 10; ++k) {
    const int y = 7344 + 475 * k;
    EXPECT_EQ(lines().count({360, y, 11880, y}), 1u) << y;
  }
  EXPECT_EQ(lines().size(), 18u + 10u);
  for (const char* t : {"Widget", "$12.50", "Sub-Total", "Total", "$100.00", "$105.00", "Delivery Charge"})
    EXPECT_TRUE(all(QString::fromLatin1(t)).empty()) << t;
  EXPECT_TRUE(text(QStringLiteral("SOLD TO:")));
  EXPECT_TRUE(text(QStringLiteral("DELIVERED TO:")));
  EXPECT_EQ(canvas.documents, 1);
}

// With optReturn set, the detach text is printed once, on page 1 at (5040, 5184) in Arial 6 bold.
// The return line goes on whichever page holds the totals: page 1 for one row, page 2 for 25. The
// sold-to name is regular on page 1 below the detach line and bold again on page 2.
TEST_F(InvoicePrintTest, RemittanceDetachLineOnTheFirstPageReturnLineOnTheTotalsPage) {
  struct Case {
    int rows;
    int totalsPage;
  };
  const Case cases[] = {{1, 1}, {25, 2}};
  LiveSettings().optReturn = true;
  for (const Case& c : cases) {
    canvas.ops.clear();
    print(Invoice(c.rows));
    const auto detach = all(QStringLiteral("Detach Here and Return Top Section"));
    ASSERT_EQ(detach.size(), 1u) << c.rows;
    EXPECT_TRUE(at(QStringLiteral("Detach Here and Return Top Section"), 5040, 5184));
    EXPECT_EQ(detach[0].font, (PrintCanvas::Font{QStringLiteral("Arial"), 6, true, false}));
    const auto from = all(QStringLiteral("from Harbour Bakery"));
    ASSERT_EQ(from.size(), 1u) << c.rows;
    EXPECT_TRUE(at(QStringLiteral("from Harbour Bakery"), 1872, 14544, c.totalsPage));
    EXPECT_EQ(from[0].font, (PrintCanvas::Font{QStringLiteral("Arial"), 14, true, false}));
    // After the detach line the first page's blocks are regular; a continuation page is bold again.
    const auto names = all(QStringLiteral("Jane Smith"));
    for (const Op& op : names) EXPECT_EQ(op.font.bold, op.page != 1) << c.rows << " page " << op.page;
  }
}

// Rows 1 to 20 go on page 1 at 7056 + 230 per row, so row 20 is at 11426; rows 21 to 25 start
// again at 7056 on page 2. Page 2 repeats the frame, the 18 lines, the header with its page number
// and the sold-to block, and carries the totals, but not the delivered-to block, vehicle or date
// line. With optReturn unset, neither remittance line appears.
TEST_F(InvoicePrintTest, TwentyFiveRowsContinueOnASecondPage) {
  print(Invoice(25));
  EXPECT_EQ(lastPage(), 2);
  for (int r = 1; r <= 25; ++r) {
    const QString qty = r == 1 ? QStringLiteral("2") : QString::number(r);
    const auto ops = all(r == 1 ? QStringLiteral("Widget") : QStringLiteral("Item %1").arg(r));
    ASSERT_EQ(ops.size(), 1u) << r;
    const int page = r <= 20 ? 1 : 2;
    EXPECT_EQ(ops[0].page, page) << r;
    EXPECT_NEAR(ops[0].y, 7056 + 230 * (r <= 20 ? r - 1 : r - 21), 0.01) << r;
  }
  // Page 2: the form, the page number, the sold-to block and the totals.
  int boxes2 = 0;
  for (const Op& op : canvas.ops)
    if (op.kind == Kind::Box && op.page == 2) ++boxes2;
  EXPECT_EQ(boxes2, 1);
  EXPECT_EQ(lines(2).size(), 18u);
  EXPECT_TRUE(at(QStringLiteral("Page  2"), 7200, 2216, 2));
  EXPECT_TRUE(at(QStringLiteral("INVOICE NO: 20260001"), 7200, 1526, 2));
  EXPECT_TRUE(at(QStringLiteral("Acct:  1001 "), 7200, 1986, 2));  // as shown on continuation pages
  EXPECT_TRUE(at(QStringLiteral("Date 12/14/2026"), 7200, 1296, 2));
  EXPECT_TRUE(at(QStringLiteral("SOLD TO:"), 1080, 2808, 2));
  EXPECT_TRUE(at(QStringLiteral("Springfield, IL 62701"), 1080, 3498, 2));
  EXPECT_TRUE(at(QStringLiteral("Sub-Total"), 8064, 12312, 2));
  EXPECT_TRUE(at(QStringLiteral("$105.00"), 10680, 14112, 2));
  EXPECT_FALSE(printedOnPage(QStringLiteral("Sub-Total"), 1));
  for (const char* t : {"DELIVERED TO:", "Van", "Sheduled for - 12/15/2026"}) EXPECT_FALSE(printedOnPage(t, 2)) << t;
  EXPECT_TRUE(all(QStringLiteral("Detach Here and Return Top Section")).empty());
  EXPECT_TRUE(all(QStringLiteral("from Harbour Bakery")).empty());
  EXPECT_EQ(canvas.documents, 1);
}

TEST_F(InvoicePrintTest, RowsEndingLowPushTheTotalsOntoANewPage) {
  // Rows 1 to 15 end at y 7056 + 15 * 230 = 10506, past 10440.
  struct Case {
    int rows;
    int pages;
  };
  // 14 rows end at 7056 + 14 * 230 = 10276 and leave room for the totals on page 1; 20 rows still
  // all fit page 1 but send the totals to page 2.
  for (const Case c : {Case{14, 1}, Case{15, 2}, Case{20, 2}}) {
    canvas.ops.clear();
    print(Invoice(c.rows));
    EXPECT_EQ(lastPage(), c.pages) << c.rows;
    EXPECT_TRUE(printedOnPage(QStringLiteral("Sub-Total"), c.pages)) << c.rows;
    EXPECT_TRUE(at(QStringLiteral("Widget"), 3312, 7056)) << c.rows;
    if (c.pages == 2) {
      // The totals page has the form and sold-to block but no item rows.
      for (const Op& op : canvas.ops)
        if (op.page == 2 && op.kind == Kind::Text) {
          EXPECT_FALSE(op.text.startsWith(u"Item ")) << c.rows;
        }
      EXPECT_TRUE(printedOnPage(QStringLiteral("SOLD TO:"), 2));
    }
  }
}

TEST_F(InvoicePrintTest, LongNamesAndDescriptionsKeepTwoLines) {
  InvoiceDocument d = Invoice();
  d.soldTo.name = QStringLiteral("Northern Harbour Bakery and Provisions Company");  // 2520 wide: 25 characters a line
  d.items[0].description =
      QStringLiteral("Large sourdough loaves sliced and wrapped for the weekend market stall");  // 4248: 42 a line
  print(d);
  // The break falls at a blank, which stays at the end of the first line; the second line is 230
  // lower and the street moves down to 3498. A third line is never printed, so the street stays
  // there even for a longer name.
  EXPECT_TRUE(at(QStringLiteral("Northern Harbour Bakery "), 1080, 3038));
  EXPECT_TRUE(at(QStringLiteral("and Provisions Company"), 1080, 3268));
  EXPECT_TRUE(at(QStringLiteral("12 Elm St"), 1080, 3498));
  EXPECT_TRUE(at(QStringLiteral("Large sourdough loaves sliced and wrapped "), 3312, 7056));
  EXPECT_TRUE(at(QStringLiteral("for the weekend market stall"), 3312, 7286));

  canvas.ops.clear();
  d.soldTo.name = QStringLiteral("Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa Lambda Mu");
  print(d);
  EXPECT_TRUE(at(QStringLiteral("Alpha Beta Gamma Delta "), 1080, 3038));
  EXPECT_TRUE(at(QStringLiteral("Epsilon Zeta Eta Theta "), 1080, 3268));
  EXPECT_TRUE(all(QStringLiteral("Iota Kappa Lambda Mu")).empty());  // the rest is lost
  EXPECT_TRUE(at(QStringLiteral("12 Elm St"), 1080, 3498));
}

// No picture is drawn until UseLogo sets an image. A 1440 logo starts at (12240 - 1440) / 2 = 5400
// and y 720, and a picture's x2 and y2 carry its width and height, not a corner.
TEST_F(InvoicePrintTest, TheLogoCentredUnderTheTopEdge) {
  print(Invoice());
  for (const Op& op : canvas.ops) EXPECT_NE(op.kind, Kind::Picture);

  canvas.ops.clear();
  UseLogo(1440);
  print(Invoice());
  std::vector<Op> pictures;
  for (const Op& op : canvas.ops)
    if (op.kind == Kind::Picture) pictures.push_back(op);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(std::tie(pictures[0].x, pictures[0].y, pictures[0].x2, pictures[0].y2),
            std::make_tuple(5400.0, 720.0, 1440.0, 1440.0));
  EXPECT_TRUE(at(QStringLiteral("INVOICE"), 7200, 720));  // nothing else moves
}

// The logo never stands over a text: a letterhead line that would reach it
// goes on to a second line, or ends with "..." before it when it has no blank
// to break at; a short letterhead is printed as it always was.
TEST_F(InvoicePrintTest, TheLogoAndTheLetterheadDoNotMeet) {
  const QString longName = QStringLiteral("Harbour Bakery and Riverside Catering Company Ltd");
  const QString longStreet = QStringLiteral("Unit 14, The Old Granary Buildings, 12 Quay Street");
  const QString longContact = QStringLiteral("orders@harbour-bakery-and-riverside-catering.example");
  struct Case {
    bool longLetterhead;
    bool populated;
    bool remittance;
    double logoSize;
    int rows;  // 25 rows go on to a second page with the form again
  };
  // The cases mix long and short letterheads, populated and blank forms, remittance and plain
  // styles, three logo sizes, and one or two pages.
  const Case cases[] = {
      {false, true, false, 1440, 1}, {true, true, false, 1440, 1},  {true, false, false, 1440, 1},
      {true, true, true, 1440, 1},   {true, false, true, 1440, 1},  {false, false, true, 1440, 1},
      {true, true, false, 1800, 25}, {false, true, false, 1800, 25}, {true, true, false, 360, 1},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.longLetterhead ? "long" : "short") + (c.populated ? " populated" : " blank") +
                             (c.remittance ? " remittance" : " plain") + " logo " + std::to_string(c.logoSize);
    SetupSettings& s = LiveSettings();
    // The letterhead is reset in every case, because the previous case changed it.
    UseHarbourBakery();
    if (c.longLetterhead) {
      s.BusinessName = longName;
      s.BusinessAddress1 = longStreet;
      s.BusinessContact = longContact;
    } else {
      s.BusinessContact.clear();
    }
    s.optReturn = c.remittance;
    s.optPlain = !c.remittance;
    UseLogo(c.logoSize);
    printInvoice(c.rows, c.populated);

    std::vector<Op> pictures;
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Picture) pictures.push_back(op);
    // Each page draws its own logo, so 25 rows give two pictures.
    ASSERT_EQ(pictures.size(), c.rows > 1 ? 2u : 1u) << what;
    for (const Op& picture : pictures) {
      EXPECT_EQ(picture.x, (12240 - c.logoSize) / 2) << what;  // the logo stays centred
      EXPECT_EQ(picture.y, 720) << what;
      const QRectF logoBox(picture.x, picture.y, picture.x2, picture.y2);
      for (const Op& op : canvas.ops) {
        if (op.kind != Kind::Text || op.page != picture.page) continue;
        // A text's box is estimated from the canvas metrics: 10 twips per point for each character
        // wide and 23 per point high, so a 10-point line is 100 per character by 230.
        const QRectF textBox(op.x, op.y, op.text.size() * op.font.size * 10, op.font.size * 23);
        EXPECT_FALSE(textBox.intersects(logoBox)) << what << ": " << op.text.toStdString() << " page " << op.page;
      }
    }
    // The name in its place on every page, whole: on two lines when it would reach the logo.
    std::vector<Op> names;
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Text && op.y == 720 && op.x == 1080) names.push_back(op);
    ASSERT_EQ(names.size(), pictures.size()) << what;
    for (const Op& name : names) {
      QStringList lines;
      // Every 12-point bold text at x 1080 on the page belongs to the name; trimmed and joined
      // with blanks, these texts must give the whole name.
      for (const Op& op : canvas.ops)
        if (op.kind == Kind::Text && op.page == name.page && op.x == 1080 && op.font.size == 12 && op.font.bold)
          lines << op.text.trimmed();
      EXPECT_EQ(lines.join(u' '), c.longLetterhead ? longName : QStringLiteral("Harbour Bakery")) << what;
    }
    if (!c.longLetterhead) {
      EXPECT_TRUE(at(QStringLiteral("12 Quay St"), 1080, 996)) << what;
    } else {
      // A line with no blank to break at is printed whole below the logo, cut beside it.
      for (const Op& op : canvas.ops) {
        if (op.kind != Kind::Text || !op.text.startsWith(u"orders@")) continue;
        // 720 + logoSize is the logo's bottom edge: the contact printed below it is whole, and
        // beside it the contact is cut to a prefix ending in ...
        if (op.y >= 720 + c.logoSize) {
          EXPECT_EQ(op.text, longContact) << what;
        } else {
          EXPECT_TRUE(op.text.endsWith(QStringLiteral("..."))) << what << " " << op.text.toStdString();
          EXPECT_TRUE(longContact.startsWith(op.text.chopped(3))) << what << " " << op.text.toStdString();
        }
      }
    }
  }
}

// The business's name and lines are printed whole in the room left of the
// logo, a long one on two lines as the sold-to name is, on every page, above
// the sold-to block and never under the logo; a letterhead that fits is
// printed as it always was.
TEST_F(InvoicePrintTest, TheWholeLetterheadStandsLeftOfTheLogo) {
  const QString shortName = QStringLiteral("Harbour Bakery");
  const QString longName = QStringLiteral("Clearwater Springs Water & Coffee Service");  // 41 characters
  const QString shortStreet = QStringLiteral("12 Quay St");
  const QString longStreet = QStringLiteral("Unit 14, The Old Granary Buildings, 12 Quay Street");
  struct Case {
    const QString& name;
    const QString& street;
    double logoSize;  // small, medium and large
    bool populated;
    int rows;  // 25 rows go on to a second page with the letterhead again
  };
  const Case cases[] = {
      {shortName, shortStreet, 360, true, 1},   {shortName, shortStreet, 1440, false, 1},
      {shortName, shortStreet, 1800, true, 25}, {longName, shortStreet, 360, false, 1},
      {longName, shortStreet, 1440, true, 1},   {longName, shortStreet, 1800, true, 25},
      {longName, longStreet, 1440, false, 1},   {longName, longStreet, 1800, true, 1},
  };
  // Letter paper, 8.5 by 11 inches in twips; every text box must lie inside it.
  const QRectF paper(0, 0, 12240, 15840);
  const auto box = [](const Op& op) {
    return QRectF(op.x, op.y, op.text.size() * op.font.size * 10, op.font.size * 23);
  };
  for (const Case& c : cases) {
    const std::string what = c.name.toStdString() + " / " + c.street.toStdString() + " logo " +
                             std::to_string(c.logoSize) + (c.populated ? " populated" : " blank");
    SetupSettings& s = LiveSettings();
    UseHarbourBakery();
    s.BusinessName = c.name;
    s.BusinessAddress1 = c.street;
    UseLogo(c.logoSize);
    printInvoice(c.rows, c.populated);

    EXPECT_TRUE(BelowTheBottom(canvas).isEmpty()) << what;
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Text) {
        EXPECT_TRUE(paper.contains(box(op))) << what << ": " << op.text.toStdString();
      }
    const Op* soldTo = text(QStringLiteral("SOLD TO:"));
    ASSERT_NE(soldTo, nullptr) << what;
    int pages = 0;
    for (const Op& picture : canvas.ops) {
      if (picture.kind != Kind::Picture) continue;
      ++pages;
      const QRectF logoBox(picture.x, picture.y, picture.x2, picture.y2);
      EXPECT_EQ(logoBox, QRectF((12240 - c.logoSize) / 2, 720, c.logoSize, c.logoSize)) << what;
      // The letterhead: what is printed left of the title above the sold-to block.
      std::vector<Op> letterhead;
      QStringList name, lines;
      for (const Op& op : canvas.ops) {
        if (op.kind != Kind::Text || op.page != picture.page) continue;
        EXPECT_FALSE(box(op).intersects(logoBox)) << what << ": " << op.text.toStdString() << " page " << op.page;
        // Text at or right of x 7200, or at or below the SOLD TO: line, is not part of the
        // letterhead.
        if (op.x >= 7200 || op.y >= soldTo->y) continue;
        letterhead.push_back(op);
        EXPECT_LE(box(op).bottom(), soldTo->y) << what << ": " << op.text.toStdString();
        (op.font.size == 12 && op.font.bold ? name : lines) << op.text.trimmed();
      }
      // The 12-point bold lines form the name and the rest form the other letterhead lines; each
      // list is compared joined with blanks.
      EXPECT_EQ(name.join(u' '), c.name) << what << " page " << picture.page;
      EXPECT_EQ(lines.join(u' '), c.street + QStringLiteral(" Unit 4 Springfield, IL. 62701 Telephone: 555-1234"))
          << what << " page " << picture.page;
      // Case holds references, so comparing addresses picks the cases built on shortName.
      if (&c.name == &shortName) {
        // As it always was: one line each under the name, at 0.75 in.
        const std::vector<std::pair<QString, double>> expected = {
            {shortName, 720}, {shortStreet, 996}, {QStringLiteral("Unit 4"), 1226},
            {QStringLiteral("Springfield, IL. 62701"), 1456}, {QStringLiteral("Telephone: 555-1234"), 1686}};
        ASSERT_EQ(letterhead.size(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i) {
          EXPECT_EQ(letterhead[i].text, expected[i].first) << what;
          EXPECT_EQ(std::tie(letterhead[i].x, letterhead[i].y), std::make_tuple(1080.0, expected[i].second)) << what;
          // Only the first line, the name, is 12 point and bold; the rest are 10 point regular.
          EXPECT_EQ(letterhead[i].font, (PrintCanvas::Font{QStringLiteral("Arial"), i == 0 ? 12.0 : 10.0,
                                                           i == 0, false}))
              << what;
        }
      }
    }
    EXPECT_EQ(pages, c.rows > 1 ? 2 : 1) << what;
  }
}

// On paper too: a PDF of an invoice with a long name beside a large logo
// carries the whole name.
TEST_F(InvoicePrintTest, APdfPrintsALongNameWholeBesideTheLogo) {
  if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
  SetupSettings& s = LiveSettings();
  s.BusinessName = QStringLiteral("Clearwater Springs Water & Coffee Service");
  UseLogo(1800);
  const QString file = path("/invoice.pdf");
  {
    // The block ends the PDF canvas before the file is read back.
    PdfCanvas pdf(file);
    InstallPrinter(&pdf);
    const auto outcome = PrinterRoutines::RunPrintJob(QStringLiteral("Sample"), false, [this](PrintCanvas&) { print(Invoice()); });
    // The recording canvas is put back before the outcome is asserted, so it is restored even when
    // the assertion ends the test.
    InstallPrinter(&canvas);
    ASSERT_EQ(outcome, PrinterRoutines::PrintOutcome::Printed);
  }
  const PdfContents pdf = ReadPdf(file);
  ASSERT_EQ(pdf.pageTexts.size(), 1);
  // simplified() turns any line break between the name's two printed lines into a single blank
  // before the search.
  EXPECT_TRUE(pdf.pageTexts[0].simplified().contains(s.BusinessName)) << pdf.pageTexts[0].toStdString();
  // No ... means the name was not cut short beside the logo.
  EXPECT_FALSE(pdf.pageTexts[0].contains(u"...")) << pdf.pageTexts[0].toStdString();
}

// With no item rows, the totals still print on page 1 in their usual place.
TEST_F(InvoicePrintTest, NoItemRowsPrintNoRowsButTheTotals) {
  InvoiceDocument d = Invoice();
  d.items.clear();
  print(d);
  EXPECT_TRUE(all(QStringLiteral("Widget")).empty());
  EXPECT_TRUE(at(QStringLiteral("Sub-Total"), 8064, 12312));
  EXPECT_EQ(lastPage(), 1);
}

// A real PDF must agree with the recording: the invoice number on both pages, and the totals only
// on page 2.
TEST_F(InvoicePrintTest, APdfOfTwentyFiveRowsHasTwoPages) {
  if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
  const QString file = path("/invoice.pdf");
  {
    PdfCanvas pdf(file);
    InstallPrinter(&pdf);
    const auto outcome = PrinterRoutines::RunPrintJob(QStringLiteral("Sample"), false, [this](PrintCanvas&) { print(Invoice(25)); });
    InstallPrinter(&canvas);
    ASSERT_EQ(outcome, PrinterRoutines::PrintOutcome::Printed);
  }
  const PdfContents pdf = ReadPdf(file);
  EXPECT_EQ(pdf.pages, 2);
  ASSERT_EQ(pdf.pageTexts.size(), 2);
  EXPECT_TRUE(pdf.pageTexts[0].contains(u"INVOICE NO: 20260001")) << pdf.pageTexts[0].toStdString();
  EXPECT_TRUE(pdf.pageTexts[1].contains(u"INVOICE NO: 20260001")) << pdf.pageTexts[1].toStdString();
  EXPECT_FALSE(pdf.pageTexts[0].contains(u"Sub-Total"));
  EXPECT_TRUE(pdf.pageTexts[1].contains(u"Sub-Total"));
}

}  // namespace
