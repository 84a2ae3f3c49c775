#include "core/values/Money.h"

#include "core/values/DecimalText.h"

#include <QLocale>
#include <limits>

namespace {

QString Digits(quint64 v, int minDigits) {
  return QString::number(v).rightJustified(minDigits, u'0');
}

// The locale's currency text of 1.00 or -1.00, whose "1.00" the exact digits
// of an amount then replace: the locale decides symbol, sign and their places.
struct CurrencyPattern {
  QString localeName;
  QString positive, negative, unit;
};

const CurrencyPattern& PatternFor(const QLocale& locale) {
  static CurrencyPattern cached;
  if (cached.localeName != locale.bcp47Name() || cached.unit.isEmpty()) {
    cached.localeName = locale.bcp47Name();
    cached.positive = locale.toCurrencyString(1.0, QString(), 2);
    cached.negative = locale.toCurrencyString(-1.0, QString(), 2);
    cached.unit = locale.toString(1.0, 'f', 2);
  }
  return cached;
}

}  // namespace

namespace {
// The product of two amounts in ten-thousandths, halves to even, exactly.
__int128 ScaledProduct(qint64 a, qint64 b) {
  const __int128 product = static_cast<__int128>(a) * b;
  __int128 q = product / Money::kScale;
  const __int128 r = product % Money::kScale;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  if (twice > Money::kScale || (twice == Money::kScale && q % 2 != 0)) q += product < 0 ? -1 : 1;
  return q;
}
}  // namespace

Money Money::times(Money factor) const { return Money(static_cast<qint64>(ScaledProduct(units_, factor.units_))); }

std::optional<Money> Money::checkedTimes(Money factor) const {
  const __int128 q = ScaledProduct(units_, factor.units_);
  if (q < std::numeric_limits<qint64>::min() || q > std::numeric_limits<qint64>::max()) return std::nullopt;
  return Money(static_cast<qint64>(q));
}

std::optional<Money> Money::checkedAdd(Money o) const {
  qint64 r = 0;
  if (__builtin_add_overflow(units_, o.units_, &r)) return std::nullopt;
  return Money(r);
}

std::optional<Money> Money::checkedSubtract(Money o) const {
  qint64 r = 0;
  if (__builtin_sub_overflow(units_, o.units_, &r)) return std::nullopt;
  return Money(r);
}

std::optional<Money> Money::checkedMultiply(qint64 n) const {
  qint64 r = 0;
  if (__builtin_mul_overflow(units_, n, &r)) return std::nullopt;
  return Money(r);
}

QString Money::toCurrencyText() const {
  const qint64 cents = DecimalText::DivideRounded(units_, 100, DecimalText::Rounding::HalfAwayFromZero);
  const quint64 magnitude = cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
  const QLocale locale;
  const CurrencyPattern& p = PatternFor(locale);
  const QString number = locale.toString(static_cast<qulonglong>(magnitude / 100)) +
                         locale.decimalPoint() + Digits(magnitude % 100, 2);
  QString text = cents < 0 ? p.negative : p.positive;
  const qsizetype at = text.indexOf(p.unit);
  if (at < 0) return (cents < 0 ? QStringLiteral("-") : QString()) + number;
  text.replace(at, p.unit.size(), number);
  // The plain hyphen for the minus sign some locales use: amounts are kept
  // in single-byte files, which have no minus sign of their own.
  return text.replace(QChar(0x2212), u'-');
}

QString Money::toPlainText() const {
  const quint64 magnitude = units_ < 0 ? 0 - static_cast<quint64>(units_) : static_cast<quint64>(units_);
  QString text = QString::number(magnitude / kScale);
  if (const quint64 frac = magnitude % kScale) {
    QString f = Digits(frac, 4);
    while (f.endsWith(u'0')) f.chop(1);
    text += u'.' + f;
  }
  return units_ < 0 ? u'-' + text : text;
}

namespace {
std::optional<Money> ParseStyled(QStringView text, DecimalText::Style style) {
  const auto number = DecimalText::Parse(text, style);
  if (!number) return std::nullopt;
  const auto units = DecimalText::ToScaled(*number, 4, DecimalText::Rounding::HalfEven);
  if (!units) return std::nullopt;
  return Money::FromUnits(*units);
}
}  // namespace

std::optional<Money> Money::Parse(QStringView text) {
  return ParseStyled(text, DecimalText::Style::Regional);
}

std::optional<Money> Money::ParsePlain(QStringView text) {
  return ParseStyled(text, DecimalText::Style::Plain);
}
