#include "scheduling/DeliverySchedulePrint.h"

#include "core/printing/PrintCells.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "platform/PrintCanvas.h"

namespace DeliverySchedulePrint {

using namespace PrinterRoutines;

namespace {

constexpr double kRightEdge = 11520;
constexpr double kRuleLeft = 1440;
constexpr float kSoldToX = 1.0f, kShipToX = 4.0f;
constexpr double kChargeRight = 9720;
constexpr float kChargeCaptionX = 5.75f;
constexpr double kUnitsRight = 2016, kUnitCostRight = 7920, kTotalRight = 11232;
constexpr float kProductX = 2.5f, kUnitCostX = 5.0f, kExtensionX = 7.0f;

using PrintCells::Cell;
using PrintCells::Inches;

void PrintAt(float xInches, const QString& text) {
  SetPrintPosition(xInches, 0);
  Printer().Print(text);
}

void LineAt(float xInches, const QString& text) {
  SetPrintPosition(xInches, 0);
  Printer().PrintLine(text);
}

// A line of free text under the previous one, at x inches, ending before
// the schedule's right edge.
void TextLineAt(float xInches, const QString& text) {
  SetPrintPosition(xInches, 0);
  PrintCells::PrintCell(text, kRightEdge, true);
}

// The sold-to and ship-to texts of one line side by side: the sold-to text
// ends at the ship-to column, the ship-to text at the right edge.
void AddressLine(const QString& soldTo, const QString& shipTo) {
  PrintCells::PrintRow({Cell::Text(Inches(kSoldToX), soldTo), Cell::Text(Inches(kShipToX), shipTo)}, kRightEdge);
}

// A rule across the block at the current y in the border colour; the ink of
// the text stays as it was.
void Rule() {
  PrintCanvas& p = Printer();
  const quint32 ink = p.ForeColor;
  p.ForeColor = LiveSettings().BorderColor;
  p.Line(kRuleLeft, p.CurrentY, kRightEdge, p.CurrentY);
  p.ForeColor = ink;
}

// The town line of an address, always in this form whatever the address style.
QString TownLine(const Address& a) { return a.city + QStringLiteral(", ") + a.state + QStringLiteral(" ") + a.zip; }

}  // namespace

void PrintHeader(const QString& title, const QDate& date, const QString& vehicle) {
  PrintCanvas& p = Printer();
  const SetupSettings& s = LiveSettings();
  p.font.name = kFontName;
  SetPrintFont(15, p.font.bold, p.font.underline);
  p.PrintLine();
  p.CurrentX = (p.ScaleWidth() - p.TextWidth(title)) / 2;
  p.PrintLine(title);
  const QString dateText = RegionalText::FormatShortDate(date);
  p.CurrentX = kRightEdge - p.TextWidth(dateText);
  p.PrintLine(dateText);
  // The vehicle, then the business name on the same line, ending before it.
  PrintCells::PrintRow({Cell::Figure(kRightEdge, vehicle), Cell::Text(Inches(kSoldToX), s.BusinessName)}, kRightEdge);

  SetPrintFont(10, p.font.bold, p.font.underline);
  TextLineAt(kSoldToX, s.BusinessAddress1 + QStringLiteral("   ") + s.BusinessAddress2);
  TextLineAt(kSoldToX, s.BusinessCity + QStringLiteral(", ") + s.BusinessState + QStringLiteral(". ") + s.BusinessZip);
  TextLineAt(kSoldToX, QStringLiteral("Tel No ") + s.BusinessPhone);
  p.PrintLine();
  PrintAt(kSoldToX, QStringLiteral("SOLD TO"));
  PrintAt(kShipToX, QStringLiteral("SHIP TO"));
  LineAt(kChargeCaptionX, QStringLiteral("DELIVERY CHARGE"));
  Rule();
  p.PrintLine();
}

void PrintItemHeadings() {
  PrintCanvas& p = Printer();
  p.PrintLine();
  SetPrintFont(0, true, false);
  PrintAt(1.0f, QStringLiteral("UNITS"));
  PrintAt(kProductX, QStringLiteral("PRODUCT"));
  PrintAt(kUnitCostX, QStringLiteral("UNIT COST"));
  LineAt(kExtensionX, QStringLiteral("EXTENSION"));
  SetPrintFont(0, false, false);
}

bool PageNearlyFull() {
  const PrintCanvas& p = Printer();
  return p.CurrentY + 3 * p.TextHeight(QStringLiteral("ABCD")) >= p.ScaleHeight();
}

void PrintEntry(const Slip& slip, const QString& deliveryCharge, const std::function<void()>& newPage) {
  PrintCanvas& p = Printer();
  const QString soldToTown = TownLine(slip.soldTo);
  const QString shipToTown = TownLine(slip.shipTo);

  SetPrintFont(0, true, false);
  TextLineAt(kSoldToX, slip.time);
  TextLineAt(kSoldToX, slip.account);
  // The ship-to name ends at the delivery charge's column.
  PrintCells::PrintRow({Cell::Text(Inches(kSoldToX), slip.soldTo.name), Cell::Text(Inches(kShipToX), slip.shipTo.name),
                        Cell::Figure(kChargeRight, deliveryCharge, Inches(kChargeCaptionX))},
                       kRightEdge);

  SetPrintFont(0, false, false);
  AddressLine(slip.soldTo.street, slip.shipTo.street);
  if (!slip.soldTo.apartment.isEmpty() || !slip.shipTo.apartment.isEmpty())
    AddressLine(slip.soldTo.apartment, slip.shipTo.apartment);
  AddressLine(soldToTown, shipToTown);
  if (PageNearlyFull()) newPage();

  PrintItemHeadings();
  for (const Item& item : slip.items) {
    // A long item list goes on under a new page header.
    if (PageNearlyFull()) newPage();
    PrintCells::PrintRow({Cell::Figure(kUnitsRight, item.units), Cell::Text(Inches(kProductX), item.description),
                          Cell::Figure(kUnitCostRight, item.unitCost, Inches(kUnitCostX)),
                          Cell::Figure(kTotalRight, item.total, Inches(kExtensionX))},
                         kRightEdge);
  }

  p.PrintLine();
  Rule();
  p.PrintLine();
  SetPrintFont(0, false, false);
  if (PageNearlyFull()) newPage();
}

}  // namespace DeliverySchedulePrint
