#pragma once

#include "platform/Forms.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QListWidget;
class QPushButton;

// "Block Holidays": the operator clicks the business's holidays on a month
// calendar; they are kept in "/Holidays.txt", and past ones drop out each
// time the window becomes active. Unloaded when left.
class frmHolidays : public Form {
 public:
  frmHolidays();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;

  void MonthView1_DateClick(const QDate& dateClicked);
  void cmdHolidays_Click(int index);

  QCalendarWidget* MonthView1 = nullptr;
  QListWidget* lstHolidays = nullptr;
  QPushButton* cmdHolidays[3] = {};
  QLabel* Label1[6] = {};  // index 3 is not used
  QLabel* Image1 = nullptr;

 private:
  void LoadHolidays();
  bool SaveHolidays();
  bool ShowFileDates();
  void TellUnread();
  void addDate(const QDate& date);
  void leave();
  // The file could not be read when the list was last filled from it: the
  // list is not the file's, and is never saved over it.
  bool listUnread_ = false;
};
