/*
 * Checks that ProgramUniqueRoutines::Main loads the print-schedules window immediately after the
 * splash and keeps it hidden. The window's vehicle list and add-items grid must be filled from
 * item and vehicle files written just before the start, and no message may appear.
 */
#include "app/ProgramUniqueRoutines.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/VehicleFiles.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "scheduling/frmPrintSchedules.h"
#include "tests/masterdata/ListsTest.h"

#include <QListWidget>
#include <algorithm>

namespace {

using PrintWindowStartupTest = ListsTest;

TEST_F(PrintWindowStartupTest, StartUpLoadsTheWindowHiddenAfterTheSplashAndFillsItsLists) {
  InventoriedItemRecord widget;
  widget.Description = QStringLiteral("Widget");
  widget.SellPrice = Money::FromCents(1250);
  // Each file is written through its own layout's encoder, so the start reads exactly one encoded
  // record from it.
  writeFile("/OMInventoriedItems.txt", ItemFiles::InventoriedLayout().encode(widget));
  NonInventoriedItemRecord pallet;
  pallet.Description = QStringLiteral("Pallet");
  writeFile("/NonInventoriedItems.txt", ItemFiles::NonInventoriedLayout().encode(pallet));
  VehicleRecord van;
  van.Name = QStringLiteral("Van");
  writeFile("/Vehicles.txt", VehicleFiles::Layout().encode(van));

  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  const auto& history = Forms::LoadHistory();
  const auto splash = std::find(history.begin(), history.end(), QStringLiteral("frmSplash"));
  ASSERT_NE(splash, history.end());
  ASSERT_NE(splash + 1, history.end());
  EXPECT_EQ(*(splash + 1), QStringLiteral("frmPrintSchedules"));
  frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(w.lstVehicles->count(), 1);
  EXPECT_EQ(w.lstVehicles->item(0)->text(), QStringLiteral("Van"));
  // Three rows: a header, then the inventoried item, then the non-inventoried one.
  ASSERT_EQ(w.fgAddItems->Rows(), 3);
  EXPECT_EQ(w.fgAddItems->TextMatrix(1, 2), QStringLiteral("Widget"));
  // A sell price of 1250 cents shows as $12.50.
  EXPECT_EQ(w.fgAddItems->TextMatrix(1, 3), QStringLiteral("$12.50"));
  EXPECT_EQ(w.fgAddItems->TextMatrix(2, 2), QStringLiteral("Pallet"));
  // The pallet was given no price, so column 4 shows $0.00.
  EXPECT_EQ(w.fgAddItems->TextMatrix(2, 4), QStringLiteral("$0.00"));
  EXPECT_TRUE(messages.prompts.empty());
}

}  // namespace
