#include "core/files/Cp1252.h"
#include "core/values/Money.h"

#include "tests/support/DataFolderTest.h"

#include <QLocale>

namespace {

Money Units(qint64 u) { return Money::FromUnits(u); }

TEST(MoneyTest, ParsesTheWaysAmountsAreTyped) {
  struct Case {
    const char* text;
    std::optional<qint64> units;
  };
  const Case cases[] = {
      {"$1,250.00", 12500000},
      {"-$5.00", -50000},
      {"($5.00)", -50000},
      {"$5.00-", -50000},
      {"1250.5", 12505000},
      {"  42 ", 420000},
      {".5", 5000},
      {"0", 0},
      {"$0.00", 0},
      {"1.23456", 12346},   // halves and more round up
      {"1.23455", 12346},   // a half rounds to the even 12346
      {"1.23445", 12344},   // ... and here to the even 12344
      {"-1.23455", -12346},
      {"922337203685477.5807", 9223372036854775807LL},
      {"922337203685477.5808", std::nullopt},  // too large
      {"", std::nullopt},
      {"$", std::nullopt},
      {"abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12abc", std::nullopt},
      {"1,0.5,0", std::nullopt},  // a group separator after the decimal point
  };
  for (const Case& c : cases) {
    const auto m = Money::Parse(QString::fromUtf8(c.text));
    ASSERT_EQ(m.has_value(), c.units.has_value()) << c.text;
    if (m) {
      EXPECT_EQ(m->units(), *c.units) << c.text;
    }
  }
}

TEST(MoneyTest, CurrencyTextHasTwoDecimalsWithHalvesAwayFromZero) {
  struct Case {
    qint64 units;
    const char* text;
  };
  const Case cases[] = {
      {0, "$0.00"},
      {12500000, "$1,250.00"},
      {-50000, "($5.00)"},  // the locale's negative form
      {50, "$0.01"},        // half a cent rounds away from zero
      {-50, "($0.01)"},
      {49, "$0.00"},
      {12345678912, "$1,234,567.89"},
      {9223372036854775807LL, "$922,337,203,685,477.58"},
  };
  for (const Case& c : cases) EXPECT_EQ(Units(c.units).toCurrencyText(), QString::fromUtf8(c.text)) << c.units;
}

TEST(MoneyTest, RegionalDecimalComma) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Money::Parse(u"1.250,50 \u20ac")->units(), 12505000);
  EXPECT_EQ(Money::Parse(u"1250,5")->units(), 12505000);
  EXPECT_EQ(Money::Parse(u"1250.5")->units(), 12505000);  // one full stop not followed by three digits
  EXPECT_EQ(Money::Parse(u"1.250")->units(), 12500000);    // a group separator
  EXPECT_EQ(Units(12505000).toCurrencyText(), QStringLiteral("1.250,50\u00a0\u20ac"));
  QLocale::setDefault(saved);
}

TEST(MoneyTest, CurrencyTextReadsBackAfterASingleByteFile) {
  // Locales whose currency text holds characters the data files cannot:
  // a narrow no-break space, a symbol with a stroked letter, a minus sign.
  const QLocale saved;
  for (const char* name : {"en_US", "fr_FR", "pl_PL", "sv_SE", "de_DE", "ru_RU", "bm_ML", "fi_FI"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    for (qint64 units : {12505000LL, -75000LL, 0LL, 123456789012LL}) {
      const QString stored = Cp1252::Decode(Cp1252::Encode(Units(units).toCurrencyText()));
      const auto back = Money::Parse(stored);
      ASSERT_TRUE(back.has_value()) << name << " " << stored.toStdString();
      EXPECT_EQ(back->units(), units / 100 * 100) << name << " " << stored.toStdString();
    }
  }
  QLocale::setDefault(saved);
}

TEST(MoneyTest, PlainTextAsTheDataFilesWriteIt) {
  struct Case {
    qint64 units;
    const char* text;
  };
  const Case cases[] = {{125000, "12.5"}, {-30000, "-3"}, {0, "0"}, {1, "0.0001"}, {-12345, "-1.2345"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Units(c.units).toPlainText(), QString::fromUtf8(c.text));
    EXPECT_EQ(Money::ParsePlain(QString::fromUtf8(c.text))->units(), c.units);
  }
  EXPECT_FALSE(Money::ParsePlain(u"$5.00"));
  EXPECT_FALSE(Money::ParsePlain(u"1,250"));
}

TEST(MoneyTest, ArithmeticIsExact) {
  // 0.1 added ten times is exactly 1, as it would not be in floating point.
  Money sum;
  for (int i = 0; i < 10; ++i) sum += Money::Parse(u"0.10").value();
  EXPECT_EQ(sum, Money::FromCents(100));
  EXPECT_EQ(Money::FromCents(250) * 3, Money::FromCents(750));
  EXPECT_EQ(Money::FromCents(100) - Money::FromCents(250), Money::FromCents(-150));
  EXPECT_LT(Money::FromCents(-1), Money());
  // Products keep four decimals, halves to even.
  EXPECT_EQ(Units(25000).times(Units(30000)), Units(75000));        // 2.5 * 3 = 7.5
  EXPECT_EQ(Units(1).times(Units(5000)), Units(0));                  // 0.0001 * 0.5: half to even 0
  EXPECT_EQ(Units(3).times(Units(5000)), Units(2));                  // 0.0003 * 0.5: half to even 0.0002
  EXPECT_EQ(Units(-3).times(Units(5000)), Units(-2));
  EXPECT_EQ(Units(123450000).times(Units(700)), Units(8641500));     // 12,345.00 * 7% = 864.15
}

}  // namespace
