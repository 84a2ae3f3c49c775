/*
 * Provides the file steps of posting: sizing, checking and appending whole records with a sync,
 * cutting a file back to an earlier length, and reading or rewriting raw bytes. Writers for tax
 * and sales-journal records, and for customer ledgers and their backup copies, are built on them.
 * Before an append the file is checked for being unreadable, ending in part of a record, or
 * growing past INT_MAX records; a file that a failed append created is deleted. Ledger file names
 * escape characters outside a small set, so each account number maps to one name.
 */
#include "scheduling/PostingWriters.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/Cp1252.h"
#include "core/values/RegionalText.h"
#include "scheduling/PostingRecords.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <climits>

using namespace BasicDiskRoutines;
using namespace PostingRecords;

namespace PostingFiles {

QString ShortName(const QString& name) {
  QString n = name;
  n.replace(u'\\', u'/');
  // If there is no separator, lastIndexOf gives −1 and the whole name is kept; "\SoldItems.txt"
  // gives "SoldItems.txt".
  return n.mid(n.lastIndexOf(u'/') + 1);
}

qint64 FileSize(const QString& name) {
  const auto path = AppFolder::Resolve(name);
  // Callers treat a negative size as no file: kMissing for an unresolvable path or something other
  // than a plain file, kUnknown when the status check fails.
  if (!path) return kMissing;
  const CheckedFiles::Status status = CheckedFiles::StatusOf(*path, true);
  if (status.kind == CheckedFiles::Kind::Failed) return kUnknown;
  return status.kind == CheckedFiles::Kind::Plain ? status.st.st_size : kMissing;
}

// An empty result means the append may go ahead; a missing file is fine, since the append creates
// it.
QString AppendFault(const QString& name, int recordLength, qint64 adding) {
  const Presence presence = LookUp(name);
  const qint64 size = presence == Presence::Missing ? kMissing : FileSize(name);
  if (presence == Presence::Unknown || size == kUnknown) return QStringLiteral("%1 cannot be looked at").arg(ShortName(name));
  if (size == kMissing) return QString();
  // For 155-byte ledger records, a size of 310 holds 2 records, but 320 ends in part of a record.
  if (size % recordLength != 0) return QStringLiteral("%1 ends in part of a record").arg(ShortName(name));
  // Record numbers are int, so the existing plus added count must not pass INT_MAX.
  if (size / recordLength + adding > INT_MAX) return QStringLiteral("%1 is full").arg(ShortName(name));
  return QString();
}

bool AppendRecords(const QString& name, int recordLength, const QByteArray& records) {
  // Appending nothing succeeds without touching the file.
  if (records.isEmpty()) return true;
  if (!AppendFault(name, recordLength, records.size() / recordLength).isEmpty()) return false;
  const qint64 size = FileSize(name);
  if (size == kUnknown) return false;
  const bool existed = size >= 0;
  RandomFile file = OpenRandomFile(name, recordLength);
  // Success needs the sync as well, so the records are on the disk before true is returned.
  if (file.isOpen() && file.appendRecords(records) && file.sync()) return true;
  file.close();
  // A file this append made is taken away again; an old one keeps its length.
  if (!existed) DeleteAppFile(name);
  return false;
}

bool CutBack(const QString& name, qint64 oldSize, bool existed) {
  const qint64 size = FileSize(name);
  if (size == kUnknown) return false;  // nothing is removed or cut on a check that failed
  // A file that did not exist before is removed; success if it is already gone.
  if (!existed) return size < 0 || DeleteAppFile(name);
  if (size < 0) return false;  // gone: nothing here can bring it back
  if (size <= oldSize) return true;
  // Other handles are closed, and the file is opened with record length 1 so the cut is
  // byte-exact.
  CloseAllFiles();
  RandomFile file = OpenRandomFile(name, 1);
  return file.isOpen() && file.resize(oldSize) && file.sync();
}

std::optional<QByteArray> ReadBytes(const QString& name, qint64 limit, bool* missing) {
  // missing is cleared first, so it is false whenever the path does not resolve.
  if (missing) *missing = false;
  const auto path = AppFolder::Resolve(name);
  if (!path) return std::nullopt;
  CheckedFiles::WholeFile read = CheckedFiles::ReadWholeFile(*path, limit);
  if (missing) *missing = read.missing;
  return std::move(read.bytes);
}

bool PutBytes(const QString& name, const QByteArray& bytes) {
  return RewriteTextFile(
      name, [&](TextWriter& out) { out.print(Cp1252::Decode(bytes)); }, BackupCopy::Keep);
}

std::optional<QString> PlainAmountText(Money amount, int width) {
  QString text = amount.toPlainText();
  text.replace(u'.', QLocale().decimalPoint());
  // Checked against the encoded length: at width 10, "1234567.89" fits and "12345678.90" does not.
  if (Cp1252::Encode(text).size() > width) return std::nullopt;
  return text;
}

}  // namespace PostingFiles

namespace ApplicationRoutines {

bool AppendTaxRecord(const QString& taxName, const QString& reference, const QDate& taxDate, const QString& amount) {
  const TaxRecord record{taxName, RegionalText::FormatShortDate(taxDate), reference, amount};
  return PostingFiles::AppendRecords(kTaxRecordsFile, kTaxLength, TaxLayout().encode(record));
}

bool PostToSalesJournal(const QString& accountName, const QString& accountNo, const QString& invoiceNo,
                        Money subTotal, Money tax, Money total, Money discount, const QDate& invoiceDate) {
  // Fields are set by name because the parameters come with total before discount.
  SalesJournalRecord record;
  record.AccountName = accountName;
  record.AccountNo = accountNo;
  record.InvoiceDate = invoiceDate;
  record.InvoiceNo = invoiceNo;
  record.SubTotal = subTotal;
  record.Tax = tax;
  record.Total = total;
  record.Discount = discount;
  return PostingFiles::AppendRecords(kSalesJournalFile, kSalesJournalLength, SalesJournalLayout().encode(record));
}

}  // namespace ApplicationRoutines

namespace CommonAccountRoutines {

namespace {

bool Kept(char c, bool leading) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case ' ': case '-': case '_': case '(': case ')': case '+': case '#': case '@':
      return true;
    case '.':
      // A dot is escaped only as the first character, so a name never starts with one.
      return !leading;
    default:
      return false;
  }
}

// The ledger's record n (from 1) of a file, or empty when it is not wholly there.
QByteArray RecordAt(const QString& name, qint64 n) {
  RandomFile file = OpenRandomFile(name, kAccountLedgerLength);
  // A number outside 1..INT_MAX gives an empty result.
  if (n < 1 || n > INT_MAX) return {};
  return file.read(static_cast<int>(n));
}

}  // namespace

QString LedgerName(const QString& accountNo) {
  const QByteArray bytes = Cp1252::Encode(accountNo.trimmed());
  // An account number that is blank after trimming has no file, and callers then refuse.
  if (bytes.isEmpty()) return QString();
  QString name;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (Kept(c, i == 0))
      name += QLatin1Char(c);
    else
      name += QStringLiteral("%%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')).toUpper();
  }
  return name + QStringLiteral(".txt");
}

QString LedgerFile(const QString& accountNo) {
  const QString name = LedgerName(accountNo);
  return name.isEmpty() ? QString() : kLedgerFolder + u'/' + name;
}

QString LedgerCopy(const QString& accountNo) {
  const QString name = LedgerName(accountNo);
  return name.isEmpty() ? QString() : QStringLiteral("/Backup") + kLedgerFolder + u'/' + name;
}

bool CreateAccountFile(const QString& accountNo, const QString& name, const QDate& entryDate) {
  const QString file = LedgerFile(accountNo);
  if (file.isEmpty()) return false;
  const AccountLedgerRecord first{name, accountNo, RegionalText::FormatShortDate(entryDate),
                                  QStringLiteral("Previous Balance"), Money().toCurrencyText()};
  const qint64 size = PostingFiles::FileSize(file);
  if (size == PostingFiles::kUnknown) return false;
  const bool existed = size >= 0;
  RandomFile ledger = OpenRandomFile(file, kAccountLedgerLength);
  if (ledger.isOpen() && ledger.put(1, AccountLedgerLayout(), first) && ledger.sync()) return true;
  ledger.close();
  // On failure, only a file this call made is removed.
  if (!existed) DeleteAppFile(file);
  return false;
}

bool PostAccountEntry(const QString& accountNo, const QString& name, const QString& amount,
                      const QString& description, const QDate& entryDate) {
  const QString file = LedgerFile(accountNo);
  if (file.isEmpty()) return false;
  const Presence presence = LookUp(file);
  if (presence == Presence::Unknown) return false;
  // When the ledger is new, it is made with its opening record first, and removed again if the
  // entry cannot be appended.
  const bool created = presence == Presence::Missing;
  if (created && !CreateAccountFile(accountNo, name, entryDate)) return false;
  const AccountLedgerRecord entry{name, accountNo, RegionalText::FormatShortDate(entryDate), description, amount};
  if (PostingFiles::AppendRecords(file, kAccountLedgerLength, AccountLedgerLayout().encode(entry))) return true;
  if (created) DeleteAppFile(file);
  return false;
}

// nullopt when a size cannot be learned or the copy is longer than the ledger; false when the copy
// is missing or either file ends in part of a record.
std::optional<bool> CopyFollowsLedger(const QString& accountNo) {
  const QString ledger = LedgerFile(accountNo), copy = LedgerCopy(accountNo);
  if (ledger.isEmpty()) return std::nullopt;
  const qint64 ledgerFound = PostingFiles::FileSize(ledger);
  const qint64 ledgerSize = std::max<qint64>(ledgerFound, 0);
  const qint64 copySize = PostingFiles::FileSize(copy);
  if (ledgerFound == PostingFiles::kUnknown || copySize == PostingFiles::kUnknown || copySize > ledgerSize)
    return std::nullopt;
  if (copySize < 0 || copySize % kAccountLedgerLength != 0 || ledgerSize % kAccountLedgerLength != 0) return false;
  if (copySize == 0) return true;
  // The copy's last record must equal the ledger's record at the same number: a 310-byte copy
  // compares record 2.
  const qint64 last = copySize / kAccountLedgerLength;
  const QByteArray ours = RecordAt(copy, last);
  return !ours.isEmpty() && ours == RecordAt(ledger, last);
}

CopyRefresh BackupAccountFile(const QString& accountNo) {
  const QString ledger = LedgerFile(accountNo), copy = LedgerCopy(accountNo);
  // A missing ledger, or one that cannot be sized, counts as a failure.
  if (ledger.isEmpty() || PostingFiles::FileSize(ledger) < 0) return CopyRefresh::Failed;
  const std::optional<bool> follows = CopyFollowsLedger(accountNo);
  if (!follows) return CopyRefresh::Refused;
  if (!*follows) {
    CloseAllFiles();
    // A copy that does not follow the ledger is replaced whole.
    return CopyAppFile(ledger, copy) ? CopyRefresh::Replaced : CopyRefresh::Failed;
  }
  // The copy is the ledger's beginning: only the ledger's new records go over.
  const qint64 copySize = std::max<qint64>(PostingFiles::FileSize(copy), 0);
  const qint64 ledgerSize = PostingFiles::FileSize(ledger);
  if (ledgerSize < 0) return CopyRefresh::Failed;
  if (ledgerSize == copySize) return CopyRefresh::Appended;
  QByteArray tail;
  {
    RandomFile from = OpenRandomFile(ledger, kAccountLedgerLength);
    // A 310-byte copy and a 620-byte ledger give first = 3 and count = 2, so 310 bytes are read.
    const qint64 first = copySize / kAccountLedgerLength + 1;
    const qint64 count = (ledgerSize - copySize) / kAccountLedgerLength;
    tail.resize(count * kAccountLedgerLength);
    if (!from.readRecords(static_cast<int>(first), static_cast<int>(count), tail.data())) return CopyRefresh::Failed;
  }
  return PostingFiles::AppendRecords(copy, kAccountLedgerLength, tail) ? CopyRefresh::Appended : CopyRefresh::Failed;
}

}  // namespace CommonAccountRoutines
