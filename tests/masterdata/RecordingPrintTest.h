#pragma once

#include "platform/RecordingCanvas.h"
#include "tests/support/PaperBounds.h"
#include "tests/support/ProgramTest.h"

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
