#pragma once

#include <QByteArrayView>

// A text field of a journal record as bytes, without the blanks (and the NULs
// of a never-written field, and the characters QString::trimmed drops) at
// both ends: compared without making a text of it.
inline QByteArrayView TrimmedField(const char* at, int width) {
  const auto blank = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || u == 0 || (u >= '\t' && u <= '\r') || u == 0xA0;
  };
  int from = 0, to = width;
  while (from < to && blank(at[from])) ++from;
  while (to > from && blank(at[to - 1])) --to;
  return QByteArrayView(at + from, to - from);
}
