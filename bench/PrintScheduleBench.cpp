// Times the printed delivery schedule of 100 and 500 marked deliveries of five
// items each, all on one date and vehicle, printed through the print window
// (loaded offscreen) onto the recording canvas: every entry loads its slip
// from the delivery and items files and is drawn from the window's texts.
//
//   per_delivery N us   the schedule's time per delivery (best of three)
//   floor N us          reading the same delivery and items files whole, no
//                       parsing, per delivery
//   pdf N us            for information: the same schedule into a PDF file
//
// It ends with "schedule_print_vs_floor <ratio at the largest count>".
// Goals: within 10x of the floor, and the time per delivery at 500 within
// 1.5x of that at 100.
//
//   bench_print_schedule [counts...]      (default 100 500)

#include "core/files/AppFolder.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "masterdata/VehicleLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "platform/MessageService.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTimes.h"
#include "scheduling/frmPrintSchedules.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const QDate kToday(2026, 12, 14);  // a Monday
const QString kVehicle = QStringLiteral("Truck 1");
constexpr int kItems = 5;

// OK to every message, No to every question.
class Answers : public MessageService {
 public:
  int boxes = 0;
  MsgAnswer message(const MessagePrompt& p) override {
    ++boxes;
    return p.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  void beep() override {}
  std::optional<QString> openFileDialog(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> colorDialog(const QColor&) override { return {}; }
  std::optional<QFont> fontDialog(const QFont&) override { return {}; }
  bool printerDialog(PrintCanvas&) override { return false; }
};

QStringList MakeDeliveries(int count) {
  const QString folder = AppFolder::Path();
  QDir(folder).mkpath(QStringLiteral("OmbrelDelivery/Deliveries"));
  QDir(folder).mkpath(QStringLiteral("OmbrelDelivery/DeliveryItems"));
  const QStringList& times = ProgramUniqueRoutines::DeliveryTimeTexts();
  const QByteArray date = RegionalText::FormatShortDate(kToday).toLatin1();
  QStringList slips;
  for (int i = 0; i < count; ++i) {
    const QByteArray slip = QByteArray::number(20260001 + i);
    slips << QString::fromLatin1(slip);
    QByteArray d = slip + "\r\n" + date + "\r\n" + times[i % times.size()].toLatin1() + "\r\nFalse\r\n\r\n" +
                   kVehicle.toLatin1() + "\r\n" + QByteArray::number(1000 + i) + "\r\nCustomer " +
                   QByteArray::number(i) + "\r\nPO 77\r\nBack door\r\n";
    for (const char* line : {"Customer", "12 Quay Street", "Unit 4", "Springfield", "IL", "62701", "Customer",
                             "3 Dock Road", "", "Springfield", "IL", "62702"})
      d += "\"" + QByteArray(line) + "\"\r\n";
    QFile f(folder + "/OmbrelDelivery/Deliveries/" + slip + ".txt");
    f.open(QIODevice::WriteOnly);
    f.write(d);
    QByteArray items = slip + "\r\n" + QByteArray::number(kItems) + "\r\n";
    for (int k = 0; k < kItems; ++k) items += "2\r\nSourdough loaf " + QByteArray::number(k) + "\r\n$3.50\r\n$7.00\r\n";
    items += "\"$35.00\"\r\n";
    QFile fi(folder + "/OmbrelDelivery/DeliveryItems/" + slip + ".txt");
    fi.open(QIODevice::WriteOnly);
    fi.write(items);
  }
  return slips;
}

// The floor: each delivery's two files read whole, nothing parsed.
double FloorMs(const QStringList& slips) {
  const QString folder = AppFolder::Path();
  QElapsedTimer t;
  t.start();
  qint64 bytes = 0;
  for (const QString& slip : slips) {
    for (const char* sub : {"/OmbrelDelivery/Deliveries/", "/OmbrelDelivery/DeliveryItems/"}) {
      QFile f(folder + QLatin1String(sub) + slip + QStringLiteral(".txt"));
      if (f.open(QIODevice::ReadOnly)) bytes += f.readAll().size();
    }
  }
  if (bytes == 0) std::printf("floor FAILED: nothing read\n");
  return t.nsecsElapsed() / 1e6;
}

double PrintMs(frmPrintSchedules& w, PrintCanvas& canvas) {
  InstallPrinter(&canvas);
  QElapsedTimer t;
  t.start();
  const auto outcome = PrinterRoutines::RunPrintJob(QStringLiteral("Sample"), false, [&w](PrintCanvas&) {
    PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
    w.PrintDeliverySchedule();
  });
  const double ms = t.nsecsElapsed() / 1e6;
  InstallPrinter(nullptr);
  if (outcome != PrinterRoutines::PrintOutcome::Printed) std::printf("print FAILED\n");
  return ms;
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
  if (counts.empty()) counts = {100, 500};

  double lastRatio = 0, firstPer = 0, lastPer = 0;
  for (size_t c = 0; c < counts.size(); ++c) {
    const int n = counts[c];
    QTemporaryDir dir;
    AppFolder::Set(dir.path());
    LayoutStore::SetFile(dir.path() + QStringLiteral("/WindowLayout.ini"));
    const QStringList slips = MakeDeliveries(n);

    DeliverySlipRoutines::LoadDeliveries(false);
    HandOutVehicleList({kVehicle});
    frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
    Forms::ShowForm(w);
    w.cmdPrint_Click(6);  // Select All
    if (w.ScheduleRowCount() != n) std::printf("grid FAILED: %d rows for %d deliveries\n", w.ScheduleRowCount(), n);

    double printMs = 1e18, floorMs = 1e18;
    int pages = 0;
    for (int round = 0; round < 3; ++round) {
      RecordingCanvas canvas;
      floorMs = std::min(floorMs, FloorMs(slips));
      printMs = std::min(printMs, PrintMs(w, canvas));
      pages = 0;
      int entries = 0;
      for (const RecordingCanvas::Op& op : canvas.ops) {
        if (op.kind == RecordingCanvas::Kind::NewPage) ++pages;
        if (op.kind == RecordingCanvas::Kind::Text && op.text == u"Sourdough loaf 0") ++entries;
      }
      if (entries != n) std::printf("print FAILED: %d entries for %d deliveries\n", entries, n);
    }
    const QString pdfFile = dir.path() + QStringLiteral("/schedule.pdf");
    PdfCanvas pdf(pdfFile);
    const double pdfMs = PrintMs(w, pdf);

    const double per = printMs * 1000 / n;
    lastRatio = printMs / floorMs;
    if (c == 0) firstPer = per;
    lastPer = per;
    std::printf("per_delivery %d %.1f us   (schedule %.1f ms, %d pages; floor %.1f ms = %.1f us each; ratio %.2f)\n", n,
                per, printMs, pages + 1, floorMs, floorMs * 1000 / n, lastRatio);
    std::printf("pdf %d %.1f us   (%.1f ms, for information)\n", n, pdfMs * 1000 / n, pdfMs);
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (counts.size() > 1) std::printf("per_delivery_growth %.2f\n", lastPer / firstPer);
  std::printf("schedule_print_vs_floor %.2f\n", lastRatio);
  InstallMessageService(nullptr);
  return 0;
}
