#include "core/values/DecimalText.h"

#include "core/files/Cp1252.h"

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

void RemoveAll(QString& s, const QString& what) {
  if (!what.isEmpty()) s.remove(what);
}

QString WithoutSpaces(const QString& text) {
  QString out;
  for (QChar c : text)
    if (!c.isSpace()) out.append(c);
  return out;
}

// The text as it comes back from a single-byte data file.
QString StoredForm(const QString& text) { return Cp1252::Decode(Cp1252::Encode(text)); }

}  // namespace

namespace DecimalText {

std::optional<Number> Parse(QStringView text, Style style, const QLocale& locale) {
  QString s;
  s.reserve(text.size());
  for (QChar c : text) {
    if (c.isSpace()) continue;
    if (style == Style::Regional && c.isDigit()) {
      s.append(QChar(u'0' + c.digitValue()));  // the locale's own digits
    } else if (style == Style::Regional && c == QChar(0x2212)) {
      s.append(u'-');  // the minus sign some locales write
    } else {
      s.append(c);
    }
  }
  if (style == Style::Regional) {
    // The currency symbol as typed, and as it comes back from a data file
    // whose code page could not hold all of it ("z?" for "zl" with a stroke).
    for (const QString& symbol : {locale.currencySymbol(QLocale::CurrencySymbol),
                                  locale.currencySymbol(QLocale::CurrencyIsoCode)}) {
      RemoveAll(s, WithoutSpaces(symbol));
      RemoveAll(s, WithoutSpaces(StoredForm(symbol)));
    }
    RemoveAll(s, QStringLiteral("$"));
    // A group separator the code page cannot hold comes back as "?".
    const QString group = locale.groupSeparator();
    if (StoredForm(group) != group) RemoveAll(s, StoredForm(group));
  }

  Number n;
  if (style == Style::Regional && s.size() >= 2 && s.front() == u'(' && s.back() == u')') {
    n.negative = true;
    s = s.mid(1, s.size() - 2);
  }
  if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
    n.negative = n.negative != (s.front() == u'-');
    s.remove(0, 1);
  } else if (style == Style::Regional && !s.isEmpty() && s.back() == u'-') {
    n.negative = !n.negative;
    s.chop(1);
  }

  QChar decimal = u'.';
  QChar group = QChar();  // none
  if (style == Style::Regional) {
    const QString dp = locale.decimalPoint();
    const QString gp = locale.groupSeparator();
    decimal = dp.size() == 1 ? dp[0] : QChar(u'.');
    group = gp.size() == 1 && !gp[0].isSpace() ? gp[0] : QChar();
    if (decimal != u'.' && !s.contains(decimal)) {
      // A decimal comma locale still reads "1250.5": one full stop that is not
      // followed by exactly three digits cannot be a group separator.
      const qsizetype dot = s.indexOf(u'.');
      if (dot >= 0 && s.indexOf(u'.', dot + 1) < 0 && s.size() - dot - 1 != 3) {
        decimal = u'.';
        group = QChar();
      }
    }
  }

  bool seenDecimal = false;
  for (QChar c : s) {
    if (IsDigit(c)) {
      (seenDecimal ? n.fraction : n.whole).append(c);
    } else if (c == decimal && !seenDecimal) {
      seenDecimal = true;
    } else if (!group.isNull() && c == group && !seenDecimal) {
      continue;
    } else {
      return std::nullopt;
    }
  }
  if (n.whole.isEmpty() && n.fraction.isEmpty()) return std::nullopt;
  return n;
}

std::optional<qint64> ToScaled(const Number& number, int places, Rounding rounding) {
  qint64 value = 0;
  auto push = [&value](QChar c) {
    return !__builtin_mul_overflow(value, 10, &value) &&
           !__builtin_add_overflow(value, c.unicode() - u'0', &value);
  };
  for (QChar c : number.whole) {
    if (!push(c)) return std::nullopt;
  }
  for (int i = 0; i < places; ++i) {
    if (!push(i < number.fraction.size() ? number.fraction[i] : QChar(u'0'))) return std::nullopt;
  }

  // What lies past the kept places decides the rounding.
  bool up = false;
  if (number.fraction.size() > places) {
    const int first = number.fraction[places].unicode() - u'0';
    bool restNonZero = false;
    for (qsizetype i = places + 1; i < number.fraction.size(); ++i) {
      if (number.fraction[i] != u'0') restNonZero = true;
    }
    if (first > 5 || (first == 5 && restNonZero)) {
      up = true;
    } else if (first == 5) {
      up = rounding == Rounding::HalfAwayFromZero || (value % 2 != 0);
    }
  }
  if (up && __builtin_add_overflow(value, 1, &value)) return std::nullopt;
  return number.negative ? -value : value;
}

qint64 DivideRounded(qint64 value, qint64 divisor, Rounding rounding) {
  qint64 q = value / divisor;
  const qint64 r = value % divisor;  // same sign as value
  const qint64 twice = (r < 0 ? -r : r) * 2;
  const int sign = value < 0 ? -1 : 1;
  if (twice > divisor || (twice == divisor && (rounding == Rounding::HalfAwayFromZero || q % 2 != 0))) {
    q += sign;
  }
  return q;
}

}  // namespace DecimalText
