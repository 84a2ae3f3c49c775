/*
 * Turns frequency codes into names and next dates, and carries out what happens to a delivery
 * whose date has passed. NextDeliveryDate steps a series on to today or later and then hands the
 * date to CheckHolidayKnown. DecidePastDelivery asks the operator, or reads ckDelete, for the
 * action. ApplyPastDeliveryAction carries that action out: it turns away held slips, reschedules
 * through a rewrite callback, or deletes the delivery file before its items file.
 * DecideDeliveryChange and ConfirmDeliveryChange split the same work for callers that write their
 * own files between the decision and the confirmation.
 */
#include "scheduling/DeliveryDates.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/DateRules.h"
#include "scheduling/DeliverySlipRoutines.h"

using ProgramUniqueRoutines::AlignToWeekday;
using ProgramUniqueRoutines::CheckHolidayKnown;
using ProgramUniqueRoutines::Weekday;

namespace {

// The step number of a fixed code ("0000000" to "0000006"), or -1 for a mask.
int FixedStep(const QString& code) {
  // Only seven characters, six zeros and then a digit 0 to 6, count as fixed; "000000", "0000007"
  // or an eight-character code give -1, so FrequencyName calls any such non-empty code "Multiple
  // Days".
  if (code.size() == 7 && code.startsWith(QLatin1String("000000")) && code[6] >= u'0' && code[6] <= u'6')
    return code[6].unicode() - u'0';
  return -1;
}

// Steps 0 to 2 add days and 3 to 5 add months; any other value, 6 included, adds a year. QDate
// clamps a month step to the month's last day.
QDate Step(const QDate& d, int step) {
  switch (step) {
    case 0: return d.addDays(1);
    case 1: return d.addDays(7);
    case 2: return d.addDays(14);
    case 3: return d.addMonths(1);
    case 4: return d.addMonths(3);
    case 5: return d.addMonths(6);
    default: return d.addYears(1);
  }
}

}  // namespace

namespace DeliverySlipRoutines {

QString FrequencyName(const QString& code) {
  static const char* const names[] = {"Daily",     "Weekly",        "Bi-Monthly", "Monthly",
                                      "Quarterly", "Semi-Annually", "Annually"};
  if (code.isEmpty()) return QStringLiteral("One Time");
  const int step = FixedStep(code);
  return step >= 0 ? QLatin1String(names[step]) : QStringLiteral("Multiple Days");
}

// A fixed code passes through FixedStep; a mask needs a "1" within its first seven characters, so
// "00000001" gives no next date.
bool HasNextDate(const QString& code) {
  return FixedStep(code) >= 0 || code.left(7).contains(u'1');
}

std::optional<QString> NextDeliveryDate(const QString& start, const QString& code, bool* holidaysUnread) {
  // Cleared first, so the caller sees only this call's outcome.
  if (holidaysUnread) *holidaysUnread = false;
  const QDate today = Clock::Today();
  QDate prev = RegionalText::ParseDate(start);
  // These returns come before the holiday list is read, so holidaysUnread stays false;
  // ApplyPastDeliveryAction takes that to mean an unreadable frequency.
  if (!prev.isValid() || !HasNextDate(code)) return std::nullopt;

  const int step = FixedStep(code);
  QDate next;
  if (step < 0) {
    // The first flagged weekday from the later of today and the day after the
    // delivery's own date: a delivery done on its day moves on, never back.
    next = std::max(today, prev.addDays(1));
    while (code.size() < Weekday(next) || code[Weekday(next) - 1] != u'1') next = next.addDays(1);
  } else if (step <= 2) {
    // Day and week steps: straight to the first date of the series from today on.
    const qint64 days = step == 0 ? 1 : step == 1 ? 7 : 14;
    // Example, weekly from 1 March with today 10 March: behind 9, steps (9 + 6) / 7 = 2, next 15
    // March. When behind is an exact multiple, next is today itself; a start on or after today
    // gives one step.
    const qint64 behind = prev.daysTo(today);
    const qint64 steps = behind > 0 ? (behind + days - 1) / days : 1;
    next = prev.addDays(std::max<qint64>(steps, 1) * days);
  } else {
    // Month steps go one at a time: each keeps the day of the month of the one
    // before it (31 January, 28 February, 28 March ...).
    next = Step(prev, step);
    // Each pass steps from the last date reached, so the loop stops at the first date of the
    // series on or after today, with prev the one before it.
    while (next < today) {
      prev = next;
      next = Step(prev, step);
    }
    // AlignToWeekday puts next on prev's weekday within next's own week, which can fall before
    // today; the extra week brings it back to today or later.
    if (LiveSettings().ckOnDay == 1) {
      next = AlignToWeekday(prev, next);
      if (next < today) next = next.addDays(7);
    }
  }
  // A date the holiday list cannot vouch for now is none: the delivery keeps
  // its date rather than move onto a holiday.
  if (!CheckHolidayKnown(next)) {
    // CheckHolidayKnown has already moved next in place; when it returns false, that moved date is
    // dropped.
    if (holidaysUnread) *holidaysUnread = true;
    return std::nullopt;
  }
  return RegionalText::FormatShortDate(next);
}

PastDeliveryAction DecidePastDelivery(const QString& recurring) {
  // Any text other than "False", an empty one included, counts as recurring; answering No moves
  // the slip on rather than keeping it.
  if (recurring != u"False") {
    const MsgAnswer answer = AskBeforeDeleting(QStringLiteral("Would you like to DELETE the Recurring Slip?"),
                                               MsgButtons::YesNo, QStringLiteral("Delete a Recurring Slip"));
    return answer == MsgAnswer::Yes ? PastDeliveryAction::Delete : PastDeliveryAction::MoveOn;
  }
  // A one-time slip is kept unless ckDelete is 1.
  return LiveSettings().ckDelete == 1 ? PastDeliveryAction::Delete : PastDeliveryAction::Keep;
}

void ApplyPastDeliveryAction(PastDeliveryAction action, const QString& slip, const QString& date,
                             const QString& code) {
  // The default rewrite changes only the date of the delivery file and leaves its other three
  // fields unset.
  ApplyPastDeliveryAction(action, slip, date, code, [](const QString& s, const QString& next) {
    return RewriteDeliveryFile(s, DeliveryChange{next, std::nullopt, std::nullopt, std::nullopt});
  });
}

void ApplyPastDeliveryAction(PastDeliveryAction action, const QString& slip, const QString& date,
                             const QString& code, const DeliveryRewrite& rewrite) {
  using namespace BasicDiskRoutines;
  // Keep skips this check; a moved or deleted slip that is held is only reported.
  if (action != PastDeliveryAction::Keep && DeliveryHeld(slip)) {
    TellDeliveryHeld(slip);
    return;
  }
  if (action == PastDeliveryAction::MoveOn) {
    // The date is checked here so that a bad date gets its own message; NextDeliveryDate would
    // give nullopt for it, as it does for a bad code.
    if (!RegionalText::ParseDate(date).isValid()) {
      MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" has a date that cannot be read (\"") + date +
             QStringLiteral("\"); it has been left as it is."));
      return;
    }
    bool holidaysUnread = false;
    const std::optional<QString> next = NextDeliveryDate(date, code, &holidaysUnread);
    // Tested before next: both cases give nullopt, and only the flag tells the holiday list apart
    // from the code.
    if (holidaysUnread) {
      TellHolidaysUnread(slip);
      return;
    }
    if (!next) {
      MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" has a frequency that cannot be read (\"") +
             code + QStringLiteral("\"); it has been left as it is."));
      return;
    }
    switch (rewrite(slip, *next)) {
      case RewriteResult::Rewritten:
        ConfirmDeliveryChange(action, slip, date);
        break;
      case RewriteResult::Staged:
        // No message here; the caller confirms once the rewrite is in place.
        break;  // confirmed by the caller once it is in place
      case RewriteResult::Damaged:
        MsgBox(QStringLiteral("Delivery Slip ") + slip +
               QStringLiteral(" could not be rescheduled: its file is damaged."));
        break;
      case RewriteResult::NotWritten:
        TellNotRescheduled(slip);
        break;
    }
    return;
  }
  // Keep ends here, and so does a Delete whose slip fails IsSlipNumber, with no message.
  if (action != PastDeliveryAction::Delete || !IsSlipNumber(slip)) return;
  // The delivery file goes first; if it cannot be deleted, the items file stays and nothing is
  // confirmed.
  if (!DeleteAppFile(DeliveryFileName(slip))) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt could not be deleted.").arg(slip));
    MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" could not be deleted."));
    return;
  }
  DeleteAppFile(ItemsFileName(slip));
  ConfirmDeliveryChange(action, slip, date);
}

DeliveryDecision DecideDeliveryChange(const QString& recurring, const QString& date, const QString& code) {
  // Unlike ApplyPastDeliveryAction, this checks no held slip and writes nothing; nextDate stays
  // empty for Keep, Delete, an unreadable date, or no next date.
  DeliveryDecision decision{DecidePastDelivery(recurring), QString()};
  if (decision.action == PastDeliveryAction::MoveOn && RegionalText::ParseDate(date).isValid()) {
    bool holidaysUnread = false;
    decision.nextDate = NextDeliveryDate(date, code, &holidaysUnread).value_or(QString());
    if (holidaysUnread)
      ApplicationRoutines::TellCannotRead(QStringLiteral("Holidays.txt"),
                                          QStringLiteral("The recurring delivery cannot be moved on to its next date "
                                                         "until it can be read."));
  }
  return decision;
}

void TellHolidaysUnread(const QString& slip) {
  ApplicationRoutines::TellCannotRead(QStringLiteral("Holidays.txt"),
                                      QStringLiteral("Delivery Slip ") + slip +
                                          QStringLiteral(" could not be rescheduled; it keeps its date."));
}

void TellNotRescheduled(const QString& slip) {
  MsgBox(QStringLiteral("Delivery Slip ") + slip +
         QStringLiteral(" could not be rescheduled: its file could not be written. It keeps its date."));
}

// Keep gives no message.
void ConfirmDeliveryChange(PastDeliveryAction action, const QString& slip, const QString& date) {
  if (action == PastDeliveryAction::MoveOn)
    MsgBox(QStringLiteral("The Recurring Delivery Slip has been Rescheduled"));
  else if (action == PastDeliveryAction::Delete)
    MsgBox(QStringLiteral("Delivery Slip ") + slip + QStringLiteral(" scheduled for ") + date +
           QStringLiteral(" has been Deleted"));
}

// Decision and change in one call, with the rewrite done by RewriteDeliveryFile.
void RescheduleOrDeleteDelivery(const QString& slip, const QString& date, const QString& recurring,
                                const QString& code) {
  ApplyPastDeliveryAction(DecidePastDelivery(recurring), slip, date, code);
}

}  // namespace DeliverySlipRoutines
