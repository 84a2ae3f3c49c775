/*
 * Checks the comma-separated text format: CsvText::Format and TextBuffer write values, and
 * TextReader reads them back one at a time, crossing commas and line ends alike. A failed read
 * returns false, adds one to failures() and leaves the caller's variable as it was, so defaults
 * set beforehand survive a short or damaged file.
 */
#include "core/files/TextFiles.h"
#include "tests/support/DataFolderTest.h"

namespace {

TEST(CsvTextTest, WritesEachKindOfValue) {
  struct Case {
    CsvValue value;
    const char* text;
  };
  // Strings are always quoted and lose any inner quotes, booleans and dates sit between # signs
  // with two-digit month and day, floats print in their shortest form with an E exponent for large
  // values, and Money drops trailing zeros: FromUnits(125000) is 125000 / 10000 = 12.5.
  const Case cases[] = {
      {QStringLiteral("Smith, John"), "\"Smith, John\""},
      {QStringLiteral(""), "\"\""},
      {QStringLiteral("say \"hi\""), "\"say hi\""},  // a quote would end the string early
      {qint64(61), "61"},
      {qint64(-5), "-5"},
      {true, "#TRUE#"},
      {false, "#FALSE#"},
      {QDate(2026, 12, 14), "#2026-12-14#"},
      {QDate(2026, 1, 5), "#2026-01-05#"},
      {1440.0f, "1440"},
      {0.1f, "0.1"},
      {-2.25, "-2.25"},
      {1e20, "1E+20"},
      {Money::FromUnits(125000), "12.5"},
      {Money::FromUnits(-10000), "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvText::Format(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(CsvTextTest, LinesRoundTrip) {
  TextBuffer out;
  // writeLine separates values with commas and ends with CR LF, while printLine writes its text as
  // it is, unquoted, so its comma stays inside the line.
  out.writeLine({QStringLiteral("A, B"), qint64(8), true, QDate(2026, 12, 14), Money::FromUnits(-52500),
                 1.5, QStringLiteral("\u20ac")});
  out.writeLine({qint64(61)});
  out.printLine(QStringLiteral("plain, not quoted"));
  EXPECT_EQ(out.bytes(), QByteArray("\"A, B\",8,#TRUE#,#2026-12-14#,-5.25,1.5,\"\x80\"\r\n61\r\nplain, not quoted\r\n"));

  TextReader in(out.bytes());
  QString s;
  qint16 i = 0;
  bool b = false;
  QDate d;
  Money m;
  double x = 0;
  QString euro;
  qint32 n = 0;
  EXPECT_TRUE(in.input(s));
  EXPECT_TRUE(in.input(i));
  EXPECT_TRUE(in.input(b));
  EXPECT_TRUE(in.input(d));
  EXPECT_TRUE(in.input(m));
  EXPECT_TRUE(in.input(x));
  EXPECT_TRUE(in.input(euro));
  // The eighth value comes from the next line, because input moves past a CR LF as it would past a
  // comma.
  EXPECT_TRUE(in.input(n));
  EXPECT_EQ(s, QStringLiteral("A, B"));
  EXPECT_EQ(i, 8);
  EXPECT_TRUE(b);
  EXPECT_EQ(d, QDate(2026, 12, 14));
  EXPECT_EQ(m, Money::FromUnits(-52500));
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(euro, QStringLiteral("\u20ac"));
  EXPECT_EQ(n, 61);
  // lineInput returns the rest of the line whole, comma included, not just its first value.
  EXPECT_EQ(in.lineInput(), QStringLiteral("plain, not quoted"));
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(in.failures(), 0);
}

TEST(TextReaderTest, AcceptsEachKindOfLineEnd) {
  for (const char* content : {"one\r\ntwo\r\n", "one\ntwo\n", "one\rtwo\r", "one\r\ntwo"}) {
    TextReader in{QByteArray(content)};
    EXPECT_EQ(in.lineInput(), QStringLiteral("one")) << content;
    EXPECT_EQ(in.lineInput(), QStringLiteral("two")) << content;
    EXPECT_FALSE(in.lineInput().has_value()) << content;
  }
  // Line ends and commas both end a value, so one value per line reads the same as several on one
  // line.
  for (const char* content : {"5,#TRUE#\r\n7\r\n", "5,#TRUE#\n7\n", "5\n#TRUE#\n7"}) {
    TextReader in{QByteArray(content)};
    qint16 a = 0, c = 0;
    bool b = false;
    EXPECT_TRUE(in.input(a) && in.input(b) && in.input(c)) << content;
    EXPECT_EQ(a, 5);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 7);
  }
}

TEST(TextReaderTest, ShortOrMalformedFilesKeepTheCallersDefaults) {
  // Settings-like file: five values wanted, two present, the second malformed.
  TextReader in{QByteArray("8\r\nsixty-one\r\n")};
  qint16 reserved = 0, workDays = 5;
  bool alarms = true, prompts = true, callerId = false;
  // Only the first read succeeds; "sixty-one" is no qint16 and none of the reads after it succeeds
  // either, four failures in all, with every default kept.
  EXPECT_TRUE(in.input(reserved));
  EXPECT_FALSE(in.input(workDays));
  EXPECT_FALSE(in.input(alarms));
  EXPECT_FALSE(in.input(prompts));
  EXPECT_FALSE(in.input(callerId));
  EXPECT_EQ(reserved, 8);
  EXPECT_EQ(workDays, 5);
  EXPECT_TRUE(alarms);
  EXPECT_TRUE(prompts);
  EXPECT_FALSE(callerId);
  EXPECT_EQ(in.failures(), 4);

  TextReader empty{QByteArray()};
  QString s = QStringLiteral("default");
  EXPECT_FALSE(empty.input(s));
  EXPECT_EQ(s, QStringLiteral("default"));
  EXPECT_FALSE(empty.lineInput().has_value());

  // A quote never closed reads to the end of the file instead of beyond it.
  TextReader open{QByteArray("\"unfinished")};
  EXPECT_TRUE(open.input(s));
  EXPECT_EQ(s, QStringLiteral("unfinished"));
  EXPECT_FALSE(open.input(s));

  // An empty date is written as #NULL# and reads back as an empty date.
  TextBuffer nullDate;
  // An invalid QDate is written as #NULL#, and reading #NULL# counts as a success that replaces
  // the caller's date with an invalid one.
  nullDate.writeLine({QDate()});
  EXPECT_EQ(nullDate.bytes(), QByteArray("#NULL#\r\n"));
  TextReader nullIn(nullDate.bytes());
  QDate noDate(2026, 5, 5);
  EXPECT_TRUE(nullIn.input(noDate));
  EXPECT_FALSE(noDate.isValid());

  // Values of the wrong kind.
  TextReader wrong{QByteArray("#2026-13-40#,abc,99999,\"x\"\r\n")};
  // Each value fails for its target: an impossible month and day, text for a double, 99999 beyond
  // the qint16 range of -32768 to 32767, and a quoted non-amount for Money.
  QDate d(2026, 1, 1);
  double x = 3;
  qint16 i = 4;
  Money m = Money::FromCents(1);
  EXPECT_FALSE(wrong.input(d));
  EXPECT_FALSE(wrong.input(x));
  EXPECT_FALSE(wrong.input(i));
  EXPECT_FALSE(wrong.input(m));
  EXPECT_EQ(d, QDate(2026, 1, 1));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(m, Money::FromCents(1));
}

TEST(TextReaderTest, ValueRules) {
  // Blanks around unquoted values go; text after a closing quote is not part
  // of the value; quoted values keep commas and blanks; an empty line is an
  // empty value; no value runs past the end of its line.
  TextReader in{QByteArray("  12 , \" a, b \"junk,last\r\n\r\n\"multi\r\nline\r\n")};
  QString a, b, c, empty, multi, next;
  EXPECT_TRUE(in.input(a));
  EXPECT_TRUE(in.input(b));
  EXPECT_TRUE(in.input(c));
  EXPECT_TRUE(in.input(empty));
  EXPECT_TRUE(in.input(multi));
  EXPECT_TRUE(in.input(next));
  EXPECT_EQ(a, QStringLiteral("12"));
  EXPECT_EQ(b, QStringLiteral(" a, b "));
  EXPECT_EQ(c, QStringLiteral("last"));
  EXPECT_EQ(empty, QString());
  EXPECT_EQ(multi, QStringLiteral("multi"));
  EXPECT_EQ(next, QStringLiteral("line"));
  EXPECT_TRUE(in.atEnd());
}

TEST(TextReaderTest, TypedConversions) {
  // Halves round to even when read as integers (2.5 to 2, 3.5 to 4); 0 is false while -1 and the
  // word True are true; #TRUE# read as an integer gives -1; amounts may carry a currency sign and
  // thousands commas, and dates may use slashes in month/day/year order.
  TextReader in{QByteArray("2.5,3.5,#FALSE#,0,-1,True,1440,#TRUE#,\"$1,250.00\",12/14/2026\r\n")};
  qint16 a = 0, b = 0;
  bool f = true, zero = true, minusOne = false, word = false;
  float width = 0;
  qint32 t = 0;
  Money m;
  QDate d;
  ASSERT_TRUE(in.input(a) && in.input(b) && in.input(f) && in.input(zero) && in.input(minusOne) &&
              in.input(word) && in.input(width) && in.input(t) && in.input(m) && in.input(d));
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  EXPECT_FALSE(f);
  EXPECT_FALSE(zero);
  EXPECT_TRUE(minusOne);
  EXPECT_TRUE(word);
  EXPECT_EQ(width, 1440.0f);
  EXPECT_EQ(t, -1);
  EXPECT_EQ(m, Money::FromCents(125000));
  EXPECT_EQ(d, QDate(2026, 12, 14));
}

}  // namespace
