#pragma once

#include "masterdata/ItemFiles.h"
#include "platform/Forms.h"

#include <QSet>

class DataGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;

// "Inventoried Items": the deliverable products. Inventoried items (category,
// cost, price, stock, quantity discount, reorder figures) and non-inventoried
// items (stock and reorder figures) are edited through their grids and kept
// in the two item files; the inventoried grid can be filtered by category and
// sorted; the five tally-sheet locations are kept in "/Locations.txt"; the
// inventory report and tally sheets print from the grid. Leaving with "Menu"
// refills the other windows' item lists.
class frmServices : public Form {
 public:
  frmServices();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload() override;

  // Reloads the inventoried grid with the category filter and sort order of the window.
  void LoadSalesItems();

  void cmdServices_Click(int index);
  void fgItems_Click();
  void fgNonItem_Click();
  void ckByCategory_Click();
  void ckCategory_Click();
  void mnuInventoried_Click();
  void mnuNonInventoried_Click();

  // Kinds of item entry: 0 inventoried, 1 non-inventoried. Each frame keeps
  // its own mode: True while an item is modified, False while one is added.
  bool EditMode[2] = {false, false};
  bool SortBySelection = false;

  static constexpr int kButtons = 25;
  QPushButton* cmdServices[kButtons] = {};
  QGroupBox* fraInventoried = nullptr;
  QGroupBox* fraUnInventoried = nullptr;
  QGroupBox* fraTallySheets = nullptr;
  DataGrid* fgItems = nullptr;
  DataGrid* fgNonItem = nullptr;
  QLineEdit* txtDescription[2] = {};
  QComboBox* cboCategory = nullptr;
  QLineEdit* txtCost = nullptr;
  QLineEdit* txtCharge[3] = {};  // 1 sell price, 2 discount price
  QLineEdit* txtDiscountQty = nullptr;
  QLineEdit* txtOnHand = nullptr;
  QLineEdit* txtReorderAmount = nullptr;
  QLineEdit* txtReorderAt = nullptr;
  QLineEdit* txtOnHandNon = nullptr;
  QLineEdit* txtReorderAmountNon = nullptr;
  QLineEdit* txtReorderAtNon = nullptr;
  QCheckBox* ckClearItem = nullptr;
  QCheckBox* ckCategory = nullptr;
  QCheckBox* ckByCategory = nullptr;
  QListWidget* lstSortBy = nullptr;
  QLineEdit* txtTally[5] = {};
  QMenuBar* menuBar = nullptr;
  QAction* mnuInventoried = nullptr;
  QAction* mnuNonInventoried = nullptr;

 private:
  void LoadNonInventoriedGrid();
  // Writes the row's item over record n, or for n = 0 as a new record at the
  // file's own end; the grid shows the file again afterwards.
  ItemFiles::ItemSave WriteInventoriedRecord(int recordNo, int row);
  ItemFiles::ItemSave WriteNonInventoriedRecord(int recordNo, int row);
  bool DeleteInventoriedRecord(int recordNo);
  void ClearLocations();
  void LoadLocations();
  void FillSortFieldList();
  void AddCategory(const QString& category);
  void SortItemsGrid();
  void EnableItemEntry(int kind);
  void DisableItemEntry(int kind);
  void ClearItemEntry(int kind);

  void showFrame(QGroupBox* frame);
  void setBox(QCheckBox* box, bool ticked);
  void addNew(int kind);
  void modifyItem();
  void modifyNonItem();
  void saveItem();
  void saveNonItem();
  void deleteItem();
  void cancelEntry(int kind);
  void printInventory(const QString& title);
  bool entryOpen(int kind) const { return entryOpen_[kind]; }

  bool entryOpen_[2] = {false, false};
  // The record an entry of each frame modifies: the save writes that record
  // whatever row shows it by then.
  int editRecord_[2] = {0, 0};
  QSet<QString> categories_;
  // True while the locations shown could not be read from their file: they
  // are then never saved over it. The same for each grid's item file: its
  // grid shows no item. Each is read again when the window is next opened.
  bool locationsUnread_ = false;
  bool itemsUnread_[2] = {false, false};  // inventoried, non-inventoried
  bool justLoaded_ = false;
};
