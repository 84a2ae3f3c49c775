#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <limits>
#include <optional>

// The invoice counter "/OMInvoiceNo.txt": the number the next populated
// invoice carries, one comma-separated value on one line ("20260002" CR LF).
// It only grows, one step per posted invoice, and never restarts with a year.
// The file keeps no copy under "/Backup": an old copy brought back would hand
// out numbers already used.
namespace InvoiceCounter {

inline const QString kCounterFile = QStringLiteral("/OMInvoiceNo.txt");
// The counter cannot step past this number, so no invoice may carry it.
inline constexpr qint32 kLastNumber = std::numeric_limits<qint32>::max();

// The current year followed by "0001" (20260001 in 2026).
qint32 DefaultInvoiceNo();

// An invoice number as the books hold it: digits only (blanks at both ends
// allowed), a positive 32-bit number. nullopt for anything else.
std::optional<qint32> InvoiceNumberOf(QStringView text);

// The number in the counter file; nullopt when the file is missing, holds no
// number, or holds 0 or less, and when it cannot be read now. The copy under
// "/Backup" is never consulted.
std::optional<qint32> ReadCounterFile();
// The same, telling "cannot be read now" (a failed look or read) apart:
// `number` is then nullopt and `unreadable` true.
struct CounterRead {
  std::optional<qint32> number;
  bool unreadable = false;
};
CounterRead ReadCounter();

// The highest invoice number the books hold: the sales journal, the sold
// items, the tax records and every account ledger (ledgers are never purged).
// 0 when they hold none; nullopt when one of them cannot be looked at or read
// now (its name then in `unreadable`).
std::optional<qint32> HighestPostedNumber(QString* unreadable = nullptr);

// The invoice number of the sales journal's last whole record; nullopt when
// the journal is missing, empty, or its last record holds no number.
std::optional<qint32> LastJournalNumber();

// Reads the counter (a missing or zero one, or one that holds no number,
// becomes the larger of the year's first number and the highest posted
// number + 1), moves it past the sales journal's last invoice when it is not
// above it (telling the operator), rewrites the file and returns the number.
// A counter, or for a missing one a book, that cannot be read now gives no
// number: nullopt, nothing written, and the operator is told which file.
std::optional<qint32> LoadInvoiceNumber();

// Replaces the counter file in one step with the number; the old copy under
// "/Backup" goes once the new file is in place.
bool WriteInvoiceNumber(qint32 number);

// The shown number + 1 becomes the counter. False, with nothing written, when
// the number cannot advance.
bool NextInvoiceNumber(qint32 shown);

}  // namespace InvoiceCounter
