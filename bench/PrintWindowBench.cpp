// Times the print window on 10,000 and 50,000 delivery files spread over 250
// work days and 4 vehicles, after one scan of the folder, the window loaded
// offscreen: 20 steps to the next date with the arrows and 20 clicks on a
// vehicle, each of which rebuilds the schedule grid (the table's candidates
// read again from their files). The floor, measured in the same run: opening
// and reading every delivery file once, with no parsing.
//
//   print_window N r   r = mean time of one date step or vehicle click / floor
//
// It ends with "schedule_grid_vs_floor <r at 50,000>".
//
//   bench_print_window [counts...]      (default 10000 50000)

#include "core/files/AppFolder.h"
#include "core/values/RegionalText.h"
#include "masterdata/VehicleLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "platform/MessageService.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTimes.h"
#include "scheduling/frmPrintSchedules.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QDate kToday(2026, 12, 14);  // a Monday
constexpr int kWorkDays = 250;
constexpr int kVehicles = 4;
constexpr int kSteps = 20;

class Answers : public MessageService {
 public:
  MsgAnswer message(const MessagePrompt&) override { return MsgAnswer::Ok; }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  void beep() override {}
  std::optional<QString> openFileDialog(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> colorDialog(const QColor&) override { return {}; }
  std::optional<QFont> fontDialog(const QFont&) override { return {}; }
  bool printerDialog(PrintCanvas&) override { return false; }
};

QString Vehicle(int i) { return QStringLiteral("Truck %1").arg(i); }

void MakeDeliveries(int count) {
  const QString folder = AppFolder::Path();
  QDir(folder).mkpath(QStringLiteral("OmbrelDelivery/Deliveries"));
  QDir(folder).mkpath(QStringLiteral("OmbrelDelivery/DeliveryItems"));
  std::vector<QByteArray> days;
  for (QDate d = kToday; static_cast<int>(days.size()) < kWorkDays; d = d.addDays(1))
    if (d.dayOfWeek() <= 5) days.push_back(RegionalText::FormatShortDate(d).toLatin1());
  const QStringList& times = ProgramUniqueRoutines::DeliveryTimeTexts();
  for (int i = 0; i < count; ++i) {
    const QByteArray slip = QByteArray::number(20260001 + i);
    QByteArray d = slip + "\r\n" + days[static_cast<size_t>(i % kWorkDays)] + "\r\n" +
                   times[(i / kWorkDays) % times.size()].toLatin1() + "\r\n" +
                   (i % 4 == 0 ? "True\r\n0000001\r\n" : "False\r\n\r\n") + Vehicle((i / 7) % kVehicles).toLatin1() +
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

// The floor: every delivery file opened and read whole once.
double FloorMs(qint64& bytes) {
  QElapsedTimer t;
  t.start();
  bytes = 0;
  QDirIterator it(AppFolder::Path() + QStringLiteral("/OmbrelDelivery/Deliveries"), {QStringLiteral("*.txt")},
                  QDir::Files);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) bytes += f.readAll().size();
  }
  return t.nsecsElapsed() / 1e6;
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

  double ratioAt50000 = 0;
  for (int n : counts) {
    QTemporaryDir dir;
    AppFolder::Set(dir.path());
    LayoutStore::SetFile(dir.path() + QStringLiteral("/WindowLayout.ini"));
    MakeDeliveries(n);
    DeliverySlipRoutines::LoadDeliveries(false);  // the one scan

    QStringList vehicles;
    for (int v = 0; v < kVehicles; ++v) vehicles << Vehicle(v);
    HandOutVehicleList(vehicles);
    frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
    Forms::ShowForm(w);

    QElapsedTimer t;
    t.start();
    qint64 rows = 0;
    for (int k = 0; k < kSteps; ++k) {
      w.UpDown1_UpClick();
      rows += w.ScheduleRowCount();
    }
    for (int k = 0; k < kSteps; ++k) {
      w.lstVehicles->setCurrentRow((k + 1) % kVehicles);
      rows += w.ScheduleRowCount();
    }
    const double changeMs = t.nsecsElapsed() / 1e6 / (2 * kSteps);

    qint64 bytes = 0;
    const double floorMs = FloorMs(bytes);
    const double r = changeMs / floorMs;
    if (rows == 0) std::printf("print_window FAILED: no rows listed\n");
    std::printf("print_window %d %.4f   (one change %.2f ms, floor %.1f ms for %lld bytes, %.1f rows a change)\n", n, r,
                changeMs, floorMs, static_cast<long long>(bytes), rows / double(2 * kSteps));
    if (n == 50000) ratioAt50000 = r;
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HandOutVehicleList({});
  }
  std::printf("schedule_grid_vs_floor %.4f\n", ratioAt50000);
  return 0;
}
