#include "scheduling/DeliveryCounter.h"

#include "core/files/BasicDiskRoutines.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/DeliverySlipRoutines.h"

using namespace BasicDiskRoutines;

namespace {

const QString kCounterFile = QStringLiteral("/ODDeliveryNo.txt");

bool InUse(qint32 n) { return FileExists(DeliverySlipRoutines::DeliveryFileName(QString::number(n))); }

// The first free number of [from, last], if any.
std::optional<qint32> FirstFreeIn(qint32 from, qint32 last) {
  if (from > last) return std::nullopt;
  for (qint32 n = from;; ++n) {
    if (!InUse(n)) return n;
    if (n == last) return std::nullopt;
  }
}

// Moves NextSlipNo to a free number and writes the counter; refuses, with a
// message, when every number is in use.
bool ProposeFrom(qint32 n) {
  const qint32 first = DeliveryCounter::DefaultSlipNo();
  const auto free = DeliveryCounter::FreeSlipNo(n, first);
  if (!free) {
    MsgBox(QStringLiteral("No slip number is free: every number from %1 to %2 has a delivery file.")
               .arg(std::min(first, n))
               .arg(std::numeric_limits<qint32>::max()),
           MsgButtons::Ok, QString(), MsgIcon::Critical);
    return false;
  }
  DeliveryCounter::NextSlipNo = *free;
  return DeliveryCounter::SaveDeliveryCounter(*free);
}

}  // namespace

namespace DeliveryCounter {

qint32 DefaultSlipNo() { return Clock::Today().year() * 10000 + 1; }

std::optional<qint32> FreeSlipNo(qint32 from, qint32 first, qint32 last) {
  if (from < 1) from = 1;
  if (auto n = FirstFreeIn(from, last)) return n;
  // Past the top of the range: the lowest free number from the year's first on.
  if (first < from) return FirstFreeIn(std::max<qint32>(first, 1), from - 1);
  return std::nullopt;
}

bool LoadDeliveryNo() {
  qint32 n = 0;
  if (FileExists(kCounterFile)) {
    TextInputFile in = OpenForInput(kCounterFile, TextLimits::kSettingsFile);
    in.input(n);
  }
  if (n <= 0) n = DefaultSlipNo();
  return ProposeFrom(n);
}

bool UpdateDeliveryCounter() {
  // At the top of the range the search wraps to the year's first number.
  const qint32 n = NextSlipNo < std::numeric_limits<qint32>::max() ? NextSlipNo + 1 : DefaultSlipNo();
  return ProposeFrom(n);
}

bool SaveDeliveryCounter(qint32 number) {
  return RewriteTextFile(
      kCounterFile, [number](TextWriter& out) { out.writeLine({qint64(number)}); }, BackupCopy::Remove);
}

}  // namespace DeliveryCounter
