// Times the file work that grows with the business: reading a large customer
// file record by record and in one read, deleting a record by rewrite, and
// laying out the auxiliary folders of every customer at start-up. Each figure
// is printed beside a floor measured in the same run: the same bytes read with
// no decoding, or the same folders merely listed.
//
//   bench_data_files [records]      (default 50000)

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CommonDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "core/files/RecordCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace BasicDiskRoutines;

namespace {

// The shape of a customer record: 17 text fields and two 16-bit integers, 328 bytes.
struct Customer {
  QString acctNo, acctName, address1, address2, city, serviceCity, state, zip, address4, phone, cell,
      email, title, firstName, middleInitial, lastName, acctType;
  qint16 newFlag = 0, spare = 0;
};

// The static layout is built once. The text widths sum to 324 bytes, and the two 16-bit integers
// add 4 more, giving 328.
const RecordLayout<Customer>& Layout() {
  static const RecordLayout<Customer> layout = RecordLayout<Customer>()
                                                   .text(&Customer::acctNo, 20)
                                                   .text(&Customer::acctName, 45)
                                                   .text(&Customer::address1, 35)
                                                   .text(&Customer::address2, 25)
                                                   .text(&Customer::city, 25)
                                                   .text(&Customer::serviceCity, 20)
                                                   .text(&Customer::state, 2)
                                                   .text(&Customer::zip, 10)
                                                   .text(&Customer::address4, 25)
                                                   .text(&Customer::phone, 13)
                                                   .text(&Customer::cell, 13)
                                                   .text(&Customer::email, 30)
                                                   .text(&Customer::title, 10)
                                                   .text(&Customer::firstName, 15)
                                                   .text(&Customer::middleInitial, 1)
                                                   .text(&Customer::lastName, 25)
                                                   .text(&Customer::acctType, 10)
                                                   .int16(&Customer::newFlag)
                                                   .int16(&Customer::spare);
  return layout;
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Report(const char* what, double ms, const char* floorWhat, double floorMs) {
  // A zero floor prints a ratio of 0 rather than dividing by zero.
  std::printf("%-46s %9.1f ms   floor (%s) %8.1f ms   x%.1f\n", what, ms, floorWhat, floorMs,
              floorMs > 0 ? ms / floorMs : 0.0);
}

double TimeRawRead() {
  QElapsedTimer t;
  t.start();
  QFile f(AppFolder::Resolve(u"/CustomerData.txt").value());
  f.open(QIODevice::ReadOnly);
  // volatile keeps the read of the whole file from being optimised away.
  volatile qsizetype n = f.readAll().size();
  (void)n;
  return Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int records = argc > 1 ? std::atoi(argv[1]) : 50000;
  QTemporaryDir dir;
  AppFolder::Set(dir.path());
  const auto& layout = Layout();
  std::printf("%d customer records of %d bytes\n", records, layout.length());

  {  // Write the file in one go.
    Customer c;
    c.acctName = QStringLiteral("Harbour Bakery & Deli");
    c.address1 = QStringLiteral("12 Quay Street");
    c.city = QStringLiteral("Springfield");
    c.state = QStringLiteral("IL");
    c.acctType = QStringLiteral("Business");
    QByteArray all;
    all.reserve(qsizetype(records) * layout.length());
    for (int i = 1; i <= records; ++i) {
      // Only the account number varies, so records differ just in their first field.
      c.acctNo = QStringLiteral("A%1").arg(i);
      all += layout.encode(c);
    }
    QFile f(AppFolder::Resolve(u"/CustomerData.txt").value());
    f.open(QIODevice::WriteOnly);
    f.write(all);
  }

  // This one raw read is the floor for the record-by-number, one-read and rewrite figures.
  const double raw = TimeRawRead();

  QElapsedTimer t;
  t.start();
  {
    // Records are numbered from 1 to n, n being the file size over the record length.
    const int n = GetRecordCount("/CustomerData.txt", layout.length());
    RandomFile file = CommonDiskRoutines::OpenCustomerFile();
    Customer c;
    qint64 sum = 0;
    for (int i = 1; i <= n; ++i) {
      file.get(i, layout, c);
      sum += c.acctNo.size();
    }
    // Using the sum keeps the loop's reads from counting as unused.
    if (sum == 0) std::printf("nothing read\n");
  }
  Report("read each record by number", Ms(t), "raw read", raw);

  t.restart();
  {
    RandomFile file = CommonDiskRoutines::OpenCustomerFile();
    const QByteArray all = file.readAll();
    Customer c;
    // Only whole records are decoded; a short tail is skipped.
    for (qsizetype at = 0; at + layout.length() <= all.size(); at += layout.length()) layout.decode(all.constData() + at, c);
  }
  Report("read all records in one read and decode", Ms(t), "raw read", raw);

  t.restart();
  // The predicate keeps every record except number 2, and BackupCopy::Remove is passed, so records
  // − 1 should remain.
  const auto r = DeleteRecordsByRewrite("/CustomerData.txt", layout.length(),
                                        [](int n, const char*) { return n != 2; }, BackupCopy::Remove);
  Report("delete one record by rewrite", Ms(t), "raw read", raw);
  if (!r.ok || r.kept != records - 1) std::printf("rewrite FAILED\n");

  t.restart();
  // The folders are created for the file as the delete left it. The second call is labelled as
  // creating none, and the plain listing of AuxFiles is the floor for both.
  const QStringList failed = ProgramUniqueRoutines::CreateDataFolders();
  const double first = Ms(t);
  t.restart();
  ProgramUniqueRoutines::CreateDataFolders();
  const double second = Ms(t);
  t.restart();
  const QStringList listed = QDir(AppFolder::Resolve(u"/AuxFiles").value()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  const double listing = Ms(t);
  Report("data folders, first start (creates all)", first, "listing", listing);
  Report("data folders, later start (creates none)", second, "listing", listing);
  // Any failed folder, or a folder count other than one per remaining record, is reported.
  if (!failed.isEmpty() || listed.size() != records - 1) std::printf("folders FAILED\n");
  return 0;
}
