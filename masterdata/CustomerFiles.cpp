/*
 * Reads, writes, compacts and searches the three parallel customer, contract and cycle files,
 * where record n of each belongs to customer n. ReadRecord looks a file up before opening it: a
 * file that cannot be looked at gives nullopt, and a missing one gives an empty record. Record
 * writes go through RecordChange so that several files change as one. DeleteCustomer and BuildInfo
 * instead rebuild whole files in memory and swap them in with ReplaceFilesTogether, refusing while
 * RecordChange holds records of a file. The list and search functions slice raw record bytes at
 * fixed offsets rather than decoding every record.
 */
#include "masterdata/CustomerFiles.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordChange.h"
#include "platform/MessageService.h"

#include <optional>

namespace CustomerFiles {
namespace {

// The absolute path of an app-relative name, or an empty string when AppFolder cannot resolve it.
QString PathOf(const QString& name) { return AppFolder::Resolve(name).value_or(QString()); }

// The whole records of a file for a display: one that cannot be read now
// shows nothing (what feeds a save or a number asks ReadWholeRecords itself).
QByteArray RecordsToShow(const QString& name, int length) {
  // An unreadable file becomes an empty array, which the callers' size / length turns into zero
  // records.
  return BasicDiskRoutines::ReadWholeRecords(name, length).value_or(QByteArray());
}

template <class R>
std::optional<R> ReadRecord(const QString& name, const RecordLayout<R>& layout, int n) {
  // Value-initialised, so n below 1, a missing file or a record past the end all give the layout's
  // empty record, not nullopt.
  R record{};
  if (n < 1) return record;
  switch (BasicDiskRoutines::LookUp(name)) {
    case BasicDiskRoutines::Presence::Missing:
      return record;
    case BasicDiskRoutines::Presence::Unknown:
      return std::nullopt;
    case BasicDiskRoutines::Presence::File:
      break;
  }
  RandomFile file = BasicDiskRoutines::OpenRandomFileForReading(name, layout.length());
  // A file that fails to open or to report its size counts as unreadable, not as empty.
  const std::optional<qint64> size = file.isOpen() ? file.checkedSize() : std::nullopt;
  if (!size) return std::nullopt;
  const qint64 offset = static_cast<qint64>(n - 1) * layout.length();
  // A torn tail also counts as past the end. With 400-byte records and a 1000-byte file, n 3
  // starts at 800 and needs 1200, so it gives an empty record.
  if (offset + layout.length() > *size) return record;
  QByteArray bytes;
  // A short read is an error here, since the size check above already showed the whole record is
  // there.
  if (!file.readAt(offset, layout.length(), bytes) || bytes.size() != layout.length()) return std::nullopt;
  layout.decode(bytes, record);
  return record;
}

template <class R>
bool PutRecord(const QString& name, const RecordLayout<R>& layout, int n, const R& record, bool fillUp) {
  // The encoded empty record is the filler RecordChange uses to fill a shorter contract or cycle
  // file up to n. The customer file gets none.
  RecordChange::Record one{name, layout.length(), n, layout.encode(record),
                           fillUp ? layout.encode(R{}) : QByteArray()};
  // Only Done counts as success, so AtNextStart also gives false.
  return RecordChange::Write({one}).outcome == BasicDiskRoutines::ChangeOutcome::Done;
}

template <class R>
bool BuildInfo(const QString& name, const QString& which, const RecordLayout<R>& layout, int count,
               const R& record) {
  // The rebuild needs the customer file only to exist. Unknown refuses without a message, while
  // Missing tells the operator.
  const BasicDiskRoutines::Presence customers = BasicDiskRoutines::LookUp(kCustomerFile);
  if (customers == BasicDiskRoutines::Presence::Unknown) return false;
  if (customers == BasicDiskRoutines::Presence::Missing) {
    MsgBox(QStringLiteral("Your Customer Information File is missing") + u'\n' +
               QStringLiteral("The %1 File can not be rebuilt").arg(which),
           MsgButtons::Ok, QStringLiteral("No Customer File Found"));
    return false;
  }
  // The rebuild would overwrite records that RecordChange still holds for this file, so it
  // refuses.
  if (RecordChange::Held(name)) return false;
  const QByteArray one = layout.encode(record);
  QByteArray all;
  // A negative count reserves nothing, and the loop below then leaves the new file empty.
  all.reserve(static_cast<qsizetype>(one.size()) * std::max(count, 0));
  for (int i = 0; i < count; ++i) all += one;
  // The new file is complete before it takes the name; its old copy goes
  // first, as it would otherwise come back on the next look-up.
  if (!BasicDiskRoutines::DeleteAppFile(QStringLiteral("/Backup") + name)) return false;
  return BasicDiskRoutines::ReplaceFilesTogether({{name, all}}) == BasicDiskRoutines::ChangeOutcome::Done;
}

}  // namespace

int CustomerCount() {
  // A look that fails is made again; one that keeps failing is no count at all.
  BasicDiskRoutines::Presence presence = BasicDiskRoutines::Presence::Unknown;
  // Up to three look-ups, stopping at the first one that is not Unknown.
  for (int attempt = 0; attempt < 3 && presence == BasicDiskRoutines::Presence::Unknown; ++attempt)
    presence = BasicDiskRoutines::LookUp(kCustomerFile);
  if (presence == BasicDiskRoutines::Presence::Missing) return 0;
  const CheckedFiles::Status status = CheckedFiles::StatusOf(PathOf(kCustomerFile), true);
  // A file that is present but not plain, or whose status fails, gives -1 just as a failed look-up
  // does.
  if (presence == BasicDiskRoutines::Presence::Unknown || status.kind != CheckedFiles::Kind::Plain) return -1;
  const qint64 size = status.st.st_size;
  const int length = CustomerRecords::CustomerLayout().length();
  // With 500-byte records, a size of 1507 logs 7 bytes and counts 3 customers.
  if (size % length != 0)
    ProgramLog::Line(QStringLiteral("CustomerData.txt ends in %1 bytes of an incomplete record; they are no "
                                    "customer and the next new customer takes their place")
                         .arg(size % length));
  // Clamped so that a huge file cannot overflow int.
  return static_cast<int>(std::min<qint64>(size / length, INT_MAX));
}

std::optional<CustomerRecord> ReadCustomer(int n) {
  return ReadRecord(kCustomerFile, CustomerRecords::CustomerLayout(), n);
}
std::optional<std::vector<CustomerRecord>> ReadCustomers() {
  return BasicDiskRoutines::ReadAllRecords(kCustomerFile, CustomerRecords::CustomerLayout());
}

std::optional<ContractRecord> GetContractRecord(int n) {
  return ReadRecord(kContractFile, CustomerRecords::ContractLayout(), n);
}
std::optional<CycleRecord> GetCycleRecord(int n) { return ReadRecord(kCycleFile, CustomerRecords::CycleLayout(), n); }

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
                               const CycleRecord& cycle, std::optional<bool> added) {
  using namespace CustomerRecords;
  using Place = RecordChange::Record::Place;
  // Without `added`, the customer record may go wherever RecordChange allows. True demands the
  // file's end, and false demands an existing record.
  const Place place = !added ? Place::Any : *added ? Place::Added : Place::Existing;
  // Only the contract and cycle records carry a filler, so only those files can be padded up to n.
  // The order customer, contract, cycle is what the unreadable and refused indexes below count in.
  const RecordChange::Result result = RecordChange::Write({
      {kCustomerFile, CustomerLayout().length(), n, CustomerLayout().encode(customer), {}, place},
      {kContractFile, ContractLayout().length(), n, ContractLayout().encode(contract),
       ContractLayout().encode(ContractRecord{})},
      {kCycleFile, CycleLayout().length(), n, CycleLayout().encode(cycle), CycleLayout().encode(CycleRecord{})},
  });
  using BasicDiskRoutines::ChangeOutcome;
  if (result.outcome == ChangeOutcome::Done) return SaveResult::Saved;
  if (result.outcome == ChangeOutcome::AtNextStart) return SaveResult::AtNextStart;
  // A value other than 0 to 2 matches no case here and falls through to the refused check.
  switch (result.unreadable) {
    case 0: return SaveResult::CustomerNotRead;
    case 1: return SaveResult::ContractNotRead;
    case 2: return SaveResult::CycleNotRead;
  }
  switch (result.refused) {
    case 1: return SaveResult::ContractNotWritten;
    case 2: return SaveResult::CycleNotWritten;
  }
  // Reached for refused 0 and for any index the switches above do not name.
  return SaveResult::CustomerNotWritten;
}

bool BuildContractInfo(int count, const ContractRecord& record) {
  return BuildInfo(kContractFile, QStringLiteral("Contract"), CustomerRecords::ContractLayout(), count, record);
}
bool BuildCycleInfo(int count, const CycleRecord& record) {
  return BuildInfo(kCycleFile, QStringLiteral("Cycle"), CustomerRecords::CycleLayout(), count, record);
}

std::optional<bool> IsDuplicateAccount(const QString& acctNo, int count, int own) {
  const QString wanted = acctNo.trimmed();
  // A blank number is never a duplicate, and the file is not read for it.
  if (wanted.isEmpty()) return false;
  const int length = CustomerRecords::CustomerLayout().length();
  const std::optional<QByteArray> read = BasicDiskRoutines::ReadWholeRecords(kCustomerFile, length);
  if (!read) return std::nullopt;
  const QByteArray& all = *read;
  // count bounds the scan, so records past it and a torn tail are not compared.
  const int records = std::min<int>(count, static_cast<int>(all.size() / length));
  for (int i = 1; i <= records; ++i) {
    if (i == own) continue;
    const char* at = all.constData() + static_cast<qsizetype>(i - 1) * length;
    // The account number is the first kAcctNoWidth bytes of a record. Both sides are trimmed, and
    // letter case counts.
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
  // Each part's encoded empty record pads a file that holds fewer than count records.
  const Part parts[3] = {
      {kCustomerFile, CustomerLayout().length(), CustomerLayout().encode(CustomerRecord{})},
      {kCycleFile, CycleLayout().length(), CycleLayout().encode(CycleRecord{})},
      {kContractFile, ContractLayout().length(), ContractLayout().encode(ContractRecord{})},
  };
  CloseAllFiles();
  std::vector<BasicDiskRoutines::FileReplacement> files;
  for (const Part& p : parts) {
    // Records that wait to be put back are no state to compact.
    if (RecordChange::Held(p.name)) return BasicDiskRoutines::ChangeOutcome::Unchanged;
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
    // Whole records only; a torn tail past them is dropped by the rebuild.
    const int present = static_cast<int>(old.size() / p.length);
    QByteArray kept;
    kept.reserve(old.size());
    // With count 4 and n 2, and a cycle file of 3 records, kept holds records 1 and 3 and then one
    // empty record for 4. That is three records, the same as the other files.
    for (int i = 1; i <= count; ++i) {
      if (i == n) continue;
      if (i <= present)
        kept.append(old.constData() + static_cast<qsizetype>(i - 1) * p.length, p.length);
      else
        kept.append(p.empty);  // the parallel record a short file never had
    }
    // Nothing is written until all three files are read, so one unreadable file leaves all three
    // untouched.
    files.push_back({p.name, std::move(kept)});
  }
  using BasicDiskRoutines::ChangeOutcome;
  const ChangeOutcome outcome = BasicDiskRoutines::ReplaceFilesTogether(files);
  if (outcome == ChangeOutcome::Unchanged)
    ProgramLog::Line(QStringLiteral("A customer could not be deleted: the customer files were left as they were"));
  // AtNextStart returns here, because the notes below belong only to a finished change.
  if (outcome != ChangeOutcome::Done) return outcome;
  // The exit copies the shorter customer file over its copy for this reason.
  BasicDiskRoutines::NoteShortened(kCustomerFile);
  // The old copies would bring back uncompacted files should these go missing.
  for (const QString& name : {kCycleFile, kContractFile})
    BasicDiskRoutines::DropBackupCopy(name, QStringLiteral("lost a customer"));
  return outcome;
}

void ReadLists(int count, std::vector<AccountEntry>& accounts, QStringList& cities) {
  accounts.clear();
  cities.clear();
  const int length = CustomerRecords::CustomerLayout().length();
  // An unreadable file shows as empty lists rather than an error.
  const QByteArray all = RecordsToShow(kCustomerFile, length);
  const int records = std::min<int>(count, static_cast<int>(all.size() / length));
  accounts.reserve(records);
  cities.reserve(records);
  // Only the fields the lists show are decoded.
  CustomerRecord r;
  for (int i = 1; i <= records; ++i) {
    const char* at = all.constData() + static_cast<qsizetype>(i - 1) * length;
    // Fixed offsets into the encoded customer record: city at 125, account type at 314, business
    // name at 20, last name at 289, first name at 273. They must match CustomerLayout.
    r.City = RecordBytes::GetText(at + 125, 25);
    r.AcctType = RecordBytes::GetText(at + 314, 10);
    // Only the name fields of this record's type are read into r.
    if (r.AcctType.trimmed() == QLatin1String("Business")) {
      r.AcctName = RecordBytes::GetText(at + 20, 45);
    } else {
      r.LastName = RecordBytes::GetText(at + 289, 25);
      r.FirstName = RecordBytes::GetText(at + 273, 15);
    }
    cities.push_back(r.City.trimmed());
    // The entry keeps the 1-based record number, so a pick in the list can read that customer
    // back.
    accounts.push_back({CustomerRecords::AccountListEntry(r), i});
  }
}

std::vector<FoundCustomer> FindCustomers(int field, const QString& text, int count) {
  struct Field {
    int offset, width;
  };
  // Offset and width for each field index, in the order the header lists them. Index 8, the
  // account number, starts at 0.
  static const Field fields[9] = {{20, 45}, {65, 35}, {100, 25}, {125, 25}, {170, 2},
                                  {182, 25}, {207, 13}, {289, 25}, {0, 20}};
  std::vector<FoundCustomer> found;
  // Any other index finds nothing, without reading the file.
  if (field != kEveryCustomer && (field < 0 || field > 8)) return found;
  const RecordLayout<CustomerRecord>& layout = CustomerRecords::CustomerLayout();
  const QByteArray all = RecordsToShow(kCustomerFile, layout.length());
  const int records = std::min<int>(count, static_cast<int>(all.size() / layout.length()));
  CustomerRecord r;
  for (int i = 1; i <= records; ++i) {
    const char* at = all.constData() + static_cast<qsizetype>(i - 1) * layout.length();
    if (field != kEveryCustomer) {
      const Field& f = fields[field];
      // Matching is containment in the upper-cased, trimmed field, so `text` must already be
      // upper-cased and trimmed.
      if (!RecordBytes::GetText(at + f.offset, f.width).trimmed().toUpper().contains(text)) continue;
    }
    // Only matching records are decoded whole, for their name and phone.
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
