#pragma once

#include <QString>

// One running copy of the program per data folder: a lock file that the
// running copy holds. A lock left behind by a copy that crashed is taken over.
namespace SingleInstance {

// True when this process now holds the lock at `lockPath`; false when another
// running process holds it.
bool Acquire(const QString& lockPath);
void Release();

}  // namespace SingleInstance
