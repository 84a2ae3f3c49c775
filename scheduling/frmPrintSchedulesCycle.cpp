// The print window's "&Print" cycle (the schedule, then each marked delivery's
// invoice with its confirmation and posting), the invoice counter's window
// routines, the hand-over of the invoice's values to the posting, and "Save
// Slip".

#include "scheduling/frmPrintSchedules.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/entry/ProgramUniqueRoutines.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "masterdata/ItemLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/MessageService.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/InvoiceCounter.h"
#include "scheduling/InvoicePosting.h"
#include "scheduling/OMPrintInvoice.h"
#include "scheduling/SaveSlip.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kUnitsCol = 0, kDescriptionCol = 1, kPriceCol = 2, kAmountCol = 3;

// The window has one instance: the values handed to the posting, and whether
// a cycle runs (its message boxes let events through while it waits).
InvoicePosting::InvoiceToPost posting;
bool cycleRunning = false;

// Sets a flag for as long as it lives.
class Running {
 public:
  explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
  ~Running() { flag_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  bool& flag_;
};

// The invoice of the slip the window shows, as its captions and grid show it.
OMPrint::InvoiceDocument InvoiceOfSlip(const frmPrintSchedules& w, const QString& invoiceText) {
  OMPrint::InvoiceDocument doc;
  doc.account = w.lblAcctNo->text();
  doc.invoiceNo = invoiceText;
  doc.date = Clock::Today();
  OMPrint::InvoiceAddress* to[2] = {&doc.soldTo, &doc.deliveredTo};
  for (int k = 0; k < 2; ++k) {
    QString f[6];
    for (int i = 0; i < 6; ++i) f[i] = k == 0 ? w.lblCustomer[i]->text() : w.txtShipto[i]->text();
    *to[k] = OMPrint::InvoiceAddress{f[0], f[1], f[2], f[3], f[4], f[5]};
  }
  doc.vehicle = w.PickedVehicle();
  doc.deliveryDate = w.PickedDate();
  for (int r = 1; r < w.fgItems->Rows(); ++r)
    doc.items.push_back({w.fgItems->TextMatrix(r, kUnitsCol), w.fgItems->TextMatrix(r, kDescriptionCol),
                         w.fgItems->TextMatrix(r, kPriceCol), w.fgItems->TextMatrix(r, kAmountCol)});
  doc.subtotal = w.lblTotal->text();
  doc.tax1 = w.lblTax1->text();
  doc.tax2 = w.lblTax2->text();
  doc.grandTotal = w.lblGrandtotal->text();
  doc.deliveryCharge = w.lblCharge->text();
  doc.populated = w.ckPopulated->isChecked();
  return doc;
}

}  // namespace

void frmPrintSchedules::PrintCycle() {
  // One cycle at a time: its questions keep the operator busy while it runs.
  if (cycleRunning) return;
  const Running running(cycleRunning);

  // 1.-2. The marked deliveries.
  FillWorkScheduleList();
  // No schedule from a grid that lacks deliveries that cannot be read now: it
  // would pass for the whole day's.
  if (ckPrintWorkSchedule->isChecked() && !unread_.empty()) {
    DeliverySlipRoutines::TellNotPrinted(unread_, QStringLiteral("The Delivery Schedule"), windowTitle());
    return;
  }
  if (lstWorkSchedule->count() == 0) {
    MsgBox(QStringLiteral("No Deliveries for ") + PickedVehicle() + QStringLiteral(" on ") +
               RegionalText::FormatShortDate(PickedDate()) + QStringLiteral(" have been Selected"),
           MsgButtons::Ok, QStringLiteral("No Deliveries"));
    return;
  }

  // 3.-4. The schedule, a document of its own.
  if (ckPrintWorkSchedule->isChecked()) {
    const QString title = PrinterRoutines::TitleOn(QStringLiteral("Delivery Schedule"), PickedDate()) + u' ' +
                          PickedVehicle();
    const auto outcome = PrinterRoutines::RunPrintJob(title, false, [this](PrintCanvas&) {
      PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
      PrintDeliverySchedule();
    });
    if (outcome != PrinterRoutines::PrintOutcome::Printed) return;
  }

  // 5.-7. Each marked delivery's invoice, in grid order.
  if (!ckMInvoices->isChecked()) return;
  // A populated invoice is headed, charged and taxed from the set-up: never
  // printed or posted from the defaults that stand in for a file not read.
  if (ckPopulated->isChecked()) {
    QStringList unread;
    for (const QString& file : {QStringLiteral("MyBusinessData.txt"), QStringLiteral("DeliverySettings.txt"),
                                QStringLiteral("TaxSettings.txt")})
      if (SetupFiles::NotReadWhenLoaded(file)) unread << file;
    if (!unread.isEmpty()) {
      ApplicationRoutines::TellCannotRead(unread.join(QStringLiteral(" and ")),
                                          QStringLiteral("No invoice is printed or posted until the program is "
                                                         "started again and can read it."),
                                          QStringLiteral("Posting Error"));
      return;
    }
  }
  fraInvoiceNo->setVisible(true);
  const int rows = fgSchedule->Rows();
  for (int r = 1; r < rows; ++r) {
    if (!IsMarked(r)) continue;
    // The row's own files (two deliveries may carry one slip number); a slip
    // that cannot be read is neither printed nor posted.
    if (!LoadSlipOfRow(r)) continue;
    // A populated invoice of a delivery that a change waiting for the next
    // start names could not be posted: it is not printed either.
    if (ckPopulated->isChecked() && DeliverySlipRoutines::DeliveryHeld(StemOfRow(r))) {
      DeliverySlipRoutines::TellDeliveryHeld(StemOfRow(r), QStringLiteral("Posting Error"));
      continue;
    }
    // No invoice number when the counter could not be read: asked again, and
    // when it still cannot be read (the operator is told), nothing is printed.
    if (ckPopulated->isChecked() && lblInvoice->text().isEmpty()) {
      LoadInvoiceNumber();
      if (lblInvoice->text().isEmpty()) return;
    }
    if (!PrintInvoice(r)) return;           // a posting that failed stops the cycle
  }

  // 8.
  if (MsgBox(QStringLiteral("Would you like to Remove") + QStringLiteral("\r\n") +
                 QStringLiteral("Deliveries from the Grid"),
             MsgButtons::YesNo, QStringLiteral("Remove Items")) == MsgAnswer::Yes) {
    cmdPrint_Click(7);
    DeliverySlipRoutines::LoadDeliveries(true);
  }
}

bool frmPrintSchedules::PrintInvoice(int row) {
  const bool populated = ckPopulated->isChecked();
  for (;;) {
    // 1.-2. The invoice, a document of its own; a blank form carries no number.
    const QString invoiceText = populated ? lblInvoice->text() : QString();
    const OMPrint::InvoiceDocument doc = InvoiceOfSlip(*this, invoiceText);
    const QString title = populated ? QStringLiteral("Invoice ") + invoiceText
                                    : PrinterRoutines::TitleOn(QStringLiteral("Blank Invoice"), Clock::Today());
    QStringList saved;
    PrinterRoutines::RunPrintJob(
        title, false,
        [&doc](PrintCanvas&) {
          PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
          OMPrint::PrintInvoiceDocument(doc);
        },
        &saved);
    // 3. Asked after a print error too: the operator says what came out. An
    // invoice written to a file is named in the question itself.
    QString question = QStringLiteral("Was the Invoice Printed Correctly");
    for (const QString& file : saved) question += QStringLiteral("\r\n") + QStringLiteral("Saved as ") + file;
    if (MsgBox(question, MsgButtons::YesNo, QStringLiteral("Printing Confirmation")) != MsgAnswer::No) break;
    if (MsgBox(QStringLiteral("Would you like to Retry Printing this Invoice"), MsgButtons::YesNo,
               QStringLiteral("Print Retry")) == MsgAnswer::Yes)
      continue;
    cmdPrint_Click(0);  // 6. not posted
    return true;
  }

  // 4. A blank form is not posted and its delivery not processed.
  bool posted = true;
  if (populated) {
    // 5. The invoice's values go to the posting, which writes all of them or none.
    posting = InvoicePosting::InvoiceToPost{};
    posting.slip = StemOfRow(row);
    posting.pickedDate = PickedDate();
    posting.invoiceText = lblInvoice->text();
    posting.subTotal = lblTotal->text();
    WriteSoldItems(fgItems->Rows() - 1);
    WriteReceivable();
    WriteTaxRecords(lblTax1->text(), lblTax2->text(), lblTaxHeading1->text(), lblTaxHeading2->text(),
                    lblInvoice->text());
    posted = InvoicePosting::PostInvoice(posting).outcome == InvoicePosting::Outcome::Posted;
    LoadInvoiceNumber();
  }
  // 6.
  cmdPrint_Click(0);
  return posted;
}

void frmPrintSchedules::WriteSoldItems(int rowCount) {
  posting.rows.clear();
  for (int r = 1; r <= rowCount && r < fgItems->Rows(); ++r)
    posting.rows.push_back({fgItems->TextMatrix(r, kUnitsCol), fgItems->TextMatrix(r, kDescriptionCol)});
  // Lists that could not be read are read again now: the invoice's sold
  // items are never told from lists that only look empty.
  if (CurrentItemLists().inventoriedUnread) LoadInventoriedItems();
  if (CurrentItemLists().inventoriedUnread) posting.inventoriedNames.reset();
  else posting.inventoriedNames = InvoicePosting::InventoriedNameSet(CurrentItemLists().inventoriedNames);
}

void frmPrintSchedules::WriteTaxRecords(const QString& tax1, const QString& tax2, const QString& heading1,
                                        const QString& heading2, const QString& reference) {
  posting.tax1 = tax1;
  posting.tax2 = tax2;
  posting.taxHeading1 = heading1;
  posting.taxHeading2 = heading2;
  posting.invoiceText = reference;
}

void frmPrintSchedules::WriteReceivable() {
  posting.accountNo = lblAcctNo->text();
  posting.accountName = lblCustomer[0]->text();
  posting.grandTotal = lblGrandtotal->text();
}

void frmPrintSchedules::LoadInvoiceNumber() {
  // No number when the counter cannot be read now: the posting then refuses.
  const std::optional<qint32> number = InvoiceCounter::LoadInvoiceNumber();
  lblInvoice->setText(number ? QString::number(*number) : QString());
}

bool frmPrintSchedules::NextInvoiceNumber() {
  const auto shown = InvoiceCounter::InvoiceNumberOf(lblInvoice->text());
  return shown && InvoiceCounter::NextInvoiceNumber(*shown);
}

bool frmPrintSchedules::WriteInvoiceNumber(qint32 number) { return InvoiceCounter::WriteInvoiceNumber(number); }

void frmPrintSchedules::SaveSlip() {
  // 1.
  fraSlip->setVisible(false);
  // 2. The slip shown, with the items it shows now.
  std::vector<DeliverySlipRoutines::ItemRow> rows;
  for (int r = 1; r < fgItems->Rows(); ++r)
    rows.push_back({fgItems->TextMatrix(r, kUnitsCol), fgItems->TextMatrix(r, kDescriptionCol),
                    fgItems->TextMatrix(r, kPriceCol), fgItems->TextMatrix(r, kAmountCol)});
  if (DeliverySlipRoutines::SaveSlipAsOneTime(SlipStem(), rows, lblTotal->text()).isEmpty()) {
    fraSlip->setVisible(true);  // nothing was saved: the slip stays as it was
    return;
  }
  // 3. The grid and the rows behind it empty together: no row of the old
  // grid can be marked or printed from behind the empty one.
  rows_.clear();
  slipRow_ = 0;
  ProgramUniqueRoutines::ClearGrid(*fgSchedule);
  DeliverySlipRoutines::LoadDeliveries(true);
  cmdPrint[8]->setEnabled(false);
  cmdPrint[12]->setEnabled(false);  // no row left whose slip it could show
}
