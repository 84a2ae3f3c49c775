/*
 * Pins how RegionalText writes and reads short dates under the default locale and a German one,
 * and how it turns typed text into 16- and 32-bit whole numbers, rounding halves to even and
 * refusing text or results out of range. Tests that switch locale restore the one saved at their
 * start, so later tests see it unchanged.
 */
#include "core/values/RegionalText.h"
#include "tests/support/DataFolderTest.h"

#include <QLocale>

namespace {

// Relies on the process default locale giving a month/day/four-digit-year form without leading
// zeros.
TEST(RegionalTextTest, ShortDateHasAFourDigitYear) {
  EXPECT_EQ(RegionalText::ShortDateFormat(), QStringLiteral("M/d/yyyy"));
  EXPECT_EQ(RegionalText::FormatShortDate(QDate(2026, 1, 31)), QStringLiteral("1/31/2026"));
  EXPECT_EQ(RegionalText::FormatShortDate(QDate(2026, 12, 14)), QStringLiteral("12/14/2026"));
}

TEST(RegionalTextTest, DatesReadBackTolerantly) {
  struct Case {
    const char* text;
    QDate date;
  };
  // Two-digit years 00 to 29 land in the 2000s and 30 onward in the 1900s, as the 29 and 30 cases
  // show; an impossible date or non-date text gives a null QDate.
  const Case cases[] = {
      {"12/14/2026", QDate(2026, 12, 14)},
      {"01/05/2026", QDate(2026, 1, 5)},
      {" 1/31/2026 ", QDate(2026, 1, 31)},
      {"1/31/26", QDate(2026, 1, 31)},  // not 1926
      {"1/31/29", QDate(2029, 1, 31)},
      {"1/31/30", QDate(1930, 1, 31)},
      {"2026-01-31", QDate(2026, 1, 31)},
      {"2/30/2026", QDate()},
      {"", QDate()},
      {"soon", QDate()},
  };
  for (const Case& c : cases) EXPECT_EQ(RegionalText::ParseDate(QString::fromUtf8(c.text)), c.date) << c.text;
  // Every date written reads back as itself.
  for (QDate d(1990, 1, 1); d.year() < 2040; d = d.addDays(97))
    EXPECT_EQ(RegionalText::ParseDate(RegionalText::FormatShortDate(d)), d);
}

TEST(RegionalTextTest, DatesInAnotherLocale) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(RegionalText::FormatShortDate(QDate(2026, 1, 31)), QStringLiteral("31.01.2026"));
  EXPECT_EQ(RegionalText::ParseDate(u"31.01.2026"), QDate(2026, 1, 31));
  EXPECT_EQ(RegionalText::ParseDate(u"31.01.26"), QDate(2026, 1, 31));
  QLocale::setDefault(saved);
}

TEST(RegionalTextTest, WholeNumbersRoundHalvesToEvenAndRefuseOverflow) {
  struct Case {
    const char* text;
    std::optional<qint32> int16;  // nullopt: refused
    std::optional<qint32> int32;
  };
  // 32767.5 rounds to the even 32768, one past the 16-bit maximum, so only ToInt32 accepts it; the
  // lowest 32-bit value is written as -2147483647 - 1 because the literal 2147483648 does not fit
  // an int.
  const Case cases[] = {
      {"2.5", 2, 2},
      {"3.5", 4, 4},
      {"-2.5", -2, -2},
      {"2.51", 3, 3},
      {"0.5", 0, 0},
      {"1,000", 1000, 1000},
      {"32767", 32767, 32767},
      {"32767.5", std::nullopt, 32768},
      {"-32768", -32768, -32768},
      {"32768", std::nullopt, 32768},
      {"2147483648", std::nullopt, std::nullopt},
      {"-2147483648", std::nullopt, -2147483647 - 1},
      {"", std::nullopt, std::nullopt},
      {"7 days", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const QString t = QString::fromUtf8(c.text);
    const auto a = RegionalText::ToInt16(t);
    const auto b = RegionalText::ToInt32(t);
    // Presence is asserted first so a mismatch stops the case before an empty optional is
    // dereferenced.
    ASSERT_EQ(a.has_value(), c.int16.has_value()) << c.text;
    ASSERT_EQ(b.has_value(), c.int32.has_value()) << c.text;
    if (a) {
      EXPECT_EQ(*a, *c.int16) << c.text;
    }
    if (b) {
      EXPECT_EQ(*b, *c.int32) << c.text;
    }
  }
}

}  // namespace
