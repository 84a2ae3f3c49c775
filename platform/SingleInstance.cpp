#include "platform/SingleInstance.h"

#include <QLockFile>
#include <memory>

namespace {
std::unique_ptr<QLockFile> lock;
}

namespace SingleInstance {

bool Acquire(const QString& lockPath) {
  if (lock && lock->isLocked()) return true;
  lock = std::make_unique<QLockFile>(lockPath);
  // Never stale by age: the program runs all day. A lock whose process is
  // gone is still recognised as stale and taken over.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) return true;
  if (lock->error() == QLockFile::LockFailedError) {
    // The holder may have died since the check; one more look settles it.
    if (lock->removeStaleLockFile() && lock->tryLock(0)) return true;
  }
  lock.reset();
  return false;
}

void Release() {
  if (lock) lock->unlock();
  lock.reset();
}

}  // namespace SingleInstance
