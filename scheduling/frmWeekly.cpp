#include "scheduling/frmWeekly.h"

#include "core/entry/ApplicationRoutines.h"

#include "core/entry/FlexGrid.h"
#include "core/entry/ProgramUniqueRoutines.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/hub/MainMenu.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/values/RegionalText.h"
#include "masterdata/VehicleLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/MessageService.h"
#include "scheduling/DateRules.h"
#include "scheduling/DeliveryDates.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/WeeklyReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace DeliverySlipRoutines;

namespace {

const char* const kCaptions[11] = {"&Return to Menu", "Today",        "Remove Delivery", "&Load Grid",
                                   "&Print Schedule", "Next Year",    "Next Month",      "Next Qtr",
                                   "Reschedule Delivery", "Save Delivery", "Exit w/o Saving"};

// Whether the delivery file of the stem is still on the disk: Unknown when it
// cannot be looked at now.
BasicDiskRoutines::Presence DeliveryFileThere(const QString& stem) {
  if (!IsSlipNumber(stem)) return BasicDiskRoutines::Presence::Missing;
  return BasicDiskRoutines::LookUp(DeliveryFileName(stem));
}

// Selects the entry that reads exactly `text`, or none when the list has no
// such entry.
void SelectExactly(QComboBox* combo, const QString& text) {
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

}  // namespace

frmWeekly::frmWeekly() : Form(QStringLiteral("frmWeekly"), QStringLiteral("OmbrelDelivery")) {}

void frmWeekly::Form_Load() {
  setWindowTitle(QStringLiteral("View Scheduled Deliveries"));

  fgWeekly = new DataGrid(this);
  fgWeekly->setObjectName(QStringLiteral("fgWeekly"));
  fgWeekly->FormatString(QStringLiteral(
      "^Delivery No |^Account No   |<Account Name                      |^Delivery Date |^Time           |^Vehicle          "
      "|^Frequency       |JDate|Time|Rec"));
  for (int c = 7; c < 10; ++c) fgWeekly->setColWidth(c, 0);
  connect(fgWeekly, &DataGrid::cellClicked, this, [this] { fgWeekly_Click(); });
  // The choice follows the highlighted row, whether a click, a key or the
  // program moved it.
  connect(fgWeekly, &DataGrid::currentRowChanged, this, [this](int row) { FollowRow(row); });

  DTStarting = new DatePicker(this);
  DTStarting->setObjectName(QStringLiteral("DTStarting"));
  DTEnding = new DatePicker(this);
  DTEnding->setObjectName(QStringLiteral("DTEnding"));
  connect(DTStarting, &DatePicker::Change, this, [this] { DTStarting_Change(); });
  connect(DTEnding, &DatePicker::Change, this, [this] { DTEnding_Change(); });

  for (int i : {4, 6, 9, 14}) Label1[i] = new QLabel(this);
  Label1[6]->setText(QStringLiteral("Select Starting Date"));
  Label1[4]->setText(QStringLiteral("Ending Date"));
  Label1[14]->setText(QStringLiteral("Select Vehicle"));
  Label1[9]->setText(QStringLiteral("All Vehicles will be Displayed"));
  Label1[9]->setVisible(false);

  ckVehicle = new QCheckBox(QStringLiteral("Check to Filter by Vehicle"), this);
  ckVehicle->setObjectName(QStringLiteral("ckVehicle"));
  connect(ckVehicle, &QCheckBox::clicked, this, [this] { ckVehicle_Click(); });
  lstVehicles = new QListWidget(this);
  lstVehicles->setObjectName(QStringLiteral("lstVehicles"));
  lstVehicles->setEnabled(false);
  connect(lstVehicles, &QListWidget::itemClicked, this, [this] { lstVehicles_Click(); });
  connect(lstVehicles, &QListWidget::currentRowChanged, this, [this](int row) {
    // Moving through the list with the keys acts as a click does.
    if (row >= 0 && lstVehicles->hasFocus()) lstVehicles_Click();
  });

  for (int i = 0; i < 11; ++i) {
    cmdweekly[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
    cmdweekly[i]->setObjectName(QStringLiteral("cmdweekly_%1").arg(i));
    connect(cmdweekly[i], &QPushButton::clicked, this, [this, i] { cmdweekly_Click(i); });
  }
  cmdweekly[2]->setEnabled(false);
  cmdweekly[8]->setEnabled(false);

  fraReschedule = new QGroupBox(QStringLiteral("Rescheduling a Delivery"), this);
  fraReschedule->setObjectName(QStringLiteral("fraReschedule"));
  const char* const frameCaptions[6] = {"Delivery Number", "Select Time", "Select Date",
                                        "Select a new Date, Time and Vehicle", "Loaded to:", "Select Vehicle"};
  for (int i = 0; i < 6; ++i) lblReschedule[i] = new QLabel(QString::fromLatin1(frameCaptions[i]), fraReschedule);
  lblDelivery = new QLabel(fraReschedule);
  lblAccount = new QLabel(fraReschedule);
  lblAccountName = new QLabel(fraReschedule);
  lblVehicle = new QLabel(fraReschedule);
  for (QLabel* l : {lblDelivery, lblAccount, lblAccountName, lblVehicle}) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
  }
  dtReschedule = new DatePicker(fraReschedule);
  dtReschedule->setObjectName(QStringLiteral("dtReschedule"));
  lstTime = new QComboBox(fraReschedule);
  lstTime->setObjectName(QStringLiteral("lstTime"));
  lstRescheduleVehicles = new QComboBox(fraReschedule);
  lstRescheduleVehicles->setObjectName(QStringLiteral("lstRescheduleVehicles"));

  auto* frame = new QGridLayout(fraReschedule);
  frame->addWidget(lblReschedule[0], 0, 0);
  frame->addWidget(lblDelivery, 0, 1);
  frame->addWidget(lblAccount, 1, 0);
  frame->addWidget(lblAccountName, 1, 1);
  frame->addWidget(lblReschedule[4], 2, 0);
  frame->addWidget(lblVehicle, 2, 1);
  frame->addWidget(lblReschedule[3], 3, 0, 1, 2);
  frame->addWidget(lblReschedule[2], 4, 0);
  frame->addWidget(dtReschedule, 4, 1);
  frame->addWidget(lblReschedule[1], 5, 0);
  frame->addWidget(lstTime, 5, 1);
  frame->addWidget(lblReschedule[5], 6, 0);
  frame->addWidget(lstRescheduleVehicles, 6, 1);
  frame->addWidget(cmdweekly[9], 7, 0);
  frame->addWidget(cmdweekly[10], 7, 1);
  // The frame keeps its room while hidden, so the grid stays where it is when it opens.
  QSizePolicy keepRoom = fraReschedule->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);
  fraReschedule->setSizePolicy(keepRoom);
  fraReschedule->setVisible(false);

  // The range and the vehicle filter.
  auto* range = new QGridLayout;
  range->addWidget(Label1[6], 0, 0);
  range->addWidget(DTStarting, 0, 1);
  range->addWidget(Label1[4], 1, 0);
  range->addWidget(DTEnding, 1, 1);
  range->addWidget(ckVehicle, 2, 0, 1, 2);
  range->addWidget(Label1[14], 3, 0);
  range->addWidget(Label1[9], 3, 1);
  range->addWidget(lstVehicles, 4, 0, 1, 2);
  lstVehicles->setMaximumHeight(90);

  auto* presets = new QVBoxLayout;
  presets->addWidget(new QLabel(QStringLiteral("Click a Preset Range"), this));
  for (int i : {1, 6, 7, 5}) presets->addWidget(cmdweekly[i]);
  presets->addWidget(new QLabel(QStringLiteral("Or"), this));
  presets->addWidget(new QLabel(QStringLiteral("Click Load Grid"), this));
  presets->addWidget(cmdweekly[3]);
  presets->addStretch();

  auto* actions = new QVBoxLayout;
  const auto note = [this, actions](const char* text) { actions->addWidget(new QLabel(QString::fromLatin1(text), this)); };
  note("Then");
  note("Click a Delivery No in the Grid to Select it");
  note("And");
  note("Click Remove Delivery");
  actions->addWidget(cmdweekly[2]);
  note("Click Reschedule Delivery");
  actions->addWidget(cmdweekly[8]);
  actions->addSpacing(8);
  actions->addWidget(cmdweekly[4]);
  actions->addWidget(cmdweekly[0]);
  actions->addStretch();

  auto* notes = new QVBoxLayout;
  const auto help = [this, notes](const char* text, bool heading) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    if (heading) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
    notes->addWidget(l);
  };
  help("Delete a Delivery", true);
  help("You can delete a Scheduled delivery", false);
  help("If the Delivery is Recurring,", false);
  help("it will be  rescheduled", false);
  help("Reschedule a Delivery", true);
  notes->addWidget(fraReschedule);
  notes->addStretch();

  auto* top = new QHBoxLayout;
  top->addLayout(range, 3);
  top->addLayout(presets, 2);
  top->addLayout(actions, 3);
  top->addLayout(notes, 3);

  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(fgWeekly, 1);

  setTabOrder(DTStarting, DTEnding);
  setTabOrder(DTEnding, ckVehicle);
  setTabOrder(ckVehicle, lstVehicles);
  resize(1100, 700);
  ProgramUniqueRoutines::ClearGrid(*fgWeekly);

  // The vehicle window hands the vehicles' names to both lists whenever it
  // loads the vehicle file.
  RegisterVehicleListTaker(this, [this](const QStringList& names) { TakeVehicleList(names); });
}

void frmWeekly::Form_Activate() { ActivationSteps(); }

void frmWeekly::ActivationSteps() {
  FlexGrid::HookGrid(this, fgWeekly);

  {
    const QSignalBlocker quiet(ckVehicle);
    ckVehicle->setChecked(false);
  }
  ckVehicle_Click();
  Label1[9]->setVisible(true);
  fraReschedule->setVisible(false);

  const QDate today = Clock::Today();
  DTStarting->setMinimumDate(QDate(100, 1, 1));
  dtReschedule->setMinimumDate(QDate(100, 1, 1));
  DTStarting->setValue(today);
  DTEnding->setValue(today.addMonths(1));
  DTStarting->setMinimumDate(today);
  dtReschedule->setMinimumDate(today);

  ClearWeeklyGrid();
  loaded_ = false;
  LoadDeliveries(false);
  unread_ = NotReadByScan();
  cmdweekly[1]->setFocus();
}

void frmWeekly::Form_Deactivate() { FlexGrid::UnhookGrid(); }

void frmWeekly::Form_Unload() {
  if (FlexGrid::HookedForm() == this) FlexGrid::UnhookGrid();
}

void frmWeekly::cmdweekly_Click(int index) {
  switch (index) {
    case 0:
      FlexGrid::UnhookGrid();
      MainMenu::ReturnFrom(*this);
      break;
    case 1:
      SetRange(Clock::Today());
      break;
    case 5:
      SetRange(Clock::Today().addYears(1));
      break;
    case 6:
      SetRange(Clock::Today().addMonths(1));
      break;
    case 7:
      SetRange(Clock::Today().addMonths(3));
      break;
    case 2:
      RemoveDelivery();
      break;
    case 3:
      LoadGrid();
      break;
    case 4:
      PrintWeeklySchedule();
      break;
    case 8:
      OpenReschedule();
      break;
    case 9:
      SaveDelivery();
      break;
    case 10:
      CloseReschedule();
      break;
    default:
      break;
  }
}

void frmWeekly::SetRange(const QDate& end) {
  // Calendar arithmetic: the same day of the later month, clipped to its end.
  DTEnding->setValue(end);
  DTStarting->setValue(Clock::Today());
  LoadGrid();
}

void frmWeekly::ckVehicle_Click() {
  const bool ticked = ckVehicle->isChecked();
  lstVehicles->setEnabled(ticked);
  Label1[9]->setVisible(!ticked);
}

void frmWeekly::lstVehicles_Click() { ClearWeeklyGrid(); }

void frmWeekly::DTStarting_Change() {
  if (DTStarting->Value() < Clock::Today()) InvalidDateReset(DTStarting);
}

void frmWeekly::DTEnding_Change() {
  if (DTEnding->Value() < Clock::Today()) InvalidDateReset(DTEnding);
}

void frmWeekly::InvalidDateReset(DatePicker* picker) {
  if (OmbrelDeliveryMasterModule::AlarmsOn) Beep();
  if (OmbrelDeliveryMasterModule::PromptsOn)
    MsgBox(QStringLiteral("Your Date Selection was Invalid"), MsgButtons::Ok, QStringLiteral("Invalid Date"));
  picker->setValue(Clock::Today());
}

void frmWeekly::fgWeekly_Click() { FollowRow(fgWeekly->Row()); }

void frmWeekly::FollowRow(int row) {
  if (row < 1 || row >= fgWeekly->Rows() || fgWeekly->TextMatrix(row, 0).isEmpty()) {
    ForgetChoice();
    return;
  }
  chosen_ = fgWeekly->TextMatrix(row, 9);
  cmdweekly[2]->setEnabled(true);
  cmdweekly[8]->setEnabled(true);
}

void frmWeekly::ForgetChoice() {
  chosen_.clear();
  cmdweekly[2]->setEnabled(false);
  cmdweekly[8]->setEnabled(false);
}

int frmWeekly::ChosenRow() const {
  if (chosen_.isEmpty()) return -1;
  for (int row = 1; row < fgWeekly->Rows(); ++row)
    if (fgWeekly->TextMatrix(row, 9) == chosen_ && !fgWeekly->TextMatrix(row, 0).isEmpty()) return row;
  return -1;
}

void frmWeekly::TakeVehicleList(const QStringList& names) {
  {
    const QSignalBlocker quiet(lstVehicles);
    lstVehicles->clear();
    lstVehicles->addItems(names);
  }
  const QSignalBlocker quiet(lstRescheduleVehicles);
  lstRescheduleVehicles->clear();
  lstRescheduleVehicles->addItems(names);
}

void frmWeekly::ClearWeeklyGrid() {
  // The rows go, and with them the delivery the operator had chosen.
  ForgetChoice();
  listing_.Clear();
  ProgramUniqueRoutines::ClearGrid(*fgWeekly);
}

void frmWeekly::LoadGrid() {
  ClearWeeklyGrid();
  FillWeeklyGrid();
}

void frmWeekly::FillWeeklyGrid() {
  WeeklySchedule::Filter filter;
  filter.start = DTStarting->Value();
  filter.end = DTEnding->Value();
  filter.byVehicle = ckVehicle->isChecked();
  const QListWidgetItem* selected = lstVehicles->currentItem();
  if (selected && selected->isSelected()) filter.vehicle = selected->text();
  listing_.Fill(Scheduled(), filter);
  unread_ = NotReadByScan();
  loaded_ = true;
  ShowListing();
  TellNotShown(unread_, windowTitle());
}

void frmWeekly::ShowListing() {
  // The rows are shown anew with no row current: nothing is chosen.
  ForgetChoice();
  if (listing_.size() == 0) {
    // The heading row and one empty row, as a grid with nothing listed shows.
    ProgramUniqueRoutines::ClearGrid(*fgWeekly);
    return;
  }
  // The rows are handed to the grid at once; a cell's text is made when it is asked for.
  fgWeekly->SetRowSource(listing_.size(), [this](int row, int col) {
    const auto& rows = listing_.rows();
    if (row < 1 || row > static_cast<int>(rows.size())) return QString();
    return WeeklySchedule::Cell(rows[static_cast<size_t>(row) - 1], col);
  });
  fgWeekly->setRow(0);  // no row current, none highlighted, until one is chosen
}

void frmWeekly::RemoveDelivery() {
  cmdweekly[2]->setEnabled(false);
  const int row = ChosenRow();
  if (row < 1) return;
  // The row names its delivery by file stem: whatever the grid's order, the
  // delivery acted on is the one the row shows.
  const QString stem = fgWeekly->TextMatrix(row, 9);
  const int at = FindDelivery(stem);
  if (at < 0) {
    listing_.Update(stem, RefreshDelivery(stem), row - 1);
    ShowListing();
    return;
  }
  const ScheduledDelivery e = Scheduled()[static_cast<size_t>(at)];
  if (DeliveryHeld(stem)) {
    TellDeliveryHeld(stem);
    return;
  }

  if (AskBeforeDeleting(QStringLiteral("This will DELETE or RESCHEDULE (if Recurring) Slip No ") + e.SlipNo + u'\n' +
                            QStringLiteral("Click Yes to Delete"),
                        MsgButtons::YesNo, QStringLiteral("Confirm Delete")) == MsgAnswer::No)
    return;
  if (AskBeforeDeleting(QStringLiteral("Are you sure?"), MsgButtons::YesNo, QStringLiteral("Confirm Delete")) ==
      MsgAnswer::No)
    return;

  if (e.Recurring == u"False") {
    // A one-time delivery removed here goes, whatever the set-up says about past ones.
    ApplyPastDeliveryAction(PastDeliveryAction::Delete, stem, e.Date, e.Frequency);
  } else {
    RescheduleOrDeleteDelivery(stem, e.Date, e.Recurring, e.Frequency);
  }
  // Only this delivery is read again: the table and the grid follow its file.
  // Its row may have gone or moved: nothing is chosen until a row is.
  listing_.Update(stem, RefreshDelivery(stem), row - 1);
  ShowListing();
}

void frmWeekly::OpenReschedule() {
  const int row = ChosenRow();
  if (row < 1) return;
  fraReschedule->setVisible(true);
  rescheduling_ = fgWeekly->TextMatrix(row, 9);
  lblDelivery->setText(fgWeekly->TextMatrix(row, 0));
  lblAccount->setText(fgWeekly->TextMatrix(row, 1));
  lblAccountName->setText(fgWeekly->TextMatrix(row, 2));
  dtReschedule->setValue(RegionalText::ParseDate(fgWeekly->TextMatrix(row, 3)));
  // A list that has no entry for the delivery's time or vehicle shows none,
  // and Save Delivery then keeps that line as it is.
  SelectExactly(lstTime, fgWeekly->TextMatrix(row, 4));
  SelectExactly(lstRescheduleVehicles, fgWeekly->TextMatrix(row, 5));
  lblVehicle->setText(fgWeekly->TextMatrix(row, 5));
}

void frmWeekly::SaveDelivery() {
  const QString stem = rescheduling_;
  const QString slip = lblDelivery->text();
  if (stem.isEmpty()) {
    CloseReschedule();
    return;
  }
  const BasicDiskRoutines::Presence there = DeliveryFileThere(stem);
  if (there == BasicDiskRoutines::Presence::Unknown) {
    ApplicationRoutines::TellCannotRead(QStringLiteral("Delivery Slip ") + slip,
                                        QStringLiteral("It is not rescheduled; try again later."));
    return;
  }
  if (there == BasicDiskRoutines::Presence::Missing) {
    MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" no longer exists"));
    CloseReschedule();
    ActivationSteps();
    return;
  }
  if (DeliveryHeld(stem)) {
    TellDeliveryHeld(stem);
    CloseReschedule();
    return;
  }

  // The picked date is kept off holidays and days off as every other date the
  // operator picks, with the same messages; the frame shows where it moved.
  const QDate picked = dtReschedule->Value();
  QDate date = picked;
  // A date the holiday list cannot vouch for now is never written.
  if (!ProgramUniqueRoutines::CheckHolidayKnown(date)) {
    ApplicationRoutines::TellCannotRead(QStringLiteral("Holidays.txt"),
                                        QStringLiteral("Delivery Slip ") + slip +
                                            QStringLiteral(" is not rescheduled: its new date cannot be checked "
                                                           "against the Scheduled Holidays."));
    return;
  }
  dtReschedule->setValue(date);

  DeliveryChange change;
  change.date = RegionalText::FormatShortDate(date);
  if (lstTime->currentIndex() >= 0) change.time = lstTime->currentText();
  if (lstRescheduleVehicles->currentIndex() >= 0) change.vehicle = lstRescheduleVehicles->currentText();

  // Another delivery on the new date, time and vehicle is named; the operator decides.
  const auto current = RefreshDelivery(stem);
  const QString time = change.time.value_or(current ? current->Time : QString());
  const QString vehicle = change.vehicle.value_or(current ? current->Vehicle : QString());
  const QString other = IsDeliveryScheduled(date, time, vehicle, stem);
  if (!other.isEmpty() &&
      MsgBox(QStringLiteral("Delivery Slip ") + other +
                 QStringLiteral(" is already scheduled for this Date, Time and Vehicle") + u'\n' +
                 QStringLiteral("Click Yes to Reschedule anyway"),
             MsgButtons::YesNo, QStringLiteral("Confirm Reschedule")) == MsgAnswer::No)
    return;

  const RewriteResult result = RewriteDeliveryFile(stem, change);
  if (result == RewriteResult::Rewritten) {
    ActivationSteps();
    // A date moved off a holiday or a day off is not the one picked: say which was stored.
    if (date != picked) MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" has been Rescheduled for ") + change.date);
  } else if (result == RewriteResult::NotWritten) {
    TellNotRescheduled(slip);
  } else {
    MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" could not be rescheduled: its file is damaged."));
  }
  CloseReschedule();
}

void frmWeekly::CloseReschedule() {
  fraReschedule->setVisible(false);
  cmdweekly[8]->setEnabled(false);
  rescheduling_.clear();
}

QDate frmWeekly::PrintedStart() const { return loaded_ ? listing_.filter().start : DTStarting->Value(); }
QDate frmWeekly::PrintedEnd() const { return loaded_ ? listing_.filter().end : DTEnding->Value(); }

void frmWeekly::PrintWeeklySchedule() {
  // Never from a grid that lacks deliveries that cannot be read now: it would
  // pass for every delivery of the range.
  if (!unread_.empty()) {
    TellNotPrinted(unread_, QStringLiteral("The report"), windowTitle());
    return;
  }
  WeeklyReport::Report report;
  report.start = PrintedStart();
  report.end = PrintedEnd();
  report.rows = fgWeekly->Rows() - 1;
  // The empty row of a grid with nothing listed is no delivery.
  if (report.rows == 1 && fgWeekly->TextMatrix(1, 0).isEmpty()) report.rows = 0;
  report.cell = [this](int row, int col) { return fgWeekly->TextMatrix(row, col); };
  WeeklyReport::PrintWeeklySchedule(report);
}
