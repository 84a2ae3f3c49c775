#pragma once

#include "reports/InvoiceJournal.h"
#include "reports/ReportWindow.h"

#include <QDate>
#include <QStringList>
#include <memory>

class DataGrid;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The invoice report: the invoices of the sales journal in a date range, for
// every account or one, with their sums; printed as the "General Sales
// Report"; the journal purged by range or whole.
class frmInvoiceReport : public ReportWindow {
 public:
  frmInvoiceReport();

  QPushButton* cmdSales[5] = {};
  QRadioButton* optAcct[2] = {};
  QListWidget* lstAccounts = nullptr;
  DataGrid* fgSales = nullptr;
  QLabel* lblTotal[4] = {};
  QLabel* Label1[6] = {};  // 0 "Start Date", 1 "End Date", 2 to 5 the totals' labels
  QLabel* Image1 = nullptr;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;

  void cmdSales_Click(int index);
  void optAcct_Click(int index);
  void lstAccounts_Click();

  // The range of the last grid load, which a printout states.
  QDate LoadedStart() const { return loadedStart_; }
  QDate LoadedEnd() const { return loadedEnd_; }

 protected:
  void LoadGrid() override { LoadSalesGrid(); }
  void BeforePreset() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void LoadSalesGrid();
  void ClearSalesTotals();
  void AddSalesTotals(const InvoiceJournal::Invoices& invoices);
  void ShowSalesTotals();
  void ClearSalesGrid();
  void LoadAccountList();
  void PrintSalesReport();
  void PrintSalesReportHeader(const QString& title);
  void PrintSalesReportBody(const QString& title);
  void NewSalesReportPage(const QString& title);

  Money sums_[4];
  QDate loadedStart_;
  QDate loadedEnd_;
  std::shared_ptr<const InvoiceJournal::Invoices> shown_;
  QStringList listed_;  // the entries of lstAccounts
  bool firstShow_ = true;
};
