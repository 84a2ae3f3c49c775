#pragma once

#include "platform/Forms.h"

class DataGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

// "Vehicle Creation Screen": the delivery vehicles with their load capacity
// and unit, and the one product or the several products each carries. The
// grid is edited in memory and written to "/Vehicles.txt" when the operator
// leaves with "&Menu" or deletes a vehicle. Loaded hidden at start-up and kept
// loaded; LoadVehicles hands the vehicle names to the other windows' lists.
class frmVehicle : public Form {
 public:
  frmVehicle();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload() override;

  // Reloads the grid from "/Vehicles.txt", adds the units the units combo
  // lacks, and hands the names in file order to the vehicle-list takers.
  void LoadVehicles();

  void cmdServices_Click(int index);
  void fgItems_Click();
  void ckMixed_Click();
  void mnuInstructions_Click();

  // True while a vehicle of the grid is being modified, False while a new one is added.
  bool EditMode = false;

  static constexpr int kButtons = 15;
  QPushButton* cmdServices[kButtons] = {};
  QLineEdit* txtDescription = nullptr;
  QLineEdit* txtCapacity = nullptr;
  QComboBox* cboCapacity = nullptr;
  QCheckBox* ckMixed = nullptr;
  QComboBox* cboProducts = nullptr;
  DataGrid* fgItems = nullptr;
  QGroupBox* fraInstructions = nullptr;
  QMenuBar* menuBar = nullptr;
  QAction* mnuInstructions = nullptr;
  QLabel* Label1[4] = {};

 private:
  void LoadCapacityUnits();
  void AddCapacityUnit(const QString& unit);
  // Writes the grid's vehicles, less the row `without` (none when 0), then
  // the units; false, with the operator told, when a file was not written.
  bool SaveVehicles(int without = 0);
  // Vehicles.txt without the row `without` (0: every row), then the grid and
  // the other windows' lists from it; false, told, when the file is unchanged.
  bool SaveVehicleList(int without);
  // Capacity.txt from the load-by list; false, told, when it could not be written.
  bool SaveCapacityUnits();
  bool listUnread_ = false;  // the vehicle file could not be read at the last load
  bool unitsUnread_ = false;  // nor the units file: the units offered are not the file's
  void SetEditMode(bool flag);
  void EnableEntry(bool flag);
  void ClearEntryFields();
  void setMixed(bool ticked);
  void insertUnit(const QString& unit);
  void modifyVehicle();
  void saveVehicleData();
  void deleteVehicle();

  // The grid row the entry was loaded from by Modify: the entry is written
  // back there whatever row the grid's cursor has moved to since.
  int entryRow_ = 0;
};
