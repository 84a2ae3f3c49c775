#include "platform/LayoutStore.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <cerrno>
#include <sys/stat.h>

namespace {

// The file read straight from the disk: only "no such file" is a missing one.
LayoutStore::FileBytes ReadFromDisk(const QString& path, qint64 limit) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return errno == ENOENT ? LayoutStore::FileBytes{QByteArray()} : LayoutStore::FileBytes{};
  if (st.st_size > limit) return {std::nullopt, true};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = f.read(limit + 1);
  if (bytes.size() > limit) return {std::nullopt, true};
  if (f.error() != QFileDevice::NoError) return {};
  return {std::move(bytes)};
}

// The layouts of the run, kept in memory and written whole to the file.
struct Layouts {
  QString file;
  LayoutStore::Writer writer;
  LayoutStore::Reader reader;
  QMap<QString, QVariant> values;
  bool changed = false;
  bool loaded = false;  // the file's layouts are in `values`
  ~Layouts() { write(); }

  void load(const QString& path) {
    file = path;
    values.clear();
    changed = false;
    loaded = false;
    readFile();
  }

  // Reads the file's layouts into `values` once, the run's own layouts kept
  // over the file's. False while the file cannot be read.
  bool readFile() {
    if (loaded || file.isEmpty()) return loaded;
    const LayoutStore::FileBytes read = reader ? reader(file, LayoutStore::kFileLimit)
                                               : ReadFromDisk(file, LayoutStore::kFileLimit);
    if (read.tooLarge) {
      // Neither read nor written for the run.
      file.clear();
      values.clear();
      return false;
    }
    if (!read.bytes) return false;
    if (!read.bytes->isEmpty()) {
      // Qt's settings reader reads from a file of its own, under a name of
      // its own in a folder of its own.
      QTemporaryDir dir;
      if (!dir.isValid()) return false;
      const QString path = dir.filePath(QStringLiteral("read.ini"));
      QFile copy(path);
      if (!copy.open(QIODevice::WriteOnly) || copy.write(*read.bytes) != read.bytes->size()) return false;
      copy.close();
      QSettings in(path, QSettings::IniFormat);
      for (const QString& key : in.allKeys())
        if (!values.contains(key)) values.insert(key, in.value(key));
    }
    loaded = true;
    return true;
  }

  // The settings text of the layouts, made by Qt's own settings writer in a
  // folder of its own and read back to be sure it holds every layout; empty
  // when it does not.
  QByteArray text() const {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString path = dir.filePath(QStringLiteral("layouts.ini"));
    {
      QSettings out(path, QSettings::IniFormat);
      for (auto it = values.cbegin(); it != values.cend(); ++it) out.setValue(it.key(), it.value());
      out.sync();
      if (out.status() != QSettings::NoError) return {};
    }
    // Qt keeps what it wrote in memory by the file's name: the bytes are read
    // back under another name, so that a write the disk cut short shows.
    QFile written(path);
    const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    const QString checkPath = dir.filePath(QStringLiteral("check.ini"));
    QFile check(checkPath);
    if (!check.open(QIODevice::WriteOnly) || check.write(bytes) != bytes.size()) return {};
    check.close();
    if (QFileInfo(checkPath).size() != bytes.size()) return {};
    QSettings back(checkPath, QSettings::IniFormat);
    if (back.status() != QSettings::NoError || back.allKeys().size() != values.size()) return {};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      if (back.value(it.key()) != it.value()) return {};
    return bytes;
  }

  // Replaces the file through the writer, which leaves it as it was when a
  // write fails: a full disk keeps the layouts of the last write.
  void write() {
    if (file.isEmpty() || !changed || !writer) return;
    // A file that cannot be read now keeps its layouts: nothing is written.
    if (!readFile()) return;
    const QByteArray bytes = text();
    if (bytes.isEmpty() && !values.isEmpty()) return;
    if (writer(file, bytes)) changed = false;
  }
};

Layouts& TheLayouts() {
  static Layouts layouts;
  return layouts;
}

}  // namespace

namespace LayoutStore {

FileState SetFile(const QString& path, Writer write, Reader read) {
  Layouts& l = TheLayouts();
  l.write();
  l.writer = std::move(write);
  l.reader = std::move(read);
  l.load(path);
  if (!path.isEmpty() && l.file.isEmpty()) return FileState::TooLarge;
  return l.file.isEmpty() || l.loaded ? FileState::Read : FileState::NotReadNow;
}

bool Restore(QWidget* window, const QString& key) {
  Layouts& l = TheLayouts();
  l.readFile();  // a file that could not be read before may be read now
  if (l.file.isEmpty()) return false;
  const QByteArray geometry = l.values.value(key + QStringLiteral("/geometry")).toByteArray();
  if (geometry.isEmpty() || !window->restoreGeometry(geometry)) return false;
  const QSize size = l.values.value(key + QStringLiteral("/size")).toSize();
  if (size.isValid() && !size.isEmpty()) window->resize(size);
  return true;
}

void Save(const QWidget* window, const QString& key, QSize size) {
  Layouts& l = TheLayouts();
  if (l.file.isEmpty()) return;
  l.values.insert(key + QStringLiteral("/geometry"), window->saveGeometry());
  if (size.isValid() && size != window->size())
    l.values.insert(key + QStringLiteral("/size"), size);
  else
    l.values.remove(key + QStringLiteral("/size"));
  l.changed = true;
}

void Flush() { TheLayouts().write(); }

}  // namespace LayoutStore
