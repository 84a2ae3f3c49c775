#include "scheduling/DeliverySlipRoutines.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/Cp1252.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"
#include "core/values/Money.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/DateRules.h"
#include "scheduling/DeliveryDates.h"
#include "scheduling/DeliveryTimes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BasicDiskRoutines;

namespace {

const QString kDeliveries = QStringLiteral("/OmbrelDelivery/Deliveries/");
const QString kItems = QStringLiteral("/OmbrelDelivery/DeliveryItems/");
constexpr int kDeliveryLines = 22;
constexpr int kTableLines = 10;

std::vector<ScheduledDelivery> table;
DeliverySlipRoutines::NotReadNow notRead;  // of the last scan
std::function<void(const ScheduledDelivery&)> pastHandler;

// A cell text goes on one plain line: a line break inside it would shift every line after it.
QString OneLine(QString text) {
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

DeliverySlipRoutines::ScanSplit split;

qint64 NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The dates of one scan, each text read once: thousands of deliveries share a
// few hundred dates, and reading a date text is the dearest part of an entry.
class DateTexts {
 public:
  QDate operator()(const QString& text) {
    auto it = dates_.constFind(text);
    if (it == dates_.cend()) it = dates_.insert(text, RegionalText::ParseDate(text));
    return *it;
  }

 private:
  QHash<QString, QDate> dates_;
};

// Why a file of the deliveries folder is no entry of the table; empty when it
// is one. `unreadNow` is set when the file could not be opened or read: the
// caller tells that from a damaged file.
QString ReadEntry(TextLineStream& in, const QString& stem, ScheduledDelivery& e, DateTexts& dates, bool& unreadNow,
                  qint64* readNs = nullptr) {
  unreadNow = false;
  // Only the ten lines of the table are read, straight from the disk: a huge
  // or endless file costs one bounded line at most, never the whole file.
  if (in.tooLarge())
    return QStringLiteral("it is larger than %1 bytes, far more than a delivery file holds")
        .arg(DeliverySlipRoutines::kDeliveryFileLimit);
  if (!in.isOpen()) {
    unreadNow = true;
    return QStringLiteral("it cannot be opened");
  }
  QString* fields[kTableLines] = {&e.SlipNo,   &e.Date,      &e.Time,        &e.Recurring, &e.Frequency,
                                  &e.Vehicle,  &e.AccountNo, &e.AccountName, &e.Reference, &e.Attention};
  for (QString* field : fields) {
    const char* bytes = nullptr;
    qsizetype length = 0;
    // The first line brings the file's first block from the disk.
    const qint64 start = readNs && field == fields[0] ? NowNs() : 0;
    const TextLineStream::Read r = in.next(bytes, length);
    if (start) *readNs += NowNs() - start;
    switch (r) {
      case TextLineStream::Read::Line:
        *field = Cp1252::Decode(bytes, length);
        break;
      case TextLineStream::Read::End:
        return QStringLiteral("it has fewer than ten lines");
      case TextLineStream::Read::TooLong:
        return QStringLiteral("a line is longer than %1 bytes, longer than any of its fields can be")
            .arg(DeliverySlipRoutines::kDeliveryLineLimit);
      case TextLineStream::Read::Failed:
        unreadNow = true;
        return QStringLiteral("it cannot be read");
    }
  }
  if (!dates(e.Date).isValid()) return QStringLiteral("its date \"%1\" cannot be read").arg(e.Date.left(40));
  e.FileStem = stem;
  return QString();
}

QString ReadEntry(const QString& path, const QString& stem, ScheduledDelivery& e, bool& unreadNow) {
  TextLineStream in(path, DeliverySlipRoutines::kDeliveryFileLimit, DeliverySlipRoutines::kDeliveryLineLimit);
  DateTexts dates;
  return ReadEntry(in, stem, e, dates, unreadNow);
}

// A file whose open failed is one that cannot be read now only while it is
// still a plain file there, or cannot even be looked at: one gone since the
// folder was listed is not.
bool StillThere(const QByteArray& path) {
  const CheckedFiles::Kind kind = CheckedFiles::StatusOf(path, true).kind;
  return kind == CheckedFiles::Kind::Plain || kind == CheckedFiles::Kind::Failed;
}

// Numeric order of slip numbers of any length, as SlipLess, on file stems.
bool StemLess(std::string_view a, std::string_view b) {
  auto significant = [](std::string_view s) {
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    return s.substr(i);
  };
  const std::string_view x = significant(a), y = significant(b);
  if (x.size() != y.size()) return x.size() < y.size();
  if (const int c = x.compare(y)) return c < 0;
  return a < b;
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The lines 1 to 22 of a slip's delivery file with the change made; nullopt,
// with a line in the program log, when the file cannot be rewritten, and
// `unread` set when that is only because it cannot be read now: never taken
// for a damaged file.
std::optional<QStringList> ChangedDeliveryLines(const QString& slip, const DeliverySlipRoutines::DeliveryChange& change,
                                                bool& unread) {
  using namespace DeliverySlipRoutines;
  const QString& date = change.date;
  unread = false;
  if (!IsSlipNumber(slip)) return std::nullopt;
  CloseAllFiles();
  const std::optional<QString> path = AppFolder::Resolve(DeliveryFileName(slip));
  CheckedFiles::WholeFile read;
  if (path) read = CheckedFiles::ReadWholeFile(*path, kDeliveryFileLimit);
  if (path && !read.bytes && !read.missing && !read.tooLarge) {
    unread = true;
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: it could not be read (%2).")
                         .arg(slip, QString::fromLocal8Bit(std::strerror(read.error))));
    return std::nullopt;
  }
  if (read.tooLarge) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: it is larger than %2 bytes.")
                         .arg(slip)
                         .arg(kDeliveryFileLimit));
    return std::nullopt;
  }
  TextReader in(read.bytes.value_or(QByteArray()));  // a missing file: no lines
  QStringList lines;
  while (lines.size() < kDeliveryLines) {
    auto line = in.lineInput();
    if (!line) break;
    lines << *line;
  }
  if (lines.size() < kDeliveryLines) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: it has fewer than 22 lines.").arg(slip));
    return std::nullopt;
  }
  if (!RegionalText::ParseDate(lines[1]).isValid() || !RegionalText::ParseDate(date).isValid()) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: its date \"%2\" or the new date \"%3\" "
                                    "cannot be read.")
                         .arg(slip, lines[1], date));
    return std::nullopt;
  }
  lines[1] = date;
  if (change.time) lines[2] = *change.time;
  if (change.code) lines[4] = *change.code;
  if (change.vehicle) lines[5] = *change.vehicle;
  return lines;
}

}  // namespace

namespace DeliverySlipRoutines {

QString DeliveryFileName(QStringView slip) { return kDeliveries + slip.toString() + QStringLiteral(".txt"); }
QString ItemsFileName(QStringView slip) { return kItems + slip.toString() + QStringLiteral(".txt"); }
QString ScratchFileName() { return kDeliveries + QStringLiteral("TempFile.txt"); }

bool IsSlipNumber(QStringView text) {
  if (text.isEmpty()) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool DeliveryHeld(const QString& slip) { return IsSlipNumber(slip) && HeldUntilNextStart(DeliveryFileName(slip)); }

QString DeliveryHeldText(const QString& slip) {
  // Held because a list could not be read at this start: the list is named.
  const QStringList unread = BasicDiskRoutines::ListsNotReadNow();
  if (!unread.isEmpty())
    return QStringLiteral("Delivery Slip %1 cannot be posted, replaced, rescheduled or deleted until a start of the "
                          "program can read %2.")
        .arg(slip, unread.join(QStringLiteral(", ")));
  return QStringLiteral("Delivery Slip %1 is waiting for a change to be finished at the next start of the program. "
                        "Until then it cannot be posted, replaced, rescheduled or deleted.")
      .arg(slip);
}

void TellDeliveryHeld(const QString& slip, const QString& title) {
  MsgBox(DeliveryHeldText(slip), MsgButtons::Ok, title);
}

const std::vector<ScheduledDelivery>& Scheduled() { return table; }

// Numeric order of slip numbers of any length: fewer significant digits first.
bool SlipLess(const QString& a, const QString& b) {
  auto significant = [](const QString& s) {
    qsizetype i = 0;
    while (i + 1 < s.size() && s[i] == u'0') ++i;
    return QStringView(s).mid(i);
  };
  const QStringView x = significant(a), y = significant(b);
  if (x.size() != y.size()) return x.size() < y.size();
  if (const int c = x.compare(y)) return c < 0;
  return a < b;
}

namespace {
std::vector<ScheduledDelivery>::iterator PlaceOf(const QString& stem) {
  return std::lower_bound(table.begin(), table.end(), stem,
                          [](const ScheduledDelivery& e, const QString& s) { return SlipLess(e.FileStem, s); });
}
}  // namespace

int FindDelivery(const QString& stem) {
  const auto it = PlaceOf(stem);
  if (it == table.end() || it->FileStem != stem) return -1;
  return static_cast<int>(it - table.begin());
}

std::optional<ScheduledDelivery> ReadDelivery(const QString& stem) { return ReadDeliveryFile(stem).entry; }

DeliveryRead ReadDeliveryFile(const QString& stem) {
  DeliveryRead read;
  if (!IsSlipNumber(stem)) return read;
  const auto path = AppFolder::Resolve(DeliveryFileName(stem));
  if (!path) return read;
  const QByteArray native = QFile::encodeName(*path);
  const CheckedFiles::Kind kind = CheckedFiles::StatusOf(native, true).kind;
  if (kind == CheckedFiles::Kind::Failed || (kind == CheckedFiles::Kind::Plain && !FileFaults::AllowRead(native))) {
    read.unreadNow = true;
    ProgramLog::FileSkipped(*path, QStringLiteral("it cannot be read now"));
    return read;
  }
  if (kind != CheckedFiles::Kind::Plain) return read;
  ScheduledDelivery e;
  const QString fault = ReadEntry(*path, stem, e, read.unreadNow);
  if (!fault.isEmpty()) {
    if (read.unreadNow) read.unreadNow = StillThere(native);
    ProgramLog::FileSkipped(*path, fault);
    return read;
  }
  read.entry = std::move(e);
  return read;
}

void NotReadNow::add(const QStringList& more) {
  for (const QString& slip : more) {
    const auto at = std::lower_bound(slips.begin(), slips.end(), slip, SlipLess);
    if (at == slips.end() || *at != slip) slips.insert(at, slip);
  }
}

QString NotReadNow::name() const {
  if (folder) return QStringLiteral("The deliveries folder");
  return (slips.size() == 1 ? QStringLiteral("Delivery Slip ") : QStringLiteral("Delivery Slips ")) +
         slips.join(QStringLiteral(", "));
}

const NotReadNow& NotReadByScan() { return notRead; }

void TellNotShown(const NotReadNow& unread, const QString& title) {
  if (unread.empty()) return;
  ApplicationRoutines::TellCannotRead(
      unread.name(),
      unread.folder ? QStringLiteral("Its deliveries are not shown or printed until it can be read; open this window "
                                     "again later.")
      : unread.slips.size() == 1
          ? QStringLiteral("It is not shown or printed until it can be read; open this window again later.")
          : QStringLiteral("They are not shown or printed until they can be read; open this window again later."),
      title);
}

void TellNotPrinted(const NotReadNow& unread, const QString& printout, const QString& title) {
  if (unread.empty()) return;
  const QString without = unread.folder ? QStringLiteral("its deliveries")
                          : unread.slips.size() == 1 ? QStringLiteral("it")
                                                     : QStringLiteral("them");
  ApplicationRoutines::TellCannotRead(
      unread.name(), printout + QStringLiteral(" is not printed without ") + without +
                         QStringLiteral("; open this window again later."),
      title);
}

std::optional<ScheduledDelivery> RefreshDelivery(const QString& stem) {
  auto it = PlaceOf(stem);
  const bool listed = it != table.end() && it->FileStem == stem;
  std::optional<ScheduledDelivery> now = ReadDelivery(stem);
  if (now && listed)
    *it = *now;
  else if (now)
    table.insert(it, *now);
  else if (listed)
    table.erase(it);
  return now;
}

int ScheduledCount() { return static_cast<int>(table.size()); }

namespace {

// Removes from a folder of delivery or items files the new selves and second
// names ("<slip>.txt.new", "<slip>.txt.old") that no change waiting for the
// next start and no set-aside list names. Any other file is left alone.
void RemoveLeftovers(const QString& folder, const std::vector<std::string>& names) {
  const auto changeName = [](const std::string& name, std::string_view suffix) {
    if (!EndsWith(name, suffix)) return false;
    const std::string_view file = std::string_view(name).substr(0, name.size() - suffix.size());
    return EndsWith(file, ".txt") && IsDigits(file.substr(0, file.size() - 4));
  };
  std::vector<std::string> leftovers;
  for (const std::string& name : names)
    if (changeName(name, StagedFolderRewrite::kStagedSuffix) || changeName(name, StagedFolderRewrite::kOldSuffix))
      leftovers.push_back(name);
  if (!leftovers.empty()) StagedFolderRewrite::RemoveUnlistedFiles(folder, leftovers);
}

// Fills the table from the deliveries folder, in slip order.
void ScanFolder(DateTexts& dates) {
  table.clear();
  notRead = NotReadNow();
  const auto resolved = AppFolder::Resolve(kDeliveries);
  if (!resolved) return;
  const QString folder = QDir::cleanPath(*resolved) + u'/';
  qint64 start = NowNs();
  bool listed = true;
  std::vector<std::string> names = FileNamesIn(kDeliveries, listed);
  if (!listed) {
    // Its deliveries are unknown, never "none": whoever shows the table says so.
    notRead.folder = true;
    ProgramLog::Line(QStringLiteral("The deliveries folder could not be read; its deliveries were not loaded."));
  }

  // A move of past deliveries or a store of a slip that a crash interrupted
  // was finished by the start's recovery of its list; what a stop or a failed
  // removal left beside the files of both folders and no list names (new
  // files staged before their list, old selves not yet freed) is removed
  // before anything is read.
  RemoveLeftovers(kDeliveries, names);
  RemoveLeftovers(kItems, FileNamesIn(kItems));

  // Exactly "<slip>.txt": every later rewrite or delete names the file that way.
  std::vector<std::string_view> stems;
  stems.reserve(names.size());
  for (const std::string& name : names) {
    if (!EndsWith(name, ".txt")) continue;
    const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
    if (!IsDigits(stem)) {
      ProgramLog::FileSkipped(folder + QFile::decodeName(name.c_str()),
                              QStringLiteral("in the deliveries folder, its name is no slip number"));
      continue;
    }
    stems.push_back(stem);
  }
  split.readNs += NowNs() - start;

  start = NowNs();
  qint64 readNs = 0;
  const QByteArray base = QFile::encodeName(folder);
  QByteArray path;
  // The files are read in the folder's own order, the cheapest for the file
  // system; the entries are then put in slip order.
  std::vector<ScheduledDelivery> read;
  std::vector<std::string_view> readStems;
  read.reserve(stems.size());
  readStems.reserve(stems.size());
  for (const std::string_view stem : stems) {
    path.truncate(0);
    path.append(base).append(stem.data(), qsizetype(stem.size())).append(".txt");
    const qint64 opened = NowNs();
    // An open that the fault switch refuses fails, the file still being there.
    TextLineStream in(FileFaults::AllowRead(path) ? path.constData() : "", DeliverySlipRoutines::kDeliveryFileLimit,
                      DeliverySlipRoutines::kDeliveryLineLimit);
    readNs += NowNs() - opened;
    read.emplace_back();
    ScheduledDelivery& e = read.back();
    bool unreadNow = false;
    const QString fault =
        ReadEntry(in, QString::fromLatin1(stem.data(), qsizetype(stem.size())), e, dates, unreadNow, &readNs);
    if (!fault.isEmpty()) {
      read.pop_back();
      // Left out only for now: the windows that show the table name it.
      if (unreadNow && (in.isOpen() || StillThere(path)))
        notRead.slips << QString::fromLatin1(stem.data(), qsizetype(stem.size()));
      ProgramLog::FileSkipped(QFile::decodeName(path), fault);
      continue;
    }
    readStems.push_back(stem);
  }
  if (notRead.slips.size() > 1) std::sort(notRead.slips.begin(), notRead.slips.end(), SlipLess);
  std::vector<size_t> order(read.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return StemLess(readStems[a], readStems[b]); });
  table.reserve(read.size());
  for (const size_t i : order) table.push_back(std::move(read[i]));
  const qint64 all = NowNs() - start;
  split.readNs += readNs;
  split.parseNs += all - readNs;
}

std::optional<QByteArray> MovedDeliveryText(const QByteArray& bytes, const QString& slip, const QString& next,
                                            DateTexts& dates);

// The new text of a past delivery's file moved to `next`, made from its bytes
// as RewriteDeliveryFile makes it (its first 22 lines, each ending in CR LF,
// line 2 the new date) without decoding the lines that stay. nullopt, with a
// line in the program log, when the file cannot be rewritten, and `unread` set
// when it only cannot be opened or read now: never taken for a damaged or a
// short file.
std::optional<QByteArray> MovedDeliveryBytes(const QByteArray& path, const QString& slip, const QString& next,
                                             DateTexts& dates, qint64& readNs, bool& unread) {
  const qint64 start = NowNs();
  QByteArray bytes;
  bool tooLarge = false;
  int error = 0;
  const int fd = FileFaults::AllowRead(path) ? ::open(path.constData(), O_RDONLY | O_CLOEXEC) : (errno = EIO, -1);
  if (fd < 0 && errno != ENOENT) error = errno;
  if (fd >= 0) {
    struct stat st{};
    if (::fstat(fd, &st) != 0) error = errno;
    if (!error && S_ISREG(st.st_mode)) {
      tooLarge = st.st_size > kDeliveryFileLimit;
      if (!tooLarge) {
        bytes.resize(static_cast<qsizetype>(st.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
          const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) error = errno;
          if (n <= 0) break;
          got += n;
          if (got == bytes.size()) break;  // grown while read: at most the limit is kept
        }
        bytes.truncate(got);
        tooLarge = got > kDeliveryFileLimit;
      }
    }
    ::close(fd);
  }
  readNs += NowNs() - start;
  unread = error != 0;
  if (unread) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: it could not be read (%2).")
                         .arg(slip, QString::fromLocal8Bit(std::strerror(error))));
    return std::nullopt;
  }
  if (tooLarge) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: it is larger than %2 bytes.")
                         .arg(slip)
                         .arg(kDeliveryFileLimit));
    return std::nullopt;
  }
  return MovedDeliveryText(bytes, slip, next, dates);
}

// The moved file's text made from the bytes of the file as they were read.
std::optional<QByteArray> MovedDeliveryText(const QByteArray& bytes, const QString& slip, const QString& next,
                                            DateTexts& dates) {
  // Lines end in CR LF, LF or CR, as every reader of the file takes them.
  qsizetype starts[kDeliveryLines], ends[kDeliveryLines];
  int lines = 0;
  qsizetype at = 0;
  const qsizetype size = bytes.size();
  const char* b = bytes.constData();
  while (lines < kDeliveryLines && at < size) {
    starts[lines] = at;
    while (at < size && b[at] != '\r' && b[at] != '\n') ++at;
    ends[lines++] = at;
    if (at < size && b[at] == '\r') ++at;
    if (at < size && b[at] == '\n') ++at;
  }
  if (lines < kDeliveryLines) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: it has fewer than 22 lines.").arg(slip));
    return std::nullopt;
  }
  const QString oldDate = Cp1252::Decode(b + starts[1], ends[1] - starts[1]);
  if (!dates(oldDate).isValid() || !dates(next).isValid()) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: its date \"%2\" or the new date \"%3\" "
                                    "cannot be read.")
                         .arg(slip, oldDate, next));
    return std::nullopt;
  }
  QByteArray out;
  out.reserve(ends[kDeliveryLines - 1] + 2 * kDeliveryLines + next.size());
  for (int i = 0; i < kDeliveryLines; ++i) {
    if (i == 1)
      out.append(Cp1252::Encode(next));
    else
      out.append(b + starts[i], ends[i] - starts[i]);
    out.append("\r\n", 2);
  }
  return out;
}

// What became of one past delivery in the batch.
struct PastOutcome {
  size_t index;        // in the table
  QString movedTo;     // the next date staged for it, empty when none
  bool deleteAsked = false;
};

// A past delivery that a change waiting for the next start names stays as it
// is until the start that finishes the change: it is not asked about.
// While a list could not be read the start has said so once, for them all.
bool WaitsForNextStart(const ScheduledDelivery& e) {
  if (!DeliverySlipRoutines::DeliveryHeld(e.FileStem)) return false;
  if (BasicDiskRoutines::ListsNotReadNow().isEmpty()) DeliverySlipRoutines::TellDeliveryHeld(e.FileStem);
  return true;
}

void ProcessPastDeliveries(DateTexts& dates) {
  const QDate today = Clock::Today();
  if (pastHandler) {
    bool handled = false;
    const std::vector<ScheduledDelivery> entries = table;
    for (const ScheduledDelivery& e : entries) {
      if (dates(e.Date) >= today || WaitsForNextStart(e)) continue;
      pastHandler(e);
      handled = true;
    }
    if (handled) LoadDeliveries(false);
    return;
  }

  // Each delivery is decided in table order, with its question and messages
  // as it comes; a moved delivery's new file is only staged beside it. Once
  // every one is decided, the staged files are made durable together and put
  // in place.
  StagedFolderRewrite batch(kDeliveries);
  const QByteArray base = QFile::encodeName(QDir::cleanPath(AppFolder::Resolve(kDeliveries).value_or(QString())) + u'/');
  const ProgramUniqueRoutines::HolidayListHeld holidays;  // nothing can change it meanwhile
  std::vector<PastOutcome> outcomes;
  qint64 readNs = 0, parseNs = 0;
  const qint64 start = NowNs();
  // The handling asks questions; walk a copy of the table in case anything
  // that runs meanwhile rescans it.
  const std::vector<ScheduledDelivery> entries = table;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ScheduledDelivery& e = entries[i];
    if (dates(e.Date) >= today || WaitsForNextStart(e)) continue;
    PastOutcome outcome{i, QString(), false};
    const PastDeliveryAction action = DecidePastDelivery(e.Recurring);
    outcome.deleteAsked = action == PastDeliveryAction::Delete;
    ApplyPastDeliveryAction(action, e.FileStem, e.Date, e.Frequency, [&](const QString& slip, const QString& next) {
      if (!IsSlipNumber(slip)) return RewriteResult::Damaged;
      const qint64 t0 = NowNs();
      qint64 fileNs = 0;
      bool unread = false;
      const std::optional<QByteArray> bytes =
          MovedDeliveryBytes(base + QFile::encodeName(slip) + ".txt", slip, next, dates, fileNs, unread);
      readNs += fileNs;
      parseNs += NowNs() - t0 - fileNs;
      if (!bytes) return unread ? RewriteResult::NotWritten : RewriteResult::Damaged;
      if (!batch.stage(slip + QStringLiteral(".txt"), *bytes)) return RewriteResult::NotWritten;
      outcome.movedTo = next;
      return RewriteResult::Staged;
    });
    if (!outcome.movedTo.isEmpty() || outcome.deleteAsked) outcomes.push_back(std::move(outcome));
  }
  const qint64 handled = NowNs() - start;
  const qint64 stagingNs = batch.writeNs();

  const StagedFolderRewrite::Result result = batch.commit();
  split.readNs += readNs;
  split.parseNs += parseNs;
  split.writeNs += batch.writeNs();
  split.syncNs += batch.syncNs();
  split.decideNs += handled - readNs - parseNs - stagingNs;
  if (result.stopped) return;  // stopped as a crash would: nothing more happens
  for (const QString& name : result.failed)
    ProgramLog::Line(QStringLiteral("Delivery file %1 could not be put in place; it keeps its old date.").arg(name));
  // Each moved delivery is confirmed only now that its new file is in place,
  // in the order of the questions.
  const QSet<QString> replaced(result.replaced.cbegin(), result.replaced.cend());  // one look-up per delivery
  for (const PastOutcome& o : outcomes) {
    if (o.movedTo.isEmpty()) continue;
    const QString& stem = entries[o.index].FileStem;
    if (replaced.contains(stem + QStringLiteral(".txt")))
      ConfirmDeliveryChange(PastDeliveryAction::MoveOn, stem, entries[o.index].Date);
    else
      TellNotRescheduled(stem);
  }

  // The table as a scan of the folder would now find it: moved deliveries
  // with their new dates, deleted ones gone. A table rescanned while a
  // question waited no longer matches the entries asked about: scan again.
  const bool sameTable = table.size() == entries.size() &&
                         std::equal(table.begin(), table.end(), entries.begin(), [](const auto& a, const auto& b) {
                           return a.FileStem == b.FileStem;
                         });
  if (!sameTable) {
    ScanFolder(dates);
    return;
  }
  std::vector<bool> gone(table.size(), false);
  for (const PastOutcome& o : outcomes) {
    ScheduledDelivery& e = table[o.index];
    if (!o.movedTo.isEmpty()) {
      if (replaced.contains(e.FileStem + QStringLiteral(".txt"))) e.Date = o.movedTo;
    } else if (!QFile::exists(QFile::decodeName(base + QFile::encodeName(e.FileStem) + ".txt"))) {
      gone[o.index] = true;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    if (gone[i]) continue;
    if (kept != i) table[kept] = std::move(table[i]);
    ++kept;
  }
  table.resize(kept);
}

}  // namespace

ScanSplit LastScanSplit() { return split; }

std::optional<QByteArray> MovedDeliveryFile(const QByteArray& file, const QString& slip, const QString& next) {
  DateTexts dates;
  return MovedDeliveryText(file, slip, next, dates);
}

void LoadDeliveries(bool processPast) {
  split = ScanSplit{};
  DeleteAppFile(ScratchFileName());
  DateTexts dates;
  ScanFolder(dates);
  if (processPast) ProcessPastDeliveries(dates);
}

void SetPastDeliveryHandler(std::function<void(const ScheduledDelivery&)> handler) {
  pastHandler = std::move(handler);
}

bool RewriteDeliveryFile(const QString& slip, bool keepTimeAndCode, const QString& date, const QString& time,
                         const QString& code, const QString* vehicle) {
  DeliveryChange change{date, std::nullopt, std::nullopt, std::nullopt};
  if (!keepTimeAndCode) {
    change.time = time;
    change.code = code;
  }
  if (vehicle) change.vehicle = *vehicle;
  return RewriteDeliveryFile(slip, change) == RewriteResult::Rewritten;
}

RewriteResult RewriteDeliveryFile(const QString& slip, const DeliveryChange& change) {
  bool unread = false;
  const std::optional<QStringList> lines = ChangedDeliveryLines(slip, change, unread);
  if (!lines) return unread ? RewriteResult::NotWritten : RewriteResult::Damaged;
  const bool written = RewriteTextFile(
      DeliveryFileName(slip),
      [&](TextWriter& out) {
        for (const QString& line : *lines) out.printLine(line);
      },
      BackupCopy::Keep);
  return written ? RewriteResult::Rewritten : RewriteResult::NotWritten;
}

bool SaveDeliveryItems(const QString& slip, const std::vector<ItemRow>& rows, QString& amount) {
  const QString trimmed = slip.trimmed();
  if (!IsSlipNumber(trimmed)) return false;
  if (amount.isEmpty()) amount = Money().toCurrencyText();
  CloseAllFiles();
  return RewriteTextFile(
      ItemsFileName(trimmed), [&](TextWriter& out) { WriteDeliveryItems(out, trimmed, rows, amount); },
      BackupCopy::Keep);
}

void WriteDeliveryItems(TextWriter& out, const QString& slip, const std::vector<ItemRow>& rows,
                        const QString& amount) {
  out.printLine(slip.trimmed());
  out.printLine(QString::number(rows.size()));
  for (const ItemRow& r : rows) {
    out.printLine(OneLine(r.units));
    out.printLine(OneLine(r.description));
    out.printLine(OneLine(r.price));
    out.printLine(OneLine(r.amount));
  }
  out.writeLine({amount.isEmpty() ? Money().toCurrencyText() : OneLine(amount)});
}

DeliveryItems ReadDeliveryItems(const QString& slip) {
  DeliveryItems items;
  if (!IsSlipNumber(slip)) return items;
  // Only a file that is really missing is no items; one that cannot be looked
  // at or read now is never shown or posted as a slip without its items.
  const Presence presence = LookUp(ItemsFileName(slip));
  if (presence == Presence::Missing) return items;
  TextInputFile in = presence == Presence::File ? OpenForInput(ItemsFileName(slip), TextLimits::kDataFile) : TextInputFile();
  if (!in.isOpen()) {
    items.damaged = true;
    if (!in.tooLarge())
      ProgramLog::FileSkipped(AppFolder::Resolve(ItemsFileName(slip)).value_or(ItemsFileName(slip)),
                              QStringLiteral("it could not be read now"));
    return items;
  }
  items.found = true;
  in.lineInput();  // the slip number
  const auto count = RegionalText::ToInt32(in.lineInput().value_or(QString()));
  for (int r = 0; count && r < *count; ++r) {
    const auto units = in.lineInput(), description = in.lineInput(), price = in.lineInput(),
               amount = in.lineInput();
    if (!amount) break;  // a torn file: the whole rows read so far
    items.rows.push_back({*units, *description, *price, *amount});
  }
  // A count above the rows held took the amount line for a row.
  const bool shortOfRows = count && *count > static_cast<int>(items.rows.size());
  if (!in.input(items.amount) || shortOfRows) {
    items.damaged = true;
    ProgramLog::FileSkipped(AppFolder::Resolve(ItemsFileName(slip)).value_or(ItemsFileName(slip)),
                            shortOfRows ? QStringLiteral("it holds fewer item rows than its count of %1").arg(*count)
                                        : QStringLiteral("its amount is missing"));
  }
  return items;
}

QString IsDeliveryScheduled(const QDate& date, const QString& time, const QString& vehicle,
                            const QString& movingSlip) {
  const QString t = time.trimmed(), v = vehicle.trimmed();
  for (const ScheduledDelivery& e : table) {
    if (e.FileStem == movingSlip) continue;
    if (e.Time.trimmed() == t && e.Vehicle.trimmed() == v && RegionalText::ParseDate(e.Date) == date)
      return e.FileStem;
  }
  return QString();
}

QString HourSortKey(QStringView hour) {
  const auto& hours = ProgramUniqueRoutines::kHourTexts;
  for (int i = 0; i < int(hours.size()); ++i) {
    if (hour == QStringView(hours[i])) return QString::number(i + 1);
  }
  return QString();
}

}  // namespace DeliverySlipRoutines
