#pragma once

#include <QString>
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
// looked at, read or written now, when a number's delivery file cannot be
// looked at, or when no number is free: then no number is given out.
bool LoadDeliveryNo();

// NextSlipNo + 1 (again to a number not in use), file rewritten. The counter
// never moves below the number its file holds. `storing`, the number of a
// slip about to be stored, counts as in use: the counter moves past a slip's
// number before the slip's files are written, so a store that fails leaves a
// number unused, never one given to two deliveries. False, after telling the
// operator, as for LoadDeliveryNo, and when the counter cannot be written.
bool UpdateDeliveryCounter(const QString& storing = QString());

// Writes the number to the counter file, replacing it in one step; the old
// copy under "/Backup" goes once the new file is in place.
bool SaveDeliveryCounter(qint32 number);

}  // namespace DeliveryCounter
