#include "core/files/Cp1252.h"

namespace {

// Unicode of bytes 0x80..0x9F. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control character of the same
// number, as Windows does, so they survive a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char EncodeChar(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == u) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Walks the text one character at a time (a surrogate pair is one
// character and becomes one "?") and hands each byte to `put` until it says stop.
template <class Put>
void EncodeEach(QStringView text, Put put) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = text[i].unicode();
    char b;
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
      ++i;
      b = '?';
    } else if (QChar::isSurrogate(u)) {
      b = '?';
    } else {
      b = EncodeChar(u);
    }
    if (!put(b)) return;
  }
}

}  // namespace

namespace Cp1252 {

bool Holds(QChar c) {
  const char16_t u = c.unicode();
  return !QChar::isSurrogate(u) && (u == u'?' || EncodeChar(u) != '?');
}

QByteArray Encode(QStringView text) {
  QByteArray out;
  out.reserve(text.size());
  EncodeEach(text, [&](char b) {
    out.append(b);
    return true;
  });
  return out;
}

void EncodeFixed(QStringView text, char* out, int width) {
  int used = 0;
  EncodeEach(text, [&](char b) {
    if (used >= width) return false;
    out[used++] = b;
    return true;
  });
  for (; used < width; ++used) out[used] = ' ';
}

QString Decode(const char* bytes, qsizetype length) {
  QString out(length, Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < length; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    d[i] = QChar((b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b));
  }
  return out;
}

}  // namespace Cp1252
