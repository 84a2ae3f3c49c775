#include "reports/InvoiceJournal.h"

#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CommonDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordCodec.h"
#include "core/values/RegionalText.h"
#include "reports/JournalBytes.h"
#include "reports/ReportRange.h"
#include "scheduling/PostingRecords.h"

#include <algorithm>

namespace InvoiceJournal {

namespace {

using namespace PostingRecords;
constexpr int kLength = kSalesJournalLength;
// Offsets of the journal record's fields.
constexpr int kAccountName = 0, kAccountNo = 45, kInvoiceNo = 65, kSubTotal = 93, kTax = 101, kDiscount = 109,
              kTotal = 117;

QString Trimmed(const char* at, int width) { return RecordBytes::GetText(at, width).trimmed(); }

// Adds an amount to a sum; an amount that would carry the sum out of range
// (only a damaged record can hold one) is left out and noted.
void Add(Money& sum, Money amount, bool& overflow) {
  if (const auto next = sum.checkedAdd(amount))
    sum = *next;
  else
    overflow = true;
}

}  // namespace

const char* Invoices::record(qint64 i) const { return records.constData() + i * kLength; }

Invoices Load(const QDate& start, const QDate& end, bool allAccounts, const QString& account) {
  Invoices result;
  // Only a journal that is really missing is empty; one that cannot be
  // looked at now is told as unreadable.
  if (const auto presence = BasicDiskRoutines::LookUp(kSalesJournalFile); presence != BasicDiskRoutines::Presence::File) {
    result.unreadable = presence == BasicDiskRoutines::Presence::Unknown;
    return result;
  }
  RandomFile file = OpenJournalForReading(kSalesJournalFile, kLength, result.unreadable);
  if (!file.isOpen()) return result;
  // The account compared as the file holds it: its bytes, blanks removed at both ends.
  const QByteArray wanted = Cp1252::Encode(account.trimmed());
  const qint64 count = file.wholeRecords();
  ShownRecords shown(result.records, count, kLength);

  // Read in blocks; only the shown records are kept.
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
      if (!ReportRange::InRange(RecordBytes::GetDate(rec + kSalesJournalDateOffset), start, end)) continue;
      if (!allAccounts && TrimmedField(rec + kAccountNo, 20) != wanted) continue;
      shown.add(rec);
      ++result.count;
      Add(result.subTotal, RecordBytes::GetCurrency(rec + kSubTotal), result.sumOverflow);
      Add(result.discount, RecordBytes::GetCurrency(rec + kDiscount), result.sumOverflow);
      Add(result.tax, RecordBytes::GetCurrency(rec + kTax), result.sumOverflow);
      Add(result.total, RecordBytes::GetCurrency(rec + kTotal), result.sumOverflow);
    }
  }
  shown.finish();
  if (result.sumOverflow)
    ProgramLog::Line(QStringLiteral("%1 holds amounts too large to add up; they are left out of the sums.")
                         .arg(kSalesJournalFile));
  return result;
}

QString Cell(const char* record, int col) {
  switch (col) {
    case 0:
      return Trimmed(record + kInvoiceNo, 20);
    case 1:
      return RegionalText::FormatShortDate(RecordBytes::GetDate(record + kSalesJournalDateOffset));
    case 2:
      return Trimmed(record + kAccountNo, 20);
    case 3:
      return Trimmed(record + kAccountName, 45);
    case 4:
      return RecordBytes::GetCurrency(record + kSubTotal).toCurrencyText();
    case 5:
      return RecordBytes::GetCurrency(record + kDiscount).toCurrencyText();
    case 6:
      return RecordBytes::GetCurrency(record + kTax).toCurrencyText();
    case 7:
      return RecordBytes::GetCurrency(record + kTotal).toCurrencyText();
    default:
      return {};
  }
}

AccountList ReadAccountNumbers() {
  AccountList list;
  const QString customers = QStringLiteral("/CustomerData.txt");
  const BasicDiskRoutines::Presence presence = BasicDiskRoutines::LookUp(customers);
  if (presence == BasicDiskRoutines::Presence::Missing) return list;
  const int count = presence == BasicDiskRoutines::Presence::Unknown
                        ? -1
                        : BasicDiskRoutines::GetRecordCount(customers, CommonDiskRoutines::kCustomerRecordLength);
  // A list that cannot be counted now is no empty one.
  if (count < 0) {
    list.unreadable = true;
    return list;
  }
  RandomFile file = OpenJournalForReading(customers, CommonDiskRoutines::kCustomerRecordLength, list.unreadable);
  if (!file.isOpen()) return list;
  list.present = true;
  const int whole = std::min(count, file.wholeRecords());  // never a torn last record
  constexpr int kBlock = 4096;
  QByteArray block(static_cast<qsizetype>(kBlock) * CommonDiskRoutines::kCustomerRecordLength, Qt::Uninitialized);
  list.accounts.reserve(whole);
  for (int first = 1; first <= whole; first += kBlock) {
    const int n = std::min(kBlock, whole - first + 1);
    if (!file.readRecords(first, n, block.data())) {
      // Part of a list would drop accounts: the list keeps what it holds.
      list.present = false;
      list.unreadable = true;
      return list;
    }
    for (int i = 0; i < n; ++i)
      list.accounts.append(
          Cp1252::Decode(block.constData() + static_cast<qsizetype>(i) * CommonDiskRoutines::kCustomerRecordLength, 20));
  }
  file.close();
  return list;
}

}  // namespace InvoiceJournal
