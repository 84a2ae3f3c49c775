#include "reports/TaxJournal.h"

#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordCodec.h"
#include "core/values/RegionalText.h"
#include "reports/ReportRange.h"
#include "scheduling/PostingRecords.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace TaxJournal {

namespace {

using namespace PostingRecords;
constexpr int kLength = kTaxLength;
constexpr int kTaxName = 0, kReference = 35, kAmount = 65;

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

std::optional<Money> Amount(const char* record) {
  return Money::Parse(RecordBytes::GetText(record + kAmount, 10).trimmed());
}

}  // namespace

const char* Taxes::record(qint64 i) const { return records.constData() + i * kLength; }

QByteArray StoredHeading(const QString& heading) {
  QByteArray stored(20, ' ');
  Cp1252::EncodeFixed(heading, stored.data(), 20);
  return TrimmedBytes(stored.constData(), 20);
}

QDate RecordDate(const char* record) {
  return RegionalText::ParseDate(RecordBytes::GetText(record + kTaxDateOffset, kTaxDateWidth).trimmed());
}

Taxes Load(const QDate& start, const QDate& end, const QString& selection, const QString& first,
           const QString& second) {
  Taxes result;
  if (!BasicDiskRoutines::FileExists(kTaxRecordsFile)) return result;
  RandomFile file = BasicDiskRoutines::OpenRandomFile(kTaxRecordsFile, kLength);
  if (!file.isOpen()) return result;
  const bool both = selection == u"Both";
  const QByteArray selected = StoredHeading(selection);
  const QByteArray firstName = StoredHeading(first), secondName = StoredHeading(second);
  // A date text that repeats is read once.
  QHash<QByteArray, QDate> dates;
  const qint64 count = file.wholeRecords();
  constexpr int kBlock = 8192;
  QByteArray block(static_cast<qsizetype>(kBlock) * kLength, Qt::Uninitialized);
  for (qint64 firstRecord = 1; firstRecord <= count; firstRecord += kBlock) {
    const int n = static_cast<int>(std::min<qint64>(kBlock, count - firstRecord + 1));
    if (!file.readRecords(static_cast<int>(firstRecord), n, block.data())) break;
    for (int i = 0; i < n; ++i) {
      const char* rec = block.constData() + static_cast<qsizetype>(i) * kLength;
      const QByteArray dateText(rec + kTaxDateOffset, kTaxDateWidth);
      auto found = dates.constFind(dateText);
      if (found == dates.constEnd()) found = dates.insert(dateText, RecordDate(rec));
      const QDate date = *found;
      if (!ReportRange::InRange(date, start, end)) continue;
      const QByteArray name = TrimmedBytes(rec + kTaxName, 20);
      if (!both && name != selected) continue;
      int tax;
      if (name == secondName)
        tax = 1;
      else if (name == firstName)
        tax = 0;
      else
        continue;
      result.records.append(rec, kLength);
      result.dates.push_back(date);
      ++result.count;
      const std::optional<Money> amount = Amount(rec);
      const std::optional<Money> sum = amount ? result.sums[tax].checkedAdd(*amount) : std::nullopt;
      if (sum)
        result.sums[tax] = *sum;
      else
        ++result.unreadableAmounts;
    }
  }
  if (result.unreadableAmounts > 0)
    ProgramLog::Line(QStringLiteral("%1 holds %2 tax amount(s) that could not be read; they are left out of the "
                                    "totals.")
                         .arg(kTaxRecordsFile)
                         .arg(result.unreadableAmounts));
  return result;
}

QString Cell(const char* record, const QDate& date, int col) {
  switch (col) {
    case 0:
      return RecordBytes::GetText(record + kTaxName, 20).trimmed();
    case 1:
      return RecordBytes::GetText(record + kReference, 30).trimmed();
    case 2:
      return RegionalText::FormatShortDate(date);
    case 3: {
      const QString stored = RecordBytes::GetText(record + kAmount, 10).trimmed();
      const std::optional<Money> amount = Money::Parse(stored);
      return amount ? amount->toCurrencyText() : stored;
    }
    default:
      return {};
  }
}

}  // namespace TaxJournal
