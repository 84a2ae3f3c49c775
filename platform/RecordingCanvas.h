#pragma once

#include "platform/PrintCanvas.h"

#include <vector>

// A canvas that draws nothing and records every operation, with fixed,
// deterministic text metrics: a character is size × 10 twips wide and a line
// is size × 23 twips high (a 10-point line is 230 twips). The page is a full
// Letter page, 12240 by 15840 twips in portrait.
class RecordingCanvas : public PrintCanvas {
 public:
  enum class Kind { Text, Line, Box, Picture, NewPage, EndDoc };
  struct Op {
    Kind kind;
    int page;
    double x, y;      // twips; for text its top-left corner
    double x2, y2;    // the other end of a line or box, the size of a picture
    QString text;
    Font font;
    quint32 ink;
    int lineWidth;
  };

  std::vector<Op> ops;
  int documents = 0;  // documents finished
  bool failToOpen = false;  // behave as a printer that cannot be opened

  // The texts printed, in order.
  QStringList texts() const;

 protected:
  QSizeF PageSizeTwips() const override;
  bool BeginDocument() override;
  bool BeginNewPage() override;
  bool FinishDocument() override;
  void DiscardDocument() override;
  double MeasureTwips(const QString& text) const override;
  double LineHeightTwips() const override;
  void DrawText(const QPointF& topLeft, const QString& text) override;
  void DrawLine(const QPointF& from, const QPointF& to) override;
  void DrawBox(const QRectF& box) override;
  void DrawPicture(const QImage& picture, const QRectF& box) override;

 private:
  void record(Kind kind, QPointF a, QPointF b, const QString& text = QString());
};
