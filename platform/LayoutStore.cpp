#include "platform/LayoutStore.h"

#include <QFileInfo>
#include <QSettings>
#include <QWidget>
#include <memory>

namespace {
QString file;
std::unique_ptr<QSettings> settings;

QSettings* Store() {
  if (file.isEmpty()) return nullptr;
  if (!settings) settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
  return settings.get();
}
}  // namespace

namespace LayoutStore {

bool SetFile(const QString& path) {
  if (settings) settings->sync();
  settings.reset();
  file = path;
  if (!path.isEmpty() && QFileInfo(path).size() > kFileLimit) {
    file.clear();
    return false;
  }
  return true;
}

bool Restore(QWidget* window, const QString& key) {
  QSettings* s = Store();
  if (!s) return false;
  const QByteArray geometry = s->value(key + QStringLiteral("/geometry")).toByteArray();
  if (geometry.isEmpty() || !window->restoreGeometry(geometry)) return false;
  const QSize size = s->value(key + QStringLiteral("/size")).toSize();
  if (size.isValid() && !size.isEmpty()) window->resize(size);
  return true;
}

void Save(const QWidget* window, const QString& key, QSize size) {
  QSettings* s = Store();
  if (!s) return;
  s->setValue(key + QStringLiteral("/geometry"), window->saveGeometry());
  if (size.isValid() && size != window->size())
    s->setValue(key + QStringLiteral("/size"), size);
  else
    s->remove(key + QStringLiteral("/size"));
}

void Flush() {
  if (settings) settings->sync();
}

}  // namespace LayoutStore
