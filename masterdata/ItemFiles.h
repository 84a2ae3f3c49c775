#pragma once

#include "core/files/RecordCodec.h"
#include "core/values/Money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The business's deliverable products: the inventoried items (name, category,
// cost, sell price, stock and reorder figures) and the non-inventoried ones
// (name, stock and reorder figures), each file a fixed-length-record file
// whose record numbers are positions.

struct InventoriedItemRecord {
  QString Description;  // 50
  QString Category;     // 20
  Money UnitCost;
  Money SellPrice;
  qint16 OnHand = 0;
  Money DiscountPrice;
  qint32 DiscountQty = 0;
  qint16 ReorderQty = 0;
  qint16 ReorderAt = 0;
};

struct NonInventoriedItemRecord {
  QString Description;  // 50
  qint16 OnHand = 0;
  qint16 ReorderQty = 0;
  qint16 ReorderAt = 0;
};

namespace ItemFiles {

inline const QString kInventoriedFile = QStringLiteral("/OMInventoriedItems.txt");
inline const QString kNonInventoriedFile = QStringLiteral("/NonInventoriedItems.txt");
// Both records begin with the item's name, of this width.
inline constexpr int kDescriptionWidth = 50;

const RecordLayout<InventoriedItemRecord>& InventoriedLayout();        // 104 bytes
const RecordLayout<NonInventoriedItemRecord>& NonInventoriedLayout();  // 56 bytes

// Every whole record of the file, in record order; a file ending in part of
// a record gives its whole records only. A missing file gives none (after its
// copy under "/Backup" is put back, when there is one) and is not made;
// nullopt when the file cannot be looked at or read now, which is never taken
// for a file without items.
std::optional<std::vector<InventoriedItemRecord>> ReadInventoriedItems();
std::optional<std::vector<NonInventoriedItemRecord>> ReadNonInventoriedItems();

// The whole records of a file: 0 when it is missing, nullopt when it cannot
// be looked at now.
std::optional<int> InventoriedRecordCount();
std::optional<int> NonInventoriedRecordCount();

// What became of an item's record written or added.
enum class ItemSave {
  Saved,        // the record is on the disk
  Unreadable,   // the file cannot be looked at now: nothing was written
  NotSaved,     // the write failed: the file holds its old records
  AtNextStart,  // neither written nor put back now: the next start puts the old record back, and until then the
                // file is held
  Held,         // a change of the file waits for the next start: nothing was written
};

// Writes record n as one change of records (RecordChange): a record of the
// file is overwritten, the number after the last whole record appends (over
// any part of a record the file ends in). Other numbers are refused. The
// file is made when missing.
ItemSave WriteInventoriedRecord(int recordNo, const InventoriedItemRecord& item);
ItemSave WriteNonInventoriedRecord(int recordNo, const NonInventoriedItemRecord& item);

// Removes record n, the later records moving down by one; the file is
// rewritten in one step and its copy under "/Backup" removed. A part of a
// record at the file's end is dropped (and logged). True when the file no
// longer holds the record; false when it is as it was.
bool DeleteInventoriedRecord(int recordNo);

// Adds the record at the file's own end as it is when the record is written
// (over any part of a record the file ends in), never at a number counted
// before. A missing file is made (after its copy under "/Backup" is put
// back); a file that cannot be looked at is never taken for a missing one.
ItemSave AddInventoriedRecord(const InventoriedItemRecord& item);
ItemSave AddNonInventoriedRecord(const NonInventoriedItemRecord& item);

inline const QString kLocationsFile = QStringLiteral("/Locations.txt");
// The five tally-sheet locations of "/Locations.txt", read as whole lines (a
// location may hold a comma); a file of fewer lines leaves the later ones
// empty, a missing file (after its copy is put back, when there is one) gives
// five empty ones; nullopt when the file cannot be looked at or read now.
std::optional<QStringList> ReadLocations();
// Rewrites "/Locations.txt" with five plain lines, in one step, then removes
// its copy under "/Backup". False when the file could not be replaced.
bool WriteLocations(const QStringList& locations);
inline constexpr int kLocations = 5;

// Whole records held by raw file bytes, for readers that decode only some
// fields: empty for a missing file, nullopt when it cannot be read now.
std::optional<QByteArray> ReadWholeRecords(const QString& name, int recordLength);

}  // namespace ItemFiles
