#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

// The vehicle lists of the other windows (the print window's, the delivery
// window's and the scheduled-deliveries view's with its reschedule list): the
// vehicles' names in file order, handed out by the vehicle window whenever it
// loads the vehicle file, and emptied when the last vehicle is deleted.
//
// A window takes the list by registering a taker when it loads: the taker is
// called at once with the list as it stands and again at every hand-out,
// until the window is unregistered or destroyed. A window that shows the
// list in its own order (the delivery window sorts it) does so in its taker.
using VehicleListTaker = std::function<void(const QStringList& names)>;

void RegisterVehicleListTaker(QObject* window, VehicleListTaker taker);
void UnregisterVehicleListTakers(QObject* window);

// Hands the names to every taker and keeps them for takers registered later.
void HandOutVehicleList(const QStringList& names);
const QStringList& CurrentVehicleList();
