#include "core/values/Money.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Amounts formatted digit by digit agree with the locale's own currency text,
// whether the locale groups by threes (formatted without asking it), groups
// otherwise (en_IN: 12,34,567) or leaves four-digit numbers whole (es_ES).
TEST(CurrencyGroupingTest, AmountsReadAsTheLocaleWritesThem) {
  const QLocale saved;
  const qint64 cents[] = {0, 5, 99, 100, 1234, 123456, 1234567, 123456789, 12345678901, -5, -123456, -98765432101};
  for (const char* name : {"en_US", "de_DE", "fr_FR", "en_IN", "es_ES", "de_CH"}) {
    const QLocale locale{QString::fromLatin1(name)};
    QLocale::setDefault(locale);
    for (const qint64 c : cents) {
      QString expected = locale.toCurrencyString(static_cast<double>(c) / 100.0, QString(), 2);
      expected.replace(QChar(0x2212), u'-');
      EXPECT_EQ(Money::FromCents(c).toCurrencyText(), expected) << name << " " << c;
    }
  }
  QLocale::setDefault(saved);
}

}  // namespace
