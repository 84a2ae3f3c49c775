#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// Exact reading of numbers typed or stored as text, shared by money amounts
// and whole numbers so that neither passes through floating point.
namespace DecimalText {

struct Number {
  bool negative = false;
  QString whole;     // digits before the decimal separator (may be empty)
  QString fraction;  // digits after it (may be empty)
};

enum class Style {
  Plain,     // as the data files write numbers: optional sign, digits, "." decimals
  Regional,  // as the operator types them: currency symbol, group separators,
             // the locale's decimal separator, "-5", "5-" or "(5)"
};

std::optional<Number> Parse(QStringView text, Style style, const QLocale& locale = QLocale());

enum class Rounding { HalfEven, HalfAwayFromZero };

// The number times 10^places, rounded to a whole number; nullopt when it does
// not fit in 64 bits.
std::optional<qint64> ToScaled(const Number& number, int places, Rounding rounding);

// Rounds value / divisor (divisor > 0) to a whole number.
qint64 DivideRounded(qint64 value, qint64 divisor, Rounding rounding);

}  // namespace DecimalText
