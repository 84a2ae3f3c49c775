/*
 * Keeps the vehicle records and the capacity-unit list. ReadVehicles decodes every whole record
 * through the fixed layout. WriteVehicles encodes all of them, replaces the file in one step, logs
 * any partial record that was dropped and then drops the backup copy. The capacity units are read
 * token by token and written one unit a line.
 */
#include "masterdata/VehicleFiles.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/ProgramLog.h"
#include "masterdata/ItemFiles.h"

namespace VehicleFiles {

const RecordLayout<VehicleRecord>& Layout() {
  using R = VehicleRecord;
  // Built once on first call; the four text fields take 135 of the record's bytes.
  static const RecordLayout<R> layout = RecordLayout<R>()
                                            .text(&R::Name, 60)
                                            .text(&R::Capacity, 30)
                                            .boolean(&R::Mixed)
                                            .text(&R::CapacityUnits, 20)
                                            .text(&R::Product, 25);
  return layout;
}

std::optional<std::vector<VehicleRecord>> ReadVehicles() {
  const int length = Layout().length();
  const std::optional<QByteArray> read = BasicDiskRoutines::ReadWholeRecords(kVehiclesFile, length);
  if (!read) return std::nullopt;
  const QByteArray& bytes = *read;
  // One vehicle for each whole record: 274 bytes give 2 vehicles.
  std::vector<VehicleRecord> vehicles(static_cast<size_t>(bytes.size() / length));
  for (size_t i = 0; i < vehicles.size(); ++i)
    Layout().decode(bytes.constData() + static_cast<qsizetype>(i) * length, vehicles[i]);
  return vehicles;
}

bool WriteVehicles(const std::vector<VehicleRecord>& vehicles) {
  const auto path = AppFolder::Resolve(kVehiclesFile);
  // Fails before anything is encoded or written when the path cannot be resolved.
  if (!path) return false;
  // Only for the log line below: a size that cannot be had now tells nothing.
  const CheckedFiles::Status old = CheckedFiles::StatusOf(*path, true);
  // A status that is not a plain file counts as size 0, which divides evenly and logs nothing.
  const qint64 oldSize = old.kind == CheckedFiles::Kind::Plain ? old.st.st_size : 0;
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(vehicles.size()) * Layout().length());
  for (const VehicleRecord& v : vehicles) bytes += Layout().encode(v);
  // A single file is replaced by one rename: Done or Unchanged.
  if (BasicDiskRoutines::ReplaceFilesTogether({{kVehiclesFile, bytes}}) != BasicDiskRoutines::ChangeOutcome::Done)
    return false;
  // Checked only after the replacement succeeded: an old size of 300 leaves 300 % 137 = 26 bytes,
  // which are logged as dropped.
  if (oldSize % Layout().length() != 0)
    ProgramLog::Line(kVehiclesFile + QStringLiteral(": a part of a record at the end of the file was dropped"));
  // The vehicles are saved; a copy left behind only comes back should the file go missing.
  BasicDiskRoutines::DropBackupCopy(kVehiclesFile, QStringLiteral("was saved"));
  return true;
}

const QStringList& DefaultCapacityUnits() {
  // Built once on first call and shared by every caller.
  static const QStringList units = {
      QStringLiteral("lbs"),          QStringLiteral("Gallons"), QStringLiteral("Cubic Yards"),
      QStringLiteral("Linear Feet"),  QStringLiteral("Cubic Meters"), QStringLiteral("Units"),
      QStringLiteral("Cartons"),      QStringLiteral("Square Ft"), QStringLiteral("Pallets")};
  return units;
}

CapacityUnits ReadCapacityUnits() {
  switch (BasicDiskRoutines::LookUp(kCapacityFile)) {
    case BasicDiskRoutines::Presence::Missing:
      // An empty result: units is nullopt and unreadable is false, which means there is no file.
      return {};
    case BasicDiskRoutines::Presence::Unknown:
      return {std::nullopt, true};
    case BasicDiskRoutines::Presence::File:
      break;
  }
  TextInputFile in = BasicDiskRoutines::OpenForInput(kCapacityFile);
  if (!in.isOpen()) return {std::nullopt, true};
  QStringList units;
  while (!in.atEnd()) {
    // Each token read adds its text; a failed token adds nothing, and the loop goes on until the
    // end of the input.
    if (const auto token = in.input()) units.append(token->text);
  }
  return {units, false};
}

bool WriteCapacityUnits(const QStringList& units) {
  return BasicDiskRoutines::SaveTextFile(kCapacityFile, [&](TextWriter& out) {
    // Each unit is written as a one-field line.
    for (const QString& unit : units) out.writeLine({unit});
  });
}

}  // namespace VehicleFiles
