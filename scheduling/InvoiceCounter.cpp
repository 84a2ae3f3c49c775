#include "scheduling/InvoiceCounter.h"

#include "core/files/AppFolder.h"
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
// fixed-length-record file; the file is read in blocks, so memory stays small
// whatever its size.
qint32 HighestIn(const QString& name, int recordLength, int offset, int width) {
  if (!FileExists(name)) return 0;
  RandomFile file = OpenRandomFile(name, recordLength);
  if (!file.isOpen()) return 0;
  constexpr int kBlock = 8192;
  const int count = file.wholeRecords();
  QByteArray block;
  qint32 highest = 0;
  for (int first = 1; first <= count; first += kBlock) {
    const int n = std::min(kBlock, count - first + 1);
    block.resize(qsizetype(n) * recordLength);
    if (!file.readRecords(first, n, block.data())) break;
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

std::optional<qint32> ReadCounterFile() {
  // Read where it stands: a copy under "/Backup" is never brought back.
  TextInputFile in = OpenForInput(kCounterFile, TextLimits::kSettingsFile);
  qint32 n = 0;
  if (!in.isOpen() || !in.input(n) || n <= 0) return std::nullopt;
  return n;
}

qint32 HighestPostedNumber() {
  using namespace PostingRecords;
  qint32 highest = 0;
  highest = std::max(highest, HighestIn(kSalesJournalFile, kSalesJournalLength,
                                        SalesJournalLayout().offsetOf(&SalesJournalRecord::InvoiceNo), 20));
  highest = std::max(highest, HighestIn(kSoldItemsFile, kSoldItemLength,
                                        SoldItemLayout().offsetOf(&SoldItemRecord::InvoiceNo), 20));
  highest = std::max(highest,
                     HighestIn(kTaxRecordsFile, kTaxLength, TaxLayout().offsetOf(&TaxRecord::Reference), 30));
  if (const auto folder = AppFolder::Resolve(kLedgerFolder)) {
    QDirIterator it(*folder, {QStringLiteral("*.txt")}, QDir::Files);
    while (it.hasNext()) {
      it.next();
      highest = std::max(highest, HighestIn(kLedgerFolder + u'/' + it.fileName(), kAccountLedgerLength,
                                            AccountLedgerLayout().offsetOf(&AccountLedgerRecord::Description), 60));
    }
  }
  return highest;
}

std::optional<qint32> LastJournalNumber() {
  using namespace PostingRecords;
  if (!FileExists(kSalesJournalFile)) return std::nullopt;
  RandomFile journal = OpenRandomFile(kSalesJournalFile, kSalesJournalLength);
  SalesJournalRecord last;
  if (journal.wholeRecords() < 1 || !journal.get(journal.wholeRecords(), SalesJournalLayout(), last))
    return std::nullopt;
  return InvoiceNumberOf(last.InvoiceNo);
}

qint32 LoadInvoiceNumber() {
  qint32 number = 0;
  if (const auto stored = ReadCounterFile()) {
    number = *stored;
  } else {
    // Missing, zero or unreadable: never below a number already posted.
    const qint32 highest = HighestPostedNumber();
    number = std::max(DefaultInvoiceNo(), highest < kLastNumber ? highest + 1 : kLastNumber);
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
