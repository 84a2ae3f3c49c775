#pragma once

#include "platform/PrintCanvas.h"

#include <QFont>
#include <QPainter>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

// A canvas that paints on a Qt page device. It turns twips into device units
// per axis itself and never scales the painter, so a document's horizontal
// scale moves text without stretching its glyphs. A font that is not
// installed ("Arial", "Ariel") is drawn with Liberation Sans; the canvas keeps
// the name that was asked for.
class PainterCanvas : public PrintCanvas {
 public:
  ~PainterCanvas() override;

  // The family a font name is drawn with.
  static QString DrawnFamily(const QString& requested);

 protected:
  virtual QPagedPaintDevice* Device() const = 0;
  // Applies orientation, copies and colour mode to the device before a document.
  virtual bool PrepareDevice() = 0;
  // Why the device could not be opened for a document.
  virtual QString CannotOpen() const = 0;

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
  QFont qtFont() const;
  QColor ink() const;
  QPointF toDevice(const QPointF& twips) const;
  QRectF toDevice(const QRectF& twips) const;
  QPen pen() const;

  QPainter painter_;
};

// The printer of one print job, on Letter paper: the system's default
// printer, or, given a file, a PDF file (quarter-inch margins) the first
// document is written to under that name or, when it is taken, the next free
// one ("<name> (2).pdf", ...), which is also the file the printer dialog shows. The printer dialog may change either; a file
// the operator chose there is written as chosen. Every later document of the
// job takes a free name of its own, so no document overwrites another.
class PrinterCanvas : public PainterCanvas {
 public:
  explicit PrinterCanvas(const QString& pdfFile = QString());
  ~PrinterCanvas() override;
  QPrinter& printer() { return *printer_; }
  QStringList Files() const override { return files_; }

 protected:
  QPagedPaintDevice* Device() const override;
  bool PrepareDevice() override;
  QString CannotOpen() const override;
  bool BeginDocument() override;
  bool FinishDocument() override;
  void DiscardDocument() override;

 private:
  std::unique_ptr<QPrinter> printer_;
  QString ownFile_;   // the name the job was given, taken only when free
  QString shownFile_;  // the free name the printer starts with (and its dialog shows)
  QString base_;      // the file of the job's first document
  QString current_;   // the file of the document under way; empty on paper
  bool reserved_ = false;  // current_ was created empty for the document
  QStringList files_;
};

// A PDF file, Letter paper with quarter-inch margins.
class PdfCanvas : public PainterCanvas {
 public:
  explicit PdfCanvas(const QString& fileName);
  ~PdfCanvas() override;

 protected:
  QPagedPaintDevice* Device() const override;
  bool PrepareDevice() override;
  QString CannotOpen() const override;
  bool FinishDocument() override;
  void DiscardDocument() override;

 private:
  QString fileName_;
  std::unique_ptr<QPdfWriter> writer_;
};
