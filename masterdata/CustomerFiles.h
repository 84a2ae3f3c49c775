#pragma once

#include "core/files/BasicDiskRoutines.h"
#include "masterdata/CustomerRecords.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The file work on the three parallel customer files. Record numbers count
// from 1; the customer file's count is its whole records only (a torn tail is
// no record and is overwritten by the next new customer).
namespace CustomerFiles {

inline const QString kCustomerFile = QStringLiteral("/CustomerData.txt");
inline const QString kContractFile = QStringLiteral("/ContractInfo.txt");
inline const QString kCycleFile = QStringLiteral("/CycleInfo.txt");

// Whole records of the customer file; 0 when it is missing (after a copy
// under "/Backup" was put back); -1 when it cannot be looked at now, which
// is never taken for an empty file. A torn tail is logged.
int CustomerCount();

// Record n of a file; an empty record when it is beyond the file's end or
// the file is missing; nullopt when the file cannot be looked at or read
// now, which is never taken for an empty record.
std::optional<CustomerRecord> ReadCustomer(int n);
// Every whole record of the customer file, read at once: none when it is
// missing; nullopt when it cannot be looked at or read now, which is never
// taken for a file without customers.
std::optional<std::vector<CustomerRecord>> ReadCustomers();
std::optional<ContractRecord> GetContractRecord(int n);
std::optional<CycleRecord> GetCycleRecord(int n);

// Writes record n as one change of records (RecordChange); n may be at most
// one past the last whole record of the customer file. The contract and
// cycle files are filled up with empty records when they are shorter. False
// when the record was not written and put on the disk.
bool WriteCustomer(int n, const CustomerRecord& record);
bool PutContractRecord(int n, const ContractRecord& record);
bool PutCycleRecord(int n, const CycleRecord& record);

// Writes customer n and its contract and cycle records as one change of
// records (RecordChange): after any failure or stop each record is wholly old
// or wholly new and the three agree, by the next start at the latest. A file
// that cannot be looked at or read first is named (...NotRead) and nothing is
// written; otherwise the result names the file that refused, or AtNextStart
// when the old records could not be put back now: the next start puts them
// back, and the files are held until then.
enum class SaveResult {
  Saved,
  CustomerNotWritten,
  ContractNotWritten,
  CycleNotWritten,
  CustomerNotRead,  // could not be looked at or read first: nothing was written
  ContractNotRead,
  CycleNotRead,
  AtNextStart,  // neither written nor put back now: the next start puts the old records back
};
// With `added`, customer n is a new one and goes only at the customer file's
// own end; without it, only over a customer of the file.
SaveResult SaveCustomerRecords(int n, const CustomerRecord& customer, const ContractRecord& contract,
                               const CycleRecord& cycle, std::optional<bool> added = std::nullopt);

// Recreates the contract (cycle) file with `count` copies of the record. With
// no customer file, says so and writes nothing. The new file takes the name
// only when complete: false, with the file left as it was, when a write fails.
bool BuildContractInfo(int count, const ContractRecord& record);
bool BuildCycleInfo(int count, const CycleRecord& record);

// True when a record from 1 to `count` other than `own` holds the account
// number (both trimmed, letter case counting). An empty number is no
// duplicate; a missing file is not created. nullopt when the customer file
// cannot be looked at or read now: no answer, never "no duplicate".
std::optional<bool> IsDuplicateAccount(const QString& acctNo, int count, int own);

// Removes record `n` of `count` from all three files as one change
// (BasicDiskRoutines::ReplaceFilesTogether): Done, Unchanged, or AtNextStart
// when the change can be finished, forward or back, only by the next start;
// the three files are parallel again once it is, and are not written before.
// When Done, the copies under "/Backup" of the contract and cycle files are
// removed (one that cannot be is logged); the customer file's stays.
BasicDiskRoutines::ChangeOutcome DeleteCustomer(int n, int count);

// The entries of the account list (text, record number) and the cities of
// records 1 to `count`, in record order.
struct AccountEntry {
  QString text;
  int recordNo = 0;
};
void ReadLists(int count, std::vector<AccountEntry>& accounts, QStringList& cities);

// The customers a search finds, in record order: with a field index 0 to 8
// (business name, address 1, address 2, city or line 3, state, zip or line 4,
// telephone, last name, account number) those whose field, trimmed and
// upper-cased, contains `text` (given trimmed and upper-cased); with
// kEveryCustomer all of records 1 to `count`.
inline constexpr int kEveryCustomer = 10;
struct FoundCustomer {
  int recordNo = 0;
  QString name;   // the business name, or the person's full name
  QString phone;
};
std::vector<FoundCustomer> FindCustomers(int field, const QString& text, int count);

}  // namespace CustomerFiles
