/*
 * Builds the 44 delivery time texts once, on the first call, by giving each of the eleven hour
 * texts four quarter endings and "am" for the first five hours, "pm" for the rest.
 */
#include "scheduling/DeliveryTimes.h"

namespace ProgramUniqueRoutines {

const QStringList& DeliveryTimeTexts() {
  static const QStringList times = [] {
    QStringList t;
    const char* const minutes[] = {":00", ".15", ":30", ":45"};
    for (int h = 0; h < int(kHourTexts.size()); ++h) {
      for (const char* m : minutes)
        t << QString::fromUtf16(kHourTexts[h]) + QLatin1String(m) + QLatin1String(h < kMorningHours ? "am" : "pm");
    }
    return t;
  }();
  return times;
}

}  // namespace ProgramUniqueRoutines
