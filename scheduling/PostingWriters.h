#pragma once

#include "core/values/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

// The writers of the posting records. Each appends whole records after the
// last whole record of its file and puts them on the disk before it answers;
// a file that ends in part of a record (a torn write) takes nothing, and a
// write that fails leaves the file as it was. A missing file is first brought
// back from its copy under "/Backup" (LookUp), else created.

namespace PostingFiles {

// Why the file cannot take `adding` more records: it ends in part of a record,
// or its record count would pass the largest count. Empty when it can.
QString AppendFault(const QString& name, int recordLength, qint64 adding);

// Appends whole records (a multiple of the record length) and syncs them.
bool AppendRecords(const QString& name, int recordLength, const QByteArray& records);

// Cuts a file back to the length it had; a file that did not exist is removed.
bool CutBack(const QString& name, qint64 oldSize, bool existed);

// Size of a file in bytes; kMissing when it is missing (and only then),
// kUnknown when it cannot be looked at now. No copy is brought back.
inline constexpr qint64 kMissing = -1;
inline constexpr qint64 kUnknown = -2;
qint64 FileSize(const QString& name);

// A currency amount as plain amount text ("112.5", "5", "-3"); nullopt when
// the text would be longer than the field's width.
std::optional<QString> PlainAmountText(Money amount, int width);

// The bytes of a file of the data folder as they stand; nullopt when it is
// missing (`missing` set, when given), larger than the limit or cannot be
// read now. No copy is brought back.
std::optional<QByteArray> ReadBytes(const QString& name, qint64 limit, bool* missing = nullptr);
// Puts a file in place, replacing it in one step, with exactly these bytes.
bool PutBytes(const QString& name, const QByteArray& bytes);

// The file name of a file inside the data folder, for messages ("TaxRecords.txt").
QString ShortName(const QString& name);

}  // namespace PostingFiles

namespace ApplicationRoutines {

// Appends one tax record to "/TaxRecords.txt", the date written as short date text.
bool AppendTaxRecord(const QString& taxName, const QString& reference, const QDate& taxDate, const QString& amount);

// Appends one sales-journal record to "/InvoiceSalesJournal.txt". Total comes
// before Discount in the arguments; each goes into the field of its name.
bool PostToSalesJournal(const QString& accountName, const QString& accountNo, const QString& invoiceNo,
                        Money subTotal, Money tax, Money total, Money discount, const QDate& invoiceDate);

}  // namespace ApplicationRoutines

namespace CommonAccountRoutines {

// The ledger's file name for an account number: the number without blanks at
// both ends, where letters, digits, blank, "-", "_", "(", ")", "+", "#", "@"
// and a "." that does not lead stand as they are and every other byte (and
// "%", and a leading ".") is written "%XX" in upper-case hex, then ".txt".
// So every account has a name of its own that stays inside the ledger folder.
// Empty for an empty account number, which has no ledger.
QString LedgerName(const QString& accountNo);
QString LedgerFile(const QString& accountNo);  // "/OMActiveAccounts/" + name
QString LedgerCopy(const QString& accountNo);  // "/Backup/OMActiveAccounts/" + name

// Writes the ledger's first record: the name and account, the date as short
// date text, "Previous Balance" and the currency text of 0.
bool CreateAccountFile(const QString& accountNo, const QString& name, const QDate& entryDate);

// Appends one entry to the account's ledger, first creating the ledger
// (CreateAccountFile) when LookUp finds neither it nor its copy.
bool PostAccountEntry(const QString& accountNo, const QString& name, const QString& amount,
                      const QString& description, const QDate& entryDate);

// Brings the ledger's copy under "/Backup/OMActiveAccounts" up to the ledger.
// While the copy is the ledger's beginning (its length a whole number of
// records, its last record the ledger's record at that place) the new records
// are appended to it; otherwise the copy is replaced whole. A copy longer than
// the ledger keeps history the ledger lost, and is never replaced by it.
enum class CopyRefresh { Appended, Replaced, Refused, Failed };
CopyRefresh BackupAccountFile(const QString& accountNo);

// Whether the copy would be appended to (true) or replaced (false) when the
// ledger grows from its present length; nullopt when the copy is longer than
// the ledger and would be refused.
std::optional<bool> CopyFollowsLedger(const QString& accountNo);

}  // namespace CommonAccountRoutines
