#pragma once

#include "masterdata/ItemFiles.h"

#include <QString>
#include <optional>
#include <vector>

// The rows of the items window's inventoried grid, worked out from the records
// without the grid: which records it shows, in what order, and the texts of
// their cells. The grid is then filled once, in its final order, with the
// final texts.
namespace ItemsGrid {

inline constexpr int kColumns = 10;

struct Selection {
  // The records shown (indexes into the records), in grid order.
  std::vector<int> rows;
  // The categories of the records shown, without repeats, in record order.
  std::vector<QString> categories;
};

// The records whose category (without leading and trailing blanks) equals
// `category` exactly, or every record when it is nullopt, ordered by category
// in the grids' generic order and then, when `sortColumn` is 0 to 4, by that
// column: description and category in the generic order, cost, price and
// on-hand by value. Records the order holds equal keep their record order.
Selection Select(const std::vector<InventoriedItemRecord>& items, const std::optional<QString>& category,
                 int sortColumn);

// The cells of those rows, row after row, kColumns each: description,
// category, cost, price, on-hand, discount price, discount quantity, reorder
// quantity, reorder level, record number; amounts in the regional currency
// format.
std::vector<QString> Texts(const std::vector<InventoriedItemRecord>& items, const std::vector<int>& rows);

}  // namespace ItemsGrid
