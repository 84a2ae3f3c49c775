#include "masterdata/CustomerFiles.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/ProgramLog.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>

namespace CustomerFiles {
namespace {

QString PathOf(const QString& name) { return AppFolder::Resolve(name).value_or(QString()); }

// The whole records of a file, read at once without creating a missing file.
QByteArray ReadWholeRecords(const QString& name, int length) {
  return BasicDiskRoutines::ReadWholeRecords(name, length).value_or(QByteArray());
}

template <class R>
R ReadRecord(const QString& name, const RecordLayout<R>& layout, int n) {
  R record{};
  if (n < 1 || !BasicDiskRoutines::FileExists(name)) return record;
  QFile f(PathOf(name));
  if (!f.open(QIODevice::ReadOnly)) return record;
  const qint64 offset = static_cast<qint64>(n - 1) * layout.length();
  if (offset + layout.length() > f.size() || !f.seek(offset)) return record;
  layout.decode(f.read(layout.length()), record);
  return record;
}

template <class R>
bool PutRecord(const QString& name, const RecordLayout<R>& layout, int n, const R& record, bool fillUp) {
  if (n < 1) return false;
  RandomFile file = BasicDiskRoutines::OpenRandomFile(name, layout.length());
  if (!file.isOpen()) return false;
  if (fillUp) {
    const QByteArray empty = layout.encode(R{});
    while (file.wholeRecords() + 1 < n)
      if (!file.append(empty)) return false;
  }
  const bool ok = file.put(n, layout, record);
  file.close();
  return ok;
}

template <class R>
bool BuildInfo(const QString& name, const QString& which, const RecordLayout<R>& layout, int count,
               const R& record) {
  if (!BasicDiskRoutines::FileExists(kCustomerFile)) {
    MsgBox(QStringLiteral("Your Customer Information File is missing") + u'\n' +
               QStringLiteral("The %1 File can not be rebuilt").arg(which),
           MsgButtons::Ok, QStringLiteral("No Customer File Found"));
    return false;
  }
  const QByteArray one = layout.encode(record);
  QByteArray all;
  all.reserve(static_cast<qsizetype>(one.size()) * std::max(count, 0));
  for (int i = 0; i < count; ++i) all += one;
  // The new file is complete before it takes the name; its old copy goes
  // first, as it would otherwise come back on the next look-up.
  if (!BasicDiskRoutines::DeleteAppFile(QStringLiteral("/Backup") + name)) return false;
  return BasicDiskRoutines::ReplaceFilesTogether({{name, all}}) == BasicDiskRoutines::ChangeOutcome::Done;
}

// What a record write may change in a file, kept so that it can be put back.
struct RecordBefore {
  QString name;
  QString path;
  bool existed = false;
  qint64 size = 0;
  qint64 offset = 0;
  QByteArray bytes;  // the bytes the record covers, as far as the file reached
};

RecordBefore Before(const QString& name, int length, int n) {
  RecordBefore b;
  b.name = name;
  b.path = PathOf(name);
  QFile f(b.path);
  b.existed = f.exists();
  if (!b.existed || !f.open(QIODevice::ReadOnly)) return b;
  b.size = f.size();
  b.offset = static_cast<qint64>(n - 1) * length;
  if (b.offset < b.size && f.seek(b.offset)) b.bytes = f.read(length);
  return b;
}

void PutBack(const RecordBefore& b) {
  if (BasicDiskRoutines::RefuseHeld(b.name)) return;
  bool ok = true;
  if (!b.existed) {
    ok = !QFile::exists(b.path) || QFile::remove(b.path);
  } else {
    QFile f(b.path);
    ok = f.open(QIODevice::ReadWrite) &&
         (b.bytes.isEmpty() || (f.seek(b.offset) && f.write(b.bytes) == b.bytes.size())) && f.resize(b.size);
  }
  if (!ok) ProgramLog::Line(QStringLiteral("%1 could not be put back as it was after a failed save").arg(b.path));
}

}  // namespace

int CustomerCount() {
  // A look that fails is made again; one that keeps failing is no count at all.
  BasicDiskRoutines::Presence presence = BasicDiskRoutines::Presence::Unknown;
  for (int attempt = 0; attempt < 3 && presence == BasicDiskRoutines::Presence::Unknown; ++attempt)
    presence = BasicDiskRoutines::LookUp(kCustomerFile);
  if (presence == BasicDiskRoutines::Presence::Missing) return 0;
  const CheckedFiles::Status status = CheckedFiles::StatusOf(PathOf(kCustomerFile), true);
  if (presence == BasicDiskRoutines::Presence::Unknown || status.kind != CheckedFiles::Kind::Plain) return -1;
  const qint64 size = status.st.st_size;
  const int length = CustomerRecords::CustomerLayout().length();
  if (size % length != 0)
    ProgramLog::Line(QStringLiteral("CustomerData.txt ends in %1 bytes of an incomplete record; they are no "
                                    "customer and the next new customer takes their place")
                         .arg(size % length));
  return static_cast<int>(std::min<qint64>(size / length, INT_MAX));
}

CustomerRecord ReadCustomer(int n) { return ReadRecord(kCustomerFile, CustomerRecords::CustomerLayout(), n); }
ContractRecord GetContractRecord(int n) { return ReadRecord(kContractFile, CustomerRecords::ContractLayout(), n); }
CycleRecord GetCycleRecord(int n) { return ReadRecord(kCycleFile, CustomerRecords::CycleLayout(), n); }

bool WriteCustomer(int n, const CustomerRecord& record) {
  return PutRecord(kCustomerFile, CustomerRecords::CustomerLayout(), n, record, false);
}
bool PutContractRecord(int n, const ContractRecord& record) {
  return PutRecord(kContractFile, CustomerRecords::ContractLayout(), n, record, true);
}
bool PutCycleRecord(int n, const CycleRecord& record) {
  return PutRecord(kCycleFile, CustomerRecords::CycleLayout(), n, record, true);
}

SaveResult SaveCustomerRecords(int n, const CustomerRecord& customer, const ContractRecord& contract,
                               const CycleRecord& cycle) {
  using namespace CustomerRecords;
  CloseAllFiles();
  const RecordBefore customerBefore = Before(kCustomerFile, CustomerLayout().length(), n);
  if (!WriteCustomer(n, customer)) {
    PutBack(customerBefore);
    return SaveResult::CustomerNotWritten;
  }
  const RecordBefore contractBefore = Before(kContractFile, ContractLayout().length(), n);
  if (!PutContractRecord(n, contract)) {
    PutBack(contractBefore);
    PutBack(customerBefore);
    return SaveResult::ContractNotWritten;
  }
  const RecordBefore cycleBefore = Before(kCycleFile, CycleLayout().length(), n);
  if (!PutCycleRecord(n, cycle)) {
    PutBack(cycleBefore);
    PutBack(contractBefore);
    PutBack(customerBefore);
    return SaveResult::CycleNotWritten;
  }
  return SaveResult::Saved;
}

bool BuildContractInfo(int count, const ContractRecord& record) {
  return BuildInfo(kContractFile, QStringLiteral("Contract"), CustomerRecords::ContractLayout(), count, record);
}
bool BuildCycleInfo(int count, const CycleRecord& record) {
  return BuildInfo(kCycleFile, QStringLiteral("Cycle"), CustomerRecords::CycleLayout(), count, record);
}

bool IsDuplicateAccount(const QString& acctNo, int count, int own) {
  const QString wanted = acctNo.trimmed();
  if (wanted.isEmpty()) return false;
  const int length = CustomerRecords::CustomerLayout().length();
  const QByteArray all = ReadWholeRecords(kCustomerFile, length);
  const int records = std::min<int>(count, static_cast<int>(all.size() / length));
  for (int i = 1; i <= records; ++i) {
    if (i == own) continue;
    const char* at = all.constData() + static_cast<qsizetype>(i - 1) * length;
    if (RecordBytes::GetText(at, CustomerRecords::kAcctNoWidth).trimmed() == wanted) return true;
  }
  return false;
}

BasicDiskRoutines::ChangeOutcome DeleteCustomer(int n, int count) {
  struct Part {
    QString name;
    int length;
    QByteArray empty;
  };
  using namespace CustomerRecords;
  const Part parts[3] = {
      {kCustomerFile, CustomerLayout().length(), CustomerLayout().encode(CustomerRecord{})},
      {kCycleFile, CycleLayout().length(), CycleLayout().encode(CycleRecord{})},
      {kContractFile, ContractLayout().length(), ContractLayout().encode(ContractRecord{})},
  };
  CloseAllFiles();
  std::vector<BasicDiskRoutines::FileReplacement> files;
  for (const Part& p : parts) {
    // A file that cannot be read whole now is never taken for an empty one:
    // its customers would be written back as blank records.
    const std::optional<QByteArray> read = BasicDiskRoutines::ReadWholeRecords(p.name, p.length);
    if (!read) {
      ProgramLog::Line(QStringLiteral("A customer could not be deleted: %1 could not be read; the customer files "
                                      "were left as they were")
                           .arg(p.name));
      return BasicDiskRoutines::ChangeOutcome::Unchanged;
    }
    const QByteArray& old = *read;
    const int present = static_cast<int>(old.size() / p.length);
    QByteArray kept;
    kept.reserve(old.size());
    for (int i = 1; i <= count; ++i) {
      if (i == n) continue;
      if (i <= present)
        kept.append(old.constData() + static_cast<qsizetype>(i - 1) * p.length, p.length);
      else
        kept.append(p.empty);  // the parallel record a short file never had
    }
    files.push_back({p.name, std::move(kept)});
  }
  using BasicDiskRoutines::ChangeOutcome;
  const ChangeOutcome outcome = BasicDiskRoutines::ReplaceFilesTogether(files);
  if (outcome == ChangeOutcome::Unchanged)
    ProgramLog::Line(QStringLiteral("A customer could not be deleted: the customer files were left as they were"));
  if (outcome != ChangeOutcome::Done) return outcome;
  // The old copies would bring back uncompacted files should these go missing.
  for (const QString& name : {kCycleFile, kContractFile})
    BasicDiskRoutines::DropBackupCopy(name, QStringLiteral("lost a customer"));
  return outcome;
}

void ReadLists(int count, std::vector<AccountEntry>& accounts, QStringList& cities) {
  accounts.clear();
  cities.clear();
  const int length = CustomerRecords::CustomerLayout().length();
  const QByteArray all = ReadWholeRecords(kCustomerFile, length);
  const int records = std::min<int>(count, static_cast<int>(all.size() / length));
  accounts.reserve(records);
  cities.reserve(records);
  // Only the fields the lists show are decoded.
  CustomerRecord r;
  for (int i = 1; i <= records; ++i) {
    const char* at = all.constData() + static_cast<qsizetype>(i - 1) * length;
    r.City = RecordBytes::GetText(at + 125, 25);
    r.AcctType = RecordBytes::GetText(at + 314, 10);
    if (r.AcctType.trimmed() == QLatin1String("Business")) {
      r.AcctName = RecordBytes::GetText(at + 20, 45);
    } else {
      r.LastName = RecordBytes::GetText(at + 289, 25);
      r.FirstName = RecordBytes::GetText(at + 273, 15);
    }
    cities.push_back(r.City.trimmed());
    accounts.push_back({CustomerRecords::AccountListEntry(r), i});
  }
}

std::vector<FoundCustomer> FindCustomers(int field, const QString& text, int count) {
  struct Field {
    int offset, width;
  };
  static const Field fields[9] = {{20, 45}, {65, 35}, {100, 25}, {125, 25}, {170, 2},
                                  {182, 25}, {207, 13}, {289, 25}, {0, 20}};
  std::vector<FoundCustomer> found;
  if (field != kEveryCustomer && (field < 0 || field > 8)) return found;
  const RecordLayout<CustomerRecord>& layout = CustomerRecords::CustomerLayout();
  const QByteArray all = ReadWholeRecords(kCustomerFile, layout.length());
  const int records = std::min<int>(count, static_cast<int>(all.size() / layout.length()));
  CustomerRecord r;
  for (int i = 1; i <= records; ++i) {
    const char* at = all.constData() + static_cast<qsizetype>(i - 1) * layout.length();
    if (field != kEveryCustomer) {
      const Field& f = fields[field];
      if (!RecordBytes::GetText(at + f.offset, f.width).trimmed().toUpper().contains(text)) continue;
    }
    layout.decode(at, r);
    FoundCustomer hit;
    hit.recordNo = i;
    hit.name = CustomerRecords::CurrentCustomerName(r, r.AcctType.trimmed());
    hit.phone = r.Phone.trimmed();
    found.push_back(std::move(hit));
  }
  return found;
}

}  // namespace CustomerFiles
