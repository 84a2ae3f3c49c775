#include "scheduling/DeliverySchedulePrint.h"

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
constexpr double kUnitsRight = 2016, kUnitCostRight = 7920, kTotalRight = 11232;

void PrintAt(float xInches, const QString& text) {
  SetPrintPosition(xInches, 0);
  Printer().Print(text);
}

void LineAt(float xInches, const QString& text) {
  SetPrintPosition(xInches, 0);
  Printer().PrintLine(text);
}

void PrintRightAligned(double right, const QString& text) {
  PrintCanvas& p = Printer();
  p.CurrentX = right - p.TextWidth(text);
  p.Print(text);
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
  p.CurrentX = kRightEdge - p.TextWidth(vehicle);
  p.Print(vehicle);
  LineAt(kSoldToX, s.BusinessName);

  SetPrintFont(10, p.font.bold, p.font.underline);
  LineAt(kSoldToX, s.BusinessAddress1 + QStringLiteral("   ") + s.BusinessAddress2);
  LineAt(kSoldToX, s.BusinessCity + QStringLiteral(", ") + s.BusinessState + QStringLiteral(". ") + s.BusinessZip);
  LineAt(kSoldToX, QStringLiteral("Tel No ") + s.BusinessPhone);
  p.PrintLine();
  PrintAt(kSoldToX, QStringLiteral("SOLD TO"));
  PrintAt(kShipToX, QStringLiteral("SHIP TO"));
  LineAt(5.75f, QStringLiteral("DELIVERY CHARGE"));
  Rule();
  p.PrintLine();
}

void PrintItemHeadings() {
  PrintCanvas& p = Printer();
  p.PrintLine();
  SetPrintFont(0, true, false);
  PrintAt(1.0f, QStringLiteral("UNITS"));
  PrintAt(2.5f, QStringLiteral("PRODUCT"));
  PrintAt(5.0f, QStringLiteral("UNIT COST"));
  LineAt(7.0f, QStringLiteral("EXTENSION"));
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
  LineAt(kSoldToX, slip.time);
  LineAt(kSoldToX, slip.account);
  PrintAt(kSoldToX, slip.soldTo.name);
  PrintAt(kShipToX, slip.shipTo.name);
  PrintRightAligned(kChargeRight, deliveryCharge);
  p.PrintLine();

  SetPrintFont(0, false, false);
  PrintAt(kSoldToX, slip.soldTo.street);
  LineAt(kShipToX, slip.shipTo.street);
  if (!slip.soldTo.apartment.isEmpty() || !slip.shipTo.apartment.isEmpty()) {
    PrintAt(kSoldToX, slip.soldTo.apartment);
    LineAt(kShipToX, slip.shipTo.apartment);
  }
  PrintAt(kSoldToX, soldToTown);
  LineAt(kShipToX, shipToTown);
  if (PageNearlyFull()) newPage();

  PrintItemHeadings();
  for (const Item& item : slip.items) {
    // A long item list goes on under a new page header.
    if (PageNearlyFull()) newPage();
    PrintRightAligned(kUnitsRight, item.units);
    PrintAt(2.5f, item.description);
    PrintRightAligned(kUnitCostRight, item.unitCost);
    PrintRightAligned(kTotalRight, item.total);
    p.PrintLine();
  }

  p.PrintLine();
  Rule();
  p.PrintLine();
  SetPrintFont(0, false, false);
  if (PageNearlyFull()) newPage();
}

}  // namespace DeliverySchedulePrint
