/*
 * Finds the fill colour that each text object of a PDF is drawn in by scanning the raw bytes for
 * stream bodies. Each body is inflated when its dictionary asks for it. Only content that contains
 * "BT" is tokenised. While walking the tokens, the numbers read since the last operator are kept;
 * a fill-colour operator makes them the current ink, and each "BT" appends that ink.
 */
#include "tests/support/PdfInk.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

namespace {

// A stream's bytes, inflated when its dictionary names /FlateDecode.
QByteArray StreamText(const QByteArray& dictionary, const QByteArray& data) {
  if (!dictionary.contains("/FlateDecode")) return data;
  // qUncompress wants the inflated size first; it grows its buffer when the guess is short.
  QByteArray framed(4, '\0');
  // For example, a 1000-byte deflated stream is framed with a size guess of 1000 × 4 + 1024 =
  // 5024.
  qToBigEndian<quint32>(static_cast<quint32>(data.size()) * 4 + 1024, framed.data());
  return qUncompress(framed + data);
}

}  // namespace

QList<QList<double>> PdfTextInks(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = f.readAll();
  QList<QList<double>> inks;
  static const QRegularExpression fill(QStringLiteral("^(scn|sc|rg|g|k)$"));
  qsizetype from = 0;
  for (;;) {
    const qsizetype start = pdf.indexOf("stream", from);
    if (start < 0) break;
    const qsizetype end = pdf.indexOf("endstream", start);
    if (end < 0) break;
    from = end + 9;
    if (start >= 3 && pdf.mid(start - 3, 3) == "end") continue;  // "endstream" found as "stream"
    qsizetype body = start + 6;
    // The body starts after the CRLF or LF that ends the "stream" keyword line.
    if (pdf.mid(body, 2) == "\r\n") body += 2;
    else if (pdf.mid(body, 1) == "\n") body += 1;
    // The dictionary is taken as everything from the last "obj" before the keyword, which is
    // enough to find /FlateDecode.
    const qsizetype dictStart = pdf.lastIndexOf("obj", start);
    const QByteArray text = StreamText(pdf.mid(dictStart, start - dictStart), pdf.mid(body, end - body));
    if (!text.contains("BT")) continue;
    QList<double> operands, current;
    // Any non-number token clears the pending operands, so a "BT" before any fill operator records
    // an empty ink.
    for (const QByteArray& token : text.simplified().split(' ')) {
      bool isNumber = false;
      const double value = token.toDouble(&isNumber);
      if (isNumber) {
        operands << value;
        continue;
      }
      // The pattern is anchored, so a whole token must equal an operator name; for example, "re"
      // does not match "g".
      if (fill.match(QString::fromLatin1(token)).hasMatch()) current = operands;
      else if (token == "BT") inks << current;
      operands.clear();
    }
  }
  return inks;
}
