/*
 * Checks the fixed-length record files for inventoried and non-inventoried items: their byte
 * layout, writes and deletes by record number, reads of files that end in a partial record, and
 * behaviour when a file is missing or a look, read, write or sync is made to fail. An inventoried
 * record is 104 bytes and a non-inventoried one 56, so file sizes divide into record counts. Item
 * builds a record with only a name and a price, and Records joins encoded records named Item 1 to
 * Item n, so expected bytes can be cut from it by offset.
 */
#include "core/files/FileFaults.h"
#include "masterdata/ItemFiles.h"
#include "tests/support/DataFolderTest.h"

#include <QFile>

namespace {

using ItemFilesTest = DataFolderTest;

// Only Description and SellPrice are set; every other field keeps the record's default.
InventoriedItemRecord Item(const QString& name, qint64 priceCents = 0) {
  InventoriedItemRecord r;
  r.Description = name;
  r.SellPrice = Money::FromCents(priceCents);
  return r;
}

QByteArray Records(int count) {
  QByteArray bytes;
  for (int i = 1; i <= count; ++i) bytes += ItemFiles::InventoriedLayout().encode(Item(QStringLiteral("Item %1").arg(i)));
  return bytes;
}

TEST_F(ItemFilesTest, RecordsAreLaidOutFieldByField) {
  InventoriedItemRecord r;
  r.Description = QStringLiteral("Widget");
  r.Category = QStringLiteral("Tools");
  r.UnitCost = Money::FromCents(700);
  r.SellPrice = Money::FromCents(1250);
  r.OnHand = -2;
  r.DiscountPrice = Money::FromCents(1100);
  r.DiscountQty = 70000;
  r.ReorderQty = 12;
  r.ReorderAt = 3;
  const QByteArray b = ItemFiles::InventoriedLayout().encode(r);
  // Text fields come first, padded with spaces to 50 and 20 bytes, followed by the numeric fields
  // at the fixed offsets checked below.
  ASSERT_EQ(b.size(), 104);
  EXPECT_EQ(b.left(50), QByteArray("Widget").leftJustified(50, ' '));
  EXPECT_EQ(b.mid(50, 20), QByteArray("Tools").leftJustified(20, ' '));
  EXPECT_EQ(b.mid(70, 8), QByteArray::fromHex("7011010000000000"));  // 7.00 as 70,000 ten-thousandths
  EXPECT_EQ(b.mid(78, 8), QByteArray::fromHex("48e8010000000000"));  // 12.50
  EXPECT_EQ(b.mid(86, 2), QByteArray::fromHex("feff"));
  EXPECT_EQ(b.mid(88, 8), QByteArray::fromHex("b0ad010000000000"));
  EXPECT_EQ(b.mid(96, 4), QByteArray::fromHex("70110100"));
  EXPECT_EQ(b.mid(100, 4), QByteArray::fromHex("0c000300"));

  NonInventoriedItemRecord n;
  n.Description = QStringLiteral("Delivery");
  n.OnHand = 5;
  n.ReorderQty = 6;
  n.ReorderAt = 7;
  const QByteArray nb = ItemFiles::NonInventoriedLayout().encode(n);
  // The non-inventoried layout is the same 50-byte description followed by three 2-byte counts.
  ASSERT_EQ(nb.size(), 56);
  EXPECT_EQ(nb.mid(50), QByteArray::fromHex("050006000700"));
}

TEST_F(ItemFilesTest, AppendingAndDeletingByRecordNumber) {
  writeFile("/OMInventoriedItems.txt", Records(7));
  // Record number 8 on a 7-record file appends, giving 8 × 104 = 832 bytes.
  ASSERT_EQ(ItemFiles::WriteInventoriedRecord(8, Item(QStringLiteral("New"))), ItemFiles::ItemSave::Saved);
  EXPECT_EQ(readFile("/OMInventoriedItems.txt").size(), 832);
  EXPECT_NE(ItemFiles::WriteInventoriedRecord(10, Item(QStringLiteral("Gap"))), ItemFiles::ItemSave::Saved);  // no gap is made
  // Writing an existing record number overwrites it in place, so the count stays at 8.
  ASSERT_EQ(ItemFiles::WriteInventoriedRecord(2, Item(QStringLiteral("Second"))), ItemFiles::ItemSave::Saved);
  const auto items = ItemFiles::ReadInventoriedItems().value();
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[1].Description, QStringLiteral("Second"));
  EXPECT_EQ(items[7].Description, QStringLiteral("New"));

  writeFile("/OMInventoriedItems.txt", Records(4));
  writeFile("/Backup/OMInventoriedItems.txt", Records(4));
  // Deleting record 2 of 4 shifts the later records down, leaving 3 × 104 = 312 bytes, and removes
  // the backup copy.
  ASSERT_TRUE(ItemFiles::DeleteInventoriedRecord(2));
  const QByteArray after = readFile("/OMInventoriedItems.txt");
  EXPECT_EQ(after.size(), 312);
  EXPECT_EQ(after.mid(104), Records(4).mid(208));  // records 2 and 3 are the former 3 and 4
  EXPECT_EQ(after.left(104), Records(1));
  EXPECT_FALSE(exists("/Backup/OMInventoriedItems.txt"));
  // Record 9 is past the end of the three-record file, so nothing is deleted.
  EXPECT_FALSE(ItemFiles::DeleteInventoriedRecord(9));
}

TEST_F(ItemFilesTest, AFileEndingInPartOfARecordIsReadAsItsWholeRecords) {
  // Three whole records plus 60 bytes: 60 is less than one 104-byte record, so the tail is not
  // counted.
  writeFile("/OMInventoriedItems.txt", Records(3) + QByteArray(60, 'x'));
  EXPECT_EQ(ItemFiles::ReadInventoriedItems().value().size(), 3u);
  EXPECT_EQ(ItemFiles::InventoriedRecordCount(), 3);
  ASSERT_EQ(ItemFiles::WriteInventoriedRecord(4, Item(QStringLiteral("Fourth"))), ItemFiles::ItemSave::Saved);
  // Record 4 replaces the torn tail rather than following it: 4 × 104 = 416.
  EXPECT_EQ(readFile("/OMInventoriedItems.txt").size(), 416);
  EXPECT_EQ(ItemFiles::ReadInventoriedItems().value().back().Description, QStringLiteral("Fourth"));
}

TEST_F(ItemFilesTest, ReadingAMissingFileMakesNone) {
  EXPECT_TRUE(ItemFiles::ReadInventoriedItems().value().empty());
  EXPECT_TRUE(ItemFiles::ReadNonInventoriedItems().value().empty());
  // Reading a missing file returns an empty list rather than no value, and does not create the
  // file.
  EXPECT_FALSE(exists("/OMInventoriedItems.txt"));
  EXPECT_FALSE(exists("/NonInventoriedItems.txt"));
  NonInventoriedItemRecord n;
  n.Description = QStringLiteral("Fuel");
  ASSERT_EQ(ItemFiles::WriteNonInventoriedRecord(1, n), ItemFiles::ItemSave::Saved);
  // A first write creates the file holding one 56-byte record.
  EXPECT_EQ(readFile("/NonInventoriedItems.txt").size(), 56);
  EXPECT_EQ(ItemFiles::NonInventoriedRecordCount(), 1);
}

// The readers that numbers and writes are taken from tell a file that cannot
// be looked at or read now from a missing one; a record is added at the file's
// own end, or not at all, and "added" means on the disk.
TEST_F(ItemFilesTest, AFileThatCannotBeReadIsNeverCountedOrReadAsEmptyAndAnAddGoesAtItsEnd) {
  const QByteArray three = Records(3);
  const QByteArray added = three + ItemFiles::InventoriedLayout().encode(Item(QStringLiteral("New")));
  const QString kFile = QStringLiteral("/OMInventoriedItems.txt");
  enum class Fail { None, Check, Read, Write, Sync };
  struct Case {
    const char* what;
    const char* before;  // "three", "torn" (three and part of a record), "missing"
    Fail fail;
    // nullopt means the count could not be taken, which is distinct from zero for a missing file.
    std::optional<int> count;
    bool read;
    ItemFiles::ItemSave outcome;
    QByteArray after;
  };
  // A failed look makes all three calls refuse and leaves the file as it was. A failed read stops
  // only ReadInventoriedItems, while the count and the add still succeed. A failed write or sync
  // reports NotSaved and leaves the three records unchanged.
  const Case cases[] = {
      {"read and added", "three", Fail::None, 3, true, ItemFiles::ItemSave::Saved, added},
      {"over a torn end", "torn", Fail::None, 3, true, ItemFiles::ItemSave::Saved, added},
      {"a missing file is made", "missing", Fail::None, 0, true, ItemFiles::ItemSave::Saved,
       ItemFiles::InventoriedLayout().encode(Item(QStringLiteral("New")))},
      {"a failed look", "three", Fail::Check, std::nullopt, false, ItemFiles::ItemSave::Unreadable, three},
      {"a failed read", "three", Fail::Read, 3, false, ItemFiles::ItemSave::Saved, added},
      {"a failed write", "three", Fail::Write, 3, true, ItemFiles::ItemSave::NotSaved, three},
      {"a failed sync", "three", Fail::Sync, 3, true, ItemFiles::ItemSave::NotSaved, three},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own file state, so earlier appends never carry over.
    QFile::remove(path(kFile));
    if (QByteArray(c.before) == "three") writeFile(kFile, three);
    if (QByteArray(c.before) == "torn") writeFile(kFile, three + QByteArray(60, 'x'));
    // The fault is re-armed before each of the three calls and switched off after each, so every
    // call meets it fresh and the final read of the file is never failed.
    const auto arm = [&c, &kFile] {
      if (c.fail == Fail::Check) FileFaults::FailStatusCheck(kFile);
      if (c.fail == Fail::Read) FileFaults::FailRead(kFile);
      // Operation 1 is taken as the add's write and operation 2 as its sync.
      if (c.fail == Fail::Write) FileFaults::FailOperation(1);
      if (c.fail == Fail::Sync) FileFaults::FailOperation(2);
    };
    arm();
    EXPECT_EQ(ItemFiles::InventoriedRecordCount(), c.count);
    FileFaults::Off();
    arm();
    EXPECT_EQ(ItemFiles::ReadInventoriedItems().has_value(), c.read);
    FileFaults::Off();
    arm();
    EXPECT_EQ(ItemFiles::AddInventoriedRecord(Item(QStringLiteral("New"))), c.outcome);
    FileFaults::Off();
    // A torn file ends as exactly three records plus the new one, so the partial tail is replaced
    // rather than kept.
    EXPECT_EQ(readFile(kFile), c.after);
  }
}

}  // namespace
