#include "masterdata/ItemFiles.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordChange.h"

#include <QFile>
#include <QFileInfo>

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

QByteArray ReadWholeRecords(const QString& name, int recordLength) {
  return BasicDiskRoutines::ReadWholeRecords(name, recordLength).value_or(QByteArray());
}

namespace {

template <class R>
std::vector<R> ReadAll(const QString& name, const RecordLayout<R>& layout) {
  const QByteArray bytes = ReadWholeRecords(name, layout.length());
  const qsizetype count = bytes.size() / layout.length();
  std::vector<R> records(static_cast<size_t>(count));
  for (qsizetype i = 0; i < count; ++i) layout.decode(bytes.constData() + i * layout.length(), records[i]);
  return records;
}

int WholeRecords(const QString& name, int recordLength) {
  const auto path = AppFolder::Resolve(name);
  if (!path) return 0;
  return static_cast<int>(QFileInfo(*path).size() / recordLength);
}

// One change of records (RecordChange): the record is wholly old or wholly
// new after any failure or stop, and true only once it is on the disk.
template <class R>
bool WriteRecord(const QString& name, const RecordLayout<R>& layout, int recordNo, const R& record) {
  const RecordChange::Result result =
      RecordChange::Write({{name, layout.length(), recordNo, layout.encode(record), {}}});
  return result.outcome == BasicDiskRoutines::ChangeOutcome::Done;
}

}  // namespace

std::vector<InventoriedItemRecord> ReadInventoriedItems() { return ReadAll(kInventoriedFile, InventoriedLayout()); }

std::vector<NonInventoriedItemRecord> ReadNonInventoriedItems() {
  return ReadAll(kNonInventoriedFile, NonInventoriedLayout());
}

int InventoriedRecordCount() { return WholeRecords(kInventoriedFile, InventoriedLayout().length()); }

int NonInventoriedRecordCount() { return WholeRecords(kNonInventoriedFile, NonInventoriedLayout().length()); }

bool WriteInventoriedRecord(int recordNo, const InventoriedItemRecord& item) {
  return WriteRecord(kInventoriedFile, InventoriedLayout(), recordNo, item);
}

bool WriteNonInventoriedRecord(int recordNo, const NonInventoriedItemRecord& item) {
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

QStringList ReadLocations() {
  QStringList locations;
  const QString name = QStringLiteral("/Locations.txt");
  if (BasicDiskRoutines::FileExists(name)) {
    TextInputFile in = BasicDiskRoutines::OpenForInput(name);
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
  return BasicDiskRoutines::SaveTextFile(QStringLiteral("/Locations.txt"), [&](TextWriter& out) {
    for (int i = 0; i < kLocations; ++i) out.printLine(locations.value(i));
  });
}

}  // namespace ItemFiles
