#pragma once

#include <QString>

class QWidget;

// Where the windows keep their size and position between runs: one settings
// file, a group per window ("layout key/window name").
namespace LayoutStore {

void SetFile(const QString& path);

void Restore(QWidget* window, const QString& key);
void Save(const QWidget* window, const QString& key);
// Writes what was saved to the file now.
void Flush();

}  // namespace LayoutStore
