#pragma once

#include "core/values/Money.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

// The item lists of the other windows. The windows link items by name only:
// the delivery window's sales items with their prices and its non-priced
// items, the vehicle window's products, the item sales report's items and the
// print window's add-items rows are all filled from one snapshot of the two
// item files, taken by LoadInventoriedItems and LoadNonInventoriedItems.
//
// A window takes the lists by registering a taker when it loads: the taker is
// called at once with the snapshot as it stands (so the order in which the
// windows load does not matter) and again after every refill, until the
// window is unregistered or destroyed.
struct ItemLists {
  // The inventoried items in record order: names without leading and
  // trailing blanks, their sell prices, and those prices as currency text.
  QStringList inventoriedNames;
  std::vector<Money> sellPrices;
  QStringList priceTexts;
  // The non-inventoried items in record order, names trimmed.
  QStringList nonInventoriedNames;
  // True when a half's file could not be looked at or read at its last
  // refill (never for a missing file): the half then lists no item, and
  // nothing may be written, numbered or posted from it as if the file had
  // none. The next refill that reads the file clears it.
  bool inventoriedUnread = false;
  bool nonInventoriedUnread = false;
};

using ItemListTaker = std::function<void(const ItemLists&)>;

// Refills the inventoried half of the snapshot from "/OMInventoriedItems.txt"
// and hands the whole snapshot to every taker. A missing file (after its copy
// is put back, when there is one) gives an empty half; the file is never
// made. A file that cannot be looked at or read gives an empty half marked
// unread.
void LoadInventoriedItems();
// The same for the non-inventoried half and "/NonInventoriedItems.txt".
void LoadNonInventoriedItems();

// The names in alphabetical order without regard to case, equal names in
// their given order: for the lists that keep themselves sorted (the item
// sales report's items, the delivery window's vehicles).
QStringList SortedWithoutRegardToCase(const QStringList& names);

// The snapshot as the last refill left it.
const ItemLists& CurrentItemLists();

// Registers a taker for a window (a window may register several) and calls it
// at once. It is dropped when the window is destroyed or unregistered.
void RegisterItemListTaker(QObject* window, ItemListTaker taker);
void UnregisterItemListTakers(QObject* window);
