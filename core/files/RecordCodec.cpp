/*
 * Turns field values into the bytes of a fixed-length record and back. Text goes through the
 * Cp1252 codec, floating values have their bit patterns stored little-endian, and a date is a
 * serial double in which 0 means no date.
 */
#include "core/files/RecordCodec.h"

#include "core/files/Cp1252.h"
#include "core/values/SerialDate.h"

#include <cstring>

namespace RecordBytes {

void PutText(char* at, int width, const QString& value) { Cp1252::EncodeFixed(value, at, width); }

QString GetText(const char* at, int width) {
  // Trailing blanks and NULs are cut before decoding, so "AB" followed by two blanks in a width-4
  // field reads as "AB".
  int n = width;
  while (n > 0 && (at[n - 1] == ' ' || at[n - 1] == '\0')) --n;
  return Cp1252::Decode(at, n);
}

void PutSingle(char* at, float v) {
  // memcpy carries the float's bits unchanged into an integer, so qToLittleEndian fixes the byte
  // order on any machine.
  quint32 bits;
  std::memcpy(&bits, &v, 4);
  qToLittleEndian(bits, at);
}

float GetSingle(const char* at) {
  const quint32 bits = qFromLittleEndian<quint32>(at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

void PutDouble(char* at, double v) {
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  qToLittleEndian(bits, at);
}

double GetDouble(const char* at) {
  const quint64 bits = qFromLittleEndian<quint64>(at);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void PutDate(char* at, const QDate& v) { PutDouble(at, SerialDate::FromDate(v)); }

QDate GetDate(const char* at) {
  const double serial = GetDouble(at);
  if (serial == 0.0) return QDate();  // no date: what an empty date is written as
  return SerialDate::ToDate(serial);
}

}  // namespace RecordBytes
