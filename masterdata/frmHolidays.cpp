/*
 * Keeps the list of holiday dates: the operator clicks dates from today on in a calendar, and Save
 * writes the list to the holidays file before returning to the main menu. Each activation reads
 * the file, lists only the dates from today on and writes it straight back, so past dates drop out
 * of it. listUnread_ marks a list that is not the file's content, and SaveHolidays refuses to
 * write such a list. Redo deletes the file and empties the list.
 */
#include "masterdata/frmHolidays.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/entry/FlexGrid.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/hub/MainMenu.h"
#include "core/values/RegionalText.h"
#include "masterdata/Holidays.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

frmHolidays::frmHolidays() : Form(QStringLiteral("frmHolidays"), QStringLiteral("OmbrelDelivery")) {}

void frmHolidays::Form_Load() {
  setWindowTitle(QStringLiteral("Block Holidays"));
  auto* layout = new QGridLayout(this);

  MonthView1 = new QCalendarWidget(this);
  MonthView1->setObjectName(QStringLiteral("MonthView1"));
  MonthView1->setToolTip(QStringLiteral("Click to add a date to  the list"));
  MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  connect(MonthView1, &QCalendarWidget::clicked, this, [this](QDate d) { MonthView1_DateClick(d); });
  // Return on a day of the calendar marks it, as a click does.
  connect(MonthView1, &QCalendarWidget::activated, this, [this](QDate d) { MonthView1_DateClick(d); });

  lstHolidays = new QListWidget(this);
  lstHolidays->setObjectName(QStringLiteral("lstHolidays"));
  lstHolidays->setToolTip(QStringLiteral("Displays selected Holidays"));

  const char* const captions[3][2] = {
      {"&Menu", "Return to Main Menu"},
      {"&Save Holidays List", "Saves these date and prevents work scheduling on them"},
      {"&Redo", "Clears the list, start over"}};
  for (int i = 0; i < 3; ++i) {
    cmdHolidays[i] = new QPushButton(QLatin1String(captions[i][0]), this);
    cmdHolidays[i]->setObjectName(QStringLiteral("cmdHolidays_%1").arg(i));
    cmdHolidays[i]->setToolTip(QLatin1String(captions[i][1]));
    connect(cmdHolidays[i], &QPushButton::clicked, this, [this, i] { cmdHolidays_Click(i); });
  }

  const std::pair<int, const char*> labels[] = {{0, "Click on a Date to Mark it as a Holiday"},
                                                {1, "Holidays List"},
                                                {2, "Continue until ALL Holidays are entered"},
                                                {4, "Click"},
                                                {5, "Click Redo to Start over"}};
  for (const auto& [index, text] : labels) {
    // Label1 gets entries 0, 1, 2, 4 and 5 only, and the layout below uses just these.
    Label1[index] = new QLabel(QLatin1String(text), this);
    Label1[index]->setObjectName(QStringLiteral("Label1_%1").arg(index));
  }
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));

  layout->addWidget(Image1, 0, 0);
  layout->addWidget(Label1[0], 0, 1);
  layout->addWidget(Label1[1], 0, 2);
  layout->addWidget(MonthView1, 1, 0, 3, 2);
  layout->addWidget(lstHolidays, 1, 2, 3, 1);
  layout->addWidget(Label1[2], 4, 0, 1, 2);
  layout->addWidget(Label1[4], 5, 0);
  layout->addWidget(Label1[5], 5, 1);
  layout->addWidget(cmdHolidays[2], 4, 2);
  layout->addWidget(cmdHolidays[1], 5, 2);
  layout->addWidget(cmdHolidays[0], 6, 2);
  resize(620, 380);
}

void frmHolidays::Form_Activate() {
  // The calendar opens on today and today's month, whatever was chosen on the last visit.
  MonthView1->setSelectedDate(Clock::Today());
  MonthView1->setCurrentPage(Clock::Today().year(), Clock::Today().month());
  LoadHolidays();
}

void frmHolidays::Form_Deactivate() { FlexGrid::UnhookGrid(); }

void frmHolidays::addDate(const QDate& date) {
  auto* item = new QListWidgetItem(RegionalText::FormatShortDate(date), lstHolidays);
  // The list shows the regional short date, while the QDate itself rides in UserRole; duplicate
  // checks and saves use that, so the shown text is never parsed back.
  item->setData(Qt::UserRole, date);
}

void frmHolidays::LoadHolidays() {
  lstHolidays->clear();
  // Reset before the look-up, so a file found missing leaves an empty list that a save may write
  // as a new file.
  listUnread_ = false;
  // Opening the window makes no file where there is none.
  switch (BasicDiskRoutines::LookUp(Holidays::kHolidaysFile)) {
    case BasicDiskRoutines::Presence::Missing:
      return;
    // Whether the file exists cannot be told: the list counts as unread, so no save can put an
    // empty list over a file that may hold dates.
    case BasicDiskRoutines::Presence::Unknown:
      listUnread_ = true;
      TellUnread();
      return;
    case BasicDiskRoutines::Presence::File:
      break;
  }
  if (!ShowFileDates()) return;
  // The file loses the past dates (and any line that held no date).
  SaveHolidays();
}

// Lists the dates of the file from today on. False, the list left empty and
// the operator told, when the file cannot be read now.
bool frmHolidays::ShowFileDates() {
  lstHolidays->clear();
  const auto dates = Holidays::ReadHolidays();
  listUnread_ = !dates;
  if (!dates) {
    TellUnread();
    return false;
  }
  const QDate today = Clock::Today();
  // A date equal to today stays listed; the dates keep the file's order.
  for (const QDate& d : *dates)
    if (d >= today) addDate(d);
  return true;
}

void frmHolidays::TellUnread() {
  ApplicationRoutines::TellCannotRead(QStringLiteral("Holidays.txt"),
                                      QStringLiteral("The Holiday List is shown empty and is not saved over the file: "
                                                     "close this window and open it again later."),
                                      windowTitle());
}

// Writes the list; a list that could not be written is said so, the file
// staying as it was. A list that is not the file's is never written.
bool frmHolidays::SaveHolidays() {
  if (listUnread_) {
    ApplicationRoutines::TellCannotRead(QStringLiteral("Holidays.txt"),
                                        QStringLiteral("The Holiday List could not be Saved: the list shown is not "
                                                       "the file's. Close this window and open it again later."),
                                        windowTitle());
    return false;
  }
  QList<QDate> dates;
  dates.reserve(lstHolidays->count());
  // Dates are written in list order: the file's dates first, then those clicked in since.
  for (int i = 0; i < lstHolidays->count(); ++i) dates.append(lstHolidays->item(i)->data(Qt::UserRole).toDate());
  if (Holidays::WriteHolidays(dates)) return true;
  MsgBox(QStringLiteral("The Holiday List could not be Saved"), MsgButtons::Ok, windowTitle());
  return false;
}

void frmHolidays::MonthView1_DateClick(const QDate& dateClicked) {
  // A refused date always beeps: the calendar gives no other answer.
  if (dateClicked < Clock::Today()) {
    Beep();
    return;
  }
  // A date already listed is refused too, so the list never holds a date twice.
  for (int i = 0; i < lstHolidays->count(); ++i) {
    if (lstHolidays->item(i)->data(Qt::UserRole).toDate() == dateClicked) {
      Beep();
      return;
    }
  }
  addDate(dateClicked);
}

void frmHolidays::leave() {
  // The window unloads before the main menu is shown.
  Forms::Unload(*this);
  Forms::ShowForm(MainMenu::Window());
}

void frmHolidays::cmdHolidays_Click(int index) {
  switch (index) {
    case 0:
      leave();
      break;
    case 1:
      // A list not written stays on screen, to be saved again or left.
      if (!SaveHolidays()) return;
      // The confirmation follows only a successful write.
      MsgBox(QStringLiteral("The Holiday List has been Saved"));
      leave();
      break;
    case 2:
      if (AskBeforeDeleting(QStringLiteral("This will DELETE all Holidays"), MsgButtons::YesNo,
                            QStringLiteral("Clear Holiday List")) == MsgAnswer::No)
        return;
      // The file goes first; the list is emptied only when that works, so list and file agree.
      if (!Holidays::DeleteHolidays()) {
        MsgBox(QStringLiteral("The Holiday List could not be Deleted"), MsgButtons::Ok, windowTitle());
        // After a failed delete the list is shown again from the file, dropping any dates added
        // since.
        ShowFileDates();
        return;
      }
      lstHolidays->clear();
      listUnread_ = false;  // the file is gone: the empty list is the file's
      // Redo stays in the window, so dates can be entered again at once.
      break;
    default:
      break;
  }
}
