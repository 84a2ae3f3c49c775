#pragma once

#include "scheduling/DeliverySlipRoutines.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// Frequency codes and the moving on of recurring deliveries.
//
// A frequency code is empty (one time), "000000" followed by a digit 0-6
// (daily, weekly, every two weeks, monthly, quarterly, semi-annually,
// annually), or a Sunday-first mask of seven "0"/"1" characters for several
// weekdays.
namespace DeliverySlipRoutines {

QString FrequencyName(const QString& code);

// Whether a code names a next date at all: one of the seven fixed codes, or a
// mask with a "1" among its first seven characters.
bool HasNextDate(const QString& code);

// The next date of a recurring delivery whose stored date is `start`, as short
// date text: its series stepped on to today or later, kept on the same weekday
// for monthly and longer steps when ckOnDay is ticked, then off holidays and
// the days outside the work week. nullopt when the code or the start date
// cannot give one, or when the holiday list cannot be read now (then
// `holidaysUnread` is set; nothing is said).
std::optional<QString> NextDeliveryDate(const QString& start, const QString& code, bool* holidaysUnread = nullptr);

// Tells the operator that the slip keeps its date: the holiday list cannot be
// read now.
void TellHolidaysUnread(const QString& slip);

// Handles one delivery whose date has passed or whose invoice was confirmed:
// a recurring one is offered for deletion and otherwise moved to its next
// date; a one-time one is deleted when ckDelete is ticked. `slip` names the
// delivery's files.
void RescheduleOrDeleteDelivery(const QString& slip, const QString& date, const QString& recurring,
                                const QString& code);

// The two halves of RescheduleOrDeleteDelivery. The decision asks the
// operator whether a recurring slip goes (a one-time slip goes when ckDelete
// is ticked); the change carries it out with its messages.
enum class PastDeliveryAction { Keep, MoveOn, Delete };
PastDeliveryAction DecidePastDelivery(const QString& recurring);
void ApplyPastDeliveryAction(PastDeliveryAction action, const QString& slip, const QString& date,
                             const QString& code);

// The same with the rewrite of a moved delivery's file (its slip and next
// date) done by `rewrite` instead of RewriteDeliveryFile: the start-up scan
// hands every rewrite to one batch that puts them in place together
// (RewriteResult::Staged), and tells the operator of each once it is done.
using DeliveryRewrite = std::function<RewriteResult(const QString& slip, const QString& nextDate)>;
void ApplyPastDeliveryAction(PastDeliveryAction action, const QString& slip, const QString& date,
                             const QString& code, const DeliveryRewrite& rewrite);

// The decision taken ahead of files written with the change (a posted
// invoice, a saved slip): the operator's answer and, for a delivery moved on,
// its next date, found with any holiday messages; empty when the delivery's
// date or code gives none, or when the holiday list cannot be read now (the
// operator is told). The caller makes the change and then confirms it.
struct DeliveryDecision {
  PastDeliveryAction action = PastDeliveryAction::Keep;
  QString nextDate;
};
DeliveryDecision DecideDeliveryChange(const QString& recurring, const QString& date, const QString& code);
// The message that tells the operator a moved delivery's new file could not be written.
void TellNotRescheduled(const QString& slip);
// The message that tells the operator a change was made.
void ConfirmDeliveryChange(PastDeliveryAction action, const QString& slip, const QString& date);

}  // namespace DeliverySlipRoutines
