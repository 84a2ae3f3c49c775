#include "core/files/CheckedFiles.h"

#include "core/files/FileFaults.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace CheckedFiles {

namespace {

constexpr qsizetype kBufferBytes = 64 * 1024;

constexpr int kSuffixLength = 6;
constexpr char kSuffixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// A name beside the file that nothing holds yet: the file's own name, a dot
// and six characters of 0-9 and a-z, at least one of them a digit, so that
// what a stop leaves is easy to tell from a copy the operator made
// (ReplacedBy).
int CreateBeside(const QByteArray& target, QByteArray& fresh) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fresh = target + '.';
    for (int i = 0; i < kSuffixLength; ++i) fresh += kSuffixDigits[QRandomGenerator::global()->bounded(36)];
    const qsizetype digitAt = fresh.size() - 1 - QRandomGenerator::global()->bounded(kSuffixLength);
    fresh[digitAt] = kSuffixDigits[QRandomGenerator::global()->bounded(10)];
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Removes the new file of a replace that did not end. After a stop of the
// fault switch nothing reaches the disk, this neither, as after a crash.
void RemoveFresh(const QByteArray& fresh) {
  if (!FileFaults::Stopped()) ::unlink(fresh.constData());
}

bool WriteAll(int fd, const char* bytes, qint64 length) {
  while (length > 0) {
    const ssize_t done = ::write(fd, bytes, static_cast<size_t>(std::min<qint64>(length, 1 << 30)));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return false;
    if (done == 0) {
      errno = EIO;
      return false;
    }
    bytes += done;
    length -= done;
  }
  return true;
}

// Gives the new file the name only where nothing has it: a rename that
// refuses to replace, or, where the file system has none, a second name.
bool PlaceWhereNothingIs(const QByteArray& from, const QByteArray& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (::link(from.constData(), to.constData()) != 0) return false;
  ::unlink(from.constData());
  return true;
}

}  // namespace

Status StatusOf(const QByteArray& path, bool followLinks) {
  Status s;
  if (path.isEmpty()) {
    s.kind = Kind::Missing;
    return s;
  }
  if (!FileFaults::AllowStatusCheck(path)) {
    s.error = EIO;
    return s;
  }
  const int r = followLinks ? ::stat(path.constData(), &s.st) : ::lstat(path.constData(), &s.st);
  if (r == 0) {
    s.kind = S_ISREG(s.st.st_mode) ? Kind::Plain : Kind::Other;
  } else {
    s.error = errno;
    s.kind = errno == ENOENT ? Kind::Missing : Kind::Failed;
  }
  return s;
}

Status StatusOf(const QString& path, bool followLinks) { return StatusOf(QFile::encodeName(path), followLinks); }

WholeFile ReadWholeFile(const QString& path, qint64 limit) {
  WholeFile result;
  const QByteArray native = QFile::encodeName(path);
  if (!FileFaults::AllowRead(native)) {
    result.error = EIO;
    return result;
  }
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = errno;
    result.missing = errno == ENOENT;
    return result;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.error = S_ISDIR(st.st_mode) ? EISDIR : (errno ? errno : EINVAL);
  } else if (st.st_size > limit) {
    result.tooLarge = true;
  } else {
    // Read to the end, never past the limit, also when the file grows meanwhile.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
      if (got == bytes.size()) {
        if (got > limit) break;
        bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit + 1, got * 2 + 1)));
      }
      const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = errno;
        break;
      }
      if (n == 0) break;
      got += n;
    }
    if (got > limit) {
      result.tooLarge = true;
    } else if (!result.error) {
      bytes.truncate(got);
      result.bytes = std::move(bytes);
    }
  }
  ::close(fd);
  return result;
}

std::optional<QByteArray> ReadWhole(const QString& path, qint64 limit, bool* missing) {
  WholeFile read = ReadWholeFile(path, limit);
  if (missing) *missing = read.missing;
  if (read.missing) return QByteArray();
  return std::move(read.bytes);
}

ReplacingFile::ReplacingFile(const QString& path, Over over) : target_(QFile::encodeName(path)), over_(over) {
  if (target_.isEmpty() || !FileFaults::AllowWriteOpen() || FileFaults::Stopped()) {
    failed_ = true;
    error_ = EACCES;
    return;
  }
  fd_ = CreateBeside(target_, fresh_);
  if (fd_ < 0) {
    fail(errno);
    return;
  }
  // The new self keeps the permissions of the file it replaces.
  struct stat st{};
  if (::stat(target_.constData(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() { cancel(); }

bool ReplacingFile::fail(int error) {
  if (!failed_) error_ = error ? error : EIO;
  failed_ = true;
  return false;
}

bool ReplacingFile::flushBuffer() {
  if (buffer_.isEmpty()) return true;
  const bool ok = WriteAll(fd_, buffer_.constData(), buffer_.size());
  buffer_.clear();
  return ok || fail(errno);
}

bool ReplacingFile::write(const char* bytes, qint64 length) {
  if (!isOpen()) return false;
  if (length <= 0) return true;
  if (buffer_.size() + length <= kBufferBytes) {
    if (buffer_.capacity() < kBufferBytes) buffer_.reserve(kBufferBytes);
    buffer_.append(bytes, static_cast<qsizetype>(length));
    return buffer_.size() < kBufferBytes || flushBuffer();
  }
  return flushBuffer() && (WriteAll(fd_, bytes, length) || fail(errno));
}

bool ReplacingFile::send() {
  if (!isOpen() || !flushBuffer()) return false;
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  return true;
}

bool ReplacingFile::commit() {
  if (fd_ < 0) return false;
  bool ok = isOpen() && flushBuffer();
  if (ok && !FileFaults::Allow()) ok = fail(EIO);
  if (ok && ::fdatasync(fd_) != 0) ok = fail(errno);
  if (::close(fd_) != 0 && ok) ok = fail(errno);
  fd_ = -1;
  if (ok && !FileFaults::AllowRename(target_)) ok = fail(EIO);
  if (ok) {
    const bool placed = over_ == Over::Anything ? std::rename(fresh_.constData(), target_.constData()) == 0
                                                : PlaceWhereNothingIs(fresh_, target_);
    if (placed) return true;
    fail(errno);
  }
  RemoveFresh(fresh_);
  return false;
}

void ReplacingFile::cancel() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  RemoveFresh(fresh_);
  if (!failed_) fail(ECANCELED);
}

QString ReplacingFile::errorString() const { return error_ ? QString::fromLocal8Bit(std::strerror(error_)) : QString(); }

std::optional<QByteArray> ReplacedBy(const QByteArray& fileName) {
  const qsizetype dot = fileName.lastIndexOf('.');
  if (dot <= 0) return std::nullopt;
  const QByteArray suffix = fileName.mid(dot + 1);
  // Exactly the replace's own length, with a digit: a copy the operator
  // made ("CustomerData.txt.bak", ".1", ".backup") is never taken for one.
  if (suffix.size() != kSuffixLength) return std::nullopt;
  bool digit = false;
  for (const char c : suffix) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    digit = digit || (c >= '0' && c <= '9');
  }
  if (!digit) return std::nullopt;
  return fileName.left(dot);
}

bool SyncFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool ReplaceContents(const QString& path, const QByteArray& bytes) {
  ReplacingFile out(path);
  return out.write(bytes) && out.commit();
}

}  // namespace CheckedFiles
