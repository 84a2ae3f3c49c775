/*
 * Turns the slip's texts into exact Money values and computes item totals, taxes and sums from
 * them. Texts are read by ReadRate, ReadAmount and ReadQuantity, which hand back Money (kept in
 * ten-thousandths). The products of PercentOf and ItemTotal are worked in 128-bit integers and
 * rounded once to cents by RoundedCents. ComputeTaxes uses ReadRate and PercentOf to build both
 * tax amounts and their caption texts.
 */
#include "scheduling/SlipMoney.h"

#include "core/values/DecimalText.h"

#include <QLocale>
#include <algorithm>
#include <limits>

namespace SlipMoney {

Money ReadRate(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  QString whole, fraction;
  while (i < t.size() && t[i].isDigit()) whole += t[i++];
  if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
    ++i;
    while (i < t.size() && t[i].isDigit()) fraction += t[i++];
  }
  // A text with no digit before or after the separator, such as "abc" or ".", is rate 0.
  if (whole.isEmpty() && fraction.isEmpty()) return Money();
  DecimalText::Number number;
  number.whole = whole;
  number.fraction = fraction;
  const auto scaled = DecimalText::ToScaled(number, 4, DecimalText::Rounding::HalfEven);
  // A number that ToScaled cannot hold at four decimals also gives 0.
  return scaled ? Money::FromUnits(*scaled) : Money();
}

Money ReadAmount(const QString& text, QStringList* unreadable) {
  if (text.trimmed().isEmpty()) return Money();
  if (const auto amount = Money::Parse(text)) return *amount;
  if (unreadable) unreadable->append(text);
  return Money();
}

namespace {
// value / divisor rounded to a whole number, halves away from zero; nullopt
// when the result leaves the range of cents an amount can hold.
std::optional<qint64> RoundedCents(__int128 value, __int128 divisor) {
  // Division truncates toward zero, so `rest` takes the sign of `value`; the two checks below push
  // a half or more away from zero on either side.
  __int128 cents = value / divisor;
  const __int128 rest = value % divisor;
  if (rest * 2 >= divisor) ++cents;
  if (rest * 2 <= -divisor) --cents;
  // Cents are kept to at most qint64 max / 100 either way.
  const __int128 limit = std::numeric_limits<qint64>::max() / 100;
  if (cents > limit || cents < -limit) return std::nullopt;
  return static_cast<qint64>(cents);
}
}  // namespace

Money PercentOf(Money amount, Money rate) {
  // Both in ten-thousandths: their product over 10^8 is cents.
  const auto cents = RoundedCents(static_cast<__int128>(amount.units()) * rate.units(), 100000000);
  return cents ? Money::FromCents(*cents) : Money();
}

std::optional<Money> ItemTotal(Money price, Money quantity) {
  // Both in ten-thousandths: their product over 10^6 is cents.
  const auto cents = RoundedCents(static_cast<__int128>(price.units()) * quantity.units(), 1000000);
  if (!cents) return std::nullopt;
  return Money::FromCents(*cents);
}

std::optional<Money> ReadQuantity(const QString& text) {
  const QString t = text.trimmed();
  // A text of only points or blanks is refused here, before ParsePlain sees it.
  if (!std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) return std::nullopt;
  return Money::ParsePlain(t);
}

TaxOptions SetupTaxOptions(bool apply1, bool apply2, const TaxOptions& now) {
  TaxOptions o = now;
  if (apply1 && apply2) {
    o.enabled[2] = true;
    o.selected[2] = true;
    // One choice at a time: selecting "Both" takes the single options' selection.
    o.selected[0] = o.selected[1] = false;
    return o;
  }
  o.selected[0] = o.enabled[0] = apply1;
  o.selected[1] = o.enabled[1] = apply2;
  o.selected[2] = o.enabled[2] = false;
  return o;
}

namespace {
// The number of an amount as the locale writes a plain number: "25", "2.33".
QString PlainNumber(Money m) {
  QString text = m.toPlainText();
  text.replace(u'.', QLocale().decimalPoint());
  return text;
}
}  // namespace

Taxes ComputeTaxes(Money subtotal, const TaxSettings& s, const TaxOptions& options, QStringList* unreadable) {
  Taxes t;
  t.heading1 = s.heading1;
  t.heading2 = s.heading2;
  const Money rate1 = ReadRate(s.rate1), rate2 = ReadRate(s.rate2);
  if (!s.graduated) {
    t.amount1 = (options.selected[0] || options.selected[2]) ? PercentOf(subtotal, rate1) : Money();
    t.amount2 = (options.selected[1] || options.selected[2]) ? PercentOf(subtotal, rate2) : Money();
    t.tax1 = t.amount1.toCurrencyText();
    t.tax2 = t.amount2.toCurrencyText();
    return t;
  }
  const Money limit = ReadAmount(s.limit, unreadable);
  // A limit that is empty or unreadable reads as 0, so any positive subtotal is above it; a
  // subtotal equal to the limit takes the lower branch.
  if (subtotal > limit) {
    t.amount1 = PercentOf(subtotal, rate2);
    t.amount2 = ReadAmount(s.surcharge, unreadable);
    t.tax1 = t.amount1.toCurrencyText();
    t.tax2 = t.amount2.toCurrencyText();
    return t;
  }
  t.amount1 = PercentOf(subtotal, rate1);
  t.tax1 = PlainNumber(t.amount1);
  if (s.apply2) {
    t.amount2 = PercentOf(subtotal, rate2);
    t.tax2 = PlainNumber(t.amount2);
  } else {
    t.tax2 = Money().toCurrencyText();
  }
  return t;
}

std::optional<Money> Sum(const std::vector<Money>& amounts) {
  Money total;
  for (const Money& m : amounts) {
    // The sum stops at the first addition that overflows; an empty list gives the default Money.
    const auto next = total.checkedAdd(m);
    if (!next) return std::nullopt;
    total = *next;
  }
  return total;
}

}  // namespace SlipMoney
