#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Where the windows keep their size and position between runs: one settings
// file, a group per window ("layout key/window name").
namespace LayoutStore {

// A layout file is a few kilobytes: one larger than kFileLimit is neither
// read nor written for the run (the windows take their default layouts), and
// SetFile answers TooLarge so the caller can say so.
inline constexpr qint64 kFileLimit = 1024 * 1024;
// The layouts are written whole through `write` (the program's checked way
// to replace a file's contents), so a full disk keeps the file as it was;
// without one they are not written.
using Writer = std::function<bool(const QString& path, const QByteArray& bytes)>;
// The file's whole bytes as `read` finds them (the program's checked read):
// empty for a file that is missing; nullopt when it cannot be read now, with
// `tooLarge` set when that is for its size (more than `limit` bytes).
struct FileBytes {
  std::optional<QByteArray> bytes;
  bool tooLarge = false;
};
using Reader = std::function<FileBytes(const QString& path, qint64 limit)>;
// A file that cannot be read now (NotReadNow) is never written over with the
// layouts of the run alone: it is read again before each restore and each
// write, the layouts of the run merged into it once it can be, and until then
// nothing is written. Without `read`, the file is read straight from the disk.
enum class FileState { Read, TooLarge, NotReadNow };
FileState SetFile(const QString& path, Writer write = {}, Reader read = {});

// True when a stored layout was put on the window; false when none is kept.
bool Restore(QWidget* window, const QString& key);
// Keeps the window's place and size; a valid `size` is kept in place of the
// window's present size (the size it rests at once its open frames close).
void Save(const QWidget* window, const QString& key, QSize size = QSize());
// Writes what was saved to the file now.
void Flush();

}  // namespace LayoutStore
