#pragma once

#include "core/files/RecordCodec.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The delivery vehicles ("/Vehicles.txt", one 137-byte record a vehicle) and
// the capacity units offered for them ("/Capacity.txt", one quoted unit a line).

struct VehicleRecord {
  QString Name;           // 60
  QString Capacity;       // 30: as typed; blank for a single-product vehicle
  bool Mixed = false;     // carries several products
  QString CapacityUnits;  // 20: "Load By"; blank for a single-product vehicle
  QString Product;        // 25: the one product, or "N/A" for a mixed load
};

namespace VehicleFiles {

inline const QString kVehiclesFile = QStringLiteral("/Vehicles.txt");
inline const QString kCapacityFile = QStringLiteral("/Capacity.txt");

const RecordLayout<VehicleRecord>& Layout();  // 137 bytes

// Every whole record of "/Vehicles.txt" in file order; none when it is missing
// (the file is not made); nullopt when it cannot be looked at or read now,
// which is never taken for a list with no vehicle.
std::optional<std::vector<VehicleRecord>> ReadVehicles();

// Rewrites "/Vehicles.txt" with the records, in order, in one step, then
// removes its copy under "/Backup". A part of a record the old file ended in
// is dropped with a log line. False when the file could not be replaced: it
// is then as it was.
bool WriteVehicles(const std::vector<VehicleRecord>& vehicles);

// The nine units offered when "/Capacity.txt" is missing, in their order.
const QStringList& DefaultCapacityUnits();

// The units of "/Capacity.txt" (after LookUp, which may restore its copy):
// `units` is nullopt when there is no such file, and also when it cannot be
// looked at or read now, which `unreadable` tells (never "no file").
struct CapacityUnits {
  std::optional<QStringList> units;
  bool unreadable = false;
};
CapacityUnits ReadCapacityUnits();

// Rewrites "/Capacity.txt", one quoted unit a line (a double quote inside a
// unit is dropped: the line could not be read back with it), then removes its
// copy under "/Backup". False when the file could not be replaced.
bool WriteCapacityUnits(const QStringList& units);

}  // namespace VehicleFiles
