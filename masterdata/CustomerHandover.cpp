#include "masterdata/CustomerHandover.h"

#include <cstdlib>

namespace CustomerTargets {
namespace {
DeliveryEntry& Delivery() {
  static DeliveryEntry target;
  return target;
}
Dialer& DialerTarget() {
  static Dialer target;
  return target;
}
}  // namespace

void SetDeliveryEntry(DeliveryEntry target) { Delivery() = std::move(target); }

Form& HandToDeliveryEntry(const CustomerHandover& customer) {
  // The hub fills every hand-over point before a window can hand over.
  if (!Delivery()) std::abort();
  return Delivery()(customer);
}

void SetDialer(Dialer target) { DialerTarget() = std::move(target); }

void RunDialer(const QString& name, const QString& number) {
  if (!DialerTarget()) std::abort();
  DialerTarget()(name, number);
}

}  // namespace CustomerTargets
