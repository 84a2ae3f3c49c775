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
  MsgBox(QStringLiteral("Delivery Slip %1 could not be saved as a new slip: %2. Nothing was written and the delivery "
                        "is unchanged.")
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
  const auto source = ReadBytes(DeliveryFileName(slip), kDeliveryFileLimit);
  if (!source) return NotSaved(slip, QStringLiteral("its delivery file is missing"));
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

  // An items file the new number already has is put back should the save
  // fail; one that cannot be read now is never taken for none.
  bool noOldItems = false;
  const auto oldItems = ReadBytes(ItemsFileName(newSlip), TextLimits::kDataFile, &noOldItems);
  if (!oldItems && !noOldItems) return NotSaved(slip, QStringLiteral("the items file of the new slip cannot be read"));

  // The new files, complete before the slip is touched.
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
  // The new slip's two files are one change: never a delivery without its items.
  const ChangeOutcome written = ReplaceFilesTogether(
      {{DeliveryFileName(newSlip), delivery.bytes()}, {ItemsFileName(newSlip), items.bytes()}});
  if (written == ChangeOutcome::AtNextStart) {
    MsgBox(QStringLiteral("Delivery Slip %1 could not be saved as a new slip now: the next start of the program "
                          "either writes the new slip %2 or leaves it unwritten. Delivery Slip %1 is unchanged.")
               .arg(slip, newSlip),
           MsgButtons::Ok, QStringLiteral("Save Slip"));
    return QString();
  }
  if (written != ChangeOutcome::Done) return NotSaved(slip, QStringLiteral("the new slip could not be written"));
  const auto removeNew = [&] {
    bool ok = DeleteAppFile(DeliveryFileName(newSlip));
    // The items file the number had before comes back; one it did not have goes.
    ok = (oldItems ? PostingFiles::PutBytes(ItemsFileName(newSlip), *oldItems) : DeleteAppFile(ItemsFileName(newSlip))) &&
         ok;
    if (!ok) ProgramLog::Line(QStringLiteral("The unfinished new slip %1 could not be taken away.").arg(newSlip));
  };

  // Then the slip it came from.
  bool changed = true;
  if (decision.action == PastDeliveryAction::MoveOn) {
    changed = RewriteDeliveryFile(slip, true, decision.nextDate, QString(), QString());
  } else {
    changed = DeleteAppFile(DeliveryFileName(slip));
    if (changed && !DeleteAppFile(ItemsFileName(slip))) {
      // Both files or neither: the delivery file comes back.
      changed = false;
      PostingFiles::PutBytes(DeliveryFileName(slip), *source);
    }
  }
  if (!changed) {
    removeNew();
    return NotSaved(slip, decision.action == PastDeliveryAction::MoveOn
                              ? QStringLiteral("it could not be rescheduled")
                              : QStringLiteral("it could not be deleted"));
  }
  ConfirmDeliveryChange(decision.action, slip, date);
  DeliveryCounter::UpdateDeliveryCounter();
  return newSlip;
}

}  // namespace DeliverySlipRoutines
