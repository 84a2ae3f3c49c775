#pragma once

#include "core/values/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QtEndian>
#include <variant>
#include <vector>

// Fixed-length records: fields packed in declaration order with no padding,
// little-endian. A record type declares its fields once, in a RecordLayout,
// and both reading and writing go through that one declaration.
namespace RecordBytes {

// Text cut to its width after encoding and padded with blanks. Read back
// without the trailing blanks (and the NULs of a never-written field).
void PutText(char* at, int width, const QString& value);
QString GetText(const char* at, int width);

inline void PutInt16(char* at, qint16 v) { qToLittleEndian(v, at); }
inline qint16 GetInt16(const char* at) { return qFromLittleEndian<qint16>(at); }
inline void PutInt32(char* at, qint32 v) { qToLittleEndian(v, at); }
inline qint32 GetInt32(const char* at) { return qFromLittleEndian<qint32>(at); }
inline void PutInt64(char* at, qint64 v) { qToLittleEndian(v, at); }
inline qint64 GetInt64(const char* at) { return qFromLittleEndian<qint64>(at); }
void PutSingle(char* at, float v);
float GetSingle(const char* at);
void PutDouble(char* at, double v);
double GetDouble(const char* at);

// Boolean: 16 bits, -1 for true and 0 for false; any value other than 0 reads as true.
inline void PutBoolean(char* at, bool v) { PutInt16(at, v ? -1 : 0); }
inline bool GetBoolean(const char* at) { return GetInt16(at) != 0; }

// Date: a 64-bit float of days since 30 December 1899. A record says "no
// date" with 0: an empty date is written as 0 and 0 reads back as an empty
// date (30 December 1899 itself is no date any record holds).
void PutDate(char* at, const QDate& v);
QDate GetDate(const char* at);

// Currency: a 64-bit integer of ten-thousandths.
inline void PutCurrency(char* at, Money v) { PutInt64(at, v.units()); }
inline Money GetCurrency(const char* at) { return Money::FromUnits(GetInt64(at)); }

}  // namespace RecordBytes

template <class R>
class RecordLayout {
 public:
  RecordLayout& text(QString R::*m, int width) { return add(m, width); }
  RecordLayout& int16(qint16 R::*m) { return add(m, 2); }
  RecordLayout& int32(qint32 R::*m) { return add(m, 4); }
  RecordLayout& single(float R::*m) { return add(m, 4); }
  RecordLayout& dbl(double R::*m) { return add(m, 8); }
  RecordLayout& boolean(bool R::*m) { return add(m, 2); }
  RecordLayout& date(QDate R::*m) { return add(m, 8); }
  RecordLayout& currency(Money R::*m) { return add(m, 8); }

  int length() const { return length_; }

  // Where a field starts in the record (-1 for a member not in the layout),
  // for readers that decode one field of many records.
  template <class T>
  int offsetOf(T R::*m) const {
    for (const Field& f : fields_)
      if (const auto* p = std::get_if<T R::*>(&f.member); p && *p == m) return f.offset;
    return -1;
  }

  void encode(const R& r, char* out) const {
    for (const Field& f : fields_) {
      char* at = out + f.offset;
      std::visit(
          [&](auto m) {
            using T = std::remove_cvref_t<decltype(r.*m)>;
            if constexpr (std::is_same_v<T, QString>) RecordBytes::PutText(at, f.width, r.*m);
            else if constexpr (std::is_same_v<T, qint16>) RecordBytes::PutInt16(at, r.*m);
            else if constexpr (std::is_same_v<T, qint32>) RecordBytes::PutInt32(at, r.*m);
            else if constexpr (std::is_same_v<T, float>) RecordBytes::PutSingle(at, r.*m);
            else if constexpr (std::is_same_v<T, double>) RecordBytes::PutDouble(at, r.*m);
            else if constexpr (std::is_same_v<T, bool>) RecordBytes::PutBoolean(at, r.*m);
            else if constexpr (std::is_same_v<T, QDate>) RecordBytes::PutDate(at, r.*m);
            else RecordBytes::PutCurrency(at, r.*m);
          },
          f.member);
    }
  }

  QByteArray encode(const R& r) const {
    QByteArray out(length_, '\0');
    encode(r, out.data());
    return out;
  }

  // Kept out of line: inlined into decode(QByteArray) below, GCC warns about
  // reads past a shared empty array that the length check rules out.
  [[gnu::noinline]] void decode(const char* in, R& r) const {
    for (const Field& f : fields_) {
      const char* at = in + f.offset;
      std::visit(
          [&](auto m) {
            using T = std::remove_cvref_t<decltype(r.*m)>;
            if constexpr (std::is_same_v<T, QString>) r.*m = RecordBytes::GetText(at, f.width);
            else if constexpr (std::is_same_v<T, qint16>) r.*m = RecordBytes::GetInt16(at);
            else if constexpr (std::is_same_v<T, qint32>) r.*m = RecordBytes::GetInt32(at);
            else if constexpr (std::is_same_v<T, float>) r.*m = RecordBytes::GetSingle(at);
            else if constexpr (std::is_same_v<T, double>) r.*m = RecordBytes::GetDouble(at);
            else if constexpr (std::is_same_v<T, bool>) r.*m = RecordBytes::GetBoolean(at);
            else if constexpr (std::is_same_v<T, QDate>) r.*m = RecordBytes::GetDate(at);
            else r.*m = RecordBytes::GetCurrency(at);
          },
          f.member);
    }
  }

  // Decodes a whole record; false (and the record untouched) when the bytes
  // are not exactly one record long.
  bool decode(const QByteArray& bytes, R& r) const {
    if (bytes.size() != length_) return false;
    decode(bytes.constData(), r);
    return true;
  }

 private:
  using Member = std::variant<QString R::*, qint16 R::*, qint32 R::*, float R::*, double R::*,
                              bool R::*, QDate R::*, Money R::*>;
  struct Field {
    Member member;
    int offset;
    int width;
  };

  template <class M>
  RecordLayout& add(M m, int width) {
    fields_.push_back(Field{Member(m), length_, width});
    length_ += width;
    return *this;
  }

  std::vector<Field> fields_;
  int length_ = 0;
};
