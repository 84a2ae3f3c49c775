#pragma once

#include "scheduling/DeliverySlipRoutines.h"

#include <QString>
#include <vector>

namespace DeliverySlipRoutines {

// Saves the slip shown in the print window, with the items it now shows, as a
// new one-time delivery under the first free slip number: lines 1 to 10 come
// from the slip's own delivery file (the recurring flag "False", no frequency
// code, the reference "Updated " and today's date), lines 11 to 22 are copied
// byte for byte, and the items file takes the rows and the subtotal. The slip
// it came from is dealt with in the same change: a recurring one is offered
// for deletion and otherwise moved on, a one-time one is deleted (the new slip
// replaces it). The slip counter moves past the new number before any file is
// written, so a number is never given out twice. A failure leaves the slip as
// it was and no new slip; a change only the next start can settle is told so.
// The new slip number, or empty when nothing was saved.
QString SaveSlipAsOneTime(const QString& slip, const std::vector<ItemRow>& rows, const QString& subtotal);

}  // namespace DeliverySlipRoutines
