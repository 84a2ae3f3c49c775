/*
 * Implements the recording backend. Each drawing hook appends an Op stamped with the current page,
 * font, ink and line width, and texts() picks out the text ones in order.
 */
#include "platform/RecordingCanvas.h"

#include <QStringList>

QStringList RecordingCanvas::texts() const {
  QStringList out;
  for (const Op& op : ops)
    if (op.kind == Kind::Text) out << op.text;
  return out;
}

QSizeF RecordingCanvas::PageSizeTwips() const {
  // Landscape swaps the Letter sides, so ScaleWidth follows the orientation.
  return orientation == Orientation::Portrait ? QSizeF(12240, 15840) : QSizeF(15840, 12240);
}

// Returning false makes ensureDocument record a failure.
bool RecordingCanvas::BeginDocument() { return !failToOpen; }

bool RecordingCanvas::BeginNewPage() {
  record(Kind::NewPage, {}, {});
  return true;
}

bool RecordingCanvas::FinishDocument() {
  record(Kind::EndDoc, {}, {});
  ++documents;
  return true;
}

void RecordingCanvas::DiscardDocument() {}

// Example: "abc" at 10 points measures 3 × 100 = 300 twips.
double RecordingCanvas::MeasureTwips(const QString& text) const { return text.size() * font.size * 10.0; }

double RecordingCanvas::LineHeightTwips() const { return font.size * 23.0; }

void RecordingCanvas::DrawText(const QPointF& topLeft, const QString& text) { record(Kind::Text, topLeft, {}, text); }

void RecordingCanvas::DrawLine(const QPointF& from, const QPointF& to) { record(Kind::Line, from, to); }

void RecordingCanvas::DrawBox(const QRectF& box) { record(Kind::Box, box.topLeft(), box.bottomRight()); }

void RecordingCanvas::DrawPicture(const QImage&, const QRectF& box) {
  // For a picture the second point holds width and height, not a corner.
  record(Kind::Picture, box.topLeft(), QPointF(box.width(), box.height()));
}

void RecordingCanvas::record(Kind kind, QPointF a, QPointF b, const QString& text) {
  ops.push_back(Op{kind, Page(), a.x(), a.y(), b.x(), b.y(), text, font, ForeColor, DrawWidth});
}
