#include "scheduling/DeliverySlipRoutines.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "core/values/Money.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "scheduling/DeliveryDates.h"
#include "scheduling/DeliveryTimes.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

using namespace BasicDiskRoutines;

namespace {

const QString kDeliveries = QStringLiteral("/OmbrelDelivery/Deliveries/");
const QString kItems = QStringLiteral("/OmbrelDelivery/DeliveryItems/");
constexpr int kDeliveryLines = 22;
constexpr int kTableLines = 10;

std::vector<ScheduledDelivery> table;
std::function<void(const ScheduledDelivery&)> pastHandler;

// A cell text goes on one plain line: a line break inside it would shift every line after it.
QString OneLine(QString text) {
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

// Why a file of the deliveries folder is no entry of the table; empty when it is one.
QString ReadEntry(const QString& path, const QString& stem, ScheduledDelivery& e) {
  // Only the ten lines of the table are read, straight from the disk: a huge
  // or endless file costs one bounded line at most, never the whole file.
  TextLineStream in(path, DeliverySlipRoutines::kDeliveryFileLimit, DeliverySlipRoutines::kDeliveryLineLimit);
  if (in.tooLarge())
    return QStringLiteral("it is larger than %1 bytes, far more than a delivery file holds")
        .arg(DeliverySlipRoutines::kDeliveryFileLimit);
  if (!in.isOpen()) return QStringLiteral("it cannot be opened");
  QString* fields[kTableLines] = {&e.SlipNo,   &e.Date,      &e.Time,        &e.Recurring, &e.Frequency,
                                  &e.Vehicle,  &e.AccountNo, &e.AccountName, &e.Reference, &e.Attention};
  for (QString* field : fields) {
    switch (in.next(*field)) {
      case TextLineStream::Read::Line:
        break;
      case TextLineStream::Read::End:
        return QStringLiteral("it has fewer than ten lines");
      case TextLineStream::Read::TooLong:
        return QStringLiteral("a line is longer than %1 bytes, longer than any of its fields can be")
            .arg(DeliverySlipRoutines::kDeliveryLineLimit);
      case TextLineStream::Read::Failed:
        return QStringLiteral("it cannot be read");
    }
  }
  if (!RegionalText::ParseDate(e.Date).isValid())
    return QStringLiteral("its date \"%1\" cannot be read").arg(e.Date.left(40));
  e.FileStem = stem;
  return QString();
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

std::optional<ScheduledDelivery> ReadDelivery(const QString& stem) {
  if (!IsSlipNumber(stem)) return std::nullopt;
  const auto path = AppFolder::Resolve(DeliveryFileName(stem));
  if (!path || !QFileInfo(*path).isFile()) return std::nullopt;
  ScheduledDelivery e;
  const QString fault = ReadEntry(*path, stem, e);
  if (!fault.isEmpty()) {
    ProgramLog::FileSkipped(*path, fault);
    return std::nullopt;
  }
  return e;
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

void LoadDeliveries(bool processPast) {
  DeleteAppFile(ScratchFileName());
  table.clear();
  const auto folder = AppFolder::Resolve(kDeliveries);
  if (!folder) return;

  // Exactly "<slip>.txt": every later rewrite or delete names the file that way.
  QDirIterator it(*folder, {QStringLiteral("*.txt")}, QDir::Files | QDir::CaseSensitive);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = it.fileName();
    const QString stem = name.left(name.size() - 4);
    if (!IsSlipNumber(stem)) {
      ProgramLog::FileSkipped(path, QStringLiteral("in the deliveries folder, its name is no slip number"));
      continue;
    }
    ScheduledDelivery e;
    const QString fault = ReadEntry(path, stem, e);
    if (!fault.isEmpty()) {
      ProgramLog::FileSkipped(path, fault);
      continue;
    }
    table.push_back(std::move(e));
  }
  std::sort(table.begin(), table.end(),
            [](const ScheduledDelivery& a, const ScheduledDelivery& b) { return SlipLess(a.FileStem, b.FileStem); });

  if (!processPast) return;
  const QDate today = Clock::Today();
  bool handled = false;
  // The handling deletes and rewrites files; walk a copy of the table.
  const std::vector<ScheduledDelivery> entries = table;
  for (const ScheduledDelivery& e : entries) {
    if (RegionalText::ParseDate(e.Date) >= today) continue;
    if (pastHandler) {
      pastHandler(e);
    } else {
      RescheduleOrDeleteDelivery(e.FileStem, e.Date, e.Recurring, e.Frequency);
    }
    handled = true;
  }
  // No reader may see an entry of a delivery that was just deleted or moved.
  if (handled) LoadDeliveries(false);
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
  return RewriteDeliveryFile(slip, change);
}

bool RewriteDeliveryFile(const QString& slip, const DeliveryChange& change) {
  const QString& date = change.date;
  if (!IsSlipNumber(slip)) return false;
  CloseAllFiles();
  const QString name = DeliveryFileName(slip);
  TextInputFile in = OpenForInput(name, kDeliveryFileLimit);
  QStringList lines;
  while (lines.size() < kDeliveryLines) {
    auto line = in.lineInput();
    if (!line) break;
    lines << *line;
  }
  if (lines.size() < kDeliveryLines) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: it has fewer than 22 lines.").arg(slip));
    return false;
  }
  if (!RegionalText::ParseDate(lines[1]).isValid() || !RegionalText::ParseDate(date).isValid()) {
    ProgramLog::Line(QStringLiteral("Delivery file %1.txt was not rewritten: its date \"%2\" or the new date \"%3\" "
                                    "cannot be read.")
                         .arg(slip, lines[1], date));
    return false;
  }
  lines[1] = date;
  if (change.time) lines[2] = *change.time;
  if (change.code) lines[4] = *change.code;
  if (change.vehicle) lines[5] = *change.vehicle;
  return RewriteTextFile(
      name,
      [&](TextWriter& out) {
        for (const QString& line : lines) out.printLine(line);
      },
      BackupCopy::Keep);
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
  if (!IsSlipNumber(slip) || !FileExists(ItemsFileName(slip))) return items;
  TextInputFile in = OpenForInput(ItemsFileName(slip), TextLimits::kDataFile);
  if (!in.isOpen()) return items;
  items.found = true;
  in.lineInput();  // the slip number
  const auto count = RegionalText::ToInt32(in.lineInput().value_or(QString()));
  for (int r = 0; count && r < *count; ++r) {
    ItemRow row;
    const auto units = in.lineInput(), description = in.lineInput(), price = in.lineInput(),
               amount = in.lineInput();
    if (!amount) break;  // a torn file: the whole rows read so far
    items.rows.push_back({*units, *description, *price, *amount});
  }
  in.input(items.amount);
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
