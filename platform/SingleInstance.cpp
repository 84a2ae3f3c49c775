#include "platform/SingleInstance.h"

#include <QFileInfo>
#include <QLockFile>
#include <memory>

namespace {
std::unique_ptr<QLockFile> lock;

// Held by another copy only when a lock file of a live process stands at the
// path; anything else in its place is no lock at all.
bool HeldByLiveProcess(const QLockFile& l, const QString& path) {
  if (!QFileInfo(path).isFile()) return false;
  qint64 pid = 0;
  QString host, app;
  return l.getLockInfo(&pid, &host, &app) && pid > 0;
}
}  // namespace

namespace SingleInstance {

Lock Acquire(const QString& lockPath) {
  if (lock && lock->isLocked()) return Lock::Taken;
  lock = std::make_unique<QLockFile>(lockPath);
  // Never stale by age: the program runs all day. A lock whose process is
  // gone is still recognised as stale and taken over.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) return Lock::Taken;
  if (lock->error() == QLockFile::LockFailedError) {
    // The holder may have died since the check; one more look settles it.
    if (lock->removeStaleLockFile() && lock->tryLock(0)) return Lock::Taken;
    if (lock->error() == QLockFile::LockFailedError && HeldByLiveProcess(*lock, lockPath)) {
      lock.reset();
      return Lock::HeldByOther;
    }
  }
  lock.reset();
  return Lock::Failed;
}

void Release() {
  if (lock) lock->unlock();
  lock.reset();
}

}  // namespace SingleInstance
