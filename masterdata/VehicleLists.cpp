/*
 * Keeps the latest vehicle names and the registered takers in function-local statics, so a
 * hand-out replaces the stored list before passing it on and later registrations receive it too.
 */
#include "masterdata/VehicleLists.h"

#include "platform/TakerRegistry.h"

namespace {

QStringList& Names() {
  static QStringList names;
  return names;
}

TakerRegistry<QStringList>& Takers() {
  static TakerRegistry<QStringList> takers;
  return takers;
}

}  // namespace

void RegisterVehicleListTaker(QObject* window, VehicleListTaker taker) { Takers().add(window, std::move(taker), Names()); }

void UnregisterVehicleListTakers(QObject* window) { Takers().remove(window); }

void HandOutVehicleList(const QStringList& names) {
  Names() = names;
  Takers().handOut(Names());
}

const QStringList& CurrentVehicleList() { return Names(); }
