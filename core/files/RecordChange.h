#pragma once

#include "core/files/ChangeList.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Records written in place as one change: the customer's three records, an
// item's record. Before any record is written, the bytes each write will
// cover and each file's length are kept in a small list beside the files
// ("/RecordChange.lst", "/RecordChange.2.lst" to "/RecordChange.9.lst" while
// an earlier one waits), whole and on the disk; then the records are written
// and each file put on the disk; then the list is emptied on the disk (from
// then on it names nothing, so no start puts a saved record back) and goes.
// A failure on the way puts every record back from the list; what cannot be put back now is left
// to the next start (FinishInterrupted), which puts the old records back
// before anything reads the files, and until then the files the list names
// are held: nothing writes them. So after any failure or stop each record is
// wholly old or wholly new, and the records of one change agree.
namespace RecordChange {

// Record n of a fixed-length-record file, written over the record there or
// directly after the file's last whole record (over any part of a record the
// file ends in). With `fill`, a file shorter than n - 1 whole records is
// first filled up with copies of it (a file kept parallel to another).
struct Record {
  QString name;       // relative name: one of the files whose records are written in place
  int length = 0;     // the record length
  int n = 0;          // from 1
  QByteArray bytes;   // the record, exactly `length` bytes
  QByteArray fill;    // empty: n may be at most one past the last whole record
  // Where the caller holds the record to be: anywhere the above allows, or
  // exactly after the last whole record (a record added), or a record the
  // file has (one changed). A file found otherwise was counted earlier than
  // it changed: nothing is written.
  enum class Place { Any, Added, Existing } place = Place::Any;
};

struct Result {
  // Done: every record is written and on the disk. Unchanged: every file is
  // as it was. AtNextStart: the files are put back by the next start, and
  // held until then.
  BasicDiskRoutines::ChangeOutcome outcome = BasicDiskRoutines::ChangeOutcome::Unchanged;
  // The record whose file could not be looked at or read before anything was
  // written (nothing was: "cannot tell" is never taken for an empty file), or -1.
  int unreadable = -1;
  // The record whose file refused the change (held, not opened, a write, a
  // sync or a close that failed), or -1.
  int refused = -1;
};

// Writes the records (one for each file at most) as one change.
Result Write(const std::vector<Record>& records);

// Puts back, at the start of the program, the old records of every change
// that a stop interrupted, before any window reads the files; a list that
// cannot be read or finished now stays, logged, and holds its files (every
// such file, when it cannot be read) until a start finishes it. An emptied
// list is removed without a word. A list that
// is not the program's own is set aside (".set-aside") with a line in the
// log. The result is the number of files put back.
int FinishInterrupted();

// True when a change of records of the file waits for the next start: the
// file is not written before then.
bool Held(const QString& name);

}  // namespace RecordChange
