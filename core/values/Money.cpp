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
// Kept per locale, with the pieces around "1.00" and, where the locale groups
// plain digits by threes, what it takes to group them without asking it: the
// grids and item lists format thousands of amounts at a time.
struct CurrencyPattern {
  QLocale locale;
  bool valid = false;
  QString positive, negative, unit;
  bool split = false;  // each pattern holds "1.00" once
  QString positiveBefore, positiveAfter, negativeBefore, negativeAfter;
  QString decimalPoint, groupSeparator;
  bool threesGrouping = false;
};

// Appends the digits of v to text, the separator between each group of three.
void AppendGroupedByThrees(QString& text, quint64 v, const QString& separator) {
  char16_t digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = n - 1; i >= 0; --i) {
    text += QChar(digits[i]);
    if (i > 0 && i % 3 == 0) text += separator;
  }
}

QString GroupedByThrees(quint64 v, const QString& separator) {
  QString text;
  AppendGroupedByThrees(text, v, separator);
  return text;
}

const CurrencyPattern& PatternFor(const QLocale& locale) {
  static CurrencyPattern cached;
  if (cached.valid && cached.locale == locale) return cached;
  cached = CurrencyPattern{};
  cached.locale = locale;
  cached.valid = true;
  cached.positive = locale.toCurrencyString(1.0, QString(), 2);
  cached.negative = locale.toCurrencyString(-1.0, QString(), 2);
  cached.unit = locale.toString(1.0, 'f', 2);
  const qsizetype p = cached.positive.indexOf(cached.unit);
  const qsizetype n = cached.negative.indexOf(cached.unit);
  cached.split = !cached.unit.isEmpty() && p >= 0 && n >= 0;
  if (cached.split) {
    auto piece = [](QString text) { return text.replace(QChar(0x2212), u'-'); };
    cached.positiveBefore = piece(cached.positive.left(p));
    cached.positiveAfter = piece(cached.positive.mid(p + cached.unit.size()));
    cached.negativeBefore = piece(cached.negative.left(n));
    cached.negativeAfter = piece(cached.negative.mid(n + cached.unit.size()));
  }
  cached.decimalPoint = locale.decimalPoint();
  cached.groupSeparator = locale.groupSeparator();
  cached.threesGrouping = locale.zeroDigit() == QStringLiteral("0");
  for (const quint64 sample : {1ULL, 12ULL, 123ULL, 1234ULL, 12345ULL, 123456ULL, 1234567ULL, 1234567890123ULL})
    cached.threesGrouping = cached.threesGrouping &&
                            GroupedByThrees(sample, cached.groupSeparator) == locale.toString(static_cast<qulonglong>(sample));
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
  if (p.split && p.threesGrouping) {
    // Built in one string: the grids and item lists format thousands at a time.
    const QString& before = cents < 0 ? p.negativeBefore : p.positiveBefore;
    const QString& after = cents < 0 ? p.negativeAfter : p.positiveAfter;
    QString text;
    text.reserve(before.size() + 32 + after.size());
    text += before;
    AppendGroupedByThrees(text, magnitude / 100, p.groupSeparator);
    text += p.decimalPoint;
    text += QChar(static_cast<char16_t>(u'0' + magnitude % 100 / 10));
    text += QChar(static_cast<char16_t>(u'0' + magnitude % 10));
    text += after;
    return text;
  }
  QString number = locale.toString(static_cast<qulonglong>(magnitude / 100));
  number += p.decimalPoint;
  number += Digits(magnitude % 100, 2);
  if (p.split) return cents < 0 ? p.negativeBefore + number + p.negativeAfter : p.positiveBefore + number + p.positiveAfter;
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
