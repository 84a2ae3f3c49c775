#pragma once

#include "reports/ReportWindow.h"
#include "reports/TaxJournal.h"

#include <QDate>
#include <memory>

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The taxes collected report: the tax records of a date range for the first
// tax, the second or both, with the total collected of each; printed as the
// "Tax Collection Report"; the records of the range purged. Loaded anew at
// each opening and unloaded when left.
class frmTaxForm : public ReportWindow {
 public:
  frmTaxForm();

  QPushButton* cmdTax[4] = {};
  QRadioButton* optTax[3] = {};
  DataGrid* fgTax = nullptr;
  QLineEdit* txtTotal[2] = {};
  QLabel* Label1[4] = {};  // 0 "Starting Date", 1 "Ending Date", 2 and 3 the totals' captions
  QLabel* Image1 = nullptr;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;

  void cmdTax_Click(int index);

  QDate LoadedStart() const { return loadedStart_; }
  QDate LoadedEnd() const { return loadedEnd_; }

 protected:
  void LoadGrid() override { LoadTaxGrid(); }

 private:
  void ClearTaxGrid();
  void LoadTaxGrid();
  void PrintTaxReport();
  void PrintTaxReportHeader(const QString& title);
  void PrintTaxReportBody(const QString& title);
  void NewTaxReportPage(const QString& title);

  Money sums_[2];
  QDate loadedStart_;
  QDate loadedEnd_;
};
