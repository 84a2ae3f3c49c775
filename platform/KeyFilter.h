#pragma once

#include <QString>
#include <functional>

class QLineEdit;

// A key-entry filter: given the typed character code and the box's text, the
// code to enter, or 0 to discard the character.
using KeyFilterFunction = std::function<int(int code, const QString& text)>;

// Puts a filter on an entry box. Every character that reaches the box by
// typing, pasting or dropping goes through it, one character at a time, with
// the text as it stands before that character; a keystroke whose characters
// are all refused changes nothing (a selection stays). Deleting is never
// filtered. Text set by the program is not filtered.
void InstallKeyFilter(QLineEdit* box, KeyFilterFunction filter);
