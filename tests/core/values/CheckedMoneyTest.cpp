/*
 * Checks that Money's checked arithmetic returns an empty optional instead of a wrapped amount
 * when a sum, difference, scaled amount or product leaves the qint64 range of units. It also
 * checks that a record layout's date field round-trips an invalid QDate as invalid, including when
 * read from an all-zero record.
 */
#include "core/files/RecordCodec.h"
#include "core/values/Money.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
Money Units(qint64 u) { return Money::FromUnits(u); }

TEST(CheckedMoneyTest, OverflowIsReportedInsteadOfAWrongAmount) {
  struct Case {
    const char* what;
    std::optional<Money> result;
    std::optional<Money> expected;
  };
  // Products divide by the four-decimal scale: 123450000 × 700 / 10000 = 8641500, that is
  // 12,345.00 × 0.07 = 864.15; kMax × 5000 / 10000 is kMax / 2 plus a half, and since kMax / 2 is
  // odd it rounds up to the even kMax / 2 + 1.
  const Case cases[] = {
      {"add in range", Units(kMax - 1).checkedAdd(Units(1)), Units(kMax)},
      {"add past the top", Units(kMax).checkedAdd(Units(1)), std::nullopt},
      {"add past the bottom", Units(kMin).checkedAdd(Units(-1)), std::nullopt},
      {"subtract in range", Units(5).checkedSubtract(Units(7)), Units(-2)},
      {"subtract past the bottom", Units(kMin).checkedSubtract(Units(1)), std::nullopt},
      {"subtract past the top", Units(0).checkedSubtract(Units(kMin)), std::nullopt},
      {"multiply in range", Units(25000).checkedMultiply(3), Units(75000)},
      {"multiply past the top", Units(kMax / 2 + 1).checkedMultiply(2), std::nullopt},
      {"multiply past the bottom", Units(kMin).checkedMultiply(-1), std::nullopt},
      {"product in range", Units(123450000).checkedTimes(Units(700)), Units(8641500)},
      {"product past the top", Units(kMax).checkedTimes(Units(20000)), std::nullopt},  // doubled
      {"product past the bottom", Units(kMin / 2).checkedTimes(Units(30000)), std::nullopt},
      {"huge amount times a small rate", Units(kMax).checkedTimes(Units(5000)), Units(kMax / 2 + 1)},  // half to even
  };
  // Comparing the optionals checks presence and value at once, and the label names the case that
  // failed.
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

struct Dated {
  QDate when;
  qint16 tag = 0;
};

TEST(RecordDateTest, AnEmptyDateRoundTripsAsEmpty) {
  RecordLayout<Dated> layout;
  layout.date(&Dated::when).int16(&Dated::tag);
  for (const QDate& d : {QDate(), QDate(2026, 12, 14), QDate(1899, 12, 31), QDate(1899, 12, 29)}) {
    const QByteArray bytes = layout.encode(Dated{d, 7});
    // Starts from a valid date so that a decode which left the field untouched would fail for the
    // empty case.
    Dated back{QDate(2000, 1, 1), 0};
    ASSERT_TRUE(layout.decode(bytes, back));
    EXPECT_EQ(back.when, d) << d.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(back.when.isValid(), d.isValid());
  }
  // A record that never held a date (all zero bytes) says "no date" too.
  Dated blank{QDate(2000, 1, 1), 0};
  ASSERT_TRUE(layout.decode(QByteArray(layout.length(), '\0'), blank));
  EXPECT_FALSE(blank.when.isValid());
}

}  // namespace
