#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

// The entries of a sorted list or combo box: kept in alphabetical order
// ignoring letter case, whatever order they come in, each with a number of
// its own (the item data, Qt::UserRole). Filled in one step for long lists.
class SortedListModel : public QAbstractListModel {
 public:
  struct Entry {
    QString text;
    int data = 0;
  };

  explicit SortedListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  void setEntries(std::vector<Entry> entries);
  // Inserts at its place in the order; the row it took.
  int add(const QString& text, int data = 0);
  // The first row whose number is `data`; -1 when none has it.
  int rowOfData(int data) const;
  void remove(int row);
  void clear();

  int size() const { return static_cast<int>(entries_.size()); }
  const Entry& at(int row) const { return entries_[static_cast<size_t>(row)]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The first row, in list order, whose text begins with `prefix` ignoring
  // letter case; -1 when none does.
  int findPrefix(const QString& prefix) const;

  static bool Before(const QString& a, const QString& b);

 private:
  std::vector<Entry> entries_;
  std::vector<QString> folded_;  // each entry's text case-folded, in the same order
};
