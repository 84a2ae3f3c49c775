#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The items window's two printouts, drawn from the inventoried grid as it
// shows it: the inventory report (landscape, every row with cost, price, stock
// and reorder figures) and the tally sheets (portrait count sheets, one
// document for each named storage location). A row is the grid row's cell
// texts, columns 0 to 9 as the grid shows them.
namespace InventoryReport {

using Rows = std::vector<QStringList>;

inline const QString kReportTitle = QStringLiteral("Inventory Report");
inline const QString kTallyTitle = QStringLiteral("Inventory Tally Sheet");

// The printer dialog, then the report (title "Inventory Report") or the tally
// sheets (any other title) for each non-empty location. A cancelled dialog is
// told with "The Inventory will not be Printed".
void PrintInventory(const QString& title, const Rows& rows, const QStringList& locations);

void PrintInventoryHeader(const QString& title, const QString& location);
void PrintReportColumnHeadings();
void PrintInventoryReportBody(const QString& title, const QString& location, const Rows& rows);
void PrintTallyColumnHeadings();
void PrintTallySheetBody(const QString& title, const QString& location, const Rows& rows);

}  // namespace InventoryReport
