#pragma once

// The three customer files and a record save of them, for the tests of
// records written in place.

#include "tests/masterdata/CustomerWindowFixture.h"

#include "core/files/RecordChange.h"

#include <QCryptographicHash>
#include <ostream>

namespace RecordSavesTesting {

using namespace CustomerWindowTesting;
using namespace CustomerTestData;

inline const QString kCustomer = QStringLiteral("/CustomerData.txt");
inline const QString kContract = QStringLiteral("/ContractInfo.txt");
inline const QString kCycle = QStringLiteral("/CycleInfo.txt");

struct ThreeFiles {
  QByteArray customers, contracts, cycles;
  bool operator==(const ThreeFiles&) const = default;
};
// Told by each file's length and digest: short to read in a failure.
inline void PrintTo(const ThreeFiles& f, std::ostream* os) {
  for (const QByteArray* b : {&f.customers, &f.contracts, &f.cycles})
    *os << b->size() << ":" << QCryptographicHash::hash(*b, QCryptographicHash::Md5).toHex().left(8).toStdString()
        << " ";
}

class RecordSavesTest : public CustomerWindowTest {
 protected:
  ThreeFiles files() { return {readFile(kCustomer), readFile(kContract), readFile(kCycle)}; }

  // What a start does before any window reads the files.
  static void NextStart() {
    BasicDiskRoutines::FinishInterruptedReplacement();
    RecordChange::FinishInterrupted();
  }

  // Customer n saved with contract and cycle records of its own.
  struct Save {
    int n;
    CustomerRecord customer;
    ContractRecord contract;
    CycleRecord cycle;
  };
  static Save SaveOf(int n) {
    Save s{n, Person(QStringLiteral("N%1").arg(n), QStringLiteral("New"), QStringLiteral("Name")), {}, {}};
    s.contract.F1 = QStringLiteral("NC%1").arg(n);
    s.cycle.F1 = QStringLiteral("NY%1").arg(n);
    return s;
  }
  // The three files as they are once `s` is saved over `before`.
  static ThreeFiles After(const ThreeFiles& before, const Save& s) {
    const auto put = [&](QByteArray bytes, const QByteArray& record) {
      const qsizetype at = qsizetype(s.n - 1) * record.size();
      return bytes.left(at) + record + bytes.mid(at + record.size());
    };
    return {put(before.customers, CustomerRecords::CustomerLayout().encode(s.customer)),
            put(before.contracts, CustomerRecords::ContractLayout().encode(s.contract)),
            put(before.cycles, CustomerRecords::CycleLayout().encode(s.cycle))};
  }
  static CustomerFiles::SaveResult Run(const Save& s) {
    return CustomerFiles::SaveCustomerRecords(s.n, s.customer, s.contract, s.cycle);
  }
  // A list emptied here whose emptiness the disk was not known to hold.
  bool listEmptied() {
    return exists(QStringLiteral("/RecordChange.lst")) && readFile(QStringLiteral("/RecordChange.lst")).isEmpty();
  }
  bool listsLeft() {
    return exists(QStringLiteral("/RecordChange.lst")) || exists(QStringLiteral("/RecordChange.lst.new"));
  }
};

}  // namespace RecordSavesTesting
