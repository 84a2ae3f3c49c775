#include "platform/LayoutStore.h"

#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

namespace {

// The layouts of the run, kept in memory and written whole to the file.
struct Layouts {
  QString file;
  LayoutStore::Writer writer;
  QMap<QString, QVariant> values;
  bool changed = false;
  ~Layouts() { write(); }

  void load(const QString& path) {
    file = path;
    values.clear();
    changed = false;
    if (file.isEmpty()) return;
    QSettings in(file, QSettings::IniFormat);
    for (const QString& key : in.allKeys()) values.insert(key, in.value(key));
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

bool SetFile(const QString& path, Writer write) {
  Layouts& l = TheLayouts();
  l.write();
  l.writer = std::move(write);
  if (!path.isEmpty() && QFileInfo(path).size() > kFileLimit) {
    l.load(QString());
    return false;
  }
  l.load(path);
  return true;
}

bool Restore(QWidget* window, const QString& key) {
  const Layouts& l = TheLayouts();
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
