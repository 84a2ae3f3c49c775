#pragma once

#include "reports/ReportWindow.h"
#include "reports/SoldItemsJournal.h"

#include <QDate>
#include <QStringList>
#include <memory>

class DataGrid;
class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The item sales report: the sold-item records of a date range for the ticked
// inventoried items, one detail row per record and the units sold per item;
// printed as the "Item Sales Report"; the records of the range purged. It
// also keeps the list of inventoried item names that the item files fill.
class frmSalesReport : public ReportWindow {
 public:
  frmSalesReport();

  QListWidget* lstSalesItems = nullptr;
  QPushButton* cmdSales[6] = {};
  DataGrid* fgSalesItems = nullptr;
  DataGrid* fgTotals = nullptr;
  QGroupBox* fraInstructions = nullptr;
  QAction* mnuDelete = nullptr;
  QAction* mnuInstructions = nullptr;
  QLabel* Image2 = nullptr;

  void Form_Load() override;
  void Form_Activate() override;

  void cmdSales_Click(int index);
  void mnuDelete_Click();
  void mnuInstructions_Click();

  // Empties the item list and fills it with the names, sorted, none ticked.
  void FillSalesItems(const QStringList& names);
  QStringList TickedItems() const;

  QDate LoadedStart() const { return loadedStart_; }
  QDate LoadedEnd() const { return loadedEnd_; }

 protected:
  void LoadGrid() override { cmdSales_Click(3); }
  QDate DefaultStart(const QDate& today) const override { return today.addDays(-30); }

 private:
  void LoadSoldItems();
  void ClearItemSalesGrids();
  void ComputeItemTotals();
  // The page header with the sales list's headings; sets where the rows begin.
  void PrintItemSalesHeader();
  // The top of a page, down to the range line; returns the y where the
  // headings of a list stand.
  double PrintItemSalesPageTop();
  void PrintItemSalesColumnHeadings(double y);
  // The totals list's name and heading, from the current position.
  void PrintItemTotalsHeadings();
  void PrintItemSalesBody();
  // A new page that goes on with the sales list, or with the totals list.
  enum class ItemSalesList { Sales, Totals };
  void NewItemSalesPage(ItemSalesList list);

  std::shared_ptr<const SoldItemsJournal::Sales> sales_;
  QDate loadedStart_;
  QDate loadedEnd_;
};
