/*
 * Keeps delivery templates as files of fixed-width records in the templates folder, each record
 * holding units, description, price and a flag, all encoded and decoded through one shared layout.
 * A name the operator types is checked before it becomes a file name. Saving replaces a template's
 * whole contents, and reading returns whole records up to a limit. Prices and descriptions typed
 * into a slip are read leniently.
 */
#include "scheduling/DeliveryTemplates.h"

#include "core/files/AppFiles.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"

#include <QDir>

namespace DeliveryTemplates {

const RecordLayout<DeliveryTemplateRecord>& Layout() {
  // Built once, on the first call, and shared by every save and read.
  static const RecordLayout<DeliveryTemplateRecord> layout = RecordLayout<DeliveryTemplateRecord>()
                                                                 .text(&DeliveryTemplateRecord::Units, 10)
                                                                 .text(&DeliveryTemplateRecord::Description, 45)
                                                                 .text(&DeliveryTemplateRecord::Price, 10)
                                                                 .text(&DeliveryTemplateRecord::Flag, 5);
  return layout;
}

QString FileName(const QString& templateFile) { return kFolder + u'/' + templateFile; }

bool IsUsableName(const QString& name) {
  const QString t = name.trimmed();
  if (t.isEmpty() || t.size() > kMaxNameLength) return false;
  // Path separators, wildcards, commas and control characters are refused here; the name with
  // ".txt" must then still pass the folder's own check.
  static const QString refused = QStringLiteral("/\\,.-:;*?\"<>|");
  for (QChar c : t) {
    if (refused.contains(c) || c.unicode() < 32 || c.unicode() == 127) return false;
  }
  return AppFolder::IsSafeNamePart(t + QStringLiteral(".txt"));
}

QStringList TemplateFiles() {
  const auto folder = AppFolder::Resolve(kFolder);
  if (!folder) return {};
  // Sorted by name; the list is empty when the folder cannot be resolved.
  QStringList files = QDir(*folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  return files;
}

bool SaveTemplate(const QString& name, const std::vector<DeliveryTemplateRecord>& records) {
  if (!IsUsableName(name)) return false;
  const QString file = FileName(name.trimmed() + QStringLiteral(".txt"));
  const auto path = AppFolder::Resolve(file);
  if (!path || BasicDiskRoutines::RefuseHeld(file)) return false;
  CloseAllFiles();
  QByteArray bytes;
  for (const DeliveryTemplateRecord& r : records) bytes += Layout().encode(r);
  return CheckedFiles::ReplaceContents(*path, bytes);
}

std::vector<DeliveryTemplateRecord> ReadTemplate(const QString& templateFile, int limit) {
  std::vector<DeliveryTemplateRecord> records;
  const QString name = FileName(templateFile);
  // Only shown and loaded into the slip on screen: a template that cannot be
  // looked at now (logged) loads no line, which the operator sees.
  if (BasicDiskRoutines::LookUp(name) != BasicDiskRoutines::Presence::File) return records;
  RandomFile file = BasicDiskRoutines::OpenRandomFile(name, kRecordLength);
  if (!file.isOpen()) return records;
  // A trailing partial record is never read, and a record that fails to read stops the loop,
  // keeping the ones before it.
  const int count = std::min(file.wholeRecords(), limit);
  for (int n = 1; n <= count; ++n) {
    DeliveryTemplateRecord r;
    if (!file.get(n, Layout(), r)) break;
    records.push_back(r);
  }
  file.close();
  return records;
}

bool DeleteTemplate(const QString& templateFile) { return BasicDiskRoutines::DeleteAppFile(FileName(templateFile)); }

std::optional<Money> ReadPrice(const QString& text) {
  QString t = text.trimmed();
  if (auto plain = Money::ParsePlain(t)) return plain;
  // "1,250.00": grouping commas before a decimal point.
  if (t.contains(u',') && t.contains(u'.') && t.lastIndexOf(u'.') > t.lastIndexOf(u',')) {
    QString ungrouped = t;
    ungrouped.remove(u',');
    if (auto plain = Money::ParsePlain(ungrouped)) return plain;
  }
  return Money::Parse(t);
}

QString CompleteDescription(const QString& description, const QStringList& itemNames) {
  // Only a description that fills the whole width is completed. When two item names start with it,
  // the text stays as typed.
  if (description.size() != kDescriptionWidth) return description;
  QString match;
  int matches = 0;
  for (const QString& item : itemNames) {
    if (item.startsWith(description)) {
      match = item;
      ++matches;
    }
  }
  return matches == 1 ? match : description;
}

}  // namespace DeliveryTemplates
