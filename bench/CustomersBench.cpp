// Times the customer window's routines on a large business: 50,000 customers
// in 2,000 cities, with their contract and cycle files, beside two floors
// measured in the same run: CustomerData.txt read and decoded (read floor) and
// the three files copied and synced (copy floor). Ends with
// "customers_vs_floor <largest of the open, add, account-box, delete, search and
// list ratios>". 1,000 Next moves (the notes of each customer loading) and
// 1,000 saves and displays are timed at 50,000 and at 1,000 customers.
//
//   bench_customers [customers]      (default 50000)

#include "core/files/AppFolder.h"
#include "masterdata/CustomerAuxFiles.h"
#include "masterdata/CustomerFiles.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/CustomerRecords.h"
#include "masterdata/frmCustomer.h"
#include "platform/Forms.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

// Milliseconds that one call of f takes.
template <class F>
double Timed(F&& f) {
  // nsecsElapsed divided by 1e6 keeps fractions of a millisecond, which the sub-millisecond
  // keystroke figure needs.
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e6;
}

// Answers every question with Yes and every note with OK.
class YesService : public MessageService {
 public:
  // YesNo prompts get Yes, so deletes and other confirmations go ahead unattended. Every other
  // button set gets Ok.
  MsgAnswer message(const MessagePrompt& p) override {
    return p.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  void beep() override {}
  std::optional<QString> openFileDialog(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> colorDialog(const QColor&) override { return {}; }
  std::optional<QFont> fontDialog(const QFont&) override { return {}; }
  bool printerDialog(PrintCanvas&) override { return false; }
};

// The name is appended as it stands to the folder path.
QString Path(const QString& name) { return AppFolder::Path() + name; }

void WriteFile(const QString& name, const QByteArray& bytes) {
  QFile f(Path(name));
  // A failed open or short write aborts the run, so no figure is ever taken on a partial file.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
}

void LayOut(int customers) {
  using namespace CustomerRecords;
  QByteArray c, k, y;
  // The reserve assumes 328 bytes per encoded customer. A different length only changes how often
  // the array grows.
  c.reserve(static_cast<qsizetype>(customers) * 328);
  for (int i = 1; i <= customers; ++i) {
    CustomerRecord r;
    r.AcctNo = QStringLiteral("A%1").arg(i);
    r.FirstName = QStringLiteral("First%1").arg(i % 977);
    // Multiplying by 7919 spreads the last names: i=1 gives Last7919 and i=2 gives Last15838.
    r.LastName = QStringLiteral("Last%1").arg((i * 7919) % 50021);
    r.AcctName = r.FirstName + u' ' + r.LastName;
    r.Address1 = QStringLiteral("%1 Main Street").arg(i);
    // Only 2,000 cities: i=2000 gives City 0, the same city as i=4000.
    r.City = QStringLiteral("City %1").arg(i % 2000);
    r.ServiceCity = r.City;
    r.State = QStringLiteral("IL");
    r.Zip = QStringLiteral("62701");
    r.Address4 = r.Zip;
    // The last four digits are zero-padded: i=7 gives 217-555-0007.
    r.Phone = QStringLiteral("217-555-%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
    r.AcctType = i % 5 == 0 ? QStringLiteral("Business") : QStringLiteral("Individual");
    c += CustomerLayout().encode(r);
  }
  ContractRecord contract;
  CycleRecord cycle;
  // One reset contract record and one cycle record are repeated per customer, so all three files
  // hold the same number of records.
  ResetContractCycleRecords(contract, cycle, QDate(2026, 12, 14));
  k = ContractLayout().encode(contract).repeated(customers);
  y = CycleLayout().encode(cycle).repeated(customers);
  WriteFile(CustomerFiles::kCustomerFile, c);
  WriteFile(CustomerFiles::kContractFile, k);
  WriteFile(CustomerFiles::kCycleFile, y);
}

double ReadFloor() {
  QElapsedTimer t;
  t.start();
  QFile f(Path(CustomerFiles::kCustomerFile));
  if (!f.open(QIODevice::ReadOnly)) std::abort();
  const QByteArray all = f.readAll();
  const auto& layout = CustomerRecords::CustomerLayout();
  CustomerRecord r;
  qsizetype sum = 0;
  // Only whole records are decoded. Trailing bytes shorter than a record are ignored.
  for (qsizetype at = 0; at + layout.length() <= all.size(); at += layout.length()) {
    layout.decode(all.constData() + at, r);
    sum += r.AcctNo.size();
  }
  // Summing a decoded field makes the decode work count. An empty file aborts instead of yielding
  // a meaningless floor.
  if (sum == 0) std::abort();
  return t.nsecsElapsed() / 1e6;
}

double CopyFloor() {
  QElapsedTimer t;
  t.start();
  // Each of the three files is copied and fsynced, so the copy floor includes pushing the bytes to
  // disk.
  for (const QString& name : {CustomerFiles::kCustomerFile, CustomerFiles::kContractFile, CustomerFiles::kCycleFile}) {
    QFile in(Path(name));
    if (!in.open(QIODevice::ReadOnly)) std::abort();
    QFile out(Path(name + QStringLiteral(".copy")));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    out.write(in.readAll());
    out.flush();
    ::fsync(out.handle());
  }
  const double ms = t.nsecsElapsed() / 1e6;
  // The copies are removed after the clock is read, so cleanup is not timed.
  for (const QString& name : {CustomerFiles::kCustomerFile, CustomerFiles::kContractFile, CustomerFiles::kCycleFile})
    QFile::remove(Path(name + QStringLiteral(".copy")));
  return ms;
}

// 1,000 saves and displays, moving through the file.
double ShowAndSave(frmCustomer& w) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < 1000; ++i) {
    w.SaveCustomer();
    // Record numbers stay within 1..RecCount: at 1,000 customers, i=30 gives 1 + 1110 % 1000 =
    // 111.
    w.ShowCustomer(1 + (i * 37) % w.RecCount());
  }
  return t.nsecsElapsed() / 1e6;
}

// 1,000 Next moves: each saves the customer on screen and shows the next,
// loading its notes.
double NextMoves(frmCustomer& w) {
  return Timed([&] { for (int i = 0; i < 1000; ++i) w.cmdNav_Click(2); });
}

// Notes for every tenth customer of the first 2,000.
void WriteNotes() {
  // The loop visits i = 1, 11, …, 1991, so notes are written for 200 customers.
  for (int i = 1; i <= 2000; i += 10) {
    CustomerAuxFiles::Boxes boxes;
    boxes[0] = QStringLiteral("Gate code %1").arg(i);
    boxes[3] = QStringLiteral("Back door, ring twice");
    CustomerAuxFiles::WriteBoxes(QStringLiteral("A%1").arg(i), boxes);
  }
}

template <class F>
double Best(int rounds, F&& f) {
  double best = 1e18;
  // Only the fastest round is kept, so a round slowed by other load on the machine is dropped.
  for (int i = 0; i < rounds; ++i) best = std::min(best, f());
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets the windows be created and shown with no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // A non-numeric argument gives 0 from atoi.
  const int customers = argc > 1 ? std::atoi(argv[1]) : 50000;
  QTemporaryDir smallDir, dir;
  if (!smallDir.isValid() || !dir.isValid()) return 1;
  YesService answers;
  InstallMessageService(&answers);
  // The dialer is replaced with one that does nothing.
  CustomerTargets::SetDialer([](const QString&, const QString&) {});

  // A small and a large business, each in a folder of its own, the notes of
  // their first 2,000 customers alike.
  AppFolder::Set(smallDir.path());
  LayOut(1000);
  WriteNotes();
  // The large folder is set last, so the floors and the first open below run on the large
  // business.
  AppFolder::Set(dir.path());
  LayOut(customers);
  WriteNotes();

  const double readFloor = Best(3, ReadFloor);
  const double copyFloor = Best(3, CopyFloor);
  // One window serves both folders; switching folders is followed by Form_Activate.
  frmCustomer& w = Forms::Get<frmCustomer>();
  const double open = Best(3, [&] {
    return Timed([&] { w.Form_Activate(); });
  });

  // The small and the large business in turns, so that the load of the
  // machine weighs on both alike.
  double saveSmall = 1e18, saveLarge = 1e18, nextSmall = 1e18, nextLarge = 1e18;
  for (int round = 0; round < 3; ++round) {
    for (bool large : {false, true}) {
      AppFolder::Set(large ? dir.path() : smallDir.path());
      w.Form_Activate();
      // Each timed series starts from the first customer, so both sizes begin alike.
      w.ShowCustomer(1);
      const double save = ShowAndSave(w);
      w.ShowCustomer(1);
      const double next = NextMoves(w);
      (large ? saveLarge : saveSmall) = std::min(large ? saveLarge : saveSmall, save);
      (large ? nextLarge : nextSmall) = std::min(large ? nextLarge : nextSmall, next);
    }
  }
  // Every timing from here on runs on the large business.
  AppFolder::Set(dir.path());
  w.Form_Activate();

  const double search = Best(3, [&] {
    return Timed([&] { w.SearchCustomers(1, QStringLiteral("99 MAIN"), false, 0); });
  });
  w.cmdRetry_Click();
  const double list = Best(3, [&] {
    return Timed([&] { w.ShowCustomerList(); });
  });
  w.cmdRetry_Click();
  const double keystroke = Best(3, [&] {
    // Only cboAccounts_Change is timed. Command1_Click(1) before it and Command1_Click(2) after it
    // run outside the clock.
    w.Command1_Click(1);
    w.cboAccounts->lineEdit()->setText(QStringLiteral("last4"));
    const double ms = Timed([&] { w.cboAccounts_Change(); });
    w.Command1_Click(2);
    return ms;
  });
  // Each add starts from the last record, and cmdCustomer_Click(13) runs after the timed call,
  // outside the clock.
  const double add = Best(3, [&] {
    w.ShowCustomer(w.RecCount());
    const double ms = Timed([&] { w.mnuAdd_Click(); });
    w.cmdCustomer_Click(13);
    return ms;
  });
  const double accountBox = Best(3, [&] {
    // The account number is one no generated customer has, so the timed lost-focus handling meets
    // an unknown account.
    w.txtCustomer[0]->setText(QStringLiteral("NoSuchAccount"));
    return Timed([&] { w.txtCustomer_LostFocus(0); });
  });
  const double del = Best(3, [&] {
    // With deletes answered Yes, RecCount shrinks each round, so each round deletes the middle
    // record of a smaller file.
    w.ShowCustomer(w.RecCount() / 2);
    return Timed([&] { w.mnuDelete_Click(); });
  });

  // Delete is measured against the copy floor. Save and Next compare the large business with the
  // small one; the rest use the read floor.
  const double openRatio = open / readFloor, addRatio = add / readFloor, boxRatio = accountBox / readFloor,
               delRatio = del / copyFloor, saveRatio = saveLarge / saveSmall, nextRatio = nextLarge / nextSmall,
               searchRatio = search / readFloor, listRatio = list / readFloor, keyRatio = keystroke / readFloor;
  std::printf("customers %d\n", customers);
  std::printf("read_floor_ms %.2f\ncopy_floor_ms %.2f\n", readFloor, copyFloor);
  std::printf("open_ms %.2f (%.2f x read floor, goal <= 5)\n", open, openRatio);
  std::printf("add_ms %.2f (%.2f x read floor, goal <= 5)\n", add, addRatio);
  std::printf("account_box_ms %.2f (%.2f x read floor, goal <= 2)\n", accountBox, boxRatio);
  std::printf("delete_ms %.2f (%.2f x copy floor, goal <= 4)\n", del, delRatio);
  std::printf("show_and_save_1000_ms %.2f at %d, %.2f at 1000 (%.2f x, goal <= 1.5)\n", saveLarge, customers,
              saveSmall, saveRatio);
  std::printf("next_1000_ms %.2f at %d, %.2f at 1000 (%.2f x, goal <= 1.5)\n", nextLarge, customers, nextSmall,
              nextRatio);
  std::printf("search_ms %.2f (%.2f x read floor, goal <= 2)\n", search, searchRatio);
  std::printf("list_ms %.2f (%.2f x read floor, goal <= 3)\n", list, listRatio);
  std::printf("keystroke_ms %.3f (%.3f x read floor, goal <= 0.1)\n", keystroke, keyRatio);
  // Only six ratios enter the final figure: save, Next and keystroke are printed but left out.
  std::printf("customers_vs_floor %.2f\n", std::max({openRatio, addRatio, boxRatio, delRatio, searchRatio, listRatio}));
  // Forms are unloaded before the service is uninstalled, while answers, a local, still exists.
  Forms::UnloadAll();
  InstallMessageService(nullptr);
  return 0;
}
