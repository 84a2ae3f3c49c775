#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Posting a confirmed invoice: its sold items, its sales-journal record, its
// ledger entry and its tax records are appended, the invoice number advances,
// and its delivery moves on (or goes). All of it happens or none of it does.
//
// The order: everything is checked first (the amounts, the files, the
// delivery file read again) and the operator's question about the delivery is
// asked; then a note of what is about to change is written, the counter
// advances in one step, the four kinds of record are appended and put on the
// disk, the ledger's copy is refreshed, the delivery is changed, and the note
// is removed. Any failure undoes what was done and tells the operator. A note
// left by a stop of the program is undone at the next start, or completed
// when its delivery had already been changed.
namespace InvoicePosting {

inline const QString kPostingNote = QStringLiteral("/PostingInProgress.txt");

// One row of the slip's item grid, as the grid shows it.
struct InvoiceRow {
  QString units;        // column 0
  QString description;  // column 1
};

// The values of the invoice shown in the print window, as its captions show them.
struct InvoiceToPost {
  QString slip;         // the delivery's slip number
  QDate pickedDate;     // the date the schedule was printed for
  QString invoiceText;  // the invoice number caption
  QString accountNo;    // the account caption
  QString accountName;  // the sold-to name caption
  std::vector<InvoiceRow> rows;
  // The names of the inventoried items, trimmed; nullopt when the item file
  // could not be read, so that which rows are sold items cannot be told.
  std::optional<QSet<QString>> inventoriedNames;
  QString subTotal;     // the items' subtotal caption
  QString tax1, tax2;   // the two tax captions
  QString grandTotal;   // the grand total caption (with the delivery charge)
  QString taxHeading1, taxHeading2;
};

enum class Outcome {
  Posted,    // the books hold the invoice, the counter advanced, the delivery changed
  Refused,   // a check failed before anything was written
  Failed,    // a write failed; what was written is undone
  Stranded,  // a write failed and undoing it failed too: the next start finishes the undo
};

struct Result {
  Outcome outcome = Outcome::Refused;
  QString reason;  // the step or reason, as the operator is told
};

// The names of the inventoried items as a set, without blanks at both ends;
// a name listed twice counts once, and an empty name is none.
QSet<QString> InventoriedNameSet(const QStringList& names);

// Posts the invoice, telling the operator of a failure ("Posting Error") and
// confirming the delivery's change on success.
Result PostInvoice(const InvoiceToPost& invoice);

// At start-up, before the past deliveries are handled: a note left by an
// interrupted posting is undone (the books cut back, the ledger's copy and the
// counter restored) or, when its delivery had already been changed,
// completed; the operator is told which. False when a note stays because it
// could not be dealt with.
bool RecoverInterruptedPosting();

}  // namespace InvoicePosting
