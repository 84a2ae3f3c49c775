#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

// The printer canvas every printout is drawn on. It keeps its state between
// calls and between the documents of a print job (see PrintJob for what goes
// on to the next job): the current position, font, ink (0x00BBGGRR),
// line width, page number, colour mode, copies, orientation and a horizontal
// scale a document may set. Positions are in twips (1440 to the inch) from the
// top-left corner of the printable area, x in the document's own units when it
// sets a horizontal scale. A document begins with its first output and ends
// with EndDoc. Backends draw on a printer, into a PDF file, or record.
class PrintCanvas {
 public:
  enum class Orientation { Portrait, Landscape };

  struct Font {
    QString name = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
  };

  virtual ~PrintCanvas() = default;

  // State, set and read freely between outputs.
  double CurrentX = 0;
  double CurrentY = 0;
  Font font;
  quint32 ForeColor = 0;
  int DrawWidth = 1;  // printer pixels
  bool ColorMode = true;
  int Copies = 1;
  Orientation orientation = Orientation::Portrait;

  int Page() const { return page_; }
  bool InDocument() const { return inDocument_; }

  // Units: twips in both directions, or a horizontal scale in which the
  // printable width spans `unitsAcross` units (y stays in twips).
  void ScaleToTwips() { twipsPerUnitX_ = 1.0; }
  void SetScaleWidth(double unitsAcross);
  double ScaleWidth() const;   // printable width in the current x units
  double ScaleHeight() const;  // printable height in twips

  // Prints a text with its top-left corner at the current position. Without
  // a line end x moves to the end of the text; with one, x returns to 0 and y
  // moves down one line of the current font.
  void Print(const QString& text);
  void PrintLine(const QString& text = QString());
  double TextWidth(const QString& text) const;  // current x units
  double TextHeight(const QString& text = QString()) const;  // twips: the line height

  void Line(double x1, double y1, double x2, double y2);
  void Box(double x1, double y1, double x2, double y2);
  void PaintPicture(const QImage& picture, double x, double y, double width, double height);

  void NewPage();
  // Finishes the document and sends it; the next output starts a new one at
  // page 1. Nothing is sent when nothing was drawn.
  void EndDoc();
  // Drops a document that went wrong.
  void AbortDoc();

  // Whether something failed since the document began (no printer, a file
  // that cannot be written), and what.
  bool Failed() const { return failed_; }
  QString Error() const { return error_; }
  void ClearError() {
    failed_ = false;
    error_.clear();
  }

  // The files this canvas's finished documents were written to, in order;
  // none when they went to a printer.
  virtual QStringList Files() const { return {}; }

 protected:
  // Backends work in twips of the printable area.
  virtual QSizeF PageSizeTwips() const = 0;
  virtual bool BeginDocument() = 0;
  virtual bool BeginNewPage() = 0;
  virtual bool FinishDocument() = 0;
  virtual void DiscardDocument() = 0;
  virtual double MeasureTwips(const QString& text) const = 0;
  virtual double LineHeightTwips() const = 0;
  virtual void DrawText(const QPointF& topLeft, const QString& text) = 0;
  virtual void DrawLine(const QPointF& from, const QPointF& to) = 0;
  virtual void DrawBox(const QRectF& box) = 0;
  virtual void DrawPicture(const QImage& picture, const QRectF& box) = 0;

  void Fail(const QString& error);
  double twipsX(double x) const { return x * twipsPerUnitX_; }

 private:
  bool ensureDocument();
  QRectF boxTwips(double x1, double y1, double x2, double y2) const;

  int page_ = 1;
  bool inDocument_ = false;
  bool failed_ = false;
  QString error_;
  double twipsPerUnitX_ = 1.0;
};

// The canvas that printouts are drawn on: the canvas of the print job under
// way (see PrintJob), or the one a test installed.
PrintCanvas& Printer();
// Not owned: every job draws on it. nullptr: each job gets a printer of its own.
void InstallPrinter(PrintCanvas* canvas);

// One print job, which Printer() answers while it lives: a new printer (or,
// with no printer in the system, a PDF file in the printout folder named after
// `title`), or the canvas a test installed. Nothing of a job (file, copies,
// orientation, colour mode, ink, an error) carries into the next; only the
// font and the line width are handed on, as a printer keeps them for the run.
class PrintJob {
 public:
  explicit PrintJob(const QString& title);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  PrintCanvas& canvas() { return *canvas_; }

 private:
  std::unique_ptr<PrintCanvas> own_;
  PrintCanvas* canvas_ = nullptr;
  PrintCanvas* outer_ = nullptr;
};
