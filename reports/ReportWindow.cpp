/*
 * Drives a report window's date range through two pickers, four preset buttons, and stored copies
 * of the last accepted dates. A picker change is refused when its date is in the future. Otherwise
 * the date is stored and checked against the other end, and the end is pulled back to the start
 * when it falls before it. Presets and activation set both pickers, then RunLoadGrid counts and
 * runs the grid load. PurgeRange asks twice, then deletes the pickers' range from a journal and
 * reports the outcome.
 */
#include "reports/ReportWindow.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/files/BasicDiskRoutines.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/MessageService.h"
#include "reports/ReportRange.h"

#include <QPushButton>

namespace {
const char* const kPresetCaptions[4] = {"&L M", "M&TD", "&YTD", "&Eternity"};
const char* const kPresetTips[3] = {"Generates a Report for last Month", "Generates a Report for this Month",
                                    "Generates a Report for Current Year"};
}  // namespace

ReportWindow::ReportWindow(const QString& name, const QString& layoutKey) : Form(name, layoutKey) {}

// Both pickers start at today, and each passes its index to DTPicker1_Change. With loadTakesL, the
// last-month caption loses its ampersand so its L is not an accelerator. The fourth button takes
// the caller's tip, since kPresetTips holds only three.
void ReportWindow::MakeRangeControls(QWidget* parent, const QString& eternityTip, bool loadTakesL) {
  for (int i = 0; i < 2; ++i) {
    DTPicker1[i] = new DatePicker(parent);
    DTPicker1[i]->setObjectName(QStringLiteral("DTPicker1_%1").arg(i));
    DTPicker1[i]->setValue(Clock::Today());
    QObject::connect(DTPicker1[i], &DatePicker::Change, this, [this, i] { DTPicker1_Change(i); });
  }
  for (int i = 0; i < 4; ++i) {
    QString caption = QString::fromLatin1(kPresetCaptions[i]);
    if (i == ReportRange::LastMonth && loadTakesL) caption.remove(u'&');
    cmdIncome[i] = new QPushButton(caption, parent);
    cmdIncome[i]->setObjectName(QStringLiteral("cmdIncome_%1").arg(i));
    cmdIncome[i]->setToolTip(i < 3 ? QString::fromLatin1(kPresetTips[i]) : eternityTip);
    QObject::connect(cmdIncome[i], &QPushButton::clicked, this, [this, i] { cmdIncome_Click(i); });
  }
}

void ReportWindow::RunLoadGrid() {
  ++gridLoads_;
  LoadGrid();
}

QDate ReportWindow::DefaultStart(const QDate& today) const { return QDate(today.year(), today.month(), 1); }

// BeforePreset runs on every click, and twice for last month because of the inner month-to-date
// click; that inner click also loads the grid, so last month loads it twice.
void ReportWindow::cmdIncome_Click(int index) {
  if (index < 0 || index > 3) return;
  BeforePreset();
  const QDate today = Clock::Today();
  const ReportRange::Range range = ReportRange::PresetRange(index, today);
  if (index == ReportRange::LastMonth) {
    // Last month starts as this month does, grid load included.
    cmdIncome_Click(ReportRange::MonthToDate);
    // The start goes first here. After month to date, the stored start is this month's first day,
    // which is later than the new end, so setting the end first would be refused by
    // CheckDateRange.
    DTPicker1[0]->setValue(range.start);
    DTPicker1_Change(0);
    DTPicker1[1]->setValue(range.end);
    DTPicker1_Change(1);
  } else {
    // The end goes first. Today is never before a stored start, since future dates are refused,
    // and the new start is then at or before today. Setting the start first could put it after a
    // stored end left from last month, and it would be refused.
    DTPicker1[1]->setValue(range.end);
    DTPicker1_Change(1);
    DTPicker1[0]->setValue(range.start);
    DTPicker1_Change(0);
  }
  RunLoadGrid();
}

void ReportWindow::DTPicker1_Change(int index) {
  if (index < 0 || index > 1) return;
  const QDate today = Clock::Today();
  // A refused date is reset to today and not stored, so the stored ends keep the last accepted
  // values.
  if (DTPicker1[index]->Value() > today) {
    // A future date beeps whatever the alarm setting says.
    Beep();
    ApplicationRoutines::ShowInvalidCalendarSelection();
    DTPicker1[index]->setValue(today);
    return;
  }
  if (index == 0)
    storedStart_ = DTPicker1[0]->Value();
  else
    storedEnd_ = DTPicker1[1]->Value();
  CheckDateRange();
}

void ReportWindow::CheckDateRange() {
  // Equal dates pass as a one-day range.
  if (storedEnd_ >= storedStart_) return;
  ApplicationRoutines::ShowInvalidCalendarSelection();
  DTPicker1[1]->setValue(DTPicker1[0]->Value());
  // The stored end follows the picker, so the refused date is not checked again.
  storedEnd_ = DTPicker1[1]->Value();
}

// The pickers are set and stored directly, not through DTPicker1_Change, so no future or order
// check runs; the start comes from DefaultStart.
void ReportWindow::Form_Activate() {
  const QDate today = Clock::Today();
  DTPicker1[0]->setValue(DefaultStart(today));
  DTPicker1[1]->setValue(today);
  storedStart_ = DTPicker1[0]->Value();
  storedEnd_ = today;
  RunLoadGrid();
}

// Returns false when the gate finds no journal, when the journal cannot be looked at, or when
// either question is answered No. It returns true once both questions are answered Yes, whatever
// the purge's outcome.
bool ReportWindow::PurgeRange(const RangePurge& purge) {
  using namespace BasicDiskRoutines;
  if (purge.existenceGate) {
    switch (LookUp(purge.journal)) {
      case Presence::Missing:
        return false;
      // The journal's name is shown without its first character.
      case Presence::Unknown:
        // Nothing is purged from a journal that cannot be looked at now.
        ApplicationRoutines::TellCannotRead(purge.journal.mid(1), QStringLiteral("No record is deleted; try again later."),
                                            purge.firstTitle);
        return false;
      case Presence::File:
        break;
    }
  }
  // A scratch file left from an earlier run must not add records.
  DeleteFileAndBackup(kTemporaryFile);
  if (AskBeforeDeleting(purge.firstQuestion, MsgButtons::YesNo, purge.firstTitle) == MsgAnswer::No) return false;
  if (AskBeforeDeleting(QStringLiteral("Are you Sure?"), MsgButtons::YesNo, QStringLiteral("Delete Verification")) ==
      MsgAnswer::No)
    return false;
  // The range comes from the pickers, not from the stored dates.
  const JournalPurge::Result result = JournalPurge::PurgeRange(
      purge.journal, purge.recordLength, purge.dateOf, DTPicker1[0]->Value(), DTPicker1[1]->Value());
  if (result.outcome == JournalPurge::Outcome::NothingChanged)
    TellNothingDeleted(purge.firstTitle);
  else if (result.outcome == JournalPurge::Outcome::CopyNotRefreshed)
    MsgBox(QStringLiteral("The records were deleted, but the copy in the Backup folder could not be brought up "
                          "to date."),
           MsgButtons::Ok, purge.firstTitle);
  return true;
}

void ReportWindow::TellUnreadable(const QString& file) {
  MsgBox(QStringLiteral("%1 could not be read; its records are not shown.").arg(file.mid(1)), MsgButtons::Ok,
         windowTitle());
}

bool ReportWindow::MayPrint(const QString& journal, const QString& report) {
  // When journalReadWhole_ is false, the user is told why and nothing is printed.
  if (journalReadWhole_) return true;
  ApplicationRoutines::TellCannotRead(
      journal.mid(1), QStringLiteral("The %1 is not printed: load the grid again later.").arg(report), windowTitle());
  return false;
}

void ReportWindow::TellNothingDeleted(const QString& title) {
  MsgBox(QStringLiteral("The records could not be deleted. Nothing was changed."), MsgButtons::Ok, title);
}

// These read the pickers themselves, not the copies stored by DTPicker1_Change.
QDate ReportWindow::PickerStart() const { return DTPicker1[0]->Value(); }
QDate ReportWindow::PickerEnd() const { return DTPicker1[1]->Value(); }
