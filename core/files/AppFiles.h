#pragma once

#include "core/files/RecordCodec.h"
#include "core/files/TextFiles.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// The program's open files. Every file opened through the file routines is
// known here, so that "close all files" (CloseAllFiles, and every delete or
// rename of the file routines) leaves no file of the program open. A file
// object also closes itself when it goes out of scope.

class OpenFile {
 public:
  OpenFile();
  virtual ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // Closes the file; false when data could not be written.
  virtual bool close() = 0;
};

// Closes every open file of the program. False when one of them failed to
// write its data.
bool CloseAllFiles();
int OpenFileCount();

// A fixed-length-record file, records numbered from 1.
class RandomFile {
 public:
  enum class Access {
    ReadWrite,  // a missing file is created empty
    ReadOnly,   // never asks to write; a missing file stays missing (not open)
  };
  RandomFile() = default;
  RandomFile(const QString& path, int recordLength, Access access = Access::ReadWrite);
  ~RandomFile();
  RandomFile(RandomFile&&) noexcept;
  RandomFile& operator=(RandomFile&&) noexcept;

  bool isOpen() const;
  QString errorString() const;
  int recordLength() const { return recordLength_; }
  qint64 byteSize() const;

  // Records wholly present in the file.
  int wholeRecords() const;
  // True when the file ends in part of a record (a torn write): that part is
  // never read as a record.
  bool hasPartialRecord() const;

  // Reads record n; false when it is not wholly present in the file.
  bool read(int n, char* out) const;
  QByteArray read(int n) const;
  // Every whole record, in file order, in one read.
  QByteArray readAll() const;
  // Records first to first + count - 1 in one read; false unless all of them
  // are wholly present.
  bool readRecords(int first, int count, char* out) const;
  // Writes record n, which must be a record of the file or the one directly
  // after its last whole record. A write cut short is false: the record's old
  // bytes are written back and a grown file cut back, as far as the disk
  // lets them; what it refuses, only a list of the old records kept before
  // the write can put right (RecordChange).
  bool write(int n, const char* in);
  bool write(int n, const QByteArray& record);
  // Writes the record after the last whole record. A write that fails is cut
  // back to the file's old length.
  bool append(const QByteArray& record);
  // Writes whole records after the last whole record in one write; a write
  // that fails is cut back to the file's old length.
  bool appendRecords(const QByteArray& records);
  // Puts what was written on the disk.
  bool sync();
  // The file's length in bytes, asked of the file system now; nullopt when
  // the check fails, which is never taken for an empty file.
  std::optional<qint64> checkedSize() const;
  // Reads `length` bytes at `offset` (fewer where the file ends first); false
  // when the read fails.
  bool readAt(qint64 offset, qint64 length, QByteArray& out) const;
  // Writes bytes at `offset`, all of them or false.
  bool writeAt(qint64 offset, const QByteArray& bytes);
  // Cuts the file back (or out) to the given length in bytes.
  bool resize(qint64 bytes);

  template <class R>
  bool get(int n, const RecordLayout<R>& layout, R& r) const {
    const QByteArray bytes = read(n);
    return layout.decode(bytes, r);
  }
  template <class R>
  bool put(int n, const RecordLayout<R>& layout, const R& r) {
    return write(n, layout.encode(r));
  }

  // Closes the file; false when the close reports that written data did not
  // reach the file.
  bool close();

 private:
  class Impl;
  std::unique_ptr<Impl> d_;
  int recordLength_ = 0;
};

// Every text file is read within a size limit suited to it: a file larger
// than its limit is refused with a line in the program log, never loaded, so
// no file in the data folder can exhaust memory or stop a start.
namespace TextLimits {
inline constexpr qint64 kSettingsFile = 64 * 1024;        // a settings, counter or links file
inline constexpr qint64 kDataFile = 4 * 1024 * 1024;      // a list the business keeps (holidays, items of a slip)
}  // namespace TextLimits

// The most bytes of one text file that a reader has held at once since the
// last reset: what the limits above keep small.
qint64 LargestTextRead();
void ResetLargestTextRead();

// A text file opened for sequential input: read whole at open (within its
// limit), so it holds nothing open afterwards.
class TextInputFile : public TextReader {
 public:
  TextInputFile() = default;
  explicit TextInputFile(const QString& path, qint64 limit = TextLimits::kDataFile);
  bool isOpen() const { return open_; }
  // True when the file was refused for its size.
  bool tooLarge() const { return tooLarge_; }
  QString errorString() const { return error_; }

 private:
  bool open_ = false;
  bool tooLarge_ = false;
  QString error_;
};

// Reads the first lines of a text file one at a time, straight from the disk:
// never more than one line, of at most maxLine bytes, is held at once, and a
// file larger than maxFile is not opened at all. Lines end in CR LF, LF or CR.
class TextLineStream {
 public:
  TextLineStream(const QString& path, qint64 maxFile, qint64 maxLine);
  // The same for a path already in the file system's own encoding.
  TextLineStream(const char* nativePath, qint64 maxFile, qint64 maxLine);
  ~TextLineStream();
  TextLineStream(const TextLineStream&) = delete;
  TextLineStream& operator=(const TextLineStream&) = delete;

  bool isOpen() const;
  bool tooLarge() const { return tooLarge_; }
  qint64 fileSize() const { return size_; }

  enum class Read { Line, End, TooLong, Failed };
  // The next line without its line end. TooLong: the line runs past maxLine
  // bytes (nothing of it is kept); Failed: the disk refused the read.
  Read next(QString& line);
  // The same without decoding: the line's bytes stay valid until the next call.
  Read next(const char*& bytes, qsizetype& length);

 private:
  class Impl;
  std::unique_ptr<Impl> d_;
  qint64 maxLine_ = 0;
  qint64 size_ = 0;
  bool tooLarge_ = false;
};

// A text file opened for sequential output. The text goes to a temporary
// file beside it, which takes the file's name only when close() finds every
// write done: a crash, a failed write, or an output dropped without close()
// (going out of scope, closing all files) leaves the old file as it was.
class TextOutputFile : public TextWriter {
 public:
  TextOutputFile() = default;
  explicit TextOutputFile(const QString& path);
  ~TextOutputFile();
  TextOutputFile(TextOutputFile&&) noexcept;
  TextOutputFile& operator=(TextOutputFile&&) noexcept;

  bool isOpen() const;
  QString errorString() const;
  // Puts the file in place. False, and the old file untouched, when anything
  // failed; closing twice is harmless.
  bool close();

 protected:
  void put(const QByteArray& bytes) override;

 private:
  class Impl;
  std::unique_ptr<Impl> d_;
};
