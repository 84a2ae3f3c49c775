#pragma once

#include "platform/Forms.h"
#include "scheduling/WeeklySchedule.h"

#include <QDate>
#include <QStringList>

class DataGrid;
class DatePicker;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// "View Scheduled Deliveries": the scheduled deliveries of a date range, for
// every vehicle or one, in date and time order, with Remove, Reschedule and a
// printed report of what is listed. Every activation resets the range, drops
// the vehicle filter, empties the grid and rescans the deliveries folder.
class frmWeekly : public Form {
 public:
  frmWeekly();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload() override;

  // Buttons 0 "&Return to Menu", 1 "Today", 2 "Remove Delivery", 3 "&Load
  // Grid", 4 "&Print Schedule", 5 "Next Year", 6 "Next Month", 7 "Next Qtr",
  // 8 "Reschedule Delivery", 9 "Save Delivery", 10 "Exit w/o Saving".
  void cmdweekly_Click(int index);
  void ckVehicle_Click();
  void lstVehicles_Click();
  void DTStarting_Change();
  void DTEnding_Change();
  void fgWeekly_Click();

  // The vehicle names for the filter list and the reschedule list, in the
  // order given (the vehicle file's); the taker registered at load.
  void TakeVehicleList(const QStringList& names);

  void FillWeeklyGrid();
  void InvalidDateReset(DatePicker* picker);
  void PrintWeeklySchedule();

  // The range of the last grid load, which the printout states; before any
  // load since the window was shown, the pickers' dates.
  QDate PrintedStart() const;
  QDate PrintedEnd() const;

  const WeeklySchedule::Listing& listing() const { return listing_; }

  DataGrid* fgWeekly = nullptr;
  DatePicker* DTStarting = nullptr;
  DatePicker* DTEnding = nullptr;
  QCheckBox* ckVehicle = nullptr;
  QListWidget* lstVehicles = nullptr;
  QLabel* Label1[15] = {};  // 4, 6, 9 and 14 are the range and vehicle labels
  QPushButton* cmdweekly[11] = {};
  QGroupBox* fraReschedule = nullptr;
  QLabel* lblReschedule[6] = {};
  QLabel* lblDelivery = nullptr;
  QLabel* lblAccount = nullptr;
  QLabel* lblAccountName = nullptr;
  QLabel* lblVehicle = nullptr;
  DatePicker* dtReschedule = nullptr;
  QComboBox* lstTime = nullptr;
  QComboBox* lstRescheduleVehicles = nullptr;


 private:
  void ActivationSteps();
  void LoadGrid();
  void ClearWeeklyGrid();
  void ShowListing();
  void SetRange(const QDate& end);
  void RemoveDelivery();
  void OpenReschedule();
  // Drops the chosen delivery and turns Remove and Reschedule off.
  void ForgetChoice();
  // Chooses the delivery of grid row `row`; a row that holds none chooses nothing.
  void FollowRow(int row);
  // The grid row of the chosen delivery, or -1 when none is chosen.
  int ChosenRow() const;
  void SaveDelivery();
  void CloseReschedule();

  WeeklySchedule::Listing listing_;
  // The deliveries the scan the grid comes from could not read now: the
  // report is not printed while there are any.
  DeliverySlipRoutines::NotReadNow unread_;
  bool loaded_ = false;   // a grid load since the window was last shown
  QString rescheduling_;  // file stem of the delivery the reschedule frame shows
  QString chosen_;        // file stem of the delivery of the current row
};
