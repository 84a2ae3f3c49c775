#pragma once

#include <QtGlobal>
#include <limits>
#include <optional>

// The slip-number counter "/ODDeliveryNo.txt": the number the next stored
// delivery takes, one comma-separated value on one line.
namespace DeliveryCounter {

inline qint32 NextSlipNo = 0;

// The current year followed by "0001" (20260001 in 2026).
qint32 DefaultSlipNo();

// The lowest number from `from` to `last` that has no delivery file; past
// `last`, the lowest free one from `first` on. Nullopt when every number of
// the range is in use, or a number's file cannot be looked at (never taken
// for a free number).
std::optional<qint32> FreeSlipNo(qint32 from, qint32 first = DefaultSlipNo(),
                                 qint32 last = std::numeric_limits<qint32>::max());

// Sets NextSlipNo from the counter file (a missing or zero number gives the
// default), moves it to a number that has no delivery file, and rewrites the
// file. False, after telling the operator, when the counter file cannot be
// looked at or read now, when a number's delivery file cannot be looked at,
// or when no number is free: then no number is given out.
bool LoadDeliveryNo();

// NextSlipNo + 1 (again to a number not in use), file rewritten. The counter
// never moves below the number its file holds. False, after telling the
// operator, as for LoadDeliveryNo.
bool UpdateDeliveryCounter();

// Writes the number to the counter file, replacing it in one step; the old
// copy under "/Backup" goes once the new file is in place.
bool SaveDeliveryCounter(qint32 number);

}  // namespace DeliveryCounter
