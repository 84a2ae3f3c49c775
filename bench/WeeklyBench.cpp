// Times the scheduled-deliveries view on 10,000 and 50,000 delivery files
// (dates spread over the year from today, the 44 times in turn, five
// vehicles, one delivery in four recurring), the window loaded offscreen with
// every prompt answered (No only to deleting a recurring slip):
//
//   fill_all N r   Load Grid over the whole year and every vehicle, against a
//                  floor: a plain loop over the table that reads each date,
//                  applies the same range and vehicle test and builds the ten
//                  cell texts of each listed delivery (no grid, no sort).
//   fill_day N r   the same for one day and one vehicle.
//   remove N r     100 deliveries (every fourth recurring, moved on) removed
//                  one after another through the Remove button with the year
//                  listed, against one rescan of the same folder.
//
// It ends with "weekly_remove_vs_scan <r of remove at 50,000>".
//
//   bench_weekly [counts...]      (default 10000 50000)

#include "core/files/AppFolder.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "platform/MessageService.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTimes.h"
#include "scheduling/WeeklySchedule.h"
#include "scheduling/frmWeekly.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>

namespace {

const QDate kToday(2026, 6, 10);

// Yes to every question but the one about deleting a recurring slip; OK to every message.
class Answers : public MessageService {
 public:
  int boxes = 0;
  MsgAnswer message(const MessagePrompt& p) override {
    ++boxes;
    if (p.buttons != MsgButtons::YesNo) return MsgAnswer::Ok;
    return p.title == u"Delete a Recurring Slip" ? MsgAnswer::No : MsgAnswer::Yes;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  void beep() override {}
  std::optional<QString> openFileDialog(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> colorDialog(const QColor&) override { return {}; }
  std::optional<QFont> fontDialog(const QFont&) override { return {}; }
  bool printerDialog(PrintCanvas&) override { return false; }
};

void MakeDeliveries(int count) {
  const QString folder = AppFolder::Path();
  QDir(folder).mkpath(QStringLiteral("OmbrelDelivery/Deliveries"));
  QDir(folder).mkpath(QStringLiteral("OmbrelDelivery/DeliveryItems"));
  const QStringList& times = ProgramUniqueRoutines::DeliveryTimeTexts();
  for (int i = 0; i < count; ++i) {
    const QByteArray slip = QByteArray::number(20260001 + i);
    const bool recurring = i % 4 == 0;
    const QByteArray date = RegionalText::FormatShortDate(kToday.addDays(i % 365)).toLatin1();
    QByteArray d = slip + "\r\n" + date + "\r\n" + times[i % times.size()].toLatin1() + "\r\n" +
                   (recurring ? "True\r\n0000001\r\n" : "False\r\n\r\n") + "Van " + QByteArray::number(i % 5) +
                   "\r\nA" + QByteArray::number(i) + "\r\nHarbour Bakery\r\nPO 77\r\n\r\n";
    for (int l = 0; l < 12; ++l) d += "\"Harbour Bakery, 12 Quay Street\"\r\n";
    QFile f(folder + "/OmbrelDelivery/Deliveries/" + slip + ".txt");
    f.open(QIODevice::WriteOnly);
    f.write(d);
    QFile items(folder + "/OmbrelDelivery/DeliveryItems/" + slip + ".txt");
    items.open(QIODevice::WriteOnly);
    items.write(slip + "\r\n1\r\n2\r\nBread\r\n$3.50\r\n$7.00\r\n\"$7.00\"\r\n");
  }
}

// The floor: the table walked once, each date read, the filter applied and
// the ten texts of each listed delivery built.
double FloorMs(const WeeklySchedule::Filter& filter, int& listed) {
  QElapsedTimer t;
  t.start();
  std::vector<std::array<QString, 10>> cells;
  for (const ScheduledDelivery& e : DeliverySlipRoutines::Scheduled()) {
    const QDate d = RegionalText::ParseDate(e.Date);
    if (!WeeklySchedule::Fits(filter, d, e.Vehicle)) continue;
    cells.push_back({e.SlipNo, e.AccountNo, e.AccountName, RegionalText::FormatShortDate(d), e.Time, e.Vehicle,
                     WeeklySchedule::FrequencyText(e), WeeklySchedule::DateKey(d), WeeklySchedule::TimeKey(e.Time),
                     e.FileStem});
  }
  listed = static_cast<int>(cells.size());
  return t.nsecsElapsed() / 1e6;
}

double LoadGridMs(frmWeekly& w) {
  QElapsedTimer t;
  t.start();
  w.cmdweekly_Click(3);
  return t.nsecsElapsed() / 1e6;
}

WeeklySchedule::Filter FilterOf(frmWeekly& w) {
  WeeklySchedule::Filter f;
  f.start = w.DTStarting->Value();
  f.end = w.DTEnding->Value();
  f.byVehicle = w.ckVehicle->isChecked();
  if (w.lstVehicles->currentItem()) f.vehicle = w.lstVehicles->currentItem()->text();
  return f;
}

// Best of three of Load Grid and of the floor, as "name N r".
double Fill(const char* name, int n, frmWeekly& w) {
  double floor = 1e18, fill = 1e18;
  int listed = 0;
  for (int round = 0; round < 3; ++round) {
    floor = std::min(floor, FloorMs(FilterOf(w), listed));
    fill = std::min(fill, LoadGridMs(w));
  }
  const int rows = w.fgWeekly->Rows() - 1;
  if (rows != std::max(listed, 1)) std::printf("%s FAILED: %d rows, %d listed by the floor\n", name, rows, listed);
  std::printf("%s %d %.2f   (load grid %.1f ms, floor %.1f ms, %d rows)\n", name, n, fill / floor, fill, floor, listed);
  return fill / floor;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Clock::SetToday(kToday);
  Answers answers;
  InstallMessageService(&answers);

  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10000, 50000};

  double removeRatio = 0;
  for (int n : counts) {
    QTemporaryDir dir;
    AppFolder::Set(dir.path());
    LayoutStore::SetFile(dir.path() + QStringLiteral("/WindowLayout.ini"));
    MakeDeliveries(n);

    frmWeekly& w = Forms::Get<frmWeekly>();
    w.TakeVehicleList({QStringLiteral("Van 0"), QStringLiteral("Van 1"), QStringLiteral("Van 2"),
                       QStringLiteral("Van 3"), QStringLiteral("Van 4")});
    Forms::ShowForm(w);  // the activation scans the folder

    // The whole year, every vehicle.
    w.DTStarting->setValue(kToday);
    w.DTEnding->setValue(kToday.addYears(1));
    Fill("fill_all", n, w);

    // One day, one vehicle.
    w.DTEnding->setValue(kToday.addDays(100));
    w.DTStarting->setValue(kToday.addDays(100));
    w.ckVehicle->click();
    w.lstVehicles->setCurrentRow(0);  // "Van 0": the vehicle of the deliveries of that day
    Fill("fill_day", n, w);
    w.ckVehicle->click();

    // 100 removals with the year listed, every fourth a recurring slip moved on.
    w.DTStarting->setValue(kToday);
    w.DTEnding->setValue(kToday.addYears(1));
    w.cmdweekly_Click(3);
    const int before = w.fgWeekly->Rows() - 1;
    double removeMs = 0;
    int row = 1;
    for (int k = 0; k < 100; ++k) {
      const bool recurring = k % 4 == 0;
      // The next row of the kind wanted, spread through the grid.
      row = (row + 397) % (w.fgWeekly->Rows() - 1) + 1;
      while ((w.fgWeekly->TextMatrix(row, 6) != u"One Time") == !recurring) row = row % (w.fgWeekly->Rows() - 1) + 1;
      w.fgWeekly->setRow(row);
      w.fgWeekly->setCol(0);
      w.fgWeekly_Click();
      QElapsedTimer t;
      t.start();
      w.cmdweekly_Click(2);
      removeMs += t.nsecsElapsed() / 1e6;
    }
    const int after = w.fgWeekly->Rows() - 1;
    QElapsedTimer t;
    t.start();
    DeliverySlipRoutines::LoadDeliveries(false);
    const double scanMs = t.nsecsElapsed() / 1e6;
    if (before - after < 75 || before - after > 100 || DeliverySlipRoutines::ScheduledCount() != n - 75)
      std::printf("remove FAILED: %d rows before, %d after, %d in the folder\n", before, after,
                  DeliverySlipRoutines::ScheduledCount());
    const double r = removeMs / scanMs;
    std::printf("remove %d %.2f   (100 removes %.1f ms, one scan %.1f ms)\n", n, r, removeMs, scanMs);
    if (n == 50000) removeRatio = r;
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::printf("weekly_remove_vs_scan %.2f\n", removeRatio);
  return 0;
}
