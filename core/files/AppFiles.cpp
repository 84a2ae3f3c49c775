#include "core/files/AppFiles.h"

#include "core/files/CheckedFiles.h"
#include "core/files/Cp1252.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::vector<OpenFile*>& Registry() {
  static std::vector<OpenFile*> files;
  return files;
}
}  // namespace

OpenFile::OpenFile() { Registry().push_back(this); }

OpenFile::~OpenFile() {
  auto& files = Registry();
  files.erase(std::remove(files.begin(), files.end(), this), files.end());
}

bool CloseAllFiles() {
  bool ok = true;
  // Copy first: closing never unregisters, but keep the walk independent of it.
  const std::vector<OpenFile*> files = Registry();
  for (OpenFile* f : files) ok = f->close() && ok;
  return ok;
}

int OpenFileCount() { return static_cast<int>(Registry().size()); }

// ---------------------------------------------------------------------------

class RandomFile::Impl : public OpenFile {
 public:
  QFile file;
  bool close() override {
    if (!file.isOpen()) return true;
    // The descriptor's own close is checked: on some file systems it is the
    // first to report written data that could not be kept.
    const int fd = file.handle();
    const int copy = fd >= 0 ? ::dup(fd) : -1;
    file.close();
    return copy < 0 || ::close(copy) == 0;
  }
};

RandomFile::RandomFile(const QString& path, int recordLength, Access access)
    : d_(std::make_unique<Impl>()), recordLength_(recordLength) {
  d_->file.setFileName(path);
  if (recordLength <= 0) return;
  if (access == Access::ReadOnly)
    d_->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  else if (FileFaults::AllowWriteOpen())
    d_->file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

RandomFile::~RandomFile() = default;
RandomFile::RandomFile(RandomFile&&) noexcept = default;
RandomFile& RandomFile::operator=(RandomFile&&) noexcept = default;

bool RandomFile::isOpen() const { return d_ && d_->file.isOpen(); }

QString RandomFile::errorString() const {
  if (!d_) return QStringLiteral("No file");
  if (recordLength_ <= 0) return QStringLiteral("Bad record length");
  return d_->file.errorString();
}

qint64 RandomFile::byteSize() const { return isOpen() ? d_->file.size() : 0; }

int RandomFile::wholeRecords() const {
  if (recordLength_ <= 0) return 0;
  return static_cast<int>(std::min<qint64>(byteSize() / recordLength_, INT_MAX));
}

bool RandomFile::hasPartialRecord() const {
  return recordLength_ > 0 && byteSize() % recordLength_ != 0;
}

bool RandomFile::read(int n, char* out) const {
  if (!isOpen() || n < 1) return false;
  const qint64 offset = static_cast<qint64>(n - 1) * recordLength_;
  if (offset + recordLength_ > d_->file.size()) return false;
  if (!d_->file.seek(offset)) return false;
  return d_->file.read(out, recordLength_) == recordLength_;
}

bool RandomFile::readRecords(int first, int count, char* out) const {
  if (!isOpen() || first < 1 || count < 0) return false;
  const qint64 offset = static_cast<qint64>(first - 1) * recordLength_;
  const qint64 bytes = static_cast<qint64>(count) * recordLength_;
  if (offset + bytes > d_->file.size() || !d_->file.seek(offset)) return false;
  return d_->file.read(out, bytes) == bytes;
}

QByteArray RandomFile::read(int n) const {
  QByteArray bytes(recordLength_ > 0 ? recordLength_ : 0, Qt::Uninitialized);
  if (!read(n, bytes.data())) return {};
  return bytes;
}

QByteArray RandomFile::readAll() const {
  if (!isOpen() || !d_->file.seek(0)) return {};
  const qint64 whole = static_cast<qint64>(wholeRecords()) * recordLength_;
  QByteArray bytes(whole, Qt::Uninitialized);
  if (d_->file.read(bytes.data(), whole) != whole) return {};
  return bytes;
}

namespace {
// Writes bytes at an offset as the disk lets them: all, part (a write cut
// short) or none; true only for all. `touched` tells whether any byte may
// have gone in.
bool WriteThrough(QFile& file, qint64 offset, const char* bytes, qint64 length, bool* touched = nullptr) {
  const qint64 allowed = FileFaults::AllowWrite(length);
  if (touched) *touched = allowed > 0;
  if (allowed < 0 || !file.seek(offset)) return false;
  return file.write(bytes, allowed) == allowed && allowed == length;
}
}  // namespace

bool RandomFile::write(int n, const char* in) {
  // Record n must be in the file or directly after its last whole record: a
  // write further on would make a record of a torn tail or of a gap.
  if (!isOpen() || n < 1 || n > wholeRecords() + 1) return false;
  const qint64 offset = static_cast<qint64>(n - 1) * recordLength_;
  const qint64 oldSize = d_->file.size();
  // What the record covers now, put back should the write be cut short.
  const QByteArray old = n <= wholeRecords() ? read(n) : QByteArray();
  if (n <= wholeRecords() && old.isEmpty()) return false;
  bool touched = false;
  if (WriteThrough(d_->file, offset, in, recordLength_, &touched)) return true;
  if (!touched) return false;
  // No part of a record is left behind where the disk lets the old record
  // back and the part of a new one go.
  const bool putBack = old.isEmpty() || WriteThrough(d_->file, offset, old.constData(), old.size());
  const bool cutBack = d_->file.size() == oldSize || resize(oldSize);
  if (!putBack || !cutBack)
    ProgramLog::Line(QStringLiteral("%1: record %2 could not be written, nor put back as it was")
                         .arg(d_->file.fileName())
                         .arg(n));
  return false;
}

bool RandomFile::write(int n, const QByteArray& record) {
  return record.size() == recordLength_ && write(n, record.constData());
}

bool RandomFile::append(const QByteArray& record) {
  if (!isOpen() || record.size() != recordLength_ || wholeRecords() == INT_MAX) return false;
  const qint64 oldSize = d_->file.size();
  if (write(wholeRecords() + 1, record.constData())) return true;
  d_->file.resize(oldSize);
  return false;
}

bool RandomFile::appendRecords(const QByteArray& records) {
  if (!isOpen() || recordLength_ <= 0 || records.isEmpty() || records.size() % recordLength_ != 0) return false;
  if (qint64(wholeRecords()) + records.size() / recordLength_ > INT_MAX) return false;
  const qint64 oldSize = d_->file.size();
  const qint64 at = static_cast<qint64>(wholeRecords()) * recordLength_;
  if (WriteThrough(d_->file, at, records.constData(), records.size())) return true;
  d_->file.resize(oldSize);
  return false;
}

bool RandomFile::sync() {
  if (!isOpen() || !FileFaults::Allow()) return false;
  return d_->file.flush() && ::fsync(d_->file.handle()) == 0;
}

bool RandomFile::resize(qint64 bytes) {
  if (!isOpen() || bytes < 0 || !FileFaults::Allow()) return false;
  return d_->file.resize(bytes);
}

std::optional<qint64> RandomFile::checkedSize() const {
  if (!isOpen() || !FileFaults::AllowStatusCheck(QFile::encodeName(d_->file.fileName()))) return std::nullopt;
  struct stat st{};
  if (::fstat(d_->file.handle(), &st) != 0) return std::nullopt;
  return static_cast<qint64>(st.st_size);
}

bool RandomFile::readAt(qint64 offset, qint64 length, QByteArray& out) const {
  out.clear();
  if (!isOpen() || offset < 0 || length < 0 || !FileFaults::AllowRead(QFile::encodeName(d_->file.fileName())))
    return false;
  if (length == 0) return true;
  if (!d_->file.seek(offset)) return false;
  out.resize(length);
  const qint64 got = d_->file.read(out.data(), length);
  if (got < 0) return false;
  out.truncate(got);
  return true;
}

bool RandomFile::writeAt(qint64 offset, const QByteArray& bytes) {
  return isOpen() && offset >= 0 && WriteThrough(d_->file, offset, bytes.constData(), bytes.size());
}

bool RandomFile::close() { return !d_ || d_->close(); }

// ---------------------------------------------------------------------------

namespace {
qint64 largestRead = 0;
void NoteRead(qint64 bytes) { largestRead = std::max(largestRead, bytes); }
}  // namespace

qint64 LargestTextRead() { return largestRead; }
void ResetLargestTextRead() { largestRead = 0; }

TextInputFile::TextInputFile(const QString& path, qint64 limit) {
  CheckedFiles::WholeFile read = CheckedFiles::ReadWholeFile(path, limit);
  if (read.tooLarge) {
    tooLarge_ = true;
    error_ = QStringLiteral("larger than %1 bytes").arg(limit);
    ProgramLog::FileSkipped(path, QStringLiteral("it is larger than %1 bytes, more than such a file can hold").arg(limit));
    return;
  }
  if (!read.bytes) {
    error_ = read.error == EISDIR ? QStringLiteral("not a file") : QString::fromLocal8Bit(std::strerror(read.error));
    return;
  }
  NoteRead(read.bytes->size());
  setContent(std::move(*read.bytes));
  open_ = true;
}

// ---------------------------------------------------------------------------

// The stream reads the file in blocks into a buffer of its own, straight
// through the file descriptor: one open, one status and, for a small file,
// one read. A line is handed out as a view into the buffer, so the caller
// decodes it once into its own string.
class TextLineStream::Impl {
 public:
  static constexpr qsizetype kBlock = 4096;
  int fd = -1;
  std::unique_ptr<char[]> buffer;
  qsizetype capacity = 0;
  qsizetype begin = 0;  // the unread bytes are [begin, end)
  qsizetype end = 0;
  bool eof = false;

  ~Impl() {
    if (fd >= 0) ::close(fd);
  }
  // Moves the unread bytes to the front and reads the next block after them.
  bool fill() {
    if (begin > 0) {
      std::memmove(buffer.get(), buffer.get() + begin, static_cast<size_t>(end - begin));
      end -= begin;
      begin = 0;
    }
    for (;;) {
      const ssize_t got = ::read(fd, buffer.get() + end, static_cast<size_t>(std::min(kBlock, capacity - end)));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) eof = true;
      end += got;
      return true;
    }
  }
};

TextLineStream::TextLineStream(const QString& path, qint64 maxFile, qint64 maxLine)
    : TextLineStream(QFile::encodeName(path).constData(), maxFile, maxLine) {}

TextLineStream::TextLineStream(const char* nativePath, qint64 maxFile, qint64 maxLine)
    : d_(std::make_unique<Impl>()), maxLine_(maxLine) {
  const int fd = ::open(nativePath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return;
  }
  size_ = st.st_size;
  if (size_ > maxFile) {
    tooLarge_ = true;
    ::close(fd);
    return;
  }
  d_->fd = fd;
}

TextLineStream::~TextLineStream() = default;

bool TextLineStream::isOpen() const { return d_->fd >= 0; }

TextLineStream::Read TextLineStream::next(QString& line) {
  const char* bytes = nullptr;
  qsizetype length = 0;
  const Read r = next(bytes, length);
  if (r == Read::Line) line = Cp1252::Decode(bytes, length);
  return r;
}

TextLineStream::Read TextLineStream::next(const char*& bytes, qsizetype& length) {
  Impl& d = *d_;
  if (d.fd < 0) return Read::Failed;
  if (!d.buffer) {
    // Room for the longest line allowed, its line end and one block more.
    d.capacity = static_cast<qsizetype>(maxLine_) + 2 + Impl::kBlock;
    d.buffer.reset(new char[static_cast<size_t>(d.capacity)]);
  }
  for (;;) {
    const char* from = d.buffer.get() + d.begin;
    const char* to = d.buffer.get() + d.end;
    const char* at = from;
    while (at < to && *at != '\n' && *at != '\r') ++at;
    if (at < to) {
      if (at - from > maxLine_) return Read::TooLong;
      const char* after = at + 1;
      if (*at == '\r') {
        // A CR at the end of what is read: whether an LF follows is not known yet.
        if (after == to && !d.eof) {
          if (!d.fill()) return Read::Failed;
          continue;
        }
        if (after < to && *after == '\n') ++after;
      }
      bytes = from;
      length = at - from;
      d.begin = after - d.buffer.get();
      NoteRead(length);
      return Read::Line;
    }
    if (to - from > maxLine_) return Read::TooLong;
    if (d.eof) {
      if (from == to) return Read::End;
      bytes = from;
      length = to - from;
      d.begin = d.end;
      NoteRead(length);
      return Read::Line;
    }
    if (!d.fill()) return Read::Failed;
  }
}

// ---------------------------------------------------------------------------

class TextOutputFile::Impl : public OpenFile {
 public:
  explicit Impl(const QString& path) : file(path) { failed = done = !file.isOpen(); }
  CheckedFiles::ReplacingFile file;
  bool failed = false;
  bool done = false;
  // Closing all files abandons an output its writer has not closed: the old
  // file stays as it was, never replaced by part of the new one.
  bool close() override {
    if (!done) abandon();
    return !failed;
  }
  void abandon() {
    if (done) return;
    done = true;
    failed = true;
    file.cancel();
  }
  bool commit() {
    if (done) return !failed;
    done = true;
    // A write that went wrong, or a commit that fails, leaves the old file as it was.
    if (failed || !file.commit()) {
      failed = true;
      file.cancel();
    }
    return !failed;
  }
};

TextOutputFile::TextOutputFile(const QString& path) : d_(std::make_unique<Impl>(path)) {}

TextOutputFile::~TextOutputFile() {
  if (d_) d_->abandon();
}
TextOutputFile::TextOutputFile(TextOutputFile&&) noexcept = default;
TextOutputFile& TextOutputFile::operator=(TextOutputFile&& other) noexcept {
  if (this != &other) {
    if (d_) d_->abandon();
    d_ = std::move(other.d_);
  }
  return *this;
}

bool TextOutputFile::isOpen() const { return d_ && !d_->done; }

QString TextOutputFile::errorString() const { return d_ ? d_->file.errorString() : QString(); }

bool TextOutputFile::close() { return d_ && d_->commit(); }

void TextOutputFile::put(const QByteArray& bytes) {
  if (!d_) return;
  if (d_->done || !d_->file.write(bytes)) d_->failed = true;
}
