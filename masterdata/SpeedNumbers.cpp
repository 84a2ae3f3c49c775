/*
 * Reads and writes the speed-dial file as pairs of lines, a name line then a number line. Save
 * writes only the named slots, so Load packs them from slot 0.
 */
#include "masterdata/SpeedNumbers.h"

#include "core/files/BasicDiskRoutines.h"

using namespace BasicDiskRoutines;

namespace SpeedNumbers {
namespace {
const QString kFile = QStringLiteral("/SpeedNumbers.txt");
}

std::optional<Slots> Load() {
  Slots entries;
  // A missing file gives ten empty slots, while an unknown state refuses to answer.
  switch (LookUp(kFile)) {
    case Presence::Missing:
      return entries;
    case Presence::Unknown:
      return std::nullopt;
    case Presence::File:
      break;
  }
  TextInputFile in = OpenForInput(kFile);
  if (!in.isOpen()) return std::nullopt;
  for (int i = 0; i < kSlots && !in.atEnd(); ++i) {
    entries.name[i] = in.lineInput().value_or(QString());
    // A file that ends right after a name line leaves that slot's number empty.
    entries.number[i] = in.lineInput().value_or(QString());
  }
  return entries;
}

bool Save(const Slots& entries) {
  return RewriteTextFile(
      kFile,
      [&](TextWriter& out) {
        for (int i = 0; i < kSlots; ++i) {
          // Empty-named slots are skipped, so a name kept in slot 3 with slots 0 to 2 empty reads
          // back in slot 0.
          if (entries.name[i].isEmpty()) continue;
          out.printLine(entries.name[i]);
          out.printLine(entries.number[i]);
        }
      },
      BackupCopy::Keep);
}

}  // namespace SpeedNumbers
