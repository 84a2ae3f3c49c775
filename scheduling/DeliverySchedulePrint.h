#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

// The printed delivery schedule, the driver's work sheet for one date and one
// vehicle: a page header with the title, date, vehicle and the business's
// name, address and telephone, then one block per delivery with its time,
// account, sold-to and ship-to addresses side by side, delivery charge and
// items. Drawn on the printer canvas in twips from the texts of a slip; the
// print window loads each slip and hands its texts over.
namespace DeliverySchedulePrint {

inline const QString kTitle = QStringLiteral("SCHEDULED DELIVERIES");
// The schedule's font has always been asked for by this name; a printer
// without it draws its stand-in.
inline const QString kFontName = QStringLiteral("Ariel");

struct Address {
  QString name, street, apartment, city, state, zip;
};

struct Item {
  QString units, description, unitCost, total;
};

// The texts of one slip as the print window shows them.
struct Slip {
  QString time;
  QString account;
  Address soldTo;
  Address shipTo;
  std::vector<Item> items;
};

// The page header: title centred, the date and the vehicle right-aligned, the
// business's name, address lines and telephone, the captions and a rule in
// the border colour as it stands.
void PrintHeader(const QString& title, const QDate& date, const QString& vehicle);

// The item column headings, after an empty line.
void PrintItemHeadings();

// One delivery's block. `newPage` starts a new page with its header. The
// block starts on a new page when its heading lines, the item headings and
// the first item row do not fit on this one; an item row that does not fit
// goes on to a new page, which first names the entry's customer, marked as
// continued, and repeats the item headings. Nothing is drawn below the
// bottom margin.
void PrintEntry(const Slip& slip, const QString& deliveryCharge, const std::function<void()>& newPage);

}  // namespace DeliverySchedulePrint
