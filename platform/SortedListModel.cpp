#include "platform/SortedListModel.h"

#include <algorithm>

bool SortedListModel::Before(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

void SortedListModel::setEntries(std::vector<Entry> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return Before(a.text, b.text); });
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
}

int SortedListModel::add(const QString& text, int data) {
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), text,
                                   [](const QString& t, const Entry& e) { return Before(t, e.text); });
  const int row = static_cast<int>(at - entries_.begin());
  beginInsertRows(QModelIndex(), row, row);
  entries_.insert(at, Entry{text, data});
  endInsertRows();
  return row;
}

void SortedListModel::clear() {
  beginResetModel();
  entries_.clear();
  endResetModel();
}

int SortedListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant SortedListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= size()) return {};
  const Entry& e = entries_[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::EditRole) return e.text;
  if (role == Qt::UserRole) return e.data;
  return {};
}
