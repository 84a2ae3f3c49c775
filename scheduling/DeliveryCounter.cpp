#include "scheduling/DeliveryCounter.h"

#include "core/files/BasicDiskRoutines.h"
#include "platform/Clock.h"
#include "scheduling/DeliverySlipRoutines.h"

#include <limits>

using namespace BasicDiskRoutines;

namespace {

const QString kCounterFile = QStringLiteral("/ODDeliveryNo.txt");

// The first number from `n` on that no delivery file uses.
qint32 FirstFree(qint32 n) {
  while (n < std::numeric_limits<qint32>::max() &&
         FileExists(DeliverySlipRoutines::DeliveryFileName(QString::number(n))))
    ++n;
  return n;
}

}  // namespace

namespace DeliveryCounter {

qint32 DefaultSlipNo() { return Clock::Today().year() * 10000 + 1; }

bool LoadDeliveryNo() {
  qint32 n = 0;
  if (FileExists(kCounterFile)) {
    TextInputFile in = OpenForInput(kCounterFile);
    in.input(n);
  }
  if (n <= 0) n = DefaultSlipNo();
  NextSlipNo = FirstFree(n);
  return SaveDeliveryCounter(NextSlipNo);
}

bool UpdateDeliveryCounter() {
  if (NextSlipNo < std::numeric_limits<qint32>::max()) ++NextSlipNo;
  NextSlipNo = FirstFree(NextSlipNo);
  return SaveDeliveryCounter(NextSlipNo);
}

bool SaveDeliveryCounter(qint32 number) {
  return RewriteTextFile(
      kCounterFile, [number](TextWriter& out) { out.writeLine({qint64(number)}); }, BackupCopy::Remove);
}

}  // namespace DeliveryCounter
