#pragma once

#include <QString>
#include <optional>

// Key-entry filters of the entry fields. Each takes the typed character code
// (8 is Backspace) and the text the box holds, and answers the code to enter,
// or 0 to discard the keystroke. Their beeps sound whatever the alarm switch
// says.
namespace VerifyDataRoutines {

inline constexpr int kBackspace = 8;

// Amount fields: digits and one decimal point, no leading zero.
int ValidateNumericKey(int code, const QString& text);
// A charge where 0 itself means something (a charge that may vary): as an
// amount field, but a lone 0 is taken; a digit after it is a leading zero.
int ValidateChargeKey(int code, const QString& text);
// Digits and decimal points, silently.
int ValidateNumberKey(int code);
// Refuses , & . \ * / ? with a message, unless the box holds a number, and
// always a character the single-byte data files cannot hold.
int ValidateTextKey(int code, const QString& text);
// Refuses the double quote with a message.
int ValidateQuoteKey(int code);

// Whether a text reads as a number (123, 1.5, $1,250.00).
bool IsNumeric(const QString& text);

// The text in the regional currency format when it is numeric; nullopt (after
// a beep) when it is not, and the caller empties the box.
std::optional<QString> FormatCurrencyText(const QString& text);

// "Mr.", "John", "Q", "Smith" gives "Mr. John Q. Smith"; an empty part is
// left out with what follows it.
QString BuildFullName(const QString& title, const QString& first, const QString& middle, const QString& last);

}  // namespace VerifyDataRoutines
