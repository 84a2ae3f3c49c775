/*
 * Posts one invoice to the books (counter, sold items, sales journal, account ledger, tax records
 * and the ledger's copy), then keeps, deletes or moves on its delivery, noting enough before each
 * change for a failure or a stop to be undone or finished. Posting::run calls check(), which
 * validates everything and builds the records and a Note of each file's prior length without
 * writing; after the operator's delivery decision, write() stores the note and makes each change
 * in order. On failure undo() puts the delivery back and UndoBooks cuts the books back, removing
 * the note last. RecoverInterruptedPosting finishes or undoes a posting whose note was left
 * behind.
 */
#include "scheduling/InvoicePosting.h"

#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/settings/SetupSettings.h"
#include "core/values/Money.h"
#include "core/values/RegionalText.h"
#include "masterdata/ItemFiles.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/DeliveryDates.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/InvoiceCounter.h"
#include "scheduling/PostingRecords.h"
#include "scheduling/PostingWriters.h"

#include <optional>

using namespace BasicDiskRoutines;
using namespace PostingRecords;
using DeliverySlipRoutines::PastDeliveryAction;

namespace InvoicePosting {

namespace {

// The fewest lines a delivery file may have; check() refuses a shorter one before lines_[1],
// lines_[3] and lines_[4] are used.
constexpr int kDeliveryLines = 22;

// A file the posting appends to, with the length it had before.
struct Book {
  QString name;
  // Length before the posting; undoing cuts the file back to this length.
  qint64 oldSize = 0;
  // Whether the file was there before; passed along with oldSize to PostingFiles::CutBack when
  // undoing.
  bool existed = false;
};

// What a posting is about to change: written to the note before the first
// change, so that a stop of the program at any point can be undone or finished.
struct Note {
  QString invoice;
  QString slip;
  qint32 oldCounter = 0;  // 0: the counter file was missing
  qint32 newCounter = 0;
  std::vector<Book> books;  // in the order they are written
  QString ledger;
  // The ledger's copy under Backup, undone by UndoBooks according to copyAppended and copyKept
  // rather than with the books.
  Book copy;
  bool copyAppended = false;  // appended to (cut back to undo) or replaced whole
  QString copyKept;           // a copy replaced whole is kept here until the posting is done
  PastDeliveryAction action = PastDeliveryAction::Keep;
  // oldDate is the delivery's second line before the posting; newDate is its next date for MoveOn,
  // which recovery compares with that line to tell whether the reschedule was made.
  QString oldDate, newDate;
};

// The text form stored in the note; ActionOf reads it back, and any name it does not know becomes
// Keep.
QString ActionName(PastDeliveryAction a) {
  switch (a) {
    case PastDeliveryAction::MoveOn: return QStringLiteral("MoveOn");
    case PastDeliveryAction::Delete: return QStringLiteral("Delete");
    case PastDeliveryAction::Keep: break;
  }
  return QStringLiteral("Keep");
}

PastDeliveryAction ActionOf(const QString& name) {
  if (name == u"MoveOn") return PastDeliveryAction::MoveOn;
  if (name == u"Delete") return PastDeliveryAction::Delete;
  return PastDeliveryAction::Keep;
}

// ReadNote takes only "1" as true, so any other text reads back as false.
QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Kind, name, old size and existed flag: the field order ReadNote reads back for a Book line.
void WriteBook(TextWriter& out, const QString& kind, const Book& b) {
  out.writeLine({kind, b.name, QString::number(b.oldSize), Flag(b.existed)});
}

// Lines go in a fixed order and end with "End"; ReadNote accepts no note without that last line.
bool WriteNote(const Note& n) {
  return RewriteTextFile(
      kPostingNote,
      [&](TextWriter& out) {
        out.writeLine({QStringLiteral("Posting"), n.invoice, n.slip});
        out.writeLine({QStringLiteral("Counter"), QString::number(n.oldCounter), QString::number(n.newCounter)});
        for (const Book& b : n.books) WriteBook(out, QStringLiteral("Book"), b);
        out.writeLine({QStringLiteral("Ledger"), n.ledger});
        // The Copy line carries a fifth field, copyAppended, which ReadNote reads only for this
        // kind.
        out.writeLine({QStringLiteral("Copy"), n.copy.name, QString::number(n.copy.oldSize), Flag(n.copy.existed),
                       Flag(n.copyAppended)});
        // Left out when no copy is kept aside, so copyKept reads back empty.
        if (!n.copyKept.isEmpty()) out.writeLine({QStringLiteral("Kept"), n.copyKept});
        out.writeLine({QStringLiteral("Delivery"), ActionName(n.action), n.oldDate, n.newDate});
        out.writeLine({QStringLiteral("End")});
      },
      BackupCopy::Keep);
}

// nullopt when the note cannot be opened, holds a line of an unknown kind, or ends before its
// "End" line.
std::optional<Note> ReadNote() {
  TextInputFile in = OpenForInput(kPostingNote, TextLimits::kSettingsFile);
  if (!in.isOpen()) return std::nullopt;
  Note n;
  bool complete = false;
  const auto field = [&in]() {
    QString s;
    in.input(s);
    return s;
  };
  // Reading stops at "End", so anything after it is ignored.
  while (!in.atEnd() && !complete) {
    const QString kind = field();
    if (kind == u"Posting") {
      n.invoice = field();
      n.slip = field();
    } else if (kind == u"Counter") {
      n.oldCounter = field().toInt();
      n.newCounter = field().toInt();
    } else if (kind == u"Book" || kind == u"Copy") {
      Book b;
      b.name = field();
      b.oldSize = field().toLongLong();
      b.existed = field() == u"1";
      if (kind == u"Book") {
        n.books.push_back(b);
      } else {
        n.copy = b;
        n.copyAppended = field() == u"1";
      }
    } else if (kind == u"Ledger") {
      n.ledger = field();
    } else if (kind == u"Kept") {
      n.copyKept = field();
    } else if (kind == u"Delivery") {
      n.action = ActionOf(field());
      n.oldDate = field();
      n.newDate = field();
    } else if (kind == u"End") {
      complete = true;
    } else {
      return std::nullopt;
    }
  }
  // The note is put in place whole, so one without its last line is no note of ours.
  if (!complete) return std::nullopt;
  return n;
}

using PostingFiles::PutBytes;
using PostingFiles::ReadBytes;

// The plain lines of a delivery file (without line ends).
QStringList LinesOf(const QByteArray& bytes) {
  QString text = Cp1252::Decode(bytes);
  // Line ends become LF and one trailing empty entry is dropped: "a\r\nb\r\n" becomes "a\nb\n",
  // splits into "a", "b", "", and leaves "a", "b".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The delivery file's second line, which holds its date; empty when the file cannot be read or has
// no second line.
QString DeliveryLine2(const QString& slip) {
  const auto bytes = ReadBytes(DeliverySlipRoutines::DeliveryFileName(slip), DeliverySlipRoutines::kDeliveryFileLimit);
  if (!bytes) return QString();
  const QStringList lines = LinesOf(*bytes);
  return lines.size() > 1 ? lines[1] : QString();
}

// Undoes the books, the ledger's copy and the counter of a note; the delivery
// is the caller's. Every step is tried; false when one of them failed.
bool UndoBooks(const Note& n) {
  bool ok = true;
  // Books are cut back newest first; the call stands before "&& ok" so an earlier failure never
  // skips it.
  for (auto it = n.books.rbegin(); it != n.books.rend(); ++it)
    ok = PostingFiles::CutBack(it->name, it->oldSize, it->existed) && ok;
  // A note without a copy name leaves the copy alone.
  if (!n.copy.name.isEmpty()) {
    if (n.copyAppended) {
      // An appended copy is cut back like a book; a copy that was not there before is removed by
      // cutting it back to nothing.
      ok = PostingFiles::CutBack(n.copy.name, n.copy.oldSize, n.copy.existed) && ok;
    } else if (!n.copy.existed) {
      ok = PostingFiles::CutBack(n.copy.name, 0, false) && ok;
    } else if (const qint64 kept = n.copyKept.isEmpty() ? PostingFiles::kMissing : PostingFiles::FileSize(n.copyKept);
               kept == PostingFiles::kUnknown) {
      ok = false;  // looked at again at the next start
    } else if (kept >= 0) {
      // The copy as it was before, kept aside before anything was written;
      // without it the copy was never touched.
      CloseAllFiles();
      // The kept file is deleted only after it has been copied back, so a failed copy leaves it in
      // place for the next try.
      ok = CopyAppFile(n.copyKept, n.copy.name) && DeleteAppFile(n.copyKept) && ok;
    }
  }
  // The counter is rewritten only when it no longer holds the old number: a posting of 20260005
  // that advanced it to 20260006 writes 20260005 back. An old counter of 0 means the file was
  // missing, so it is deleted.
  if (n.oldCounter > 0) {
    if (InvoiceCounter::ReadCounterFile() != n.oldCounter) ok = InvoiceCounter::WriteInvoiceNumber(n.oldCounter) && ok;
  } else if (n.oldCounter == 0) {
    ok = DeleteAppFile(InvoiceCounter::kCounterFile) && ok;
  }
  return ok;
}

QString NotPosted(const QString& invoice, const QString& slip, const QString& why) {
  return QStringLiteral("Invoice %1 for delivery slip %2 was not posted: %3.").arg(invoice, slip, why);
}

void TellError(const QString& text) { MsgBox(text, MsgButtons::Ok, QStringLiteral("Posting Error")); }

// The posting of one invoice, from its checks to its last write.
class Posting {
 public:
  // Today is taken once, so every record of one posting carries the same date.
  explicit Posting(const InvoiceToPost& invoice) : in_(invoice), today_(Clock::Today()) {}

  // Outcomes: Refused when nothing was written, Posted, Failed when all was undone, Stranded when
  // the note stays for the next start.
  Result run() {
    const QString invoice = in_.invoiceText.trimmed();
    // Its delivery is deleted or moved on with the posting: not while a change waits for it.
    if (DeliverySlipRoutines::DeliveryHeld(in_.slip)) {
      DeliverySlipRoutines::TellDeliveryHeld(in_.slip, QStringLiteral("Posting Error"));
      return {Outcome::Refused, DeliverySlipRoutines::DeliveryHeldText(in_.slip)};
    }
    if (QString why = check(); !why.isEmpty()) return refuse(why);
    // The operator's answer about the delivery comes before anything is written.
    const auto decision = DeliverySlipRoutines::DecideDeliveryChange(lines_[3], lines_[1], lines_[4]);
    note_.action = decision.action;
    note_.newDate = decision.nextDate;
    // Refused before the note exists, so no note ever holds a MoveOn with an empty next date.
    if (decision.action == PastDeliveryAction::MoveOn && decision.nextDate.isEmpty())
      return refuse(QStringLiteral("the recurring delivery has no next date"));
    QString step;
    const bool ok = write(step);
    if (ok) {
      // Reached only after write() has removed the note, when the posting stands.
      DeliverySlipRoutines::ConfirmDeliveryChange(note_.action, in_.slip, lines_[1]);
      return {Outcome::Posted, QString()};
    }
    // Only when undo() fails does the note stay; while it is there, check() refuses every posting
    // and RecoverInterruptedPosting deals with it.
    if (undo()) {
      TellError(NotPosted(invoice, in_.slip, step) +
                QStringLiteral(" Nothing was written and the delivery is unchanged."));
      return {Outcome::Failed, step};
    }
    TellError(NotPosted(invoice, in_.slip, step) +
              QStringLiteral(" What was written could not all be undone yet; the program undoes it when it next "
                             "starts. No other invoice can be posted until then."));
    return {Outcome::Stranded, step};
  }

 private:
  // Used only for reasons found before anything is written.
  Result refuse(const QString& why) {
    TellError(NotPosted(in_.invoiceText.trimmed(), in_.slip, why) +
              QStringLiteral(" Nothing was written and the delivery is unchanged."));
    return {Outcome::Refused, why};
  }

  // Trims the caption and parses it; nullopt for text that is no amount.
  static std::optional<Money> Amount(const QString& caption) { return Money::Parse(caption.trimmed()); }

  // Every check that needs no answer from the operator; the reason of the
  // first that fails, or empty.
  QString check() {
    // Fills note_, the records and the books as it goes but writes nothing; after a refusal those
    // members are left partly filled and unused.
    const QString invoice = in_.invoiceText.trimmed();
    // Any note that is not known to be missing blocks the posting, one that cannot be looked at
    // included.
    if (PostingFiles::FileSize(kPostingNote) != PostingFiles::kMissing)
      return QStringLiteral("an earlier posting was interrupted and is undone when the program next starts");

    // The number: the counter's, and one the counter can step past.
    const auto number = InvoiceCounter::InvoiceNumberOf(invoice);
    if (!number) return QStringLiteral("\"%1\" is no invoice number").arg(invoice);
    const auto counter = InvoiceCounter::ReadCounterFile();
    // A missing or unreadable counter gives nullopt, which never equals the number: shown 20260005
    // against a counter of 20260006 is refused too.
    if (counter != number)
      return QStringLiteral("the invoice counter no longer holds %1").arg(invoice);
    // Keeps number + 1 within a 32-bit value for newCounter and the counter's next write.
    if (*number >= InvoiceCounter::kLastNumber)
      return QStringLiteral("the invoice number cannot advance past %1").arg(InvoiceCounter::kLastNumber);
    if (const auto last = InvoiceCounter::LastJournalNumber(); last && *last >= *number)
      return QStringLiteral("invoice %1 is already in the sales journal").arg(*last);
    note_.invoice = invoice;
    note_.slip = in_.slip;
    note_.oldCounter = *number;
    note_.newCounter = *number + 1;

    // The account and its ledger.
    ledger_ = CommonAccountRoutines::LedgerFile(in_.accountNo);
    // An empty ledger name is read as an account with no number.
    if (ledger_.isEmpty()) return QStringLiteral("the invoice has no account number");

    // The amounts, as printed.
    const auto sub = Amount(in_.subTotal), t1 = Amount(in_.tax1), t2 = Amount(in_.tax2),
               total = Amount(in_.grandTotal);
    if (!sub) return QStringLiteral("the subtotal \"%1\" is no amount").arg(in_.subTotal);
    if (!t1) return QStringLiteral("the tax \"%1\" is no amount").arg(in_.tax1);
    if (!t2) return QStringLiteral("the tax \"%1\" is no amount").arg(in_.tax2);
    if (!total) return QStringLiteral("the total \"%1\" is no amount").arg(in_.grandTotal);
    // nullopt when tax1 + tax2 overflows.
    const auto tax = t1->checkedAdd(*t2);
    if (!tax) return QStringLiteral("the taxes are too large to add");
    subTotal_ = *sub;
    tax_ = *tax;
    total_ = *total;
    // nullopt when the total does not fit 10 characters of plain amount text.
    const auto ledgerAmount = PostingFiles::PlainAmountText(*total, 10);
    if (!ledgerAmount) return QStringLiteral("the total %1 is too long for the ledger").arg(total->toCurrencyText());
    ledgerAmount_ = *ledgerAmount;
    const std::pair<Money, QString> taxes[] = {{*t1, in_.taxHeading1}, {*t2, in_.taxHeading2}};
    for (const auto& [amount, heading] : taxes) {
      // Only a tax above zero gets a record: taxes of 5.00 and 0.00 give one tax record.
      if (amount <= Money()) continue;
      const auto text = PostingFiles::PlainAmountText(amount, 10);
      if (!text) return QStringLiteral("the tax %1 is too long for the tax records").arg(amount.toCurrencyText());
      taxRecords_ += TaxLayout().encode(TaxRecord{heading, RegionalText::FormatShortDate(today_), in_.invoiceText, *text});
    }

    // One sold-item record per row of an inventoried item. While the item
    // file cannot be read, no row that names something can be told apart.
    for (const InvoiceRow& row : in_.rows) {
      const QString name = row.description.trimmed();
      // Blank rows are skipped before the item file is asked for, so an invoice of blank rows
      // alone needs no item names.
      if (name.isEmpty()) continue;
      if (!in_.inventoriedNames)
        return QStringLiteral("the item file %1 cannot be read, so its sold items cannot be told")
            .arg(ItemFiles::kInventoriedFile.mid(1));
      if (!in_.inventoriedNames->contains(name)) continue;
      // Units must fit a 16-bit whole number: "-3" passes, "40000" is refused.
      const auto units = RegionalText::ToInt16(row.units.trimmed());
      if (!units)
        return QStringLiteral("the units \"%1\" of %2 are no whole number from -32768 to 32767").arg(row.units, name);
      soldItems_ += SoldItemLayout().encode(SoldItemRecord{name, today_, in_.invoiceText, *units});
    }

    // The delivery, read again from its file.
    if (!DeliverySlipRoutines::IsSlipNumber(in_.slip)) return QStringLiteral("\"%1\" is no slip number").arg(in_.slip);
    const QString deliveryFile = DeliverySlipRoutines::DeliveryFileName(in_.slip);
    const auto bytes = ReadBytes(deliveryFile, DeliverySlipRoutines::kDeliveryFileLimit);
    if (!bytes) return QStringLiteral("its delivery file is missing");
    deliveryBytes_ = *bytes;
    lines_ = LinesOf(*bytes);
    // A date on the second line that cannot be parsed makes the whole file unreadable for posting.
    if (lines_.size() < kDeliveryLines || !RegionalText::ParseDate(lines_[1]).isValid())
      return QStringLiteral("its delivery file cannot be read");
    // The delivery must still be on the date it was picked for; otherwise it has been moved since.
    if (RegionalText::ParseDate(lines_[1]) != in_.pickedDate)
      return QStringLiteral("the delivery is no longer on %1").arg(RegionalText::FormatShortDate(in_.pickedDate));
    // Put back as they were should the posting fail: a file that cannot be
    // read now is never taken for one that is not there.
    bool noItems = false;
    itemsBytes_ = ReadBytes(DeliverySlipRoutines::ItemsFileName(in_.slip), TextLimits::kDataFile, &noItems);
    // A missing items file is allowed and leaves itemsBytes_ nullopt, so undo never writes one
    // back.
    if (!itemsBytes_ && !noItems) return QStringLiteral("its items file cannot be read");
    note_.oldDate = lines_[1];

    // The files: none may end in part of a record, nor be full.
    if (!soldItems_.isEmpty()) {
      // The books are noted in the order write() appends to them, and UndoBooks walks them
      // backwards; each addBook is given the count of records it will receive.
      if (QString f = addBook(kSoldItemsFile, kSoldItemLength, soldItems_.size() / kSoldItemLength); !f.isEmpty())
        return f;
    }
    if (QString f = addBook(kSalesJournalFile, kSalesJournalLength, 1); !f.isEmpty()) return f;
    // The ledger is checked for room for two records.
    if (QString f = addBook(ledger_, kAccountLedgerLength, 2); !f.isEmpty()) return f;
    if (!taxRecords_.isEmpty()) {
      if (QString f = addBook(kTaxRecordsFile, kTaxLength, taxRecords_.size() / kTaxLength); !f.isEmpty()) return f;
    }
    note_.ledger = ledger_;
    const QString copy = CommonAccountRoutines::LedgerCopy(in_.accountNo);
    const std::optional<bool> follows = CommonAccountRoutines::CopyFollowsLedger(in_.accountNo);
    // nullopt when the copy holds more than the ledger; then neither appending nor replacing it is
    // chosen.
    if (!follows)
      return QStringLiteral("the copy of the ledger %1 under Backup holds more than the ledger itself")
          .arg(PostingFiles::ShortName(ledger_));
    const qint64 copySize = PostingFiles::FileSize(copy);
    if (copySize == PostingFiles::kUnknown)
      return QStringLiteral("the copy of the ledger %1 under Backup cannot be looked at").arg(PostingFiles::ShortName(ledger_));
    // A missing copy is noted as size 0, not existing.
    note_.copy = Book{copy, std::max<qint64>(copySize, 0), copySize >= 0};
    note_.copyAppended = *follows;
    // A copy to be replaced whole is first kept aside beside it, as its name + ".posting".
    if (!note_.copyAppended && note_.copy.existed) note_.copyKept = copy + QStringLiteral(".posting");
    return QString();
  }

  // Looks the file up (a missing one comes back from its copy) and notes its length.
  QString addBook(const QString& name, int recordLength, qint64 adding) {
    // AppendFault reports a file that ends in part of a record or has no room for `adding` more;
    // its text becomes the refusal.
    if (QString fault = PostingFiles::AppendFault(name, recordLength, adding); !fault.isEmpty()) return fault;
    const qint64 size = PostingFiles::FileSize(name);
    if (size == PostingFiles::kUnknown) return QStringLiteral("%1 cannot be looked at").arg(PostingFiles::ShortName(name));
    // A missing file is noted as size 0 and not existing, so undoing does not leave an empty file
    // in its place.
    note_.books.push_back(Book{name, std::max<qint64>(size, 0), size >= 0});
    return QString();
  }

  // Each change sets `step` first, so on failure it holds the text of the step that failed.
  bool write(QString& step) {
    const QString ledgerName = PostingFiles::ShortName(ledger_);
    // A kept copy left by an earlier posting must not pass for this one's.
    step = QStringLiteral("the copy of the ledger %1 could not be kept aside").arg(ledgerName);
    // Deleted before the note is written, so a kept copy found after a stop is always this
    // posting's.
    if (!note_.copyKept.isEmpty() && !DeleteAppFile(note_.copyKept)) return false;
    step = QStringLiteral("the posting note could not be written");
    if (!WriteNote(note_)) return false;
    // From here on undo() has something to undo; before it, nothing has been changed.
    noteWritten_ = true;

    if (!note_.copyKept.isEmpty()) {
      step = QStringLiteral("the copy of the ledger %1 could not be kept aside").arg(ledgerName);
      CloseAllFiles();
      // Copied aside only after the note names it, so a stop during the copy is covered by the
      // note.
      if (!CopyAppFile(note_.copy.name, note_.copyKept)) return false;
    }

    step = QStringLiteral("the invoice number could not be advanced");
    // The counter advances first: after a stop the note's old number is written back.
    if (!InvoiceCounter::NextInvoiceNumber(note_.oldCounter)) return false;

    step = QStringLiteral("SoldItems.txt could not be written");
    if (!PostingFiles::AppendRecords(kSoldItemsFile, kSoldItemLength, soldItems_)) return false;

    step = QStringLiteral("InvoiceSalesJournal.txt could not be written");
    if (!ApplicationRoutines::PostToSalesJournal(in_.accountName, in_.accountNo, in_.invoiceText.trimmed(), subTotal_,
                                                 tax_, total_, Money(), today_))
      return false;

    step = QStringLiteral("the ledger %1 could not be written").arg(ledgerName);
    // The ledger entry carries at most the first 20 characters of the trimmed invoice number.
    if (!CommonAccountRoutines::PostAccountEntry(in_.accountNo, in_.accountName, ledgerAmount_,
                                                 in_.invoiceText.trimmed().left(20), today_))
      return false;

    step = QStringLiteral("TaxRecords.txt could not be written");
    if (!PostingFiles::AppendRecords(kTaxRecordsFile, kTaxLength, taxRecords_)) return false;

    step = QStringLiteral("the copy of the ledger %1 could not be refreshed").arg(ledgerName);
    const auto refresh = CommonAccountRoutines::BackupAccountFile(in_.accountNo);
    // The copy must be refreshed the way check() noted, as undoing it depends on copyAppended.
    if (refresh != (note_.copyAppended ? CommonAccountRoutines::CopyRefresh::Appended
                                       : CommonAccountRoutines::CopyRefresh::Replaced))
      return false;

    // The delivery changes last among the changes: recovery takes a changed delivery as proof that
    // every book and the copy were complete.
    if (!changeDelivery(step)) return false;

    step = QStringLiteral("the posting note could not be removed");
    // Removing the note is what makes the posting stand; if it fails, noteWritten_ stays true and
    // undo() reverses everything.
    if (!DeleteAppFile(kPostingNote)) return false;
    noteWritten_ = false;
    // The posting stands; the old copy kept aside is no longer needed.
    if (!note_.copyKept.isEmpty() && !DeleteAppFile(note_.copyKept))
      ProgramLog::Line(QStringLiteral("The old ledger copy %1 could not be removed.").arg(note_.copyKept));
    return true;
  }

  bool changeDelivery(QString& step) {
    using namespace DeliverySlipRoutines;
    switch (note_.action) {
      case PastDeliveryAction::Keep:
        return true;
      case PastDeliveryAction::MoveOn:
        step = QStringLiteral("the delivery could not be rescheduled");
        deliveryChanged_ = true;  // a failed rewrite leaves the file as it was; putting it back is harmless
        return RewriteDeliveryFile(in_.slip, true, note_.newDate, QString(), QString());
      case PastDeliveryAction::Delete:
        step = QStringLiteral("the delivery could not be deleted");
        deliveryChanged_ = true;
        // The delivery file goes before its items file; when only the items file is left, recovery
        // sees the delivery deleted and finishes by deleting it.
        return DeleteAppFile(DeliveryFileName(in_.slip)) && DeleteAppFile(ItemsFileName(in_.slip));
    }
    // Any action other than the three fails the posting.
    return false;
  }

  bool undo() {
    using namespace DeliverySlipRoutines;
    if (!noteWritten_) return true;  // nothing was changed
    bool ok = true;
    // The delivery is restored only after changeDelivery touched it, and each file only when its
    // bytes differ from the ones read by check().
    if (deliveryChanged_) {
      if (ReadBytes(DeliveryFileName(in_.slip), kDeliveryFileLimit) != deliveryBytes_)
        ok = PutBytes(DeliveryFileName(in_.slip), deliveryBytes_) && ok;
      // Only an items file that existed before is written back.
      if (itemsBytes_ && ReadBytes(ItemsFileName(in_.slip), TextLimits::kDataFile) != itemsBytes_)
        ok = PutBytes(ItemsFileName(in_.slip), *itemsBytes_) && ok;
    }
    ok = UndoBooks(note_) && ok;
    // The note goes last: while any of this stands, the next start finishes it.
    return ok && DeleteAppFile(kPostingNote);
  }

  // Held by reference: the InvoiceToPost must outlive the Posting.
  const InvoiceToPost& in_;
  const QDate today_;
  Note note_;
  QString ledger_;
  Money subTotal_, tax_, total_;
  QString ledgerAmount_;
  // Encoded records, appended to their files as they stand.
  QByteArray soldItems_, taxRecords_;
  QByteArray deliveryBytes_;
  // nullopt when the delivery had no items file.
  std::optional<QByteArray> itemsBytes_;
  QStringList lines_;
  bool noteWritten_ = false;
  bool deliveryChanged_ = false;
};

}  // namespace

// Trims each name and drops blank ones, so the set matches check()'s trimmed row descriptions;
// duplicates collapse.
QSet<QString> InventoriedNameSet(const QStringList& names) {
  QSet<QString> set;
  for (const QString& name : names)
    if (const QString n = name.trimmed(); !n.isEmpty()) set.insert(n);
  return set;
}

Result PostInvoice(const InvoiceToPost& invoice) { return Posting(invoice).run(); }

bool RecoverInterruptedPosting() {
  using namespace DeliverySlipRoutines;
  // With no note there is nothing to recover; a note that cannot be looked at is not missing,
  // fails ReadNote and is kept.
  if (PostingFiles::FileSize(kPostingNote) == PostingFiles::kMissing) return true;
  const std::optional<Note> note = ReadNote();
  const QString title = QStringLiteral("Posting Recovery");
  if (!note) {
    ProgramLog::Line(QStringLiteral("The posting note %1 cannot be read; it is kept.").arg(kPostingNote));
    MsgBox(QStringLiteral("A posting of an invoice was interrupted, and its note %1 cannot be read. The books may "
                          "hold part of that invoice; the note is kept.")
               .arg(kPostingNote),
           MsgButtons::Ok, title);
    return false;
  }
  const Note& n = *note;
  bool made = false;
  // Delete is taken as made when the delivery file is missing; MoveOn when the delivery's second
  // line equals the noted next date.
  if (n.action == PastDeliveryAction::Delete)
    made = IsSlipNumber(n.slip) && PostingFiles::FileSize(DeliveryFileName(n.slip)) == PostingFiles::kMissing;
  else if (n.action == PastDeliveryAction::MoveOn)
    made = IsSlipNumber(n.slip) && !n.newDate.isEmpty() && DeliveryLine2(n.slip) == n.newDate;

  const QString which = QStringLiteral("Invoice %1 for delivery slip %2 was being posted when the program stopped.")
                            .arg(n.invoice, n.slip);
  if (made) {
    // The books were complete before the delivery changed: finish what is left.
    bool ok = true;
    // Only the items file, the kept copy and the note can remain once the delivery has changed.
    if (n.action == PastDeliveryAction::Delete) ok = DeleteAppFile(ItemsFileName(n.slip));
    if (!n.copyKept.isEmpty()) ok = DeleteAppFile(n.copyKept) && ok;
    // The note goes only when the earlier steps succeeded, so a later start tries again.
    ok = ok && DeleteAppFile(kPostingNote);
    MsgBox(which + QStringLiteral(" Its posting has been completed."), MsgButtons::Ok, title);
    return ok;
  }
  // Otherwise the delivery is taken as unchanged and only the books, the copy and the counter are
  // undone; the note goes only when all of them are.
  const bool ok = UndoBooks(n) && DeleteAppFile(kPostingNote);
  if (ok) {
    MsgBox(which + QStringLiteral(" Its posting has been undone: the books and the invoice number are as they were "
                                  "before it, and the delivery is unchanged."),
           MsgButtons::Ok, title);
  } else {
    ProgramLog::Line(QStringLiteral("The interrupted posting of invoice %1 could not be undone; its note is kept.")
                         .arg(n.invoice));
    MsgBox(which + QStringLiteral(" Its posting could not be undone yet; the program tries again when it next "
                                  "starts."),
           MsgButtons::Ok, title);
  }
  return ok;
}

}  // namespace InvoicePosting
