// Times the posting of confirmed invoices on books of two sizes: SoldItems,
// the sales journal, TaxRecords and one customer's ledger (with its copy
// under "/Backup") each filled to N records, then 1,000 invoices posted to
// that account (5 rows, 3 of them inventoried, two taxes, a one-time delivery
// deleted), each followed by the counter's reload as the print window does.
// Beside it, a floor measured in the same run: the same records appended and
// synced with no checks, no note and no counter. Each is the better of two
// rounds. One line per N, then
// "posting_flat_ratio <per-invoice time at the last N / at the first N>".
//
//   bench_posting [counts...]      (default 30000 100000)

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/DataFolders.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/InvoiceCounter.h"
#include "scheduling/InvoicePosting.h"
#include "scheduling/PostingRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kInvoices = 1000;

// Answers every question with No and every message with OK, without waiting.
class AnswerAtOnce : public MessageService {
 public:
  int errors = 0;
  MsgAnswer message(const MessagePrompt& p) override {
    if (p.title == u"Posting Error") {
      ++errors;
      std::fprintf(stderr, "%s\n", qPrintable(p.text));
    }
    return p.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  void beep() override {}
  std::optional<QString> openFileDialog(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> colorDialog(const QColor&) override { return {}; }
  std::optional<QFont> fontDialog(const QFont&) override { return {}; }
  bool printerDialog(PrintCanvas&) override { return false; }
};

void Fill(const QString& name, const QByteArray& record, int count) {
  QFile f(AppFolder::Path() + name);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QByteArray block;
  for (int i = 0; i < 1000; ++i) block += record;
  for (int i = 0; i < count / 1000; ++i) f.write(block);
  for (int i = 0; i < count % 1000; ++i) f.write(record);
}

void FillBooks(int n) {
  using namespace PostingRecords;
  const QDate day(2025, 6, 2);
  Fill(QStringLiteral("/SoldItems.txt"),
       SoldItemLayout().encode(SoldItemRecord{QStringLiteral("Bread"), day, QStringLiteral("20250001"), 3}), n);
  SalesJournalRecord j;
  j.AccountName = QStringLiteral("Ann Baker");
  j.AccountNo = QStringLiteral("A100");
  j.InvoiceNo = QStringLiteral("20250001");
  j.InvoiceDate = day;
  j.SubTotal = j.Total = Money::FromCents(1000);
  Fill(QStringLiteral("/InvoiceSalesJournal.txt"), SalesJournalLayout().encode(j), n);
  Fill(QStringLiteral("/TaxRecords.txt"),
       TaxLayout().encode(TaxRecord{QStringLiteral("Sales Tax"), QStringLiteral("6/2/2025"),
                                    QStringLiteral("20250001"), QStringLiteral("0.5")}),
       n);
  const QByteArray entry = AccountLedgerLayout().encode(AccountLedgerRecord{
      QStringLiteral("Ann Baker"), QStringLiteral("A100"), QStringLiteral("6/2/2025"), QStringLiteral("20250001"),
      QStringLiteral("10.5")});
  Fill(QStringLiteral("/OMActiveAccounts/A100.txt"), entry, n);
  Fill(QStringLiteral("/Backup/OMActiveAccounts/A100.txt"), entry, n);
}

void MakeDeliveries() {
  for (int i = 0; i < kInvoices; ++i) {
    const QByteArray slip = QByteArray::number(30000001 + i);
    QByteArray d = slip + "\r\n12/14/2026\r\n08.00am\r\nFalse\r\n\r\nVan 1\r\nA100\r\nAnn Baker\r\n\r\n\r\n";
    for (int k = 0; k < 12; ++k) d += "\"Ann Baker\"\r\n";
    QFile f(AppFolder::Path() + "/OmbrelDelivery/Deliveries/" + slip + ".txt");
    f.open(QIODevice::WriteOnly);
    f.write(d);
    QFile items(AppFolder::Path() + "/OmbrelDelivery/DeliveryItems/" + slip + ".txt");
    items.open(QIODevice::WriteOnly);
    items.write(slip + "\r\n0\r\n\"$0.00\"\r\n");
  }
}

InvoicePosting::InvoiceToPost Invoice(int i, qint32 number) {
  InvoicePosting::InvoiceToPost in;
  in.slip = QString::number(30000001 + i);
  in.pickedDate = QDate(2026, 12, 14);
  in.invoiceText = QString::number(number);
  in.accountNo = QStringLiteral("A100");
  in.accountName = QStringLiteral("Ann Baker");
  in.rows = {{"2", "Bread"}, {"1", "Rolls"}, {"3", "Gift card"}, {"4", "Cake"}, {"1", "Typed note"}};
  in.inventoriedNames = {QStringLiteral("Bread"), QStringLiteral("Rolls"), QStringLiteral("Cake")};
  in.subTotal = QStringLiteral("$100.00");
  in.tax1 = QStringLiteral("$5.00");
  in.tax2 = QStringLiteral("$2.50");
  in.grandTotal = QStringLiteral("$112.50");
  in.taxHeading1 = QStringLiteral("Sales Tax");
  in.taxHeading2 = QStringLiteral("Tax");
  return in;
}

// Per-invoice time in microseconds of the postings.
double TimePostings(int n, AnswerAtOnce& answers) {
  QTemporaryDir dir;
  AppFolder::Set(dir.path());
  ProgramUniqueRoutines::CreateDataFolders();
  FillBooks(n);
  MakeDeliveries();
  qint32 number = InvoiceCounter::LoadInvoiceNumber().value_or(0);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kInvoices; ++i) {
    if (InvoicePosting::PostInvoice(Invoice(i, number)).outcome != InvoicePosting::Outcome::Posted) return -1;
    number = InvoiceCounter::LoadInvoiceNumber().value_or(0);
  }
  const double us = t.nsecsElapsed() / 1000.0 / kInvoices;
  if (answers.errors) return -1;
  return us;
}

// The floor: the same records appended and synced, file by file, with nothing else.
double TimeFloor(int n) {
  using namespace PostingRecords;
  QTemporaryDir dir;
  AppFolder::Set(dir.path());
  ProgramUniqueRoutines::CreateDataFolders();
  FillBooks(n);
  const QByteArray sold = QByteArray(kSoldItemLength * 3, 's'), journal(kSalesJournalLength, 'j'),
                   taxes(kTaxLength * 2, 't'), ledger(kAccountLedgerLength, 'l');
  const std::pair<const char*, const QByteArray*> books[] = {
      {"/SoldItems.txt", &sold}, {"/InvoiceSalesJournal.txt", &journal}, {"/TaxRecords.txt", &taxes},
      {"/OMActiveAccounts/A100.txt", &ledger}, {"/Backup/OMActiveAccounts/A100.txt", &ledger}};
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kInvoices; ++i) {
    for (const auto& [name, bytes] : books) {
      RandomFile f(AppFolder::Path() + QLatin1String(name), 1);
      f.appendRecords(*bytes);
      f.sync();
    }
  }
  return t.nsecsElapsed() / 1000.0 / kInvoices;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Clock::SetToday(QDate(2026, 12, 14));
  LiveSettings().ckDelete = 1;
  AnswerAtOnce answers;
  InstallMessageService(&answers);

  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {30000, 100000};

  // Two rounds over the sizes, the better time of each size kept: the
  // machine's other work (the syncs wait for the disk) only ever adds time,
  // and alternating the sizes spreads it over both.
  std::vector<double> perInvoice(counts.size(), -1), floors(counts.size(), -1);
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < counts.size(); ++i) {
      const double us = TimePostings(counts[i], answers);
      if (us < 0) {
        std::fprintf(stderr, "posting failed at %d records\n", counts[i]);
        return 1;
      }
      const double floor = TimeFloor(counts[i]);
      perInvoice[i] = perInvoice[i] < 0 ? us : std::min(perInvoice[i], us);
      floors[i] = floors[i] < 0 ? floor : std::min(floors[i], floor);
    }
  }
  for (size_t i = 0; i < counts.size(); ++i)
    std::printf("records %7d  posting_per_invoice_us %9.1f  floor_per_invoice_us %9.1f  vs_floor %5.2f\n", counts[i],
                perInvoice[i], floors[i], perInvoice[i] / floors[i]);
  std::printf("posting_flat_ratio %.2f\n", perInvoice.back() / perInvoice.front());
  return 0;
}
