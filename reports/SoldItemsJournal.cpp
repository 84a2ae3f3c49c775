#include "reports/SoldItemsJournal.h"

#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordCodec.h"
#include "core/values/RegionalText.h"
#include "reports/JournalBytes.h"
#include "reports/ReportRange.h"
#include "scheduling/PostingRecords.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace SoldItemsJournal {

namespace {

using namespace PostingRecords;

std::string_view ToView(QByteArrayView v) { return std::string_view(v.data(), static_cast<size_t>(v.size())); }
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
  std::unordered_map<std::string_view, int> index;
  std::vector<Total> totals;
  std::vector<bool> sold;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view key(encoded[i].constData(), static_cast<size_t>(encoded[i].size()));
    if (index.contains(key)) continue;
    index.emplace(key, static_cast<int>(totals.size()));
    totals.push_back({names[i], 0});
    sold.push_back(false);
  }
  if (index.empty() || !BasicDiskRoutines::FileExists(kSoldItemsFile)) return result;
  // Read only: a journal the program may read but not write is shown all the same.
  RandomFile file = BasicDiskRoutines::OpenRandomFileForReading(kSoldItemsFile, kLength);
  if (!file.isOpen()) {
    result.unreadable = true;
    ProgramLog::Line(QStringLiteral("%1 could not be read: %2").arg(kSoldItemsFile, file.errorString()));
    return result;
  }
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
      const auto found = index.find(ToView(TrimmedField(rec + kItemName, 60)));
      if (found == index.end()) continue;
      shown.add(rec);
      ++result.count;
      const auto at = static_cast<size_t>(found->second);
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
