/*
 * Key-entry filters and small text helpers for entry fields. Each Validate function checks a typed
 * character code against the box's current text and returns the code to accept it, or 0 to drop
 * it, sometimes with a beep or a message box. ValidateChargeKey lets a lone 0 through and leaves
 * every other key to ValidateNumericKey.
 */
#include "core/entry/VerifyDataRoutines.h"

#include "core/files/Cp1252.h"
#include "core/values/DecimalText.h"
#include "core/values/Money.h"
#include "platform/MessageService.h"

namespace {

bool IsAmountCharacter(int code) { return (code >= '0' && code <= '9') || code == '.'; }

void RefuseWithMessage(int code) {
  Beep();
  MsgBox(QStringLiteral("This character, (") + QChar(code) + QStringLiteral(") is invalid for this field"),
         MsgButtons::Ok, QStringLiteral("Invalid Key entry"));
}

}  // namespace

namespace VerifyDataRoutines {

int ValidateNumericKey(int code, const QString& text) {
  // A 0 typed into an empty box would be a leading zero, so it is refused with a beep.
  if (code == '0' && text.isEmpty()) {
    Beep();
    return 0;
  }
  // A second decimal point is dropped silently, with no beep.
  if (code == '.' && text.contains(u'.')) return 0;
  if (code != kBackspace && !IsAmountCharacter(code)) {
    Beep();
    return 0;
  }
  return code;
}

int ValidateChargeKey(int code, const QString& text) {
  if (code == '0' && text.isEmpty()) return code;
  // With "0" in the box, typing 5 would make "05", so any digit is refused.
  if (text == u"0" && code >= '0' && code <= '9') {
    Beep();
    return 0;
  }
  return ValidateNumericKey(code, text);
}

int ValidateNumberKey(int code) { return code != kBackspace && !IsAmountCharacter(code) ? 0 : code; }

int ValidateTextKey(int code, const QString& text) {
  if (code == kBackspace) return code;
  // A character the single-byte record cannot hold would be stored as "?":
  // the number shown next time, and the files named by it, would differ.
  if (code > 0 && code <= 0xFFFF && !Cp1252::Holds(QChar(static_cast<char16_t>(code)))) {
    // A lone surrogate half cannot be shown by itself, so the message names '?' in its place.
    RefuseWithMessage(QChar::isSurrogate(static_cast<char16_t>(code)) ? u'?' : code);
    return 0;
  }
  // The box's text is checked before the key: with "1" already there, a "," or "." is let through.
  if (IsNumeric(text)) return code;
  switch (code) {
    case ',': case '&': case '.': case '\\': case '*': case '/': case '?':
      RefuseWithMessage(code);
      return 0;
    default:
      return code;
  }
}

int ValidateQuoteKey(int code) {
  if (code == '"') {
    RefuseWithMessage(code);
    return 0;
  }
  return code;
}

bool IsNumeric(const QString& text) {
  return DecimalText::Parse(text, DecimalText::Style::Regional).has_value();
}

std::optional<QString> FormatCurrencyText(const QString& text) {
  if (const auto m = Money::Parse(text)) return m->toCurrencyText();
  Beep();
  return std::nullopt;
}

QString BuildFullName(const QString& title, const QString& first, const QString& middle, const QString& last) {
  QString name;
  const QString t = title.trimmed(), f = first.trimmed(), m = middle.trimmed(), l = last.trimmed();
  if (!t.isEmpty()) name += t + u' ';
  if (!f.isEmpty()) name += f + u' ';
  // The middle part is taken as an initial: "Q" becomes "Q. ".
  if (!m.isEmpty()) name += m + QStringLiteral(". ");
  if (!l.isEmpty()) name += l;
  return name;
}

}  // namespace VerifyDataRoutines
