// The print window's printed delivery schedule: one entry per marked row of
// the schedule grid, each drawn from the slip the window loads for it.

#include "scheduling/frmPrintSchedules.h"

#include "platform/DataGrid.h"
#include "platform/PrintCanvas.h"
#include "scheduling/DeliverySchedulePrint.h"
#include "scheduling/PrintSchedule.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

namespace {

// The busy pointer over the window while the schedule prints, back to the
// default however printing ends.
class BusyPointer {
 public:
  explicit BusyPointer(QWidget* window) : window_(window) { window_->setCursor(Qt::WaitCursor); }
  ~BusyPointer() { window_->unsetCursor(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  QWidget* window_;
};

}  // namespace

void frmPrintSchedules::PrintDeliverySchedule() {
  const BusyPointer busy(this);
  PrintScheduleHeader(DeliverySchedulePrint::kTitle);
  PrintScheduleBody();
  Printer().EndDoc();
}

void frmPrintSchedules::PrintScheduleHeader(const QString& title) {
  DeliverySchedulePrint::PrintHeader(title, PickedDate(), PickedVehicle());
}

void frmPrintSchedules::PrintItemHeadings() { DeliverySchedulePrint::PrintItemHeadings(); }

void frmPrintSchedules::PrintScheduleBody() {
  // Every marked row once, in grid order, each by its own slip: two
  // deliveries to customers of one name both print.
  for (int row = 1; row <= ScheduleRowCount(); ++row) {
    if (!IsMarked(row)) continue;
    // The row's own files: two deliveries may carry one slip number.
    if (!LoadSlipOfRow(row)) throw std::runtime_error("delivery slip " + SlipOfRow(row).toStdString() + " cannot be read");
    // An entry that does not fit on the page starts the next one itself.
    PrintShownSlipEntry(fgSchedule->TextMatrix(row, PrintSchedule::kChargeCol));
  }
}

void frmPrintSchedules::PrintScheduleEntry(const QString& slip, const QString& deliveryCharge) {
  // A slip that cannot be read has been named to the operator; the schedule
  // stops rather than reach the driver with a delivery missing.
  if (!LoadSlip(slip)) throw std::runtime_error("delivery slip " + slip.toStdString() + " cannot be read");
  PrintShownSlipEntry(deliveryCharge);
}

void frmPrintSchedules::PrintShownSlipEntry(const QString& deliveryCharge) {
  DeliverySchedulePrint::Slip s;
  s.time = lblTime->text();
  s.account = lblAcctNo->text();
  DeliverySchedulePrint::Address* blocks[] = {&s.soldTo, &s.shipTo};
  for (int b = 0; b < 2; ++b) {
    const auto field = [&](int i) { return b == 0 ? lblCustomer[i]->text() : txtShipto[i]->text(); };
    *blocks[b] = {field(0), field(1), field(2), field(3), field(4), field(5)};
  }
  s.items.reserve(static_cast<size_t>(std::max(fgItems->Rows() - 1, 0)));
  for (int r = 1; r < fgItems->Rows(); ++r)
    s.items.push_back({fgItems->TextMatrix(r, 0), fgItems->TextMatrix(r, 1), fgItems->TextMatrix(r, 2),
                       fgItems->TextMatrix(r, 3)});
  DeliverySchedulePrint::PrintEntry(s, deliveryCharge, [this] { NewSchedulePage(); });
}

void frmPrintSchedules::NewSchedulePage() {
  Printer().NewPage();
  PrintScheduleHeader(DeliverySchedulePrint::kTitle);
}
