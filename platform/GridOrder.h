#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The grids' generic ascending order, apart from the grid itself so that
// logic can order rows as a grid sorts them: cells that read as numbers
// compare by value and come before the others, which compare as text without
// regard to case.
namespace GridOrder {

// How a cell is read as a number (currency text included); nullopt for a cell
// that is no number. The program installs its own reader of typed amounts;
// without one, the locale's plain numbers and currency texts are read.
using NumberReader = std::function<std::optional<double>(const QString&)>;
void SetNumberReader(NumberReader reader);
std::optional<double> ReadNumber(const QString& text);

// Each text's place in the generic order: the same place for texts the order
// holds equal ("2" and "2.0", "b" and "B"), a smaller one for a text that
// comes before. Each distinct text is read and compared once, so a column of
// a few hundred categories over thousands of rows orders quickly; a stable
// sort by place is the generic sort.
std::vector<int> GenericRanks(const std::vector<QString>& texts);

}  // namespace GridOrder
