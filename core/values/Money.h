#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

// A currency amount: a signed 64-bit count of ten-thousandths, exact in sums
// and products. Stored amounts never pass through floating point.
class Money {
 public:
  static constexpr qint64 kScale = 10000;

  constexpr Money() = default;
  static constexpr Money FromUnits(qint64 tenThousandths) { return Money(tenThousandths); }
  static constexpr Money FromCents(qint64 cents) { return Money(cents * 100); }

  constexpr qint64 units() const { return units_; }
  constexpr bool isZero() const { return units_ == 0; }

  // The plain operators are for amounts known to be far inside the range (a
  // few items of one slip). Sums and products of stored or typed amounts use
  // the checked forms below.
  constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
  constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
  constexpr Money operator-() const { return Money(-units_); }
  constexpr Money operator*(qint64 n) const { return Money(units_ * n); }
  Money& operator+=(Money o) { units_ += o.units_; return *this; }
  Money& operator-=(Money o) { units_ -= o.units_; return *this; }
  constexpr auto operator<=>(const Money&) const = default;

  // The product of two amounts (a price times a quantity or a rate), kept to
  // four decimals with halves to even, as currency arithmetic does. Only for
  // a product known to be in range; checkedTimes() says when it is not.
  Money times(Money factor) const;

  // Checked forms: nullopt when the exact result lies outside the range of an
  // amount (about 922 trillion), so that posting and reports refuse the
  // amount rather than store a wrong one.
  std::optional<Money> checkedAdd(Money o) const;
  std::optional<Money> checkedSubtract(Money o) const;
  std::optional<Money> checkedMultiply(qint64 n) const;
  std::optional<Money> checkedTimes(Money factor) const;

  // In the regional currency format with two decimals, halves away from zero:
  // "$1,250.00", "-$5.00".
  QString toCurrencyText() const;

  // As the data files write a number: "." decimals, no trailing zeros ("12.5", "-3", "0").
  QString toPlainText() const;

  // Typed or stored text: "$1,250.00", "-$5.00", "($5.00)", "1250.5", the
  // regional decimal comma. More than four decimals round halves to even.
  static std::optional<Money> Parse(QStringView text);

  // As Parse, for a number the data files wrote plainly ("12.5").
  static std::optional<Money> ParsePlain(QStringView text);

 private:
  constexpr explicit Money(qint64 units) : units_(units) {}
  qint64 units_ = 0;
};
