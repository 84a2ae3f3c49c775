#include "scheduling/DeliveryTimes.h"

namespace ProgramUniqueRoutines {

const QStringList& DeliveryTimeTexts() {
  static const QStringList times = [] {
    QStringList t;
    const char* const hours[] = {"07", "08", "09", "10", "11", "01", "02", "03", "04", "05", "06"};
    const char* const minutes[] = {":00", ".15", ":30", ":45"};
    for (int h = 0; h < 11; ++h) {
      for (const char* m : minutes) t << QLatin1String(hours[h]) + QLatin1String(m) + QLatin1String(h < 5 ? "am" : "pm");
    }
    return t;
  }();
  return times;
}

}  // namespace ProgramUniqueRoutines
