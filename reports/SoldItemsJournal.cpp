#include "reports/SoldItemsJournal.h"

#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/RecordCodec.h"
#include "core/values/RegionalText.h"
#include "reports/ReportRange.h"
#include "scheduling/PostingRecords.h"

#include <QHash>
#include <algorithm>

namespace SoldItemsJournal {

namespace {

using namespace PostingRecords;
constexpr int kLength = kSoldItemLength;
constexpr int kItemName = 0, kInvoiceNo = 68, kUnits = 88;

QByteArray TrimmedBytes(const char* at, int width) {
  const auto blank = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || u == 0 || (u >= '\t' && u <= '\r') || u == 0xA0;
  };
  int from = 0, to = width;
  while (from < to && blank(at[from])) ++from;
  while (to > from && blank(at[to - 1])) --to;
  return QByteArray(at + from, to - from);
}

}  // namespace

const char* Sales::record(qint64 i) const { return records.constData() + i * kLength; }

Sales Load(const QDate& start, const QDate& end, const QStringList& ticked) {
  Sales result;
  // A name that stands twice counts once: one row per record, one total per name.
  QHash<QByteArray, int> index;
  std::vector<Total> totals;
  std::vector<bool> sold;
  for (const QString& entry : ticked) {
    const QString name = entry.trimmed();
    const QByteArray key = Cp1252::Encode(name);
    if (index.contains(key)) continue;
    index.insert(key, static_cast<int>(totals.size()));
    totals.push_back({name, 0});
    sold.push_back(false);
  }
  if (index.isEmpty() || !BasicDiskRoutines::FileExists(kSoldItemsFile)) return result;
  RandomFile file = BasicDiskRoutines::OpenRandomFile(kSoldItemsFile, kLength);
  if (!file.isOpen()) return result;
  const qint64 count = file.wholeRecords();
  constexpr int kBlock = 8192;
  QByteArray block(static_cast<qsizetype>(kBlock) * kLength, Qt::Uninitialized);
  for (qint64 first = 1; first <= count; first += kBlock) {
    const int n = static_cast<int>(std::min<qint64>(kBlock, count - first + 1));
    if (!file.readRecords(static_cast<int>(first), n, block.data())) break;
    for (int i = 0; i < n; ++i) {
      const char* rec = block.constData() + static_cast<qsizetype>(i) * kLength;
      if (!ReportRange::InRange(RecordBytes::GetDate(rec + kSoldItemDateOffset), start, end)) continue;
      const auto found = index.constFind(TrimmedBytes(rec + kItemName, 60));
      if (found == index.constEnd()) continue;
      result.records.append(rec, kLength);
      ++result.count;
      totals[static_cast<size_t>(*found)].units += RecordBytes::GetInt16(rec + kUnits);
      sold[static_cast<size_t>(*found)] = true;
    }
  }
  for (size_t i = 0; i < totals.size(); ++i)
    if (sold[i]) result.totals.push_back(totals[i]);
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
