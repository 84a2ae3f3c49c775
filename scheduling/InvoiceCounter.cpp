#include "scheduling/InvoiceCounter.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/files/AppFolder.h"
#include "core/files/CheckedFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/PostingRecords.h"

#include <QDirIterator>
#include <algorithm>

using namespace BasicDiskRoutines;

namespace {

// The highest invoice number held in one text field of every record of a
// fixed-length-record file (0 for a missing one); the file is read in blocks,
// so memory stays small whatever its size. nullopt when it cannot be looked
// at or read whole now: no number is known to be free then.
std::optional<qint32> HighestIn(const QString& name, int recordLength, int offset, int width) {
  switch (LookUp(name)) {
    case Presence::Missing:
      return 0;
    case Presence::Unknown:
      return std::nullopt;
    case Presence::File:
      break;
  }
  RandomFile file = OpenRandomFileForReading(name, recordLength);
  if (!file.isOpen()) return std::nullopt;
  constexpr int kBlock = 8192;
  const int count = file.wholeRecords();
  QByteArray block;
  qint32 highest = 0;
  for (int first = 1; first <= count; first += kBlock) {
    const int n = std::min(kBlock, count - first + 1);
    block.resize(qsizetype(n) * recordLength);
    if (!file.readRecords(first, n, block.data())) return std::nullopt;
    for (int i = 0; i < n; ++i) {
      const QString text = RecordBytes::GetText(block.constData() + qsizetype(i) * recordLength + offset, width);
      if (const auto number = InvoiceCounter::InvoiceNumberOf(text)) highest = std::max(highest, *number);
    }
  }
  return highest;
}

}  // namespace

namespace InvoiceCounter {

qint32 DefaultInvoiceNo() { return Clock::Today().year() * 10000 + 1; }

std::optional<qint32> InvoiceNumberOf(QStringView text) {
  const QStringView digits = text.trimmed();
  if (digits.isEmpty() || digits.size() > 10) return std::nullopt;
  qint64 value = 0;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  if (value < 1 || value > kLastNumber) return std::nullopt;
  return static_cast<qint32>(value);
}

std::optional<qint32> ReadCounterFile() { return ReadCounter().number; }

CounterRead ReadCounter() {
  // Read where it stands: a copy under "/Backup" is never brought back.
  const auto path = AppFolder::Resolve(kCounterFile);
  if (!path) return {std::nullopt, true};
  const CheckedFiles::WholeFile read = CheckedFiles::ReadWholeFile(*path, TextLimits::kSettingsFile);
  if (read.missing) return {};
  // A counter larger than such a file can be holds no number; one that
  // cannot be read now may hold any.
  if (!read.bytes) return {std::nullopt, !read.tooLarge};
  TextReader in(*read.bytes);
  qint32 n = 0;
  if (!in.input(n) || n <= 0) return {};
  return {n, false};
}

std::optional<qint32> HighestPostedNumber(QString* unreadable) {
  using namespace PostingRecords;
  qint32 highest = 0;
  const auto take = [&](const QString& name, int length, int offset, int width) {
    const std::optional<qint32> found = HighestIn(name, length, offset, width);
    if (found) highest = std::max(highest, *found);
    else if (unreadable) *unreadable = name.mid(name.lastIndexOf(u'/') + 1);
    return found.has_value();
  };
  if (!take(kSalesJournalFile, kSalesJournalLength, SalesJournalLayout().offsetOf(&SalesJournalRecord::InvoiceNo), 20) ||
      !take(kSoldItemsFile, kSoldItemLength, SoldItemLayout().offsetOf(&SoldItemRecord::InvoiceNo), 20) ||
      !take(kTaxRecordsFile, kTaxLength, TaxLayout().offsetOf(&TaxRecord::Reference), 30))
    return std::nullopt;
  if (const auto folder = AppFolder::Resolve(kLedgerFolder)) {
    QDirIterator it(*folder, {QStringLiteral("*.txt")}, QDir::Files);
    while (it.hasNext()) {
      it.next();
      if (!take(kLedgerFolder + u'/' + it.fileName(), kAccountLedgerLength,
                AccountLedgerLayout().offsetOf(&AccountLedgerRecord::Description), 60))
        return std::nullopt;
    }
  }
  return highest;
}

std::optional<qint32> LastJournalNumber() {
  using namespace PostingRecords;
  // Only ever moves a number on: a journal that cannot be looked at now moves
  // nothing (the counter, which only grows, stands).
  if (LookUp(kSalesJournalFile) != Presence::File) return std::nullopt;
  RandomFile journal = OpenRandomFileForReading(kSalesJournalFile, kSalesJournalLength);
  SalesJournalRecord last;
  if (journal.wholeRecords() < 1 || !journal.get(journal.wholeRecords(), SalesJournalLayout(), last))
    return std::nullopt;
  return InvoiceNumberOf(last.InvoiceNo);
}

std::optional<qint32> LoadInvoiceNumber() {
  // A counter or a book that cannot be read now gives no number: the one it
  // holds may be higher than any taken from what can be read.
  const auto refuse = [](const QString& file) {
    ApplicationRoutines::TellCannotRead(file,
                                        QStringLiteral("No invoice number is given out and no invoice is posted "
                                                       "until it can be read: leave this window and open it again later."),
                                        QStringLiteral("Invoice Number"));
    return std::nullopt;
  };
  qint32 number = 0;
  const CounterRead stored = ReadCounter();
  if (stored.unreadable) return refuse(kCounterFile.mid(1));
  if (stored.number) {
    number = *stored.number;
  } else {
    // Missing, zero or holding no number: never below a number already posted.
    QString unreadable;
    const auto highest = HighestPostedNumber(&unreadable);
    if (!highest) return refuse(unreadable);
    number = std::max(DefaultInvoiceNo(), *highest < kLastNumber ? *highest + 1 : kLastNumber);
  }
  if (const auto last = LastJournalNumber(); last && number <= *last) {
    const qint32 moved = *last < kLastNumber ? *last + 1 : kLastNumber;
    MsgBox(QStringLiteral("The invoice number has been moved on from %1 to %2: invoice %3 is already in the sales "
                          "journal.")
               .arg(number)
               .arg(moved)
               .arg(*last),
           MsgButtons::Ok, QStringLiteral("Invoice Number"));
    number = moved;
  }
  if (!WriteInvoiceNumber(number))
    ProgramLog::Line(QStringLiteral("The invoice counter %1 could not be rewritten.").arg(kCounterFile));
  return number;
}

bool WriteInvoiceNumber(qint32 number) {
  return RewriteTextFile(
      kCounterFile, [number](TextWriter& out) { out.writeLine({qint64(number)}); }, BackupCopy::Remove);
}

bool NextInvoiceNumber(qint32 shown) {
  if (shown < 1 || shown >= kLastNumber) return false;
  return WriteInvoiceNumber(shown + 1);
}

}  // namespace InvoiceCounter
