#pragma once

#include <QStringList>
#include <array>

namespace ProgramUniqueRoutines {

// The eleven hours of the delivery day in list order, 7 in the morning to 6 in
// the evening, with no twelve o'clock hour; the first five are "am". The time
// lists and HourSortKey both stand on this one list.
inline constexpr std::array<const char16_t*, 11> kHourTexts = {u"07", u"08", u"09", u"10", u"11", u"01",
                                                               u"02", u"03", u"04", u"05", u"06"};
inline constexpr int kMorningHours = 5;

// The 44 delivery times, 07:00am to 06:45pm, quarter past written with a full
// stop ("07.15am"), with no twelve o'clock hour.
const QStringList& DeliveryTimeTexts();
inline constexpr int kDefaultTimeIndex = 4;  // 08:00am

}  // namespace ProgramUniqueRoutines
