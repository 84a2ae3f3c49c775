/*
 * Works out the inventoried grid's rows from the records. Select keeps the records of one trimmed
 * category, or all of them, and numbers each distinct category on first sight. It then orders
 * positions by stable sorts, first by category rank, then by the chosen column. Texts turns the
 * chosen records into ten cell texts each.
 */
#include "masterdata/ItemsGrid.h"

#include "platform/GridOrder.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace ItemsGrid {

Selection Select(const std::vector<InventoriedItemRecord>& items, const std::optional<QString>& category,
                 int sortColumn) {
  Selection shown;
  std::vector<int> kept;
  std::vector<int> categoryOf;  // of each record kept: its place in shown.categories
  QHash<QString, int> seen;
  for (size_t i = 0; i < items.size(); ++i) {
    QString itemCategory = items[i].Category.trimmed();
    // Only the record's category is trimmed here; the wanted category is compared exactly as
    // given.
    if (category && itemCategory != *category) continue;
    kept.push_back(static_cast<int>(i));
    auto it = seen.constFind(itemCategory);
    if (it == seen.constEnd()) {
      // A category seen for the first time gets the next index, so shown.categories follows the
      // order of first appearance among kept records.
      it = seen.insert(itemCategory, static_cast<int>(shown.categories.size()));
      shown.categories.push_back(std::move(itemCategory));
    }
    categoryOf.push_back(*it);
  }

  // Positions in `kept`, sorted stably by one key after another.
  std::vector<int> order(kept.size());
  std::iota(order.begin(), order.end(), 0);
  // Each call re-sorts stably, so the last key sorted on decides the order and earlier keys only
  // break its ties. With column 0, items "apple" in category Z and "pear" in category A show apple
  // first.
  const auto sortBy = [&order](const auto& keys) {
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
  };
  const std::vector<int> categoryRanks = GridOrder::GenericRanks(shown.categories);
  std::vector<int> byCategory(kept.size());
  // Each kept row's key is the rank of its own category.
  for (size_t k = 0; k < kept.size(); ++k) byCategory[k] = categoryRanks[categoryOf[k]];
  sortBy(byCategory);
  if (sortColumn == 0) {
    std::vector<QString> descriptions(kept.size());
    for (size_t k = 0; k < kept.size(); ++k) descriptions[k] = items[kept[k]].Description.trimmed();
    sortBy(GridOrder::GenericRanks(descriptions));
  } else if (sortColumn >= 2 && sortColumn <= 4) {
    std::vector<qint64> values(kept.size());
    for (size_t k = 0; k < kept.size(); ++k) {
      const InventoriedItemRecord& item = items[kept[k]];
      // Column 2 sorts by cost, column 3 by price and column 4 by on-hand count; the amounts are
      // compared in Money's units.
      values[k] = sortColumn == 2 ? item.UnitCost.units() : sortColumn == 3 ? item.SellPrice.units() : item.OnHand;
    }
    sortBy(values);
  }
  // Sorting by category again (column 1) leaves the order as it is.

  shown.rows.resize(kept.size());
  // Turns positions in kept back into record indexes.
  for (size_t k = 0; k < order.size(); ++k) shown.rows[k] = kept[order[k]];
  return shown;
}

std::vector<QString> Texts(const std::vector<InventoriedItemRecord>& items, const std::vector<int>& rows) {
  std::vector<QString> cells;
  cells.reserve(rows.size() * kColumns);
  for (const int i : rows) {
    const InventoriedItemRecord& item = items[static_cast<size_t>(i)];
    cells.push_back(item.Description.trimmed());
    cells.push_back(item.Category.trimmed());
    cells.push_back(item.UnitCost.toCurrencyText());
    cells.push_back(item.SellPrice.toCurrencyText());
    cells.push_back(QString::number(item.OnHand));
    cells.push_back(item.DiscountPrice.toCurrencyText());
    cells.push_back(QString::number(item.DiscountQty));
    cells.push_back(QString::number(item.ReorderQty));
    cells.push_back(QString::number(item.ReorderAt));
    // Record numbers start at 1: the record at index 0 shows "1".
    cells.push_back(QString::number(i + 1));
  }
  return cells;
}

}  // namespace ItemsGrid
