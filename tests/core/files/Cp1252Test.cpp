/*
 * Checks the single-byte code page used for text on disk. Each byte from 0x80 to 0xFF must decode
 * to one character and encode back to the same byte. Characters the code page cannot hold,
 * including lone surrogates and pairs, must become a single "?". The fixed-width encoder must cut
 * by encoded bytes and pad with blanks.
 */
#include "core/files/Cp1252.h"
#include "tests/support/DataFolderTest.h"

namespace {

// Every byte of 0x80..0x9F with the character it stands for.
const char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

TEST(Cp1252, EveryHighByteDecodesAndEncodesBack) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char byte = static_cast<char>(b);
    const QString text = Cp1252::Decode(&byte, 1);
    ASSERT_EQ(text.size(), 1) << b;
    // Bytes from 0xA0 up map to the character with the same code; only 0x80..0x9F need the table.
    const char16_t expected = b < 0xA0 ? kHighTable[b - 0x80] : char16_t(b);
    EXPECT_EQ(text[0].unicode(), expected) << std::hex << b;
    // Encoding must reverse decoding exactly for all 128 high bytes.
    EXPECT_EQ(Cp1252::Encode(text), QByteArray(1, byte)) << std::hex << b;
  }
}

TEST(Cp1252, EncodesKnownCharactersAndReplacesOthers) {
  struct Case {
    QString text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {QStringLiteral("Caf\u00e9 \u20ac5"), QByteArray("Caf\xe9 \x80" "5")},
      {QStringLiteral("\u201cquoted\u201d \u2013 \u2122"), QByteArray("\x93quoted\x94 \x96 \x99")},
      {QStringLiteral("arrow \u2192 and \u4e2d"), QByteArray("arrow ? and ?")},
      // One character outside the basic plane is one "?", not two.
      {QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), QByteArray("a?b")},
      {QString(QChar(0xD800)), QByteArray("?")},
      {QString(QChar(0x0085)), QByteArray("?")},  // a control character with no byte of its own
  };
  // Printing the text with toStdString names the failing case.
  for (const Case& c : cases) EXPECT_EQ(Cp1252::Encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1252, FixedWidthCutsAfterEncodingAndPadsWithBlanks) {
  char out[6];
  // The emoji is two UTF-16 units but one "?" byte, so the cut after encoding still fits "xyzu" in
  // six bytes.
  Cp1252::EncodeFixed(u"\u20ac\U0001F600xyzuvw", out, 6);
  EXPECT_EQ(QByteArray(out, 6), QByteArray("\x80?xyzu"));
  Cp1252::EncodeFixed(u"ab", out, 6);
  EXPECT_EQ(QByteArray(out, 6), QByteArray("ab    "));
  // An empty string fills the whole field with blanks.
  Cp1252::EncodeFixed(u"", out, 6);
  EXPECT_EQ(QByteArray(out, 6), QByteArray("      "));
}

}  // namespace
