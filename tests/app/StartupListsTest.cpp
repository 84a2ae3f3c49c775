#include "app/ProgramUniqueRoutines.h"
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

namespace {

using StartupListsTest = ListsTest;

TEST_F(StartupListsTest, TheVehicleWindowLoadsAfterTheMenuAndEveryListIsFilled) {
  InventoriedItemRecord item;
  item.Description = QStringLiteral("Widget");
  item.SellPrice = Money::FromCents(1250);
  writeFile("/OMInventoriedItems.txt", ItemFiles::InventoriedLayout().encode(item));
  NonInventoriedItemRecord fuel;
  fuel.Description = QStringLiteral("Fuel");
  writeFile("/NonInventoriedItems.txt", ItemFiles::NonInventoriedLayout().encode(fuel));
  VehicleRecord van;
  van.Name = QStringLiteral("Van");
  van.Product = QStringLiteral("Widget");
  writeFile("/Vehicles.txt", VehicleFiles::Layout().encode(van));

  // Windows of the rooms above, registered before start-up as well as after.
  QObject early, late;
  QStringList vehicles, items, nonPriced;
  RegisterVehicleListTaker(&early, [&](const QStringList& names) { vehicles = names; });
  RegisterItemListTaker(&early, [&](const ItemLists& l) { items = l.inventoriedNames; });

  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  const auto& history = Forms::LoadHistory();
  const auto menu = std::find(history.begin(), history.end(), QStringLiteral("frmStartup"));
  ASSERT_NE(menu, history.end());
  ASSERT_NE(menu + 1, history.end());
  EXPECT_EQ(*(menu + 1), QStringLiteral("frmVehicle"));
  frmVehicle& window = Forms::Get<frmVehicle>();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(vehicles, QStringList{"Van"});
  EXPECT_EQ(items, QStringList{"Widget"});
  ASSERT_EQ(window.cboProducts->count(), 1);
  EXPECT_EQ(window.cboProducts->itemText(0), QStringLiteral("Widget"));

  RegisterItemListTaker(&late, [&](const ItemLists& l) { nonPriced = l.nonInventoriedNames; });
  EXPECT_EQ(nonPriced, QStringList{"Fuel"});
  EXPECT_TRUE(messages.prompts.empty());
}

}  // namespace
