/*
 * Prints invoices on the shared printer canvas. PrintInvoiceDocument draws one invoice in a fixed
 * order: the form (frame, grid, title, logo, letterhead), the top section, the detach line when
 * needed, both address blocks, then either the item rows and totals or the blank rules, and
 * finally it ends the document. PrintInvoiceForm must run first on every page, because it sets the
 * 12240-unit scale that every x constant here assumes. While printing items, NewInvoicePage is
 * called whenever rows reach the bottom of the item area. Most routines leave the font and colour
 * changed, so each later step sets its own.
 */
#include "scheduling/OMPrintInvoice.h"

#include "core/printing/PrintCells.h"
#include "core/settings/SetupSettings.h"
#include "core/values/Money.h"
#include "core/values/RegionalText.h"
#include "masterdata/CustomerRecords.h"
#include "platform/Clock.h"
#include "platform/PrintCanvas.h"

#include <algorithm>
#include <cmath>

namespace OMPrint {

using namespace PrinterRoutines;

namespace {

constexpr double kUnitsAcross = 12240;  // a Letter page's width in twips
constexpr int kLineWidth = 6;

// Frame and grid, x in the invoice's units, y in twips.
constexpr double kLeft = 360, kRight = 11880;
// At 1440 twips to the inch, the frame runs from 0.35 in (504) down to 3.5 in (5040).
constexpr double kFrameTop = 504, kFrameBottom = 5040;
// Full-width rules; 5760 is 4.0 in and 14400 is 10.0 in.
constexpr double kGridRows[] = {5760, 6120, 6480, 6840, 12240, 13680, 14400};
// Five rules at 12600, 12960, 13320, 13680 and 14040 twips run only from the price column line to
// the right edge.
constexpr double kTotalsLeft = 7920, kTotalsFirstRule = 12600, kTotalsRuleStep = 360;
constexpr int kTotalsRules = 5;
// One vertical grid line at x, drawn from top to bottom.
struct Column {
  double x, top, bottom;
};
// The lines at 1800 and 10080 start at 6480, below the heading row, and the line at 3240 stops at
// 12240, where the totals area begins.
constexpr Column kColumns[] = {{360, 5760, 14400},  {1800, 6480, 14400},  {3240, 5760, 12240},
                               {7920, 5760, 14400}, {10080, 6480, 14400}, {11880, 5760, 14400}};

// Where free text ends: the sold-to block and the letterhead at the
// delivered-to block and top section (5.0 in), the delivered-to block at the
// frame, the vehicle and the descriptions at the price column's line, the
// tax headings at the amount column's line.
constexpr float kRightBlockX = 5.0f;
// The sold-to and delivered-to blocks start at 1.95 in; the letterhead ends above them.
constexpr float kAddressBlocksY = 1.95f;
// These equal the x of the fourth and fifth column lines, so text limited to them stops at a drawn
// line.
constexpr double kPriceColumn = 7920, kAmountColumn = 10080;

// Item rows.
constexpr double kItemAreaBottom = 11880;
// Totals print at fixed rows, so rows ending at or below 11880 − 1440 = 10440 twips (7.25 in) put
// the totals on a fresh page.
constexpr double kTotalsRoom = 1440;  // rows ending this close to the bottom push the totals over
// Quantity is right-aligned at 1224, price is centred on 9216, and amount is right-aligned at
// 11520.
constexpr double kQuantityRight = 1224, kPriceCentre = 9216, kAmountRight = 11520;
// Widths are in twips for PrintWrapped; each wrapped line is 360 twips, a quarter inch, high.
constexpr int kDescriptionWidth = 4248, kWrapHeight = 360, kNameWidth = 2520;

// Totals rows, in inches.
constexpr float kTotalsRows[] = {8.55f, 8.8f, 9.05f, 9.3f, 9.55f, 9.8f};
constexpr float kTotalsLabelX = 5.6f;
constexpr quint32 kRed = 0x0000FF;

// Blank form rules.
constexpr double kFirstItemRule = 7344, kItemRuleStep = 475.2;
constexpr int kItemRules = 10;

// PrintWrapped takes whole coordinates; nearbyint rounds to the nearest value, with halves going
// to even under the default rounding mode.
int Whole(double v) { return static_cast<int>(std::nearbyint(v)); }

// Moves to x inches on the line under the previous one and prints a line.
void LineAt(float xInches, const QString& text) {
  SetPrintPosition(xInches, 0);
  Printer().PrintLine(text);
}

// The same for free text, which ends before `limit`.
void CellAt(float xInches, const QString& text, double limit) {
  SetPrintPosition(xInches, 0);
  PrintCells::PrintCell(text, limit, true);
}

// Name, street, apartment and town lines of an address block at x inches,
// the name wrapped into two lines at most; every line ends before `limit`.
void PrintAddressLines(float xInches, const InvoiceAddress& a, const QString& cityStateSeparator, double limit) {
  PrintCanvas& p = Printer();
  SetPrintPosition(xInches, 0);
  // Only the name wraps, within 2520 twips; the other lines are single cells under it.
  PrintWrapped(Whole(p.CurrentX), Whole(p.CurrentY), kNameWidth, kWrapHeight, a.name, limit);
  CellAt(xInches, a.street, limit);
  if (!a.apartment.isEmpty()) CellAt(xInches, a.apartment, limit);
  // In the US style, city, separator, state and zip share one line; otherwise city and zip get a
  // line each and the state is not printed.
  if (CustomerRecords::USAStyle()) {
    CellAt(xInches, a.city + cityStateSeparator + a.state + QStringLiteral(" ") + a.zip, limit);
  } else {
    CellAt(xInches, a.city, limit);
    CellAt(xInches, a.zip, limit);
  }
}

// An amount as shown, in the regional currency format with a negative
// amount in parentheses, as invoices print credits; a text that is no amount
// is printed as it stands.
QString AsCurrency(const QString& shown) {
  const auto amount = Money::Parse(shown.trimmed());
  if (!amount) return shown;
  // A credit of −1234.5 prints as "(" plus the currency text of 1234.5 plus ")".
  if (*amount < Money()) return QStringLiteral("(") + (-*amount).toCurrencyText() + QStringLiteral(")");
  return amount->toCurrencyText();
}

void PrintRightAligned(double right, const QString& text) {
  PrintCanvas& p = Printer();
  // The text starts at the right edge less its width: with right 11520 and a width of 900, it
  // starts at 10620.
  p.CurrentX = right - p.TextWidth(text);
  p.PrintLine(text);
}

}  // namespace

void PrintInvoiceForm(const QString& title) {
  // The scale is set before anything is drawn, since every x below is in 12240 units.
  Printer().SetScaleWidth(kUnitsAcross);
  // The frame and grid are drawn with print colour off; colour goes back on for the title and
  // letterhead.
  SetPrintColor(false);
  DrawBorderBox();
  DrawInvoiceGrid();
  SetPrintColor(true);
  PrintTitle(title, 0.5f);
  // The letterhead's lines beside the logo end before it, on a second line
  // when they need one.
  const QRectF logo = PrintLogo(720);
  PrintBusinessHeader(0.75f, 0.5f, 12, PrintCells::Inches(kRightBlockX), logo, PrintCells::Inches(kAddressBlocksY));
}

void DrawBorderBox() {
  PrintCanvas& p = Printer();
  // The width stays set, so the grid lines drawn after the box keep it too.
  p.DrawWidth = kLineWidth;
  p.Box(kLeft, kFrameTop, kRight, kFrameBottom);
}

void DrawInvoiceGrid() {
  DrawGridRows();
  DrawRuledLines();
  DrawColumnLines();
}

void DrawGridRows() {
  for (double y : kGridRows) Printer().Line(kLeft, y, kRight, y);
}

void DrawRuledLines() {
  double y = kTotalsFirstRule;
  for (int i = 0; i < kTotalsRules; ++i, y += kTotalsRuleStep) Printer().Line(kTotalsLeft, y, kRight, y);
}

void DrawColumnLines() {
  for (const Column& c : kColumns) Printer().Line(c.x, c.top, c.x, c.bottom);
}

void PrintTitle(const QString& title, float yInches) {
  // The title is 26 pt bold at 5.0 in; afterwards the font drops back to 10 pt bold for the top
  // section.
  SetPrintFont(26, true, false);
  SetPrintPosition(5.0f, yInches);
  Printer().PrintLine(title);
  SetPrintFont(10, true, false);
}

void PrintInvoiceTopSection(const QString& account, const QString& invoiceNo, const QDate& date) {
  PrintCanvas& p = Printer();
  SetPrintColor(true);
  SetPrintFont(10, true, false);
  // The top section starts at 5.0 in, 0.9 in down, and each LineAt moves one line lower.
  SetPrintPosition(5.0f, 0.9f);
  p.PrintLine(QStringLiteral("Date ") + RegionalText::FormatShortDate(date));
  LineAt(5.0f, QStringLiteral("INVOICE NO: ") + invoiceNo);
  LineAt(5.0f, QStringLiteral("Amount Enclosed              _______________"));
  LineAt(5.0f, QStringLiteral("Acct: ") + account);
  // A number is printed with a blank in front for its sign.
  LineAt(5.0f, QStringLiteral("Page  ") + QString::number(p.Page()));
  // The caption and the vehicle text that PrintDeliveredTo prints at 2.4 in share the 4.05 in
  // line.
  SetPrintPosition(0.9f, 4.05f);
  p.PrintLine(QStringLiteral("Vehicle"));
  PrintColumnHeadings();
}

void PrintColumnHeadings() {
  PrintCanvas& p = Printer();
  SetPrintColor(true);
  // Print keeps the line for the next heading; only the last heading ends it.
  SetPrintPosition(0.6f, 4.55f);
  p.Print(QStringLiteral("QTY"));
  SetPrintPosition(3.1f, 0);
  p.Print(QStringLiteral("DESCRIPTION"));
  SetPrintPosition(6.1f, 0);
  p.Print(QStringLiteral("PRICE"));
  SetPrintPosition(7.5f, 0);
  p.PrintLine(QStringLiteral("TOTAL"));
}

void PrintDetachLine() {
  SetPrintFont(6, true, false);
  // At 3.6 in, the line sits between the frame's bottom at 3.5 in and the first grid rule at 4.0
  // in.
  SetPrintPosition(3.5f, 3.6f);
  Printer().PrintLine(QStringLiteral("Detach Here and Return Top Section"));
  // Text after the detach line is 10 pt and not bold.
  SetPrintFont(10, false, false);
}

void PrintSoldTo(const InvoiceAddress& soldTo) {
  SetPrintColor(true);
  SetPrintPosition(0.75f, kAddressBlocksY);
  Printer().PrintLine(QStringLiteral("SOLD TO:"));
  // Sold-to lines end before 5.0 in, where the delivered-to block begins.
  PrintAddressLines(0.75f, soldTo, QStringLiteral(", "), PrintCells::Inches(kRightBlockX));
  Printer().ForeColor = 0;
}

void PrintDeliveredTo(const InvoiceAddress& deliveredTo, const QString& vehicle, const QDate& deliveryDate) {
  const InvoiceAddress& a = deliveredTo;
  // Only when all six fields are empty is the block skipped, and the vehicle and date lines with
  // it.
  if ((a.name + a.street + a.apartment + a.city + a.state + a.zip).isEmpty()) return;
  PrintCanvas& p = Printer();
  SetPrintColor(true);
  SetPrintPosition(kRightBlockX, kAddressBlocksY);
  p.PrintLine(QStringLiteral("DELIVERED TO:"));
  // This block runs to the frame's right edge, with a comma and no space between city and state.
  PrintAddressLines(kRightBlockX, a, QStringLiteral(","), kRight);
  if (vehicle != u"None") {
    SetPrintPosition(2.4f, 4.05f);
    PrintCells::PrintCell(vehicle, kPriceColumn, true);
    SetPrintPosition(6.3f, 4.3f);
    // A date after today prints as scheduled; today or earlier prints as delivered.
    const QString when = deliveryDate > Clock::Today() ? QStringLiteral("Sheduled for - ") : QStringLiteral("Delivered On - ");
    p.PrintLine(when + RegionalText::FormatShortDate(deliveryDate));
  }
  p.ForeColor = 0;
}

void PrintInvoiceItems(int rows, const InvoiceAddress& soldTo, const std::vector<InvoiceItem>& items,
                       const QString& dateText, const QString& invoiceNo, const QString& account) {
  PrintCanvas& p = Printer();
  const auto newPage = [&] { NewInvoicePage(soldTo, dateText, invoiceNo, account); };
  SetPrintPosition(0.75f, 4.9f);
  // Rows past the item count are ignored, and a zero or negative row count prints nothing.
  const int count = std::min(rows, static_cast<int>(items.size()));
  for (int r = 0; r < count; ++r) {
    const InvoiceItem& item = items[static_cast<size_t>(r)];
    // Before a row, the description's text height stands in for the row's height; a row that would
    // reach 11880 twips (8.25 in) starts a new page.
    if (p.CurrentY + p.TextHeight(item.description) >= kItemAreaBottom) newPage();
    SetPrintColor(true);
    // The three figures go on the same line by setting CurrentX, because Print does not move down.
    p.CurrentX = kQuantityRight - p.TextWidth(item.quantity);
    p.Print(item.quantity);
    p.CurrentX = kPriceCentre - p.TextWidth(item.price) / 2;
    p.Print(item.price);
    p.CurrentX = kAmountRight - p.TextWidth(item.amount);
    p.Print(item.amount);
    SetPrintPosition(2.3f, 0);
    PrintWrapped(Whole(p.CurrentX), Whole(p.CurrentY), kDescriptionWidth, kWrapHeight, item.description, kPriceColumn);
    // Checked again after the row, so the next row starts on a fresh page instead of at the
    // bottom.
    if (p.CurrentY + p.TextHeight(item.description) >= kItemAreaBottom) newPage();
  }
  if (p.CurrentY >= kItemAreaBottom - kTotalsRoom) newPage();
  p.ForeColor = 0;
}

void NewInvoicePage(const InvoiceAddress& soldTo, const QString& dateText, const QString& invoiceNo,
                    const QString& account) {
  // Each continuation page repeats the form, top section and sold-to block, but not the
  // delivered-to block or the detach line.
  Printer().NewPage();
  PrintInvoiceForm(QStringLiteral("INVOICE"));
  // dateText is parsed back into a date here, so it must be in the short format that
  // PrintInvoiceDocument passes.
  PrintInvoiceTopSection(account, invoiceNo, RegionalText::ParseDate(dateText));
  PrintSoldTo(soldTo);
  // The position returns to the item area's top, 4.9 in down, where the first page's rows began.
  SetPrintPosition(0.75f, 4.9f);
}

void PrintInvoiceTotals(const QString& subtotal, const QString& tax1, const QString& tax2,
                        const QString& grandTotal, const QString& deliveryCharge) {
  PrintCanvas& p = Printer();
  PrintTotalsLabels();
  SetPrintColor(false);
  SetPrintFont(10, true, false);
  SetPrintColor(true);

  // A tax whose currency text equals zero's, or which is empty, leaves its amount row blank; its
  // label still prints when that tax is applied.
  const QString zero = Money().toCurrencyText();
  const auto amountRow = [&](int row, const QString& text) {
    SetPrintPosition(0, kTotalsRows[row]);
    PrintRightAligned(kAmountRight, text);
  };
  amountRow(0, AsCurrency(subtotal));
  if (const QString t = AsCurrency(tax1); t != zero && !t.isEmpty()) amountRow(1, t);
  if (const QString t = AsCurrency(tax2); t != zero && !t.isEmpty()) amountRow(2, t);
  // The delivery charge prints even when it is zero.
  amountRow(3, AsCurrency(deliveryCharge));
  SetPrintFont(12, true, false);
  // The grand total is 12 pt bold, in red when ckColor is 1; row 4 is skipped.
  if (LiveSettings().ckColor == 1) p.ForeColor = kRed;
  amountRow(5, AsCurrency(grandTotal));

  if (LiveSettings().optReturn) PrintFromLine();
}

void PrintTotalsLabels() {
  const SetupSettings& s = LiveSettings();
  Printer().ForeColor = 0;
  // A tax label is empty unless its apply flag is 1; row 4 is always blank.
  const QString labels[] = {
      QStringLiteral("Sub-Total"),
      s.ckApply1stTax == 1 ? s.cboTaxHeading1 : QString(),
      s.ckApply2ndTax == 1 ? s.cboTaxHeading2 : QString(),
      QStringLiteral("Delivery Charge"),
      QString(),
      QStringLiteral("Total"),
  };
  for (int row = 0; row < 6; ++row) {
    SetPrintPosition(kTotalsLabelX, kTotalsRows[row]);
    // Labels start at 5.6 in and end before the amount column line at 10080.
    PrintCells::PrintCell(labels[row], kAmountColumn, true);
  }
}

void PrintFromLine() {
  PrintCanvas& p = Printer();
  SetPrintFont(14, true, false);
  SetPrintColor(true);
  // At 10.1 in (14544 twips), the line falls just below the grid's bottom rule at 14400.
  SetPrintPosition(1.3f, 10.1f);
  PrintCells::PrintCell(QStringLiteral("from ") + LiveSettings().BusinessName, kRight, true);
  p.ForeColor = 0;
}

void DrawItemRules() {
  double y = kFirstItemRule;
  for (int k = 0; k < kItemRules; ++k) {
    Printer().Line(kLeft, y, kRight, y);
    // Rounding after each step drops the .2, so every rule is in effect 475 twips below the last:
    // 7344, 7819, 8294, and so on.
    y = std::nearbyint(y + kItemRuleStep);
  }
}

void PrintInvoiceDocument(const InvoiceDocument& invoice) {
  const InvoiceAddress& d = invoice.deliveredTo;
  // Only the delivered-to address is trimmed; the sold-to address prints as given.
  const InvoiceAddress deliveredTo{d.name.trimmed(), d.street.trimmed(), d.apartment.trimmed(),
                                   d.city.trimmed(),  d.state.trimmed(),  d.zip.trimmed()};
  // A blank form prints an empty invoice number.
  const QString invoiceNo = invoice.populated ? invoice.invoiceNo : QString();
  PrintInvoiceForm(QStringLiteral("INVOICE"));
  PrintInvoiceTopSection(invoice.account.trimmed(), invoiceNo, invoice.date);
  if (LiveSettings().optReturn) PrintDetachLine();
  PrintSoldTo(invoice.soldTo);
  PrintDeliveredTo(deliveredTo, invoice.vehicle, invoice.deliveryDate);
  if (invoice.populated) {
    // Every item is printed, and the date is formatted so that NewInvoicePage can parse it back.
    PrintInvoiceItems(static_cast<int>(invoice.items.size()), invoice.soldTo, invoice.items,
                      RegionalText::FormatShortDate(invoice.date), invoiceNo, invoice.account);
    PrintInvoiceTotals(invoice.subtotal, invoice.tax1, invoice.tax2, invoice.grandTotal, invoice.deliveryCharge);
  } else {
    DrawItemRules();
  }
  Printer().EndDoc();
}

}  // namespace OMPrint
