#pragma once

#include "platform/DataGrid.h"

#include <QApplication>
#include <QKeyCombination>
#include <QTest>
#include <algorithm>
#include <vector>

// A grid as the keyboard operator meets it: reached by Tab, keys sent to the
// control that has the focus, the rows shown highlighted.
namespace GridKeys {

// Tab from the control that has the focus on to `target`; false when 60
// presses never reach it.
inline bool TabTo(QWidget* target) {
  for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  return QApplication::focusWidget() == target;
}

inline void Press(const std::vector<QKeyCombination>& keys) {
  for (const QKeyCombination& key : keys) QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}

// The data rows shown highlighted, from 1.
inline std::vector<int> HighlightedRows(const DataGrid& g) {
  std::vector<int> rows;
  for (const QModelIndex& i : g.selectionModel()->selectedRows()) rows.push_back(i.row() + 1);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The row's cell in the current column lies wholly in the grid's view.
inline bool RowInView(const DataGrid& g, int row) {
  const QRect cell = g.visualRect(g.model()->index(row - 1, std::max(g.Col(), 0)));
  return g.viewport()->rect().contains(cell);
}

}  // namespace GridKeys
