#pragma once

#include <QString>
#include <optional>

// The dialer's ten speed-dial slots, kept in "/SpeedNumbers.txt" as plain
// lines: for each named slot in order, its name line then its number line.
namespace SpeedNumbers {

inline constexpr int kSlots = 10;

struct Slots {
  QString name[kSlots];
  QString number[kSlots];
};

// The stored entries in slots 0, 1, ... in file order; at most ten are read,
// a missing number line reads as empty, a missing file gives free slots.
// nullopt when the file cannot be looked at or read now: never free slots.
std::optional<Slots> Load();

// Rewrites the file with the slots that have a name, in slot order. The file
// is replaced in one step; its copy under "/Backup" is kept. False, with the
// old file untouched, when it cannot be written.
bool Save(const Slots& entries);

}  // namespace SpeedNumbers
