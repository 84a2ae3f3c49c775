#pragma once

#include "masterdata/ItemLists.h"
#include "masterdata/VehicleLists.h"
#include "tests/support/ProgramTest.h"

#include <QComboBox>
#include <QFile>
#include <QStringList>

// A test of the windows that fill or take the item and vehicle lists. The
// lists outlive a test; afterwards they are left as an empty data folder
// gives them.
class ListsTest : public ProgramTest {
 protected:
  void TearDown() override {
    QFile::remove(path("/OMInventoriedItems.txt"));
    QFile::remove(path("/NonInventoriedItems.txt"));
    LoadInventoriedItems();
    LoadNonInventoriedItems();
    HandOutVehicleList({});
    ProgramTest::TearDown();
  }

  static QStringList ComboItems(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
};
