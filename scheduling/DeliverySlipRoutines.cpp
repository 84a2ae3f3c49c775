#include "scheduling/DeliverySlipRoutines.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "core/values/Money.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "scheduling/DeliveryDates.h"

#include <QDirIterator>
#include <algorithm>

using namespace BasicDiskRoutines;

namespace {

const QString kDeliveries = QStringLiteral("/OmbrelDelivery/Deliveries/");
const QString kItems = QStringLiteral("/OmbrelDelivery/DeliveryItems/");
constexpr int kDeliveryLines = 22;
constexpr int kTableLines = 10;

std::vector<ScheduledDelivery> table;
std::function<void(const ScheduledDelivery&)> pastHandler;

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

// A cell text goes on one plain line: a line break inside it would shift every line after it.
QString OneLine(QString text) {
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

bool ReadEntry(const QString& path, const QString& stem, ScheduledDelivery& e) {
  TextInputFile in(path);
  if (!in.isOpen()) return false;
  QString* fields[kTableLines] = {&e.SlipNo,   &e.Date,      &e.Time,        &e.Recurring, &e.Frequency,
                                  &e.Vehicle,  &e.AccountNo, &e.AccountName, &e.Reference, &e.Attention};
  for (QString* field : fields) {
    auto line = in.lineInput();
    if (!line) return false;
    *field = std::move(*line);
  }
  e.FileStem = stem;
  return true;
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
      ProgramLog::Line(QStringLiteral("Skipped %1 in the deliveries folder: its name is no slip number.").arg(name));
      continue;
    }
    ScheduledDelivery e;
    if (!ReadEntry(path, stem, e)) {
      ProgramLog::Line(QStringLiteral("Skipped delivery file %1: it has fewer than ten lines.").arg(name));
      continue;
    }
    if (!RegionalText::ParseDate(e.Date).isValid()) {
      ProgramLog::Line(QStringLiteral("Skipped delivery file %1: its date \"%2\" cannot be read.").arg(name, e.Date));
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
  if (!IsSlipNumber(slip)) return false;
  CloseAllFiles();
  const QString name = DeliveryFileName(slip);
  TextInputFile in = OpenForInput(name);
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
  if (!keepTimeAndCode) {
    lines[2] = time;
    lines[4] = code;
  }
  if (vehicle) lines[5] = *vehicle;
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
      ItemsFileName(trimmed),
      [&](TextWriter& out) {
        out.printLine(trimmed);
        out.printLine(QString::number(rows.size()));
        for (const ItemRow& r : rows) {
          out.printLine(OneLine(r.units));
          out.printLine(OneLine(r.description));
          out.printLine(OneLine(r.price));
          out.printLine(OneLine(r.amount));
        }
        out.writeLine({amount});
      },
      BackupCopy::Keep);
}

DeliveryItems ReadDeliveryItems(const QString& slip) {
  DeliveryItems items;
  if (!IsSlipNumber(slip) || !FileExists(ItemsFileName(slip))) return items;
  TextInputFile in = OpenForInput(ItemsFileName(slip));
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
  static const char16_t* const hours[] = {u"07", u"08", u"09", u"10", u"11", u"01",
                                          u"02", u"03", u"04", u"05", u"06"};
  for (int i = 0; i < 11; ++i) {
    if (hour == QStringView(hours[i])) return QString::number(i + 1);
  }
  return QString();
}

}  // namespace DeliverySlipRoutines
