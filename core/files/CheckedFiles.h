#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

// The file layer's two plainest steps, done so that no failure passes for
// something else: what a path is (only "no such file" is a missing file, any
// other error is an error), and replacing a file's whole contents (every byte
// written with a checked call and on the disk before the new file takes the
// name, so that a full disk or a failed write leaves the old file byte for
// byte and is reported).
namespace CheckedFiles {

enum class Kind {
  Plain,    // a plain file
  Missing,  // nothing of that name (and only that)
  Other,    // a folder, a link (not followed), a device
  Failed,   // the check itself failed: nothing is known
};
struct Status {
  Kind kind = Kind::Failed;
  struct stat st{};
  int error = 0;  // errno of a failed check
};
// The status of a path; links are followed only when asked.
Status StatusOf(const QByteArray& path, bool followLinks = false);
Status StatusOf(const QString& path, bool followLinks = false);

// A file's whole bytes, never more than `limit` (also when it grows while it
// is read): `bytes` is nullopt when it cannot be read whole now (an error,
// not a plain file, or larger than the limit), and then `missing`,
// `tooLarge` or `error` (errno) say why.
struct WholeFile {
  std::optional<QByteArray> bytes;
  bool missing = false;
  bool tooLarge = false;
  int error = 0;
};
WholeFile ReadWholeFile(const QString& path, qint64 limit);
// The same, with an empty array (and `missing` set) for a file not there.
std::optional<QByteArray> ReadWhole(const QString& path, qint64 limit, bool* missing = nullptr);

// A file's new contents on their way in: written to a file of their own
// beside it (same folder, the old file's permissions), and put in place by
// commit() in one rename once every write succeeded and the bytes are on
// the disk. Anything that fails (the open, a write, the sync, the close, the
// rename) fails commit(), removes the new file and leaves the old file as it
// was. Dropped without commit(), the new file goes. A stop of the program
// before then leaves the new file behind under its own name (ReplacedBy),
// which the next start removes.
class ReplacingFile {
 public:
  enum class Over {
    Anything,     // replaces the file, or makes it
    NothingThere  // makes the file only where none is: never over one that is there
  };
  explicit ReplacingFile(const QString& path, Over over = Over::Anything);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // True while nothing failed and it is not yet committed or cancelled.
  bool isOpen() const { return fd_ >= 0 && !failed_; }
  bool write(const char* bytes, qint64 length);
  bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
  // Hands what is buffered to the file system and starts it on its way to
  // the disk; false when a write fails.
  bool send();
  bool commit();
  void cancel();
  QString errorString() const;

 private:
  bool flushBuffer();
  bool fail(int error);
  QByteArray target_, fresh_;
  Over over_;
  int fd_ = -1;
  bool failed_ = false;
  int error_ = 0;
  QByteArray buffer_;
};

// The file whose new self a name beside it is, when the name has the form
// ReplacingFile gives a new self ("Settings.txt.k3x9q0": the file's name, a
// dot, six characters of 0-9 and a-z, at least one a digit). nullopt for any
// other name: a copy the operator made ("<name>.bak", "<name>.1",
// "<name>.backup") and "<name>.new" and "<name>.old", which are a change of
// several files' own. (Most new selves that earlier versions of the program
// left are of this form too; one that is not stays, harmless.)
// Such a name is a new self only beside a file of the program: the caller
// knows which names those are.
std::optional<QByteArray> ReplacedBy(const QByteArray& fileName);

// Makes a folder's entries (names created, renamed, removed) durable; false
// when the folder cannot be opened or the sync fails.
bool SyncFolder(const QByteArray& folder);

// Replaces a file's whole contents with `bytes` as ReplacingFile does.
bool ReplaceContents(const QString& path, const QByteArray& bytes);

}  // namespace CheckedFiles
