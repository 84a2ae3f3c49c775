#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// Dates and whole numbers as the operator reads and types them, in the
// program's locale.
namespace RegionalText {

// Makes the system's locale the program's; under the "C" or "POSIX" locale the
// program uses English (United States).
void UseProgramLocale();

// The locale's short date format with its year widened to four digits.
QString ShortDateFormat();

QString FormatShortDate(const QDate& date);

// Reads a date back: the four-digit short format, then the short format with a
// two-digit year (00-29 is 2000-2029, 30-99 is 1930-1999), then yyyy-mm-dd.
// An invalid date when none fits.
QDate ParseDate(QStringView text);

// Text to a whole number, halves to even ("2.5" is 2, "3.5" is 4); nullopt for
// text that is no number or lies outside the type's range.
std::optional<qint16> ToInt16(QStringView text);
std::optional<qint32> ToInt32(QStringView text);

}  // namespace RegionalText
