#include "core/files/FileFaults.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/ItemLists.h"
#include "masterdata/VehicleFiles.h"
#include "masterdata/VehicleLists.h"
#include "masterdata/frmVehicle.h"
#include "platform/Forms.h"
#include "tests/masterdata/ListsTest.h"

#include <QComboBox>
#include <QFile>
#include <algorithm>
#include <memory>

namespace {

QByteArray Inventoried(const QString& name, qint64 priceCents) {
  InventoriedItemRecord r;
  r.Description = name;
  r.SellPrice = Money::FromCents(priceCents);
  return ItemFiles::InventoriedLayout().encode(r);
}

QByteArray NonInventoried(const QString& name) {
  NonInventoriedItemRecord r;
  r.Description = name;
  return ItemFiles::NonInventoriedLayout().encode(r);
}

// A window of a higher room taking the lists as the delivery window will:
// its sales items with their prices, and its non-priced items.
struct Taker {
  QObject window;
  QStringList items, prices, nonPriced;
  int calls = 0;
  void registerWith() {
    RegisterItemListTaker(&window, [this](const ItemLists& l) {
      ++calls;
      items = l.inventoriedNames;
      prices = l.priceTexts;
      nonPriced = l.nonInventoriedNames;
    });
  }
};

using ItemListsTest = ListsTest;

TEST_F(ItemListsTest, OneItemFillsTheProductsAndEveryTakerThenAnEmptyFileEmptiesThem) {
  writeFile("/OMInventoriedItems.txt", Inventoried(QStringLiteral("Widget"), 1250));
  frmVehicle& v = Forms::Get<frmVehicle>();
  Taker taker;
  taker.registerWith();
  EXPECT_EQ(taker.calls, 1);  // filled at once
  LoadInventoriedItems();
  EXPECT_EQ(ComboItems(v.cboProducts), QStringList{"Widget"});
  EXPECT_EQ(taker.items, QStringList{"Widget"});
  EXPECT_EQ(taker.prices, QStringList{"$12.50"});
  EXPECT_EQ(CurrentItemLists().sellPrices.at(0), Money::FromCents(1250));

  writeFile("/OMInventoriedItems.txt", QByteArray());
  LoadInventoriedItems();
  EXPECT_TRUE(ComboItems(v.cboProducts).isEmpty());
  EXPECT_TRUE(taker.items.isEmpty());
  EXPECT_TRUE(taker.prices.isEmpty());
}

TEST_F(ItemListsTest, RefillsShowWhatTheFilesHoldAndNeverMakeAFile) {
  writeFile("/OMInventoriedItems.txt", Inventoried(QStringLiteral("  Milk  "), 250) + Inventoried(QStringLiteral("Eggs"), 310));
  writeFile("/NonInventoriedItems.txt",
            NonInventoried(QStringLiteral("Fuel")) + NonInventoried(QStringLiteral("Labour")) + NonInventoried(QStringLiteral("Tolls")));
  Taker taker;
  taker.registerWith();
  for (int refill = 0; refill < 3; ++refill) {
    LoadInventoriedItems();
    LoadNonInventoriedItems();
    EXPECT_EQ(taker.items, (QStringList{"Milk", "Eggs"}));
    EXPECT_EQ(taker.prices, (QStringList{"$2.50", "$3.10"}));
    EXPECT_EQ(taker.nonPriced, (QStringList{"Fuel", "Labour", "Tolls"}));
  }
  QFile::remove(path("/OMInventoriedItems.txt"));
  LoadInventoriedItems();
  LoadNonInventoriedItems();
  EXPECT_TRUE(taker.items.isEmpty());
  EXPECT_EQ(taker.nonPriced.size(), 3);
  EXPECT_FALSE(exists("/OMInventoriedItems.txt"));

  // A missing file with a copy under "/Backup" is put back and read.
  writeFile("/Backup/OMInventoriedItems.txt", Inventoried(QStringLiteral("Jam"), 400));
  LoadInventoriedItems();
  EXPECT_EQ(taker.items, QStringList{"Jam"});
}

TEST_F(ItemListsTest, AWindowLoadedAfterARefillIsFilledAtOnceAndAGoneWindowIsDropped) {
  writeFile("/OMInventoriedItems.txt", Inventoried(QStringLiteral("Widget"), 100));
  LoadInventoriedItems();
  auto late = std::make_unique<Taker>();
  late->registerWith();
  EXPECT_EQ(late->items, QStringList{"Widget"});
  EXPECT_EQ(ComboItems(Forms::Get<frmVehicle>().cboProducts), QStringList{"Widget"});

  // Registered twice by one window: both of its takers run, and both go with it.
  int second = 0;
  RegisterItemListTaker(&late->window, [&](const ItemLists&) { ++second; });
  late.reset();
  LoadInventoriedItems();  // would touch the destroyed window's taker
  EXPECT_EQ(second, 1);
}

// Each half of the lists knows whether its file could be read: a failed look
// or read gives no item and says so, a missing file gives no item and is read,
// and the next refill that reads the file clears it.
TEST_F(ItemListsTest, AHalfWhoseFileCannotBeReadSaysSoUntilARefillReadsIt) {
  writeFile("/OMInventoriedItems.txt", Inventoried(QStringLiteral("Milk"), 250));
  writeFile("/NonInventoriedItems.txt", NonInventoried(QStringLiteral("Fuel")));
  struct Case {
    const char* what;
    const char* file;  // the file whose look or read fails once; null: none
    bool check;        // the look fails, else the read
    bool inventoriedUnread, nonInventoriedUnread;
  };
  const Case cases[] = {
      {"both read", nullptr, false, false, false},
      {"a failed look at the items", "/OMInventoriedItems.txt", true, true, false},
      {"a failed read of the items", "/OMInventoriedItems.txt", false, true, false},
      {"a failed look at the non-inventoried items", "/NonInventoriedItems.txt", true, false, true},
      {"a failed read of the non-inventoried items", "/NonInventoriedItems.txt", false, false, true},
  };
  ItemLists seen;
  QObject window;
  RegisterItemListTaker(&window, [&seen](const ItemLists& l) { seen = l; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file && c.check) FileFaults::FailStatusCheck(QLatin1String(c.file));
    if (c.file && !c.check) FileFaults::FailRead(QLatin1String(c.file));
    LoadInventoriedItems();
    LoadNonInventoriedItems();
    EXPECT_EQ(FileFaults::FailedChecks(), c.file ? 1 : 0);
    FileFaults::Off();
    EXPECT_EQ(seen.inventoriedUnread, c.inventoriedUnread);
    EXPECT_EQ(seen.nonInventoriedUnread, c.nonInventoriedUnread);
    EXPECT_EQ(seen.inventoriedNames, c.inventoriedUnread ? QStringList() : QStringList{"Milk"});
    EXPECT_EQ(seen.nonInventoriedNames, c.nonInventoriedUnread ? QStringList() : QStringList{"Fuel"});
    // The next refill reads the files again.
    LoadInventoriedItems();
    LoadNonInventoriedItems();
    EXPECT_FALSE(seen.inventoriedUnread || seen.nonInventoriedUnread);
    EXPECT_EQ(seen.inventoriedNames, QStringList{"Milk"});
  }
  // A missing file is no item, read.
  QFile::remove(path("/OMInventoriedItems.txt"));
  LoadInventoriedItems();
  EXPECT_FALSE(seen.inventoriedUnread);
  EXPECT_TRUE(seen.inventoriedNames.isEmpty());
}

TEST(SortedWithoutRegardToCaseTest, LettersOrderedAsTheirFoldedFormsEqualNamesKeepTheirOrder) {
  struct Case {
    QStringList names, sorted;
  };
  const Case cases[] = {
      {{"C", "a", "B"}, {"a", "B", "C"}},
      {{"b", "B", "a", "Z", "z"}, {"a", "b", "B", "Z", "z"}},
      {{"Van 10", "van 2", "Van 1"}, {"Van 1", "Van 10", "van 2"}},
      {{"Éclair", "Eclair", "zebra", "éclair"}, {"Eclair", "zebra", "Éclair", "éclair"}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SortedWithoutRegardToCase(c.names), c.sorted) << c.names.join(u',').toStdString();
}

}  // namespace
