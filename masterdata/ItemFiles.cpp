#include "masterdata/ItemFiles.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordChange.h"

#include <algorithm>
#include <climits>

namespace ItemFiles {

const RecordLayout<InventoriedItemRecord>& InventoriedLayout() {
  using R = InventoriedItemRecord;
  static const RecordLayout<R> layout = RecordLayout<R>()
                                            .text(&R::Description, kDescriptionWidth)
                                            .text(&R::Category, 20)
                                            .currency(&R::UnitCost)
                                            .currency(&R::SellPrice)
                                            .int16(&R::OnHand)
                                            .currency(&R::DiscountPrice)
                                            .int32(&R::DiscountQty)
                                            .int16(&R::ReorderQty)
                                            .int16(&R::ReorderAt);
  return layout;
}

const RecordLayout<NonInventoriedItemRecord>& NonInventoriedLayout() {
  using R = NonInventoriedItemRecord;
  static const RecordLayout<R> layout = RecordLayout<R>()
                                            .text(&R::Description, kDescriptionWidth)
                                            .int16(&R::OnHand)
                                            .int16(&R::ReorderQty)
                                            .int16(&R::ReorderAt);
  return layout;
}

std::optional<QByteArray> ReadWholeRecords(const QString& name, int recordLength) {
  return BasicDiskRoutines::ReadWholeRecords(name, recordLength);
}

namespace {

// The whole records of a file by its status: 0 when it is missing (after its
// copy is put back), nullopt when it cannot be looked at now.
std::optional<int> WholeRecords(const QString& name, int recordLength) {
  using BasicDiskRoutines::Presence;
  const Presence presence = BasicDiskRoutines::LookUp(name);
  if (presence == Presence::Missing) return 0;
  const auto path = AppFolder::Resolve(name);
  if (presence == Presence::Unknown || !path) return std::nullopt;
  const CheckedFiles::Status status = CheckedFiles::StatusOf(*path, true);
  if (status.kind != CheckedFiles::Kind::Plain) return std::nullopt;
  return static_cast<int>(std::min<qint64>(status.st.st_size / recordLength, INT_MAX));
}

// One change of records (RecordChange): the record is wholly old or wholly
// new after any failure or stop, and Saved only once it is on the disk.
template <class R>
ItemSave WriteRecord(const QString& name, const RecordLayout<R>& layout, int recordNo, const R& record) {
  if (BasicDiskRoutines::HeldUntilNextStart(name)) return ItemSave::Held;
  const RecordChange::Result result =
      RecordChange::Write({{name, layout.length(), recordNo, layout.encode(record), {}}});
  switch (result.outcome) {
    case BasicDiskRoutines::ChangeOutcome::Done:
      return ItemSave::Saved;
    case BasicDiskRoutines::ChangeOutcome::AtNextStart:
      return ItemSave::AtNextStart;
    default:
      return result.unreadable >= 0 ? ItemSave::Unreadable : ItemSave::NotSaved;
  }
}

}  // namespace

std::optional<std::vector<InventoriedItemRecord>> ReadInventoriedItems() {
  return BasicDiskRoutines::ReadAllRecords(kInventoriedFile, InventoriedLayout());
}

std::optional<std::vector<NonInventoriedItemRecord>> ReadNonInventoriedItems() {
  return BasicDiskRoutines::ReadAllRecords(kNonInventoriedFile, NonInventoriedLayout());
}

std::optional<int> InventoriedRecordCount() { return WholeRecords(kInventoriedFile, InventoriedLayout().length()); }

std::optional<int> NonInventoriedRecordCount() {
  return WholeRecords(kNonInventoriedFile, NonInventoriedLayout().length());
}

ItemSave WriteInventoriedRecord(int recordNo, const InventoriedItemRecord& item) {
  return WriteRecord(kInventoriedFile, InventoriedLayout(), recordNo, item);
}

ItemSave WriteNonInventoriedRecord(int recordNo, const NonInventoriedItemRecord& item) {
  return WriteRecord(kNonInventoriedFile, NonInventoriedLayout(), recordNo, item);
}

bool DeleteInventoriedRecord(int recordNo) {
  const auto result = BasicDiskRoutines::DeleteRecordsByRewrite(
      kInventoriedFile, InventoriedLayout().length(), [recordNo](int n, const char*) { return n != recordNo; },
      BasicDiskRoutines::BackupCopy::Remove);
  if (result.droppedPartialRecord && result.replaced)
    ProgramLog::Line(kInventoriedFile + QStringLiteral(": a part of a record at the end of the file was dropped"));
  // The file holds the records without the deleted one once it is replaced,
  // whatever became of its copy under "/Backup".
  if (result.replaced && !result.ok)
    ProgramLog::Line(kInventoriedFile + QStringLiteral(" was rewritten, but its copy under /Backup could not be removed"));
  return result.replaced && result.removed == 1;
}

std::optional<QStringList> ReadLocations() {
  using BasicDiskRoutines::Presence;
  QStringList locations;
  const Presence presence = BasicDiskRoutines::LookUp(kLocationsFile);
  if (presence == Presence::Unknown) return std::nullopt;
  if (presence == Presence::File) {
    TextInputFile in = BasicDiskRoutines::OpenForInput(kLocationsFile);
    if (!in.isOpen()) return std::nullopt;
    while (locations.size() < kLocations) {
      const auto line = in.lineInput();
      if (!line) break;
      locations.append(*line);
    }
  }
  while (locations.size() < kLocations) locations.append(QString());
  return locations;
}

bool WriteLocations(const QStringList& locations) {
  return BasicDiskRoutines::SaveTextFile(kLocationsFile, [&](TextWriter& out) {
    for (int i = 0; i < kLocations; ++i) out.printLine(locations.value(i));
  });
}

namespace {

template <class R>
ItemSave AddRecord(const QString& name, const RecordLayout<R>& layout, const R& record) {
  if (BasicDiskRoutines::HeldUntilNextStart(name)) return ItemSave::Held;
  // The records counted by the file's status are what the open file must
  // hold at least: a look at the open file that fails is never taken for an
  // empty file, whose first record the new one would then overwrite.
  const std::optional<int> counted = WholeRecords(name, layout.length());
  if (!counted) return ItemSave::Unreadable;
  RandomFile file = BasicDiskRoutines::OpenRandomFile(name, layout.length());
  if (!file.isOpen()) return ItemSave::NotSaved;
  if (file.wholeRecords() < *counted) {
    ProgramLog::Line(name + QStringLiteral(" held fewer records open than counted; nothing was added"));
    return ItemSave::Unreadable;
  }
  const qint64 oldSize = file.byteSize();
  // An append that fails is cut back to the file's old length; one that
  // cannot be put on the disk is taken back too.
  if (!file.append(layout.encode(record))) return ItemSave::NotSaved;
  if (file.sync()) return ItemSave::Saved;
  if (!file.resize(oldSize))
    ProgramLog::Line(name + QStringLiteral(": a record that could not be put on the disk could not be taken back"));
  return ItemSave::NotSaved;
}

}  // namespace

ItemSave AddInventoriedRecord(const InventoriedItemRecord& item) {
  return AddRecord(kInventoriedFile, InventoriedLayout(), item);
}

ItemSave AddNonInventoriedRecord(const NonInventoriedItemRecord& item) {
  return AddRecord(kNonInventoriedFile, NonInventoriedLayout(), item);
}

}  // namespace ItemFiles
