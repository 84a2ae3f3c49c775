#pragma once

#include "core/files/AppFiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <cstring>

// Opens a journal (or the customer file) for reading only, so that a file the
// program may read but not write is shown all the same. One that is there but
// cannot be opened is logged and marks the load unreadable.
RandomFile OpenJournalForReading(const QString& name, int length, bool& unreadable);

// A text field of a journal record as bytes, without the blanks (and the NULs
// of a never-written field, and the characters QString::trimmed drops) at
// both ends: compared without making a text of it.
inline QByteArrayView TrimmedField(const char* at, int width) {
  const auto blank = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || u == 0 || (u >= '\t' && u <= '\r') || u == 0xA0;
  };
  int from = 0, to = width;
  // A field padded with blanks, as most are, drops eight of them at a time.
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
  while (to >= 8) {
    std::uint64_t tail;
    std::memcpy(&tail, at + to - 8, 8);
    if (tail != kEightBlanks) break;
    to -= 8;
  }
  while (from < to && blank(at[from])) ++from;
  while (to > from && blank(at[to - 1])) --to;
  return QByteArrayView(at + from, to - from);
}

// The shown records of a load, copied one after the other into room made
// for every record of the journal: the room's pages that no shown record
// reaches are never taken from the system. finish() cuts the room to them.
class ShownRecords {
 public:
  ShownRecords(QByteArray& into, qint64 records, int length) : into_(into), length_(length) {
    into_.resize(records * length);  // left uninitialized
    next_ = into_.data();
  }
  void add(const char* record) {
    std::memcpy(next_, record, static_cast<size_t>(length_));
    next_ += length_;
  }
  void finish() {
    into_.resize(next_ - into_.constData());
    into_.squeeze();
  }

 private:
  QByteArray& into_;
  int length_;
  char* next_;
};
