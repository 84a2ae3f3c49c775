/*
 * Sets the program's default locale and turns dates and whole numbers to and from its text. Each
 * date function builds a fresh QLocale(), so it follows whatever UseProgramLocale last made the
 * default. ParseDate tries the four-digit short format, then a two-digit-year form, then ISO.
 * ToInt16 and ToInt32 share one parse that rounds and range-checks before narrowing.
 */
#include "core/values/RegionalText.h"

#include "core/values/DecimalText.h"

#include <QLocale>
#include <QRegularExpression>
#include <limits>

namespace {

// Picks ParseDate's format: "3/4/2024" has a run of four digits, "3/4/24" has none.
bool HasFourDigitRun(QStringView text) {
  int run = 0;
  for (QChar c : text) {
    run = (c >= u'0' && c <= u'9') ? run + 1 : 0;
    if (run == 4) return true;
  }
  return false;
}

std::optional<qint64> ToWhole(QStringView text, qint64 lowest, qint64 highest) {
  const auto number = DecimalText::Parse(text, DecimalText::Style::Regional);
  if (!number) return std::nullopt;
  const auto value = DecimalText::ToScaled(*number, 0, DecimalText::Rounding::HalfEven);
  // The range check comes before the callers' static_cast, so "40000" is refused for qint16 rather
  // than wrapped.
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

}  // namespace

namespace RegionalText {

void UseProgramLocale() {
  const QLocale system = QLocale::system();
  if (system.language() == QLocale::C || system.name() == u"C" || system.name() == u"POSIX") {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  } else {
    QLocale::setDefault(system);
  }
}

QString ShortDateFormat() {
  static const QRegularExpression years(QStringLiteral("y+"));
  return QLocale().dateFormat(QLocale::ShortFormat).replace(years, QStringLiteral("yyyy"));
}

QString FormatShortDate(const QDate& date) {
  return QLocale().toString(date, ShortDateFormat());
}

QDate ParseDate(QStringView text) {
  const QString t = text.trimmed().toString();
  if (t.isEmpty()) return {};
  const QLocale locale;
  if (HasFourDigitRun(t)) {
    const QDate d = locale.toDate(t, ShortDateFormat());
    if (d.isValid()) return d;
  } else {
    static const QRegularExpression years(QStringLiteral("y+"));
    const QString twoDigit = locale.dateFormat(QLocale::ShortFormat).replace(years, QStringLiteral("yy"));
    QDate d = locale.toDate(t, twoDigit);
    if (d.isValid()) {
      // The last two digits choose the century: 24 gives 2024, 75 gives 1975.
      const int yy = d.year() % 100;
      return QDate(yy < 30 ? 2000 + yy : 1900 + yy, d.month(), d.day());
    }
  }
  // Also reached when a chosen short format gives no valid date.
  return QDate::fromString(t, Qt::ISODate);
}

std::optional<qint16> ToInt16(QStringView text) {
  const auto v = ToWhole(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
  if (!v) return std::nullopt;
  return static_cast<qint16>(*v);
}

std::optional<qint32> ToInt32(QStringView text) {
  const auto v = ToWhole(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
  if (!v) return std::nullopt;
  return static_cast<qint32>(*v);
}

}  // namespace RegionalText
