#pragma once

#include <QString>

// One running copy of the program per data folder: a lock file that the
// running copy holds. A lock left behind by a copy that crashed is taken over.
namespace SingleInstance {

enum class Lock {
  Taken,         // this process now holds the lock
  HeldByOther,   // another running copy holds it
  Failed,        // the lock file cannot be made (a read-only or full folder, a folder in its place)
};

Lock Acquire(const QString& lockPath);
void Release();

}  // namespace SingleInstance
