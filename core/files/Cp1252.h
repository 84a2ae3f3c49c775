#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Single-byte text of the data files: Windows-1252, with our own table.
// A character the code page cannot hold is written as "?".
namespace Cp1252 {

QByteArray Encode(QStringView text);

// Whether the code page holds the character (a half of a surrogate pair it never does).
bool Holds(QChar c);

// Encodes into exactly `width` bytes: cut to the width, blank-padded.
void EncodeFixed(QStringView text, char* out, int width);

QString Decode(const char* bytes, qsizetype length);
inline QString Decode(const QByteArray& bytes) { return Decode(bytes.constData(), bytes.size()); }

}  // namespace Cp1252
