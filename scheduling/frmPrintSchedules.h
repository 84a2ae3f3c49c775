#pragma once

#include "core/values/Money.h"
#include "platform/Forms.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/PrintSchedule.h"
#include "scheduling/SlipMoney.h"

#include <QDate>
#include <QSet>
#include <QStringList>
#include <vector>

class DataGrid;
class DatePicker;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
struct ItemLists;

// "Print Delivery Schedules and Invoices": the deliveries of one date and one
// vehicle in time order, marked for printing; the slip of a clicked delivery
// with its items, taxes, delivery charge and totals, which items can be added
// to before its invoice prints. Loaded hidden at start-up; every activation
// starts again from the next work day and the first vehicle.
//
// The window's routines live in several files: this window's own handlers in
// frmPrintSchedules.cpp, the printed schedule and the print cycle with posting
// in files of their own, each declared in its block below.
class frmPrintSchedules : public Form {
 public:
  frmPrintSchedules();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // ---- Date, vehicle and the schedule grid ----
  void Initform();
  void DTPicker1_Change();
  void UpDown1_DownClick();
  void UpDown1_UpClick();
  void lstVehicles_Click();
  void LoadScheduleGrid();
  void fgSchedule_Click();
  // One handler for the button array cmdPrint(0) to cmdPrint(13).
  void cmdPrint_Click(int index);
  // lstWorkSchedule := the customers of the marked rows, in grid order.
  void FillWorkScheduleList();

  // ---- The slip shown ----
  // Shows the slip of the delivery row whose slip number (column 3) is `slip`,
  // read from that row's own files. False, after telling the operator, with
  // the slip frame emptied and hidden, when its delivery file is missing or
  // shorter than 22 lines, or its items file is damaged (fewer rows than its
  // count, or no amount): such a slip is never printed or posted.
  bool LoadSlip(const QString& slip);
  // The same for one schedule row, read from that row's own files: the way
  // to show a marked row's slip when two files may carry one slip number.
  bool LoadSlipOfRow(int row);
  // fgItems and lblTotal from the slip's items as its items file holds them
  // (a missing file is a slip without items).
  void ShowSlipItems(const DeliverySlipRoutines::DeliveryItems& items);

  // ---- Slip money ----
  void SetupTaxOptions();
  void ComputeTaxes(Money subtotal);
  void UpdateGrandTotal();
  void CalcSubtotal();

  // ---- Adding items ----
  void PrefillAddItems();
  void MergeAddedItems();
  void fgAddItems_Click();
  // A quantity box holding "0" is emptied before a typed key takes effect.
  void txtQuantity_KeyDown();
  void optTax_Click(int index);

  // ---- The lists other windows hand over ----
  void TakeVehicleList(const QStringList& names);
  void TakeItemLists(const ItemLists& lists);

  // ---- What other routines of the window read ----
  // Data rows of the schedule grid are 1 to ScheduleRowCount().
  int ScheduleRowCount() const;
  // A row is marked exactly when its column 0 is not empty.
  bool IsMarked(int row) const;
  // The slip number a row shows (column 3), and the stem of the files the row
  // came from: every file of the row is read, rewritten or deleted by the stem.
  QString SlipOfRow(int row) const;
  QString StemOfRow(int row) const;
  // The row of the slip shown (0 when none) and the stem of its files.
  int SlipRow() const { return slipRow_; }
  QString SlipStem() const;
  QDate PickedDate() const;
  // The selected vehicle; empty when the list has none selected.
  QString PickedVehicle() const;
  const std::vector<PrintSchedule::Row>& ScheduleRows() const { return rows_; }

  // ---- Printing the schedule (its own file) ----
  // The schedule of the marked rows as one document, under the busy pointer
  // (the default again however it ends). Traps nothing: the caller's print
  // job reports a slip that cannot be read as a print error.
  void PrintDeliverySchedule();
  void PrintScheduleHeader(const QString& title);
  void PrintItemHeadings();
  // Every marked row once, in grid order, each by its own slip.
  void PrintScheduleBody();
  // Loads the slip into the slip frame and prints its entry.
  void PrintScheduleEntry(const QString& slip, const QString& deliveryCharge);
  // The entry of the slip the frame shows now.
  void PrintShownSlipEntry(const QString& deliveryCharge);
  void NewSchedulePage();

  // ---- The print cycle, the invoice counter and posting (their own file) ----
  // "&Print": the schedule, then each marked delivery's invoice, confirmed by
  // the operator, posted and its delivery processed. One cycle at a time.
  void PrintCycle();
  // Prints the invoice of the slip shown (schedule row `row`) until the
  // operator confirms it or gives it up, then posts it. False when the
  // posting failed: the cycle stops there.
  bool PrintInvoice(int row);
  // lblInvoice := the counter's number (read, repaired, rewritten).
  void LoadInvoiceNumber();
  // The shown number + 1 becomes the counter.
  bool NextInvoiceNumber();
  bool WriteInvoiceNumber(qint32 number);
  // Hand the slip's values over to the posting, which writes all of them or none.
  void WriteSoldItems(int rowCount);
  void WriteTaxRecords(const QString& tax1, const QString& tax2, const QString& heading1, const QString& heading2,
                       const QString& reference);
  void WriteReceivable();
  // "Save Slip": the slip shown, with its items, as a new one-time delivery.
  void SaveSlip();

  // ---- Controls ----
  DatePicker* DTPicker1 = nullptr;
  QToolButton* UpDown1[2] = {};  // 0 previous date (down), 1 next date (up)
  QLabel* lblWeekday = nullptr;
  QListWidget* lstVehicles = nullptr;
  DataGrid* fgSchedule = nullptr;
  QGroupBox* fraSchedule = nullptr;
  QListWidget* lstWorkSchedule = nullptr;
  QLabel* Label1[15] = {};  // 14 is the vehicle and date line
  QCheckBox* ckPrintWorkSchedule = nullptr;
  QCheckBox* ckMInvoices = nullptr;
  QCheckBox* ckPopulated = nullptr;
  QRadioButton* optTax[3] = {};
  QLineEdit* txtDeliveryCharge = nullptr;

  QGroupBox* fraSlip = nullptr;
  QLabel* lblCustomer[6] = {};   // sold-to: name, street, apartment, city, state, zip
  QLineEdit* txtShipto[6] = {};  // deliver-to, the same order
  QLabel* lblAcctNo = nullptr;
  QLabel* lblTime = nullptr;
  DataGrid* fgItems = nullptr;
  QLabel* lblTotal = nullptr;
  QLabel* lblCharge = nullptr;
  QLabel* lblGrandtotal = nullptr;
  QGroupBox* fraTax = nullptr;
  QLabel* lblTaxHeading1 = nullptr;
  QLabel* lblTaxHeading2 = nullptr;
  QLabel* lblTax1 = nullptr;
  QLabel* lblTax2 = nullptr;
  QGroupBox* fraInvoiceNo = nullptr;
  QLabel* lblInvoice = nullptr;

  QGroupBox* fraAddItems = nullptr;
  DataGrid* fgAddItems = nullptr;
  QLineEdit* txtQuantity = nullptr;

  QPushButton* cmdPrint[14] = {};

  // The seven weekday names, Sunday first.
  QStringList WeekdayNames;

 private:
  void ShowRows();
  void SetMark(int row, bool marked);
  // The charge every delivery row starts with: the set-up's fixed delivery
  // charge when it adds one, else 0.
  QString StartingCharge();
  void EmptySlip();
  int RowOfSlip(const QString& slip) const;
  bool LoadSlipAt(int row, const QString& slip);
  SlipMoney::TaxOptions TaxOptionState() const;
  // Amount texts that could not be read; each is told once per activation.
  void TellUnreadable(const QStringList& texts);
  void EnterCharge();
  void ClearCharge();
  void AddToGrid();
  void AddItemsToSlip();

  std::vector<PrintSchedule::Row> rows_;
  // The deliveries the grid lacks because they cannot be read now; the
  // schedule is not printed from it while there are any. Each is told once
  // per activation.
  DeliverySlipRoutines::NotReadNow unread_;
  QSet<QString> toldUnread_;
  int slipRow_ = 0;
  QString slipStem_;
  QSet<QString> told_;
  // Items of the slip shown that the operator cleared in the add-items grid
  // (and that no later prefill showed again): their slip rows go at "Add
  // Items to Delivery Slip".
  QSet<QString> cleared_;
};
