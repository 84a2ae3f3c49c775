#include "reports/SoldItemsJournal.h"

#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/RecordCodec.h"
#include "core/values/RegionalText.h"
#include "reports/JournalBytes.h"
#include "reports/ReportRange.h"
#include "scheduling/PostingRecords.h"

#include <algorithm>
#include <string_view>
#include <cstdint>

namespace SoldItemsJournal {

namespace {

using namespace PostingRecords;

std::string_view ToView(QByteArrayView v) { return std::string_view(v.data(), static_cast<size_t>(v.size())); }

// The ticked names by their bytes, in one flat table with open addressing:
// a look-up per record costs a short hash and, mostly, one comparison.
class NameIndex {
 public:
  explicit NameIndex(size_t names) {
    size_t size = 16;
    while (size < 2 * names) size <<= 1;
    slots_.assign(size, -1);
    mask_ = size - 1;
  }
  // The value of the name, or -1 when it is not in the table.
  int find(std::string_view name) const {
    for (size_t at = Hash(name) & mask_;; at = (at + 1) & mask_) {
      const int entry = slots_[at];
      if (entry < 0) return -1;
      if (names_[static_cast<size_t>(entry)] == name) return values_[static_cast<size_t>(entry)];
    }
  }
  // False, and nothing changed, when the name is in the table already.
  bool insert(std::string_view name, int value) {
    size_t at = Hash(name) & mask_;
    for (; slots_[at] >= 0; at = (at + 1) & mask_)
      if (names_[static_cast<size_t>(slots_[at])] == name) return false;
    slots_[at] = static_cast<int>(names_.size());
    names_.push_back(name);
    values_.push_back(value);
    return true;
  }
  bool empty() const { return names_.empty(); }

 private:
  static size_t Hash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return static_cast<size_t>(h ^ (h >> 32));
  }
  std::vector<int> slots_;
  std::vector<std::string_view> names_;
  std::vector<int> values_;
  size_t mask_ = 0;
};
constexpr int kLength = kSoldItemLength;
constexpr int kItemName = 0, kInvoiceNo = 68, kUnits = 88;

}  // namespace

const char* Sales::record(qint64 i) const { return records.constData() + i * kLength; }

Sales Load(const QDate& start, const QDate& end, const QStringList& ticked) {
  Sales result;
  // A name that stands twice counts once: one row per record, one total per name.
  // The keys view names held in `encoded`, which is filled first and not changed after.
  std::vector<QByteArray> encoded;
  std::vector<QString> names;
  for (const QString& entry : ticked) {
    names.push_back(entry.trimmed());
    encoded.push_back(Cp1252::Encode(names.back()));
  }
  NameIndex index(names.size());
  std::vector<Total> totals;
  std::vector<bool> sold;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view key(encoded[i].constData(), static_cast<size_t>(encoded[i].size()));
    if (!index.insert(key, static_cast<int>(totals.size()))) continue;
    totals.push_back({names[i], 0});
    sold.push_back(false);
  }
  if (index.empty()) return result;
  // Only a journal that is really missing is empty; one that cannot be
  // looked at now is told as unreadable.
  if (const auto presence = BasicDiskRoutines::LookUp(kSoldItemsFile); presence != BasicDiskRoutines::Presence::File) {
    result.unreadable = presence == BasicDiskRoutines::Presence::Unknown;
    return result;
  }
  RandomFile file = OpenJournalForReading(kSoldItemsFile, kLength, result.unreadable);
  if (!file.isOpen()) return result;
  const qint64 count = file.wholeRecords();
  ShownRecords shown(result.records, count, kLength);
  constexpr int kBlock = 8192;
  QByteArray block(static_cast<qsizetype>(kBlock) * kLength, Qt::Uninitialized);
  for (qint64 first = 1; first <= count; first += kBlock) {
    const int n = static_cast<int>(std::min<qint64>(kBlock, count - first + 1));
    if (!file.readRecords(static_cast<int>(first), n, block.data())) {
      result.unreadable = true;
      break;
    }
    for (int i = 0; i < n; ++i) {
      const char* rec = block.constData() + static_cast<qsizetype>(i) * kLength;
      if (!ReportRange::InRange(RecordBytes::GetDate(rec + kSoldItemDateOffset), start, end)) continue;
      const int found = index.find(ToView(TrimmedField(rec + kItemName, 60)));
      if (found < 0) continue;
      shown.add(rec);
      ++result.count;
      const auto at = static_cast<size_t>(found);
      totals[at].units += RecordBytes::GetInt16(rec + kUnits);
      sold[at] = true;
    }
  }
  for (size_t i = 0; i < totals.size(); ++i)
    if (sold[i]) result.totals.push_back(totals[i]);
  shown.finish();
  return result;
}

QString Cell(const char* record, int col) {
  switch (col) {
    case 0:
      return RecordBytes::GetText(record + kItemName, 60).trimmed();
    case 1:
      return RegionalText::FormatShortDate(RecordBytes::GetDate(record + kSoldItemDateOffset));
    case 2:
      return RecordBytes::GetText(record + kInvoiceNo, 20).trimmed();
    case 3:
      return QString::number(RecordBytes::GetInt16(record + kUnits));
    default:
      return {};
  }
}

}  // namespace SoldItemsJournal
