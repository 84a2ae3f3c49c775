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
  return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

void Save(const QWidget* window, const QString& key) {
  if (QSettings* s = Store()) s->setValue(key + QStringLiteral("/geometry"), window->saveGeometry());
}

void Flush() {
  if (settings) settings->sync();
}

}  // namespace LayoutStore
