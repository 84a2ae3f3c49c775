#pragma once

#include <QList>
#include <QString>

// The fill colour each text object of a PDF file is drawn in, in the order of
// the file's content streams (page 1 first, as Qt writes them): the operands
// of the last fill-colour operator ("scn", "sc", "rg", "g" or "k") before each
// "BT". Qt compresses the content streams; they are inflated here, so no
// outside tool is needed. Empty when the file cannot be read.
QList<QList<double>> PdfTextInks(const QString& file);

// An ink's components on the 0 to 255 scale, rounded: {0, 0, 128} for navy.
inline QList<int> Ink255(const QList<double>& ink) {
  QList<int> out;
  for (double c : ink) out << qRound(c * 255);
  return out;
}
