#pragma once

#include "core/settings/SetupSettings.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>
#include <vector>

// What the printing tests of the invoice and the schedule share: the business
// they print for and the texts read back from the recording canvas.

// "Harbour Bakery", "12 Quay St", "Unit 4", "Springfield", "IL", "62701", "555-1234".
inline void UseHarbourBakery() {
  SetupSettings& s = LiveSettings();
  s.BusinessName = QStringLiteral("Harbour Bakery");
  s.BusinessAddress1 = QStringLiteral("12 Quay St");
  s.BusinessAddress2 = QStringLiteral("Unit 4");
  s.BusinessCity = QStringLiteral("Springfield");
  s.BusinessState = QStringLiteral("IL");
  s.BusinessZip = QStringLiteral("62701");
  s.BusinessPhone = QStringLiteral("555-1234");
}

// Every text op printed exactly so.
inline std::vector<RecordingCanvas::Op> TextOps(const RecordingCanvas& canvas, const QString& t) {
  std::vector<RecordingCanvas::Op> out;
  for (const RecordingCanvas::Op& op : canvas.ops)
    if (op.kind == RecordingCanvas::Kind::Text && op.text == t) out.push_back(op);
  return out;
}

// Whether the text was printed at (x, y) of the page, within 0.01 twip; the
// failure names where it was printed.
inline ::testing::AssertionResult PrintedAt(const RecordingCanvas& canvas, const QString& t, double x, double y,
                                            int page = 1) {
  QString seen;
  for (const RecordingCanvas::Op& op : TextOps(canvas, t)) {
    if (op.page == page && std::abs(op.x - x) < 0.01 && std::abs(op.y - y) < 0.01) return ::testing::AssertionSuccess();
    seen += QStringLiteral(" (%1, %2, page %3)").arg(op.x).arg(op.y).arg(op.page);
  }
  return ::testing::AssertionFailure() << t.toStdString() << " not at (" << x << ", " << y << ") page " << page
                                       << "; printed at" << seen.toStdString();
}

// A PDF file read back with poppler-utils: the page count pdfinfo gives and
// the text of each page from pdftotext.
struct PdfContents {
  int pages = 0;
  QStringList pageTexts;
};

// Whether pdfinfo and pdftotext are installed.
inline bool HavePdfTools() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline PdfContents ReadPdf(const QString& file) {
  PdfContents out;
  QProcess info;
  info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {file});
  info.waitForFinished(30000);
  const auto pages =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
  if (pages.hasMatch()) out.pages = pages.captured(1).toInt();
  QProcess text;
  text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {file, QStringLiteral("-")});
  text.waitForFinished(30000);
  out.pageTexts = QString::fromUtf8(text.readAllStandardOutput()).split(QChar(u'\f'));
  // pdftotext ends every page with a form feed.
  if (!out.pageTexts.isEmpty() && out.pageTexts.back().trimmed().isEmpty()) out.pageTexts.removeLast();
  return out;
}
