#include "core/files/DataFolders.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/CustomerListReport.h"
#include "masterdata/InventoryReport.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "platform/PainterCanvas.h"
#include "reports/frmInvoiceReport.h"
#include "reports/frmSalesReport.h"
#include "reports/frmTaxForm.h"
#include "scheduling/DeliverySchedulePrint.h"
#include "scheduling/OMPrintInvoice.h"
#include "scheduling/WeeklyReport.h"
#include "tests/masterdata/RecordingPrintTest.h"

#include <QLineEdit>
#include <QListWidget>
#include <functional>

namespace {

using Kind = RecordingCanvas::Kind;
using Op = RecordingCanvas::Op;

// The longest texts the files hold: a customer name of 45 characters, an item
// name of 50, a street of 35, and a business name past 32.
const QString kName = QStringLiteral("Northern Lakes Wholesale Beverage Distributor");
const QString kItem = QStringLiteral("Organic Sparkling Mineral Water Twelve Bottle Case");
const QString kStreet = QStringLiteral("4417 Lakeshore Boulevard North East");
const QString kBusinessStreet = QStringLiteral("88 Harbour Quay Industrial Estate Road");
const QString kBusiness = QStringLiteral("Harbourside Artisan Bakery and Catering Group");
const QString kTax = QStringLiteral("Provincial Harmonized Sales Tax Levy");
const QString kLocation = QStringLiteral("Main Warehouse Cold Storage Room B");
const QString kToday = QStringLiteral("12/14/2026");

// On the recording canvas a character is size x 10 twips wide and a line
// size x 23 twips high.
double Right(const Op& op) { return op.x + op.text.size() * op.font.size * 10.0; }
double Bottom(const Op& op) { return op.y + op.font.size * 23.0; }
double Inch(float x) { return static_cast<float>(x * 1440.0f); }
// Whether the boxes of two printed texts overlap.
bool Meet(const Op& a, const Op& b) {
  return a.page == b.page && a.x < Right(b) && b.x < Right(a) && a.y < Bottom(b) && b.y < Bottom(a);
}

// A free-text column: the texts beginning with `prefix` printed at x must end
// before `limit`, the next column's start (or the page's or frame's edge);
// only the first such text when `firstOnly`.
struct Column {
  QString prefix;
  double x;
  double limit;
  bool firstOnly = false;
};

// The box of a printed text: from the recording, or measured on a PDF in the
// fonts it is drawn with.
struct TextBox {
  int page;
  double x, y, right, bottom;
  QString text;
};

// A PDF canvas that keeps the box of every text it draws.
class MeasuringPdfCanvas : public PdfCanvas {
 public:
  using PdfCanvas::PdfCanvas;
  std::vector<TextBox> boxes;
  double PageWidthTwips() const { return PageSizeTwips().width(); }

 protected:
  void DrawText(const QPointF& topLeft, const QString& text) override {
    if (!text.isEmpty())
      boxes.push_back({Page(), topLeft.x(), topLeft.y(), topLeft.x() + MeasureTwips(text),
                       topLeft.y() + LineHeightTwips(), text});
    PdfCanvas::DrawText(topLeft, text);
  }
};

// Every text stays on the page, and two texts sharing a line never meet.
void ExpectNoTextRunsOver(const std::vector<TextBox>& boxes, double pageWidth, const std::string& printout) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TextBox& a = boxes[i];
    EXPECT_LE(a.right, pageWidth + 0.01) << printout << ": " << a.text.toStdString();
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox& b = boxes[j];
      if (a.page != b.page) continue;
      const double shared = std::min(a.bottom, b.bottom) - std::max(a.y, b.y);
      if (shared <= 0.5 * std::min(a.bottom - a.y, b.bottom - b.y)) continue;
      EXPECT_TRUE(a.right <= b.x || b.right <= a.x)
          << printout << ": \"" << a.text.toStdString() << "\" meets \"" << b.text.toStdString() << "\"";
    }
  }
}

struct Printout {
  const char* name;
  std::function<void()> print;
  std::vector<Column> columns;
  QStringList whole;  // figures and dates, printed as they are
};

class PrintLayoutTest : public RecordingPrintTest {
 protected:
  void SetUp() override {
    RecordingPrintTest::SetUp();
    ProgramUniqueRoutines::CreateDataFolders();
    writeFile("/MyBusinessData.txt", "x");  // the inventory printouts print the letterhead only with it
    SetupSettings& s = LiveSettings();
    s.BusinessName = kBusiness;
    s.BusinessAddress1 = kBusinessStreet;
    s.BusinessAddress2 = QStringLiteral("Unit 12");
    s.BusinessCity = QStringLiteral("Springfield");
    s.BusinessState = QStringLiteral("IL");
    s.BusinessZip = QStringLiteral("62701");
    s.BusinessPhone = QStringLiteral("555-1234");
    s.BusinessContact = QStringLiteral("orders@harbourside.example");
    s.BusinessTaxId = QStringLiteral("Tax ID 12-3456789");
    s.cmdAddress = QStringLiteral("USA Style Address");
    s.ckApply1stTax = 1;
    s.cboTaxHeading1 = kTax;
  }

  // The letterhead in international style: its name and seven lines under it.
  static void EightLineLetterhead() { LiveSettings().cmdAddress = QStringLiteral("International Style Address"); }

  // The first non-empty text beginning so, or an empty op.
  Op first(const QString& prefix) const {
    for (const Op& op : textOps())
      if (op.text.startsWith(prefix)) return op;
    ADD_FAILURE() << "not printed: " << prefix.toStdString();
    return Op{};
  }
  // Every pair of texts on the page whose boxes overlap, named.
  QStringList meetings() const {
    QStringList out;
    const std::vector<Op> ops = textOps();
    for (size_t i = 0; i < ops.size(); ++i)
      for (size_t j = i + 1; j < ops.size(); ++j)
        if (Meet(ops[i], ops[j])) out << ops[i].text + QStringLiteral(" / ") + ops[j].text;
    return out;
  }

  std::vector<Op> textOps() const {
    std::vector<Op> out;
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Text && !op.text.isEmpty()) out.push_back(op);
    return out;
  }
  std::vector<TextBox> recordedBoxes() const {
    std::vector<TextBox> out;
    for (const Op& op : textOps()) out.push_back({op.page, op.x, op.y, Right(op), Bottom(op), op.text});
    return out;
  }
  double pageWidth() const { return canvas.orientation == PrintCanvas::Orientation::Portrait ? 12240 : 15840; }
};

TEST_F(PrintLayoutTest, LongNamesEndBeforeTheNextColumnAndFiguresArePrintedWhole) {
  ASSERT_EQ(kName.size(), 45);
  ASSERT_EQ(kItem.size(), 50);
  ASSERT_EQ(kStreet.size(), 35);
  using PrinterRoutines::SetupPrinter;

  const Printout printouts[] = {
      {"customer list",
       [] {
         CustomerRecord c;
         c.AcctName = kName;
         c.Address1 = kStreet;
         c.City = QStringLiteral("Springfield");
         c.State = QStringLiteral("IL");
         c.Address4 = QStringLiteral("62701");
         c.Phone = QStringLiteral("555-0100");
         SetupPrinter(QStringLiteral("Landscape"), 0);
         CustomerListReport::PrintCustomerReport({c, c, c, c}, true);
         Printer().EndDoc();
       },
       {{kName.left(8), 1440, 5760},
        {kName.left(8), 5760, 10080},
        {kName.left(8), 10080, 15840},
        {kStreet.left(8), 1440, 5760},
        {kStreet.left(8), 5760, 10080},
        {kBusiness.left(8), 1440, 15840}},
       {}},
      {"inventory report",
       [] {
         SetupPrinter(QStringLiteral("Landscape"), 2);
         InventoryReport::PrintInventoryHeader(InventoryReport::kReportTitle, QString());
         InventoryReport::PrintInventoryReportBody(
             InventoryReport::kReportTitle, QString(),
             {{kItem, "Water", "$5.00", "$2,345.00", "1,200", "$2,100.00", "12", "24", "10", "1"},
              {kItem, "Water", "$1,234.50", "$2,345.00", "1,200", "$2,100.00", "12", "24", "10", "2"}});
         Printer().EndDoc();
       },
       // "Unit Cost" heads its column at 3.5 in.
       {{kItem.left(8), 1440, 5040}},
       {"$5.00", "$1,234.50", "$2,345.00", "1,200", "$2,100.00", "12", "24", "10"}},
      {"tally sheet",
       [] {
         SetupPrinter(QStringLiteral("Portrait"), 2);
         InventoryReport::PrintInventoryHeader(InventoryReport::kTallyTitle, kLocation);
         InventoryReport::PrintTallySheetBody(InventoryReport::kTallyTitle, kLocation,
                                              {{kItem, "Water", "$5.00", "$6.00", "1", "$4.00", "12", "24", "10", "1"}});
         Printer().EndDoc();
       },
       {{kItem.left(8), 1440, 5760}, {QStringLiteral("Location: "), 8280, 12240}},
       {"_______________", "10", "Date " + kToday}},
      {"printed invoice",
       [] {
         OMPrint::InvoiceDocument d;
         d.account = QStringLiteral("1001");
         d.invoiceNo = QStringLiteral("20260001");
         d.date = QDate(2026, 12, 14);
         d.soldTo = {kName, kStreet, QStringLiteral("Apt 4"), QStringLiteral("Springfield"), QStringLiteral("IL"),
                     QStringLiteral("62701")};
         d.deliveredTo = d.soldTo;
         d.vehicle = QStringLiteral("Refrigerated Delivery Truck Number Twelve");
         d.deliveryDate = QDate(2026, 12, 14);
         d.items = {{QStringLiteral("2"), kItem, QStringLiteral("$1,234.50"), QStringLiteral("$2,469.00")}};
         d.subtotal = QStringLiteral("$2,469.00");
         d.tax1 = QStringLiteral("$172.83");
         d.tax2 = QStringLiteral("$0.00");
         d.grandTotal = QStringLiteral("$2,641.83");
         d.deliveryCharge = QStringLiteral("$0.00");
         SetupPrinter(QStringLiteral("Portrait"), 0);
         OMPrint::PrintInvoiceDocument(d);
       },
       // The sold-to block ends where the delivered-to block starts (5.0 in),
       // that one at the frame (11880); the description at the price column's
       // line (7920), the vehicle there too, the tax heading at the amount's
       // column line (10080); the letterhead before the title and top section.
       {{kName.left(8), 1080, 7200},
        {kStreet.left(8), 1080, 7200},
        {kName.left(8), 7200, 11880},
        {kStreet.left(8), 7200, 11880},
        {kItem.left(8), 3312, 7920},
        {QStringLiteral("Refrigerated"), 3456, 7920},
        {kTax.left(8), 8064, 10080},
        {kBusiness.left(8), 1080, 7200}},
       {"$1,234.50", "$2,469.00", "$172.83", "$0.00", "$2,641.83", "Delivered On - " + kToday}},
      {"delivery schedule",
       [] {
         DeliverySchedulePrint::Slip slip;
         slip.time = QStringLiteral("08:00am");
         slip.account = QStringLiteral("1001");
         slip.soldTo = {kName, kStreet, QStringLiteral("Apt 4"), QStringLiteral("Springfield"), QStringLiteral("IL"),
                        QStringLiteral("62701")};
         slip.shipTo = slip.soldTo;
         slip.items = {{QStringLiteral("2"), kItem, QStringLiteral("$1,234.50"), QStringLiteral("$2,469.00")}};
         SetupPrinter(QStringLiteral("Portrait"), 0);
         DeliverySchedulePrint::PrintHeader(DeliverySchedulePrint::kTitle, QDate(2026, 12, 14), QStringLiteral("Van 1"));
         DeliverySchedulePrint::PrintEntry(slip, QStringLiteral("$7.50"), [] {});
         Printer().EndDoc();
       },
       // Sold-to ends at the ship-to column (4.0 in); the ship-to name at the
       // delivery charge's caption (5.75 in); the ship-to street at the
       // schedule's right edge (11520); the product at "UNIT COST" (5.0 in).
       {{kName.left(8), 1440, 5760},
        {kStreet.left(8), 1440, 5760},
        {kName.left(8), 5760, 8280},
        {kStreet.left(8), 5760, 11520},
        {kItem.left(8), 3600, 7200},
        {kBusiness.left(8), 1440, 11520}},
       {"$7.50", "$1,234.50", "$2,469.00", kToday}},
      {"scheduled deliveries by date range",
       [] {
         WeeklyReport::Report r;
         r.start = QDate(2026, 12, 1);
         r.end = QDate(2026, 12, 31);
         r.rows = 1;
         r.cell = [](int, int col) {
           const QString cells[6] = {"1001", "ABCDEFGHIJKLMNOPQRST", kName, kToday, "08:00am", "Van 1"};
           return cells[col];
         };
         WeeklyReport::PrintWeeklySchedule(r);
       },
       // The account number ends at the name column (3.75 in), the name at the
       // date (5.6 in); the letterhead at the range captions (4.0 in).
       {{QStringLiteral("ABCDEFGH"), Inch(2.2f), Inch(3.75f)},
        {kName.left(8), Inch(3.75f), Inch(5.6f)},
        {kBusiness.left(8), 1440, 5760},
        {kBusinessStreet.left(8), 1440, 5760}},
       {kToday, "12/1/2026", "12/31/2026"}},
      {"invoice report",
       [] {
         auto& w = Forms::Get<frmInvoiceReport>();
         Forms::ShowForm(w);
         w.fgSales->setRows(2);
         const QString row[8] = {"20260001",  kToday,  "ABCDEFGHIJKLMNOPQRST", kName,
                                 "$1,234.50", "$0.00", "$86.42",               "$1,320.92"};
         for (int c = 0; c < 8; ++c) w.fgSales->setTextMatrix(1, c, row[c]);
         w.cmdSales_Click(3);
       },
       // The account number ends at the name (2.4 in), the name at "SubTotal" (4.1 in).
       // The letterhead ends at today's date (7 in).
       {{QStringLiteral("ABCDEFGH"), 1800, Inch(2.4f)},
        {kName.left(8), Inch(2.4f), Inch(4.1f)},
        {kBusiness.left(8), 1080, 10080}},
       {"20260001", "$1,234.50", "$0.00", "$86.42", "$1,320.92"}},
      {"item sales report",
       [] {
         auto& w = Forms::Get<frmSalesReport>();
         Forms::ShowForm(w);
         w.fgSalesItems->setRows(3);
         const QString row[4] = {kItem, kToday, "20260001", "3"};
         for (int c = 0; c < 4; ++c) w.fgSalesItems->setTextMatrix(1, c, row[c]);
         w.fgTotals->setRows(2);
         w.fgTotals->setTextMatrix(1, 0, kItem);
         w.fgTotals->setTextMatrix(1, 1, QStringLiteral("3"));
         w.cmdSales_Click(4);
       },
       // The detail row's item name ends at the invoice date (3 in); the
       // totals' rows have room up to their units.
       {{kItem.left(8), 1440, 4320, true}},
       {kToday, "20260001", "3"}},
      {"tax report",
       [] {
         auto& w = Forms::Get<frmTaxForm>();
         Forms::ShowForm(w);
         w.fgTax->setRows(2);
         const QString row[4] = {kTax, "20260001", kToday, "$86.42"};
         for (int c = 0; c < 4; ++c) w.fgTax->setTextMatrix(1, c, row[c]);
         w.txtTotal[0]->setText(QStringLiteral("$86.42"));
         w.cmdTax_Click(2);
       },
       // The tax ends at the date (2.5 in).
       {{kTax.left(8), 1440, 3600}},
       {kToday, "20260001", "$86.42"}},
  };

  for (const Printout& printout : printouts) {
    canvas.ops.clear();
    printout.print();
    ASSERT_FALSE(textOps().empty()) << printout.name;
    ExpectNoTextRunsOver(recordedBoxes(), pageWidth(), printout.name);
    for (const Column& column : printout.columns) {
      int seen = 0;
      for (const Op& op : textOps()) {
        if (!op.text.startsWith(column.prefix) || std::abs(op.x - column.x) > 0.01) continue;
        ++seen;
        EXPECT_LT(Right(op), column.limit)
            << printout.name << ": \"" << op.text.toStdString() << "\" at " << op.x << " page " << op.page;
        if (column.firstOnly) break;
      }
      EXPECT_GT(seen, 0) << printout.name << ": nothing of \"" << column.prefix.toStdString() << "\" at "
                         << column.x;
    }
    const QStringList printed = canvas.texts();
    for (const QString& figure : printout.whole)
      EXPECT_TRUE(printed.contains(figure)) << printout.name << ": " << figure.toStdString();

    // The same on paper: a PDF measured in the fonts it is drawn with.
    MeasuringPdfCanvas pdf(path(QStringLiteral("/printout.pdf")));
    InstallPrinter(&pdf);
    printout.print();
    InstallPrinter(&canvas);
    ASSERT_FALSE(pdf.boxes.empty()) << printout.name;
    ExpectNoTextRunsOver(pdf.boxes, pdf.PageWidthTwips(), std::string(printout.name) + " on a PDF");
    QStringList drawn;
    for (const TextBox& box : pdf.boxes) drawn << box.text;
    for (const QString& figure : printout.whole)
      EXPECT_TRUE(drawn.contains(figure)) << printout.name << " on a PDF: " << figure.toStdString();
  }
}

// The invoice and tax reports' header: a business name long enough to reach
// the centred "from ... to ..." line comes down under it; the letterhead
// still ends above the column headings at 2 in.
TEST_F(PrintLayoutTest, TheRangeLineAndALongBusinessNameDoNotMeet) {
  const struct {
    const char* report;
    std::function<void()> print;
    double letterheadY;  // where the letterhead stands when nothing is in its way
  } cases[] = {
      {"invoice report",
       [] {
         auto& w = Forms::Get<frmInvoiceReport>();
         Forms::ShowForm(w);
         w.cmdSales_Click(3);
       },
       Inch(0.4f)},
      {"tax report",
       [] {
         auto& w = Forms::Get<frmTaxForm>();
         Forms::ShowForm(w);
         w.cmdTax_Click(2);
       },
       Inch(0.5f)},
  };
  for (const auto& c : cases) {
    for (const QString& name : {kBusiness, QStringLiteral("Harbour Bakery")}) {
      LiveSettings().BusinessName = name;
      canvas.ops.clear();
      c.print();
      const Op range = first(QStringLiteral("from 12/1/2026 to 12/14/2026"));
      const Op letterhead = first(name.left(8));
      EXPECT_FALSE(Meet(range, letterhead)) << c.report << ": " << letterhead.y << " under " << Bottom(range);
      // A short name stays where it was.
      const double expected = name == kBusiness ? std::max(c.letterheadY, Bottom(range)) : c.letterheadY;
      EXPECT_DOUBLE_EQ(letterhead.y, expected) << c.report;
      EXPECT_TRUE(meetings().isEmpty()) << c.report << ": " << meetings().join(u'\n').toStdString();
      for (const Op& op : textOps())
        if (op.x == Inch(0.75f)) {
          EXPECT_LE(Bottom(op), 2880) << c.report << ": " << op.text.toStdString();
        }
    }
  }
}

// The date-range report's letterhead of seven lines (USA style) or eight
// (international) reaches past the column headings' 1.6 in: the headings and
// the rows under them come down just as far as it needs.
TEST_F(PrintLayoutTest, TheDateRangeReportsLetterheadAndItsColumnHeadingsDoNotMeet) {
  for (bool international : {false, true}) {
    if (international) EightLineLetterhead();
    canvas.ops.clear();
    WeeklyReport::Report r;
    r.start = QDate(2026, 12, 1);
    r.end = QDate(2026, 12, 31);
    r.rows = 2;
    r.cell = [](int row, int col) {
      const QString cells[6] = {QString::number(1000 + row), "A1", "Jane Smith", kToday, "08:00am", "Van 1"};
      return cells[col];
    };
    WeeklyReport::PrintWeeklySchedule(r);
    EXPECT_TRUE(meetings().isEmpty()) << international << ": " << meetings().join(u'\n').toStdString();
    const Op taxId = first(QStringLiteral("Tax ID"));  // the letterhead's last line
    const Op heading = first(QStringLiteral("Delivery No."));
    EXPECT_DOUBLE_EQ(heading.y, Bottom(taxId)) << international;
    // The first row keeps its distance from the headings.
    EXPECT_DOUBLE_EQ(first(QStringLiteral("1001")).y - heading.y, Inch(1.75f) + 72 - Inch(1.6f)) << international;
  }
}

// The item sales report's range line follows the letterhead; an eight-line
// letterhead pushes it into "Item Sales by Invoice" at 2 in unless the
// headings come down under it.
TEST_F(PrintLayoutTest, TheItemSalesRangeLineAndItsHeadingsDoNotMeet) {
  for (bool international : {false, true}) {
    if (international) EightLineLetterhead();
    canvas.ops.clear();
    auto& w = Forms::Get<frmSalesReport>();
    Forms::ShowForm(w);
    // A ticked item and a grid load: the range line states the loaded dates.
    auto* item = new QListWidgetItem(QStringLiteral("Apple"), w.lstSalesItems);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    w.cmdSales_Click(3);
    w.cmdSales_Click(4);
    const Op range = first(QStringLiteral("Report Date Range: "));
    const Op heading = first(QStringLiteral("Item Sales by Invoice"));
    EXPECT_FALSE(Meet(range, heading)) << international << ": " << heading.y << " under " << Bottom(range);
    EXPECT_DOUBLE_EQ(heading.y, std::max(2880.0, Bottom(range))) << international;
    Forms::HideForm(w);
  }
}

}  // namespace

namespace {

// A list as it stands on paper: the texts that head it (its rows come after
// the first of them is printed) and a text of each row found nowhere else in
// its part of the printout.
struct ListOnPaper {
  QStringList headings;
  QStringList rows;
};

// Rows numbered from 1 to n, as `prefix` and four digits.
QStringList Numbered(const QString& prefix, int n) {
  QStringList out;
  for (int i = 1; i <= n; ++i) out << prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
  return out;
}

}  // namespace

// The list printouts run onto further pages: every row is printed once and
// nothing below the bottom margin, and a page that goes on with a list shows,
// above its first row, the headings of that list and of no other.
TEST_F(PrintLayoutTest, AContinuedPageRepeatsTheHeadingsOfTheListItContinues) {
  const QStringList invoices = Numbered(QStringLiteral("N"), 80);
  const QStringList items = Numbered(QStringLiteral("Item "), 80);
  const QStringList references = Numbered(QStringLiteral("R"), 80);
  const QStringList slips = Numbered(QStringLiteral("S"), 80);
  const struct {
    const char* printout;
    std::function<void()> print;
    std::vector<ListOnPaper> lists;
  } cases[] = {
      {"item sales report",
       [&] {
         auto& w = Forms::Get<frmSalesReport>();
         Forms::ShowForm(w);
         w.fgSalesItems->setRows(invoices.size() + 2);
         w.fgTotals->setRows(items.size() + 1);
         for (int r = 1; r <= invoices.size(); ++r) {
           const QString row[4] = {items[r - 1], kToday, invoices[r - 1], "1"};
           for (int c = 0; c < 4; ++c) w.fgSalesItems->setTextMatrix(r, c, row[c]);
           w.fgTotals->setTextMatrix(r, 0, items[r - 1]);
           w.fgTotals->setTextMatrix(r, 1, QStringLiteral("1"));
         }
         w.cmdSales_Click(4);
       },
       {{{"Item Sales by Invoice", "Inventoried Item Name", "Invoice Date", "Invoice No.", "Units Sold"}, invoices},
        {{"Total Items Sold (This Date Range)", "Item Name"}, items}}},
      {"invoice report",
       [&] {
         auto& w = Forms::Get<frmInvoiceReport>();
         Forms::ShowForm(w);
         w.fgSales->setRows(invoices.size() + 1);
         for (int r = 1; r <= invoices.size(); ++r) {
           const QString row[8] = {invoices[r - 1], kToday, "A1", "Jane Smith", "$10.00", "$0.00", "$0.70", "$10.70"};
           for (int c = 0; c < 8; ++c) w.fgSales->setTextMatrix(r, c, row[c]);
         }
         w.cmdSales_Click(3);
       },
       {{{"General Sales Report", "Invoice", "Account No", "Account Name", "SubTotal", "Discount", "Tax", "Total"},
         invoices}}},
      {"tax report",
       [&] {
         auto& w = Forms::Get<frmTaxForm>();
         Forms::ShowForm(w);
         w.fgTax->setRows(references.size() + 1);
         for (int r = 1; r <= references.size(); ++r) {
           const QString row[4] = {"GST", references[r - 1], kToday, "$0.70"};
           for (int c = 0; c < 4; ++c) w.fgTax->setTextMatrix(r, c, row[c]);
         }
         w.txtTotal[0]->setText(QStringLiteral("$56.00"));
         w.cmdTax_Click(2);
       },
       {{{"Tax Collection Report", "Tax", "Date", "Reference", "Amount Collected"}, references}}},
      {"scheduled deliveries by date range",
       [&] {
         WeeklyReport::Report r;
         r.start = QDate(2026, 12, 1);
         r.end = QDate(2026, 12, 31);
         r.rows = slips.size();
         r.cell = [&](int row, int col) {
           const QString cells[6] = {slips[row - 1], "A1", "Jane Smith", kToday, "08:00am", "Van 1"};
           return cells[col];
         };
         WeeklyReport::PrintWeeklySchedule(r);
       },
       {{{WeeklyReport::kContinuationTitle, "Delivery No.", "Account No", "Account Name", "Delivery Date",
          "Time Scheduled", "Vehicle"},
         slips}}},
  };

  for (const auto& c : cases) {
    canvas.ops.clear();
    c.print();
    EXPECT_TRUE(BelowTheBottom(canvas).isEmpty()) << c.printout << ": " << BelowTheBottom(canvas).join(u'\n').toStdString();

    // Each printed row, with the list it belongs to.
    struct Row {
      Op op;
      size_t list;
    };
    std::vector<Row> rows;
    std::vector<bool> begun(c.lists.size(), false);
    for (const Op& op : canvas.ops) {
      if (op.kind != Kind::Text) continue;
      for (size_t l = 0; l < c.lists.size(); ++l) {
        if (c.lists[l].headings.contains(op.text)) begun[l] = true;
        if (begun[l] && c.lists[l].rows.contains(op.text)) rows.push_back({op, l});
      }
    }
    for (size_t l = 0; l < c.lists.size(); ++l)
      for (const QString& key : c.lists[l].rows) {
        const auto n = std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return r.list == l && r.op.text == key; });
        EXPECT_EQ(n, 1) << c.printout << ": " << key.toStdString();
      }

    std::vector<bool> continued(c.lists.size(), false);
    const int pages = rows.empty() ? 0 : rows.back().op.page;
    for (int page = 2; page <= pages; ++page) {
      const Row* top = nullptr;
      for (const Row& r : rows)
        if (r.op.page == page && (!top || r.op.y < top->op.y)) top = &r;
      if (!top) continue;
      continued[top->list] = true;
      // The headings printed on this page above its first row.
      QStringList above;
      for (const Op& op : textOps())
        if (op.page == page && op.y < top->op.y) above << op.text;
      for (size_t l = 0; l < c.lists.size(); ++l)
        for (const QString& heading : c.lists[l].headings) {
          if (l == top->list) {
            EXPECT_TRUE(above.contains(heading))
                << c.printout << " page " << page << " goes on with " << top->op.text.toStdString() << " without \""
                << heading.toStdString() << "\"";
          } else if (!c.lists[top->list].headings.contains(heading)) {
            EXPECT_FALSE(above.contains(heading))
                << c.printout << " page " << page << " goes on with " << top->op.text.toStdString() << " under \""
                << heading.toStdString() << "\"";
          }
        }
    }
    // Every list of the case does run over a page.
    for (size_t l = 0; l < c.lists.size(); ++l)
      EXPECT_TRUE(continued[l]) << c.printout << ": " << c.lists[l].headings.first().toStdString() << " never goes on";
  }
}
