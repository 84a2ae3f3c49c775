// Times the scan of the deliveries folder (LoadDeliveries without handling
// past deliveries) beside a floor measured in the same run: listing the same
// folder and reading every file whole with no parsing. One line per number of
// delivery files, then "scan_vs_floor <ratio at 10,000 files>".
//
// Then the start-up handling of past deliveries: N recurring deliveries dated
// before today, a holiday list of 365 dates, every question answered at once
// (No: move it on). One line per N, then "past_per_delivery_us <at 10,000>".
//
// Under each scan line, the start's sweep of what stopped replaces left over
// the same folders.
//
// Under each line, where the time went: read (the folder and the files),
// parse (their lines, the sort), decide (questions, next dates, messages),
// write (the moved deliveries' new files), sync (making them durable and
// putting them in place).
//
//   bench_scan [counts...]      (default 1000 10000 50000; past: 1000 10000)

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ReplaceLeftovers.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/DeliverySlipRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Answers every question with No and every message with OK, without waiting.
class AnswerAtOnce : public MessageService {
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

void MakeHolidays() {
  QFile f(AppFolder::Path() + "/Holidays.txt");
  f.open(QIODevice::WriteOnly);
  // Tuesdays and Thursdays from the week the deliveries move into, 365 dates.
  QDate d(2028, 1, 4);
  for (int i = 0; i < 365; ++i, d = d.addDays(i % 2 ? 2 : 5)) f.write("#" + d.toString(Qt::ISODate).toLatin1() + "#\r\n");
}

void MakeDeliveries(int count) {
  const QString folder = AppFolder::Path();
  QDir(folder).mkpath(QStringLiteral("OmbrelDelivery/Deliveries"));
  QDir(folder).mkpath(QStringLiteral("OmbrelDelivery/DeliveryItems"));
  for (int i = 0; i < count; ++i) {
    const QByteArray slip = QByteArray::number(20260001 + i);
    QByteArray d = slip + "\r\n" + QByteArray::number(1 + i % 12) + "/" + QByteArray::number(1 + i % 28) +
                   "/2027\r\n08:00am\r\nTrue\r\n0000001\r\nVan " + QByteArray::number(i % 5) +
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

double FloorMs() {
  QElapsedTimer t;
  t.start();
  qint64 bytes = 0;
  QDirIterator it(AppFolder::Path() + "/OmbrelDelivery/Deliveries", {QStringLiteral("*.txt")}, QDir::Files);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) bytes += f.readAll().size();
  }
  if (bytes == 0) std::printf("nothing read\n");
  return t.nsecsElapsed() / 1e6;
}

void PrintSplit(const DeliverySlipRoutines::ScanSplit& s) {
  std::printf("         read %8.1f ms   parse %8.1f ms   decide %8.1f ms   write %8.1f ms   sync %8.1f ms\n",
              s.readNs / 1e6, s.parseNs / 1e6, s.decideNs / 1e6, s.writeNs / 1e6, s.syncNs / 1e6);
}

double ScanMs(int expected, DeliverySlipRoutines::ScanSplit& split) {
  QElapsedTimer t;
  t.start();
  DeliverySlipRoutines::LoadDeliveries(false);
  const double ms = t.nsecsElapsed() / 1e6;
  split = DeliverySlipRoutines::LastScanSplit();
  if (DeliverySlipRoutines::ScheduledCount() != expected) std::printf("scan FAILED: %d entries\n", DeliverySlipRoutines::ScheduledCount());
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 10000, 50000};

  double ratioAt10k = 0;
  for (int n : counts) {
    QTemporaryDir dir;
    AppFolder::Set(dir.path());
    MakeDeliveries(n);
    double floor = 1e18, scan = 1e18;
    DeliverySlipRoutines::ScanSplit best;
    for (int round = 0; round < 3; ++round) {  // best of three, warm cache
      floor = std::min(floor, FloorMs());
      DeliverySlipRoutines::ScanSplit split;
      const double ms = ScanMs(n, split);
      if (ms < scan) {
        scan = ms;
        best = split;
      }
    }
    std::printf("files %6d   scan %9.1f ms   floor %9.1f ms   ratio %.2f   per file %.1f us\n", n, scan, floor,
                scan / floor, scan * 1000 / n);
    PrintSplit(best);
    // The start's sweep of what stopped replaces left, over the same folders.
    double sweep = 1e18;
    for (int round = 0; round < 3; ++round) {
      QElapsedTimer t;
      t.start();
      BasicDiskRoutines::RemoveStoppedReplaceLeftovers();
      sweep = std::min(sweep, t.nsecsElapsed() / 1e6);
    }
    std::printf("         the start's sweep of stopped replaces' new files %.1f ms (%.2f of the scan)\n", sweep,
                sweep / scan);
    if (n == 10000) ratioAt10k = scan / floor;
  }
  std::printf("scan_vs_floor %.2f\n", ratioAt10k);

  AnswerAtOnce answers;
  InstallMessageService(&answers);
  OmbrelDeliveryMasterModule::WorkDays = 5;
  Clock::SetToday(QDate(2028, 1, 3));  // every delivery made above lies before it
  double perDeliveryAt10k = 0;
  for (int n : {1000, 10000}) {
    QTemporaryDir dir;
    AppFolder::Set(dir.path());
    MakeDeliveries(n);
    MakeHolidays();
    answers.boxes = 0;
    QElapsedTimer t;
    t.start();
    DeliverySlipRoutines::LoadDeliveries(true);
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("past   %6d   handled %9.1f ms   per delivery %.1f us   (%d message boxes)\n", n, ms, ms * 1000 / n,
                answers.boxes);
    PrintSplit(DeliverySlipRoutines::LastScanSplit());
    // The replaced files' old selves are freed by a worker while the program
    // goes on; wait for it here, so that it does not run into the next round.
    QElapsedTimer freeing;
    freeing.start();
    BasicDiskRoutines::WaitForRemovals();
    std::printf("         old files freed meanwhile in %.1f ms more\n", freeing.nsecsElapsed() / 1e6);
    if (n == 10000) perDeliveryAt10k = ms * 1000 / n;
  }
  std::printf("past_per_delivery_us %.1f\n", perDeliveryAt10k);
  return 0;
}
