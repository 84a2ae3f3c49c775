#pragma once

#include <algorithm>

#include "platform/RecordingCanvas.h"
#include "tests/support/ProgramTest.h"

#include <QStringList>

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

// A test of a printout: the recording canvas stands in for the printer.
class RecordingPrintTest : public ProgramTest {
 protected:
  using Op = RecordingCanvas::Op;

  void SetUp() override {
    ProgramTest::SetUp();
    InstallPrinter(&canvas);
  }
  void TearDown() override {
    InstallPrinter(nullptr);
    ProgramTest::TearDown();
  }
  // The nth text printed exactly so, or nullptr.
  const Op* text(const QString& t, int nth = 0) const {
    for (const Op& op : canvas.ops)
      if (op.kind == RecordingCanvas::Kind::Text && op.text == t && nth-- == 0) return &op;
    return nullptr;
  }

  RecordingCanvas canvas;
};
