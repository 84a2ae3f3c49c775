// Times the invoice report on large sales journals, through its window
// offscreen, beside floors measured in the same run:
//   - the grid load for all time, all accounts and one account, against
//     reading the journal's bytes in one read;
//   - the purge of a 1% date range (the journal rewritten, its copy refreshed
//     and the grid reloaded), against one synced copy of the journal.
// Prints time, floor, ratio and the peak memory growth of the load for each
// journal size, and where the time goes: for a load, the journal's reading
// and the rest (the grid, the totals); for a purge, the rewrite of the journal
// with its copy and the grid's reload that ends it. Ends with
// "reports_worst_vs_floor <largest ratio>" for the largest size.
//
//   bench_reports [counts...]      (default 100000 1000000)

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/DataFolders.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "platform/MessageService.h"
#include "core/settings/SetupSettings.h"
#include "reports/frmInvoiceReport.h"
#include "reports/frmSalesReport.h"
#include "reports/frmTaxForm.h"
#include "reports/InvoiceJournal.h"
#include "reports/SoldItemsJournal.h"
#include "reports/TaxJournal.h"
#include "scheduling/PostingRecords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

// Answers every question with Yes and says nothing.
class YesService : public QtMessageService {
 public:
  // Yes to every Yes/No question lets each purge's confirmation go through without a prompt, and
  // OK closes every other message the same way.
  MsgAnswer message(const MessagePrompt& p) override {
    return p.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
  }
  void beep() override {}
};

const QDate kToday(2026, 12, 14);
constexpr int kAccounts = 30000;

// Pads the number to five digits, so account 1234 becomes "AC01234" and every account number has
// the same length.
QString AccountNo(int i) { return QStringLiteral("AC%1").arg(i, 5, 10, QLatin1Char('0')); }

// Writes count journal records in posting order, buffering them and writing in blocks of at least
// 125 * 8192 bytes. If the file can't be opened it returns without writing, and the journal is
// left absent.
void WriteJournal(const QString& path, qint64 count) {
  using namespace PostingRecords;
  const auto& layout = SalesJournalLayout();
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  const QDate first = kToday.addYears(-10);
  // Counts ten years of days, both ends included. With the two leap days between the dates that is
  // 3653.
  const qint64 days = first.daysTo(kToday) + 1;
  QByteArray block;
  block.reserve(125 * 8192);
  SalesJournalRecord r;
  for (qint64 i = 0; i < count; ++i) {
    // 7919 shares no factor with 30000, so the first 30000 records use each account exactly once.
    // For example, i = 1 gives AC07919 and i = 4 gives 31676 % 30000 = AC01676.
    const int account = static_cast<int>((i * 7919) % kAccounts);
    r.AccountName = QStringLiteral("Customer %1").arg(account);
    r.AccountNo = AccountNo(account);
    r.InvoiceNo = QString::number(100000 + i);
    // Spreads the records evenly and never backwards over the range. With count 100000, record
    // 50000 falls on day 50000 * 3653 / 100000 = 1826.
    r.InvoiceDate = first.addDays(i * days / count);  // in posting order
    r.SubTotal = Money::FromUnits(100000 + (i % 997) * 10000 + 1234);
    r.Tax = Money::FromUnits(7000 + (i % 97) * 100);
    // The fixed FromCents(500) on top means Total is never just SubTotal plus Tax.
    r.Total = r.SubTotal + r.Tax + Money::FromCents(500);
    block += layout.encode(r);
    if (block.size() >= 125 * 8192) {
      f.write(block);
      block.clear();
    }
  }
  // Writes the last partial block. If count is a whole number of blocks this block is empty and
  // nothing is written.
  f.write(block);
}

constexpr int kItems = 2000;
QString ItemName(int i) { return QStringLiteral("Product %1").arg(i, 4, 10, QLatin1Char('0')); }

void WriteSoldItems(const QString& path, qint64 count) {
  using namespace PostingRecords;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  const QDate first = kToday.addYears(-10);
  const qint64 days = first.daysTo(kToday) + 1;
  QByteArray block;
  SoldItemRecord r;
  for (qint64 i = 0; i < count; ++i) {
    // Uses the same coprime stride over the 2000 item names, so consecutive records name different
    // items.
    r.ItemName = ItemName(static_cast<int>((i * 7919) % kItems));
    r.SaleDate = first.addDays(i * days / count);
    // i / 3 puts three sold-item records under each invoice number, and UnitsSold runs 1 to 9.
    r.InvoiceNo = QString::number(100000 + i / 3);
    r.UnitsSold = static_cast<qint16>(1 + i % 9);
    block += SoldItemLayout().encode(r);
    if (block.size() >= 90 * 8192) {
      f.write(block);
      block.clear();
    }
  }
  f.write(block);
}

void WriteTaxes(const QString& path, qint64 count) {
  using namespace PostingRecords;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  const QDate first = kToday.addYears(-10);
  const qint64 days = first.daysTo(kToday) + 1;
  QByteArray block;
  TaxRecord r;
  for (qint64 i = 0; i < count; ++i) {
    // Odd records are City Tax and even ones Sales Tax. With Reference i / 2, each invoice gets
    // one of each, and the amounts run from "1.25" to "997.25".
    r.TaxName = i % 2 ? QStringLiteral("City Tax") : QStringLiteral("Sales Tax");
    r.TaxDate = first.addDays(i * days / count).toString(QStringLiteral("M/d/yyyy"));
    r.Reference = QString::number(100000 + i / 2);
    r.Amount = QString::number(1 + i % 997) + QStringLiteral(".25");
    block += TaxLayout().encode(r);
    if (block.size() >= 75 * 8192) {
      f.write(block);
      block.clear();
    }
  }
  f.write(block);
}

void WriteCustomers(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QByteArray all;
  // Each customer record is its account number padded with spaces to 328 bytes, so 30000 accounts
  // make 9,840,000 bytes.
  for (int i = 0; i < kAccounts; ++i) all += AccountNo(i).toLatin1().leftJustified(328, ' ');
  f.write(all);
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

double ReadFloor(const QString& path) {
  // The clock covers the open as well as the read. A file that can't be opened or is empty yields
  // 0 instead of a time.
  malloc_trim(0);  // as for the load: the bytes land in memory not yet in use
  QElapsedTimer t;
  t.start();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray all = f.readAll();
  if (all.isEmpty()) return 0;
  return Ms(t);
}

double SyncedCopyFloor(const QString& from, const QString& to) {
  QElapsedTimer t;
  t.start();
  QFile in(from), out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  // Copies in 1 MiB chunks. The flush and fsync keep the timer running until the bytes have
  // reached the disk, the same wait a purge's synced rewrite has.
  QByteArray chunk(1 << 20, Qt::Uninitialized);
  for (qint64 got; (got = in.read(chunk.data(), chunk.size())) > 0;) out.write(chunk.constData(), got);
  out.flush();
  ::fsync(out.handle());
  out.close();
  const double ms = Ms(t);
  // The copy is removed only after the time is taken, so the next floor starts from no file.
  QFile::remove(to);
  return ms;
}

// The best of three runs of `work`, in ms.
double Best(const std::function<void()>& work) {
  // Keeps the minimum, since other work on the machine only ever adds time to a round.
  double best = 1e18;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    work();
    best = std::min(best, Ms(t));
  }
  return best;
}

void PrintSplit(const char* first, double firstMs, const char* rest, double totalMs) {
  // The first part is timed on its own, as the best of three direct calls, so it can exceed the
  // window's total. The rest is therefore clamped at zero, never negative.
  std::printf("      where: %s %.1f ms, %s %.1f ms\n", first, firstMs, rest, std::max(0.0, totalMs - firstMs));
}

// Resident memory now and the peak since the last reset, in kB.
long StatusKb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ')[0].toLong();
  return 0;
}
void ResetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  // On Linux, writing 5 here resets VmHWM to the current resident size. Growth is then the peak
  // after the load minus the size read just before.
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace

int main(int argc, char** argv) {
  // Set whether or not the environment names another platform, so every window here is loaded
  // offscreen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  YesService messages;
  InstallMessageService(&messages);
  // A fixed today makes every date range below, and the ten years of journal dates, the same on
  // each run.
  Clock::SetToday(kToday);

  std::vector<qint64> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoll(argv[i]));
  if (counts.empty()) counts = {100000, 1000000};

  double worstAtLargest = 0;
  for (qint64 count : counts) {
    QTemporaryDir dir;
    AppFolder::Set(dir.path());
    // The data folders include /Backup, where each journal's copy is placed for the purges to
    // refresh.
    ProgramUniqueRoutines::CreateDataFolders();
    const QString journal = dir.path() + QStringLiteral("/InvoiceSalesJournal.txt");
    WriteJournal(journal, count);
    WriteCustomers(dir.path() + QStringLiteral("/CustomerData.txt"));
    QFile::copy(journal, dir.path() + QStringLiteral("/Backup/InvoiceSalesJournal.txt"));
    const double journalMb = QFile(journal).size() / 1048576.0;

    auto& w = Forms::Get<frmInvoiceReport>();
    Forms::ShowForm(w);
    // Lets the window's showing and activation finish before the first timing, so their work isn't
    // counted in a load.
    QApplication::processEvents();

    double readFloor = 1e18, loadAll = 1e18, loadOne = 1e18;
    long growthKb = 0;
    for (int round = 0; round < 3; ++round) {
      readFloor = std::min(readFloor, ReadFloor(journal));

      // 2000-01-01 to today covers all ten years of records, so the all-accounts load lists the
      // whole journal.
      w.DTPicker1[0]->setValue(QDate(2000, 1, 1));
      w.DTPicker1[1]->setValue(kToday);
      w.optAcct[0]->click();  // all accounts; the grid is cleared
      malloc_trim(0);
      // malloc_trim first returns freed heap to the system. Without it, a round could reuse memory
      // freed by the last one and show less growth than a first load.
      const long before = StatusKb("VmRSS:");
      ResetPeak();
      QElapsedTimer t;
      t.start();
      w.cmdSales_Click(1);
      QApplication::processEvents();
      loadAll = std::min(loadAll, Ms(t));
      growthKb = std::max(growthKb, StatusKb("VmHWM:") - before);

      w.optAcct[1]->click();
      w.lstAccounts->setCurrentRow(1234);
      t.restart();
      w.cmdSales_Click(1);
      QApplication::processEvents();
      loadOne = std::min(loadOne, Ms(t));
    }
    // The grid still holds the last one-account load, so this count is that account's rows less
    // one.
    const long rows = w.fgSales->Rows() - 1;

    // The purge of 1% of the ten years, once, against one synced copy.
    const double copyFloor = SyncedCopyFloor(journal, dir.path() + QStringLiteral("/floor.bin"));
    w.optAcct[0]->click();
    // A 37-day range 1826 days back is about 1% of 3653 days. With 100000 records that is roughly
    // 37 * 100000 / 3653, or about 1013, removed.
    w.DTPicker1[0]->setValue(kToday.addDays(-3652 / 2));
    w.DTPicker1[1]->setValue(kToday.addDays(-3652 / 2 + 36));
    QElapsedTimer t;
    t.start();
    w.cmdSales_Click(2);
    QApplication::processEvents();
    const double purge = Ms(t);
    // Derives the records left from the file size at 125 bytes a record, the same size the
    // journal's write blocks are counted in.
    const qint64 left = QFile(journal).size() / 125;
    // The purge ends with the activation's grid load; timed again alone.
    t.restart();
    w.Form_Activate();
    QApplication::processEvents();
    const double purgeReload = Ms(t);
    // The journal read alone over the full range, best of three. PrintSplit subtracts it from the
    // window's load to give the grid and totals share.
    const double readAll = Best([] { InvoiceJournal::Load(QDate(2000, 1, 1), kToday, true, QString()); });

    const double rAll = loadAll / readFloor, rOne = loadOne / readFloor, rPurge = purge / copyFloor;
    std::printf("journal %lld records (%.1f MB)\n", static_cast<long long>(count), journalMb);
    std::printf("  load all accounts   %9.1f ms  floor %8.1f ms  ratio %5.2f\n", loadAll, readFloor, rAll);
    PrintSplit("journal read", readAll, "grid and totals", loadAll);
    std::printf("  load one account    %9.1f ms  floor %8.1f ms  ratio %5.2f  (%ld rows)\n", loadOne, readFloor,
                rOne, rows);
    std::printf("  purge 1%% of range   %9.1f ms  floor %8.1f ms  ratio %5.2f  (%lld removed)\n", purge, copyFloor,
                rPurge, static_cast<long long>(count - left));
    PrintSplit("reload", purgeReload, "rewrite with copy", purge);
    std::printf("  load memory growth  %9.1f MB  = %.2f x the journal\n", growthKb / 1024.0,
                growthKb / 1024.0 / journalMb);
    std::fflush(stdout);
    // The worst ratio so far. The item-sales and tax results raise it further through the report
    // lambda.
    double worst = std::max({rAll, rOne, rPurge});
    Forms::UnloadAll();
    // Destroys objects queued for deferred deletion now rather than at exit, so the next stage's
    // memory readings don't include them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A load through a window: its time (best of three) and peak memory growth.
    const auto timeLoad = [](const std::function<void()>& clear, const std::function<void()>& load, long& growth) {
      // Growth is kept as the largest over the rounds, and across calls that share one growth
      // variable. The two item-sales loads therefore report one combined peak.
      double best = 1e18;
      for (int round = 0; round < 3; ++round) {
        clear();
        malloc_trim(0);
        const long before = StatusKb("VmRSS:");
        ResetPeak();
        QElapsedTimer t;
        t.start();
        load();
        QApplication::processEvents();
        best = std::min(best, Ms(t));
        growth = std::max(growth, StatusKb("VmHWM:") - before);
      }
      return best;
    };
    // Prints one stage's time against its floor and folds the ratio into worst.
    const auto report = [&](const char* what, double ms, double floor) {
      std::printf("  %-34s %9.1f ms  floor %8.1f ms  ratio %5.2f\n", what, ms, floor, ms / floor);
      worst = std::max(worst, ms / floor);
    };

    // Item sales: 2,000 items, 100 of them ticked and then all.
    const QString sold = dir.path() + QStringLiteral("/SoldItems.txt");
    // Written with the same count and the same ten years as the journal, then copied into /Backup
    // for the purge to refresh.
    WriteSoldItems(sold, count);
    QFile::copy(sold, dir.path() + QStringLiteral("/Backup/SoldItems.txt"));
    {
      const double mb = QFile(sold).size() / 1048576.0;
      auto& s = Forms::Get<frmSalesReport>();
      QStringList names;
      for (int i = 0; i < kItems; ++i) names << ItemName(i);
      s.FillSalesItems(names);
      Forms::ShowForm(s);
      s.DTPicker1[0]->setValue(QDate(2000, 1, 1));
      s.DTPicker1[1]->setValue(kToday);
      const double floor = ReadFloor(sold);
      long growth = 0;
      // Ticks every 20th name, 0, 20, …, 1980, which is 100 of the 2000 items.
      for (int i = 0; i < kItems; i += kItems / 100) s.lstSalesItems->item(i)->setCheckState(Qt::Checked);
      const double some = timeLoad([] {}, [&] { s.cmdSales_Click(3); }, growth);
      // Reads the row count right after the 100-ticked load, before the window's state is changed
      // for the second timing.
      const long rows100 = s.fgSalesItems->Rows() - 2;
      s.cmdSales_Click(1);
      const double all = timeLoad([] {}, [&] { s.cmdSales_Click(3); }, growth);
      std::printf("sold items %lld records (%.1f MB), %ld rows with 100 ticked\n", static_cast<long long>(count), mb,
                  rows100);
      report("item sales load, 100 ticked", some, floor);
      report("item sales load, all ticked", all, floor);
      QStringList ticked;
      for (int i = 0; i < kItems; ++i) ticked << ItemName(i);
      // The direct read is given all 2000 names, matching the all-ticked load that it is split
      // against.
      PrintSplit("journal read", Best([&] { SoldItemsJournal::Load(QDate(2000, 1, 1), kToday, ticked); }),
                 "grids and totals", all);
      std::printf("  item sales load memory growth      %9.1f MB  = %.2f x the journal\n", growth / 1024.0,
                  growth / 1024.0 / mb);
      const double copy = SyncedCopyFloor(sold, dir.path() + QStringLiteral("/floor.bin"));
      s.DTPicker1[0]->setValue(kToday.addDays(-3652 / 2));
      s.DTPicker1[1]->setValue(kToday.addDays(-3652 / 2 + 36));
      QElapsedTimer t;
      t.start();
      // Removes the 37-day range set just above, the same 1% as the journal's purge.
      s.mnuDelete_Click();
      QApplication::processEvents();
      const double purge = Ms(t);
      report("item sales purge 1%", purge, copy);
      t.restart();
      s.Form_Activate();
      QApplication::processEvents();
      PrintSplit("reload", Ms(t), "rewrite with copy", purge);
      std::fflush(stdout);
    }

    // Taxes: two headings, "Both".
    const QString taxes = dir.path() + QStringLiteral("/TaxRecords.txt");
    WriteTaxes(taxes, count);
    QFile::copy(taxes, dir.path() + QStringLiteral("/Backup/TaxRecords.txt"));
    {
      const double mb = QFile(taxes).size() / 1048576.0;
      // Set before the window is first shown, so the tax window starts with both headings and the
      // second tax applied.
      LiveSettings().cboTaxHeading1 = QStringLiteral("Sales Tax");
      LiveSettings().cboTaxHeading2 = QStringLiteral("City Tax");
      LiveSettings().ckApply2ndTax = 1;
      auto& x = Forms::Get<frmTaxForm>();
      Forms::ShowForm(x);
      x.DTPicker1[0]->setValue(QDate(2000, 1, 1));
      x.DTPicker1[1]->setValue(kToday);
      const double floor = ReadFloor(taxes);
      long growth = 0;
      const double load = timeLoad([] {}, [&] { x.cmdTax_Click(1); }, growth);
      // The printed count is the tax grid's rows less one.
      std::printf("taxes %lld records (%.1f MB), %d rows\n", static_cast<long long>(count), mb, x.fgTax->Rows() - 1);
      report("tax load, both", load, floor);
      PrintSplit("journal read",
                 Best([] {
                   TaxJournal::Load(QDate(2000, 1, 1), kToday, QStringLiteral("Both"), QStringLiteral("Sales Tax"),
                                    QStringLiteral("City Tax"));
                 }),
                 "grid and totals", load);
      std::printf("  tax load memory growth             %9.1f MB  = %.2f x the journal\n", growth / 1024.0,
                  growth / 1024.0 / mb);
      const double copy = SyncedCopyFloor(taxes, dir.path() + QStringLiteral("/floor.bin"));
      x.DTPicker1[0]->setValue(kToday.addDays(-3652 / 2));
      x.DTPicker1[1]->setValue(kToday.addDays(-3652 / 2 + 36));
      QElapsedTimer t;
      t.start();
      // The tax purge over the 37-day range, timed up to the end of the events it posts.
      x.cmdTax_Click(3);
      QApplication::processEvents();
      const double purge = Ms(t);
      report("tax purge 1%", purge, copy);
      t.restart();
      x.Form_Activate();
      QApplication::processEvents();
      PrintSplit("reload", Ms(t), "rewrite with copy", purge);
      std::fflush(stdout);
    }
    // The result is taken at the last count given, which is the largest with the defaults.
    if (count == counts.back()) worstAtLargest = worst;
    Forms::UnloadAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The worst ratio among all load and purge stages at that size.
  std::printf("reports_worst_vs_floor %.2f\n", worstAtLargest);
  InstallMessageService(nullptr);
  return 0;
}
