/*
 * Keeps list entries sorted by case-folded text, with ties broken case-sensitively, plus a
 * parallel folded_ vector holding each entry's folded text so prefix searches need no folding per
 * row. setEntries sorts a whole batch and resets the model. add, remove and clear each send Qt's
 * matching begin/end notices, so attached views follow the change. Every change updates entries_
 * and folded_ together, keeping them the same length and order.
 */
#include "platform/SortedListModel.h"

#include <algorithm>

// Orders by folded text first. "apple" and "Apple" fold equal, so they fall to the case-sensitive
// compare, which puts "Apple" first because 'A' has a lower code than 'a'.
bool SortedListModel::Before(const QString& a, const QString& b) {
  const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
  if (fa != fb) return fa < fb;
  return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Sorts index pairs in the same order as Before, then by original index for identical texts, so
// duplicates keep their input order; the entries are then moved into place rather than copied.
void SortedListModel::setEntries(std::vector<Entry> entries) {
  // Each text is folded once, not at every comparison of a long sort.
  std::vector<std::pair<QString, size_t>> keys;
  keys.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) keys.emplace_back(entries[i].text.toCaseFolded(), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    int c = a.first.compare(b.first);
    if (c == 0) c = QString::compare(entries[a.second].text, entries[b.second].text, Qt::CaseSensitive);
    return c != 0 ? c < 0 : a.second < b.second;
  });
  std::vector<Entry> sorted;
  std::vector<QString> folded;
  sorted.reserve(entries.size());
  folded.reserve(entries.size());
  for (auto& k : keys) {
    sorted.push_back(std::move(entries[k.second]));
    folded.push_back(std::move(k.first));
  }
  beginResetModel();
  entries_ = std::move(sorted);
  folded_ = std::move(folded);
  endResetModel();
}

int SortedListModel::add(const QString& text, int data) {
  // upper_bound places the new text after every entry equal to it under Before, so a duplicate
  // goes last among its equals; the returned row is where it now stands.
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), text,
                                   [](const QString& t, const Entry& e) { return Before(t, e.text); });
  const int row = static_cast<int>(at - entries_.begin());
  beginInsertRows(QModelIndex(), row, row);
  entries_.insert(at, Entry{text, data});
  folded_.insert(folded_.begin() + row, text.toCaseFolded());
  endInsertRows();
  return row;
}

int SortedListModel::rowOfData(int data) const {
  const auto at = std::find_if(entries_.begin(), entries_.end(), [data](const Entry& e) { return e.data == data; });
  return at == entries_.end() ? -1 : static_cast<int>(at - entries_.begin());
}

void SortedListModel::remove(int row) {
  if (row < 0 || row >= size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  entries_.erase(entries_.begin() + row);
  folded_.erase(folded_.begin() + row);
  endRemoveRows();
}

void SortedListModel::clear() {
  beginResetModel();
  entries_.clear();
  folded_.clear();
  endResetModel();
}

int SortedListModel::findPrefix(const QString& prefix) const {
  // Entries are in the order of their folded texts, so those that begin with
  // the folded prefix stand together, from the first not before it.
  const QString key = prefix.toCaseFolded();
  // Example: prefix "Ap" folds to "ap". lower_bound finds the first folded text not before "ap",
  // and only when that text starts with "ap" is there a match.
  const auto at = std::lower_bound(folded_.begin(), folded_.end(), key);
  if (at == folded_.end() || !at->startsWith(key)) return -1;
  return static_cast<int>(at - folded_.begin());
}

int SortedListModel::rowCount(const QModelIndex& parent) const {
  // A list model has only top-level rows, so any valid parent has none.
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant SortedListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= size()) return {};
  const Entry& e = entries_[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::EditRole) return e.text;
  if (role == Qt::UserRole) return e.data;
  return {};
}
