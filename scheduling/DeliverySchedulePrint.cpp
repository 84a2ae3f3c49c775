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

namespace {

// The height of a line of the current font size, bold or not.
double LineHeight(bool bold) {
  PrintCanvas& p = Printer();
  const bool was = p.font.bold;
  p.font.bold = bold;
  const double height = p.TextHeight(QStringLiteral("ABCD"));
  p.font.bold = was;
  return height;
}

// A page that goes on with an entry's items names the entry first.
void PrintContinued(const Slip& slip) {
  SetPrintFont(0, true, false);
  TextLineAt(kSoldToX, slip.soldTo.name + QStringLiteral(" (continued)"));
  SetPrintFont(0, false, false);
  PrintItemHeadings();
}

}  // namespace

void PrintEntry(const Slip& slip, const QString& deliveryCharge, const std::function<void()>& newPage) {
  PrintCanvas& p = Printer();
  const QString soldToTown = TownLine(slip.soldTo);
  const QString shipToTown = TownLine(slip.shipTo);
  const bool apartment = !slip.soldTo.apartment.isEmpty() || !slip.shipTo.apartment.isEmpty();

  // The heading lines (time, account and names bold, then the address lines),
  // the item headings after their empty line and the first row start
  // together; a single row, or none, keeps the empty line the rule is drawn
  // under.
  const double regular = LineHeight(false), bold = LineHeight(true);
  const size_t items = slip.items.size();
  const double opening = 3 * bold + (apartment ? 3 : 2) * regular + regular + bold +
                         (items > 0 ? regular : 0) + (items <= 1 ? regular : 0);
  if (!RoomFor(opening)) newPage();

  SetPrintFont(0, true, false);
  TextLineAt(kSoldToX, slip.time);
  TextLineAt(kSoldToX, slip.account);
  // The ship-to name ends at the delivery charge's column.
  PrintCells::PrintRow({Cell::Text(Inches(kSoldToX), slip.soldTo.name), Cell::Text(Inches(kShipToX), slip.shipTo.name),
                        Cell::Figure(kChargeRight, deliveryCharge, Inches(kChargeCaptionX))},
                       kRightEdge);

  SetPrintFont(0, false, false);
  AddressLine(slip.soldTo.street, slip.shipTo.street);
  if (apartment) AddressLine(slip.soldTo.apartment, slip.shipTo.apartment);
  AddressLine(soldToTown, shipToTown);

  PrintItemHeadings();
  for (size_t i = 0; i < items; ++i) {
    // The last row keeps the empty line above the rule with it.
    if (!RoomFor(regular + (i + 1 == items ? regular : 0))) {
      newPage();
      PrintContinued(slip);
    }
    const Item& item = slip.items[i];
    PrintCells::PrintRow({Cell::Figure(kUnitsRight, item.units), Cell::Text(Inches(kProductX), item.description),
                          Cell::Figure(kUnitCostRight, item.unitCost, Inches(kUnitCostX)),
                          Cell::Figure(kTotalRight, item.total, Inches(kExtensionX))},
                         kRightEdge);
  }

  p.PrintLine();
  Rule();
  p.PrintLine();
  SetPrintFont(0, false, false);
}

}  // namespace DeliverySchedulePrint
