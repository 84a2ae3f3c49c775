#pragma once

#include <QStringList>

namespace ProgramUniqueRoutines {

// The 44 delivery times, 07:00am to 06:45pm, quarter past written with a full
// stop ("07.15am"), with no twelve o'clock hour.
const QStringList& DeliveryTimeTexts();
inline constexpr int kDefaultTimeIndex = 4;  // 08:00am

}  // namespace ProgramUniqueRoutines
