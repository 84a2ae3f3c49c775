#pragma once

#include "platform/LayoutStore.h"

#include <QString>

// Connects the rooms at start-up: the main menu for every window that returns
// to it, each routine's window for the main menu, and each hand-over target
// for the window that hands over. Safe to call again.
namespace Wiring {
void WireWindows();

// Keeps the window layouts in `path`, read and written through the program's
// checked file routines, so that a file that cannot be read now is never
// taken for an empty one.
LayoutStore::FileState UseLayoutFile(const QString& path);
}
