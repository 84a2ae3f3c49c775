#pragma once

#include <QtGlobal>

// The slip-number counter "/ODDeliveryNo.txt": the number the next stored
// delivery takes, one comma-separated value on one line.
namespace DeliveryCounter {

inline qint32 NextSlipNo = 0;

// The current year followed by "0001" (20260001 in 2026).
qint32 DefaultSlipNo();

// Sets NextSlipNo from the counter file (a missing, zero or unreadable number
// gives the default), moves it past any number that already has a delivery
// file, and rewrites the file.
bool LoadDeliveryNo();

// NextSlipNo + 1 (again past any number in use), file rewritten.
bool UpdateDeliveryCounter();

// Writes the number to the counter file, replacing it in one step; the old
// copy under "/Backup" goes once the new file is in place.
bool SaveDeliveryCounter(qint32 number);

}  // namespace DeliveryCounter
