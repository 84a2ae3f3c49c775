#include "scheduling/SaveSlip.h"

#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/DeliveryCounter.h"
#include "scheduling/DeliveryDates.h"
#include "scheduling/PostingWriters.h"


using namespace BasicDiskRoutines;
using PostingFiles::ReadBytes;

namespace {

constexpr int kDeliveryLines = 22;
constexpr int kTableLines = 10;

// The lines of a file with their own line ends, byte for byte.
QList<QByteArray> RawLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' && bytes[i] != '\r') continue;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines << bytes.mid(start, i + 1 - start);
    start = i + 1;
  }
  if (start < bytes.size()) lines << bytes.mid(start) + "\r\n";
  return lines;
}

QString WithoutLineEnd(QByteArray line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return Cp1252::Decode(line);
}

QString NotSaved(const QString& slip, const QString& why) {
  MsgBox(QStringLiteral("Delivery Slip %1 could not be saved as a new slip: %2. No new slip was written and the "
                        "delivery is unchanged.")
             .arg(slip, why),
         MsgButtons::Ok, QStringLiteral("Save Slip"));
  return QString();
}

}  // namespace

namespace DeliverySlipRoutines {

QString SaveSlipAsOneTime(const QString& slip, const std::vector<ItemRow>& rows, const QString& subtotal) {
  if (!IsSlipNumber(slip)) return NotSaved(slip, QStringLiteral("no slip is shown"));
  // The slip it came from is deleted or moved on below: not while a change waits for it.
  if (DeliveryHeld(slip)) {
    TellDeliveryHeld(slip, QStringLiteral("Save Slip"));
    return QString();
  }
  bool missing = false;
  const auto source = ReadBytes(DeliveryFileName(slip), kDeliveryFileLimit, &missing);
  if (!source)
    return NotSaved(slip, missing ? QStringLiteral("its delivery file is missing")
                                  : QStringLiteral("its delivery file cannot be read now"));
  const QList<QByteArray> raw = RawLines(*source);
  if (raw.size() < kDeliveryLines || !RegionalText::ParseDate(WithoutLineEnd(raw[1])).isValid())
    return NotSaved(slip, QStringLiteral("its delivery file cannot be read"));
  QStringList head;
  for (int i = 0; i < kTableLines; ++i) head << WithoutLineEnd(raw[i]);
  const QString date = head[1];

  // The number of the new slip: the first free one.
  if (!DeliveryCounter::LoadDeliveryNo()) return NotSaved(slip, QStringLiteral("no new slip number could be taken"));
  const QString newSlip = QString::number(DeliveryCounter::NextSlipNo);

  // The slip it came from: a recurring one as the operator answers, a one-time
  // one deleted, for the new slip takes its place.
  DeliveryDecision decision{PastDeliveryAction::Delete, QString()};
  if (head[3] != u"False") decision = DecideDeliveryChange(head[3], date, head[4]);
  if (decision.action == PastDeliveryAction::MoveOn && decision.nextDate.isEmpty())
    return NotSaved(slip, QStringLiteral("the recurring delivery has no next date"));
  const bool moveOn = decision.action == PastDeliveryAction::MoveOn;
  const std::optional<QByteArray> moved = moveOn ? MovedDeliveryFile(*source, slip, decision.nextDate) : std::nullopt;
  if (moveOn && !moved) return NotSaved(slip, QStringLiteral("it could not be rescheduled"));

  // The new slip's files.
  head[0] = newSlip;
  head[3] = QStringLiteral("False");
  head[4].clear();  // a one-time slip has no frequency, in every view
  head[8] = QStringLiteral("Updated ") + RegionalText::FormatShortDate(Clock::Today());
  QByteArray tail;
  for (int i = kTableLines; i < kDeliveryLines; ++i) tail += raw[i];
  TextBuffer delivery;
  for (const QString& line : head) delivery.printLine(line);
  delivery.print(Cp1252::Decode(tail));
  TextBuffer items;
  WriteDeliveryItems(items, newSlip, rows, subtotal);

  // The counter moves past the new number before any file is written: a save
  // that fails then leaves the number unused, never one that a slip that
  // stands (or stood, and was posted and deleted since) also has.
  if (!DeliveryCounter::UpdateDeliveryCounter())
    return NotSaved(slip, QStringLiteral("the slip counter could not be advanced"));

  // The new slip's two files and the slip it came from, moved on or gone, are
  // one change: after any failure or stop the order stands once, as the new
  // slip or as the slip it came from.
  std::vector<FileReplacement> change = {{DeliveryFileName(newSlip), delivery.bytes()},
                                         {ItemsFileName(newSlip), items.bytes()}};
  if (moveOn) {
    change.push_back({DeliveryFileName(slip), *moved});
  } else {
    change.push_back(FileRemoval(DeliveryFileName(slip)));
    change.push_back(FileRemoval(ItemsFileName(slip)));
  }
  const ChangeOutcome written = ReplaceFilesTogether(change);
  if (written == ChangeOutcome::AtNextStart) {
    const QString done = moveOn ? QStringLiteral("reschedules Delivery Slip %1 for %2").arg(slip, decision.nextDate)
                                : QStringLiteral("deletes Delivery Slip %1").arg(slip);
    MsgBox(QStringLiteral("Delivery Slip %1 could not be saved as a new slip now: the next start of the program "
                          "either saves the new slip %2 and %3, or leaves Delivery Slip %1 as it was with no new "
                          "slip. Until then neither is changed.")
               .arg(slip, newSlip, done),
           MsgButtons::Ok, QStringLiteral("Save Slip"));
    return QString();
  }
  if (written != ChangeOutcome::Done)
    return NotSaved(slip, QStringLiteral("the new slip could not be written"));
  ConfirmDeliveryChange(decision.action, slip, date);
  return newSlip;
}

}  // namespace DeliverySlipRoutines
