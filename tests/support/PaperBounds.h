#pragma once

#include "platform/RecordingCanvas.h"

#include <QStringList>
#include <algorithm>

// Whatever the canvas drew below the bottom of the printable area (the paper
// less its bottom margin): a text whose line reaches past it (a line of a
// recorded text is size x 23 twips high), or a line or box that ends past
// it; one description per op, empty when everything is on the paper.
inline QStringList BelowTheBottom(const RecordingCanvas& canvas) {
  QStringList out;
  const double bottom = canvas.ScaleHeight();
  for (const RecordingCanvas::Op& op : canvas.ops) {
    double lowest = op.y;
    if (op.kind == RecordingCanvas::Kind::Text) lowest = op.y + op.font.size * 23;
    else if (op.kind == RecordingCanvas::Kind::Line || op.kind == RecordingCanvas::Kind::Box)
      lowest = std::max(op.y, op.y2);
    else if (op.kind == RecordingCanvas::Kind::Picture) lowest = op.y + op.y2;
    else continue;
    if (lowest > bottom + 0.01)
      out << QStringLiteral("page %1 y %2: %3").arg(op.page).arg(op.y).arg(op.text);
  }
  return out;
}
