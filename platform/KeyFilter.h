#pragma once

#include <QString>
#include <functional>

class QLineEdit;

// A key-entry filter: given the typed character code and the box's text, the
// code to enter, or 0 to discard the character.
using KeyFilterFunction = std::function<int(int code, const QString& text)>;

// Puts a filter on an entry box (the box of a combo box too). Every character
// typed or pasted (keyboard, context menu, middle button) goes through it, one
// character at a time,
// with the text as it stands before that character; a refused key changes
// nothing (a selection stays). A character that is not printable (half of a
// surrogate pair, a format or control character) never reaches the filter:
// it is refused with a beep, whether typed or pasted. Backspace is offered to the filter as code 8;
// arrows, Delete, Tab and shortcuts pass. Dropping text on the box is off.
// Text set by the program is not filtered.
void InstallKeyFilter(QLineEdit* box, KeyFilterFunction filter);

// Pastes text into a filtered box as the operator's paste does.
void PasteThroughKeyFilter(QLineEdit* box, const QString& text);
