#include "core/files/AppFiles.h"

#include "core/files/Cp1252.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <vector>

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
    file.close();
    return true;
  }
};

RandomFile::RandomFile(const QString& path, int recordLength)
    : d_(std::make_unique<Impl>()), recordLength_(recordLength) {
  d_->file.setFileName(path);
  if (recordLength > 0) d_->file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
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

bool RandomFile::write(int n, const char* in) {
  // Record n must be in the file or directly after its last whole record: a
  // write further on would make a record of a torn tail or of a gap.
  if (!isOpen() || n < 1 || n > wholeRecords() + 1) return false;
  const qint64 offset = static_cast<qint64>(n - 1) * recordLength_;
  if (!FileFaults::Allow()) return false;
  return d_->file.seek(offset) && d_->file.write(in, recordLength_) == recordLength_;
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

void RandomFile::close() {
  if (d_) d_->close();
}

// ---------------------------------------------------------------------------

namespace {
qint64 largestRead = 0;
void NoteRead(qint64 bytes) { largestRead = std::max(largestRead, bytes); }
}  // namespace

qint64 LargestTextRead() { return largestRead; }
void ResetLargestTextRead() { largestRead = 0; }

TextInputFile::TextInputFile(const QString& path, qint64 limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error_ = file.errorString();
    return;
  }
  // Never more than the limit, also when the file grows while it is read.
  const qint64 size = file.size();
  QByteArray content;
  if (size <= limit) content = file.read(limit + 1);
  if (size > limit || content.size() > limit) {
    tooLarge_ = true;
    error_ = QStringLiteral("larger than %1 bytes").arg(limit);
    ProgramLog::FileSkipped(path, QStringLiteral("it is larger than %1 bytes, more than such a file can hold").arg(limit));
    return;
  }
  if (file.error() != QFileDevice::NoError) {
    error_ = file.errorString();
    return;
  }
  NoteRead(content.size());
  setContent(std::move(content));
  open_ = true;
}

// ---------------------------------------------------------------------------

class TextLineStream::Impl {
 public:
  QFile file;
};

TextLineStream::TextLineStream(const QString& path, qint64 maxFile, qint64 maxLine)
    : d_(std::make_unique<Impl>()), maxLine_(maxLine) {
  d_->file.setFileName(path);
  if (!d_->file.open(QIODevice::ReadOnly)) return;
  size_ = d_->file.size();
  if (size_ > maxFile) {
    tooLarge_ = true;
    d_->file.close();
  }
}

TextLineStream::~TextLineStream() = default;

bool TextLineStream::isOpen() const { return d_->file.isOpen(); }

TextLineStream::Read TextLineStream::next(QString& line) {
  if (!isOpen()) return Read::Failed;
  QByteArray bytes;
  char c = 0;
  bool any = false;
  while (d_->file.getChar(&c)) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      char after = 0;
      if (d_->file.getChar(&after) && after != '\n') d_->file.ungetChar(after);
      break;
    }
    if (bytes.size() >= maxLine_) return Read::TooLong;
    bytes.append(c);
  }
  if (d_->file.error() != QFileDevice::NoError) return Read::Failed;
  if (!any) return Read::End;
  NoteRead(bytes.size());
  line = Cp1252::Decode(bytes.constData(), bytes.size());
  return Read::Line;
}

// ---------------------------------------------------------------------------

class TextOutputFile::Impl : public OpenFile {
 public:
  QSaveFile file;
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
    if (file.isOpen()) file.cancelWriting();
  }
  bool commit() {
    if (done) return !failed;
    done = true;
    if (failed) {
      file.cancelWriting();  // a write went wrong: the old file stays as it was
    } else if (!file.isOpen() || !FileFaults::Allow()) {
      failed = true;
      if (file.isOpen()) file.cancelWriting();
    } else if (!file.commit()) {
      failed = true;
    }
    return !failed;
  }
};

TextOutputFile::TextOutputFile(const QString& path) : d_(std::make_unique<Impl>()) {
  d_->file.setFileName(path);
  if (!d_->file.open(QIODevice::WriteOnly)) {
    d_->failed = true;
    d_->done = true;
  }
}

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
  if (d_->done || d_->file.write(bytes) != bytes.size()) d_->failed = true;
}
