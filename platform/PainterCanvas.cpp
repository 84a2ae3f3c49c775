/*
 * Draws documents laid out in twips (1440 per inch) onto a Qt paged device through one QPainter.
 * PainterCanvas does the painting and the unit conversion, while each subclass supplies the
 * device, readies it before a document and judges how the document ended. A document runs
 * BeginDocument, then the drawing with BeginNewPage between pages, then FinishDocument, or
 * DiscardDocument to drop it. PrinterCanvas prints to paper or to PDF files: it reserves a free
 * file name for each further document so that earlier ones stay, and it removes a file whose
 * document failed. PdfCanvas writes one named PDF at 1440 dots per inch.
 */
#include "platform/PainterCanvas.h"

#include "platform/PrintDestination.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

namespace {

constexpr double kTwipsPerInch = 1440.0;
// A DrawWidth of 1 is 1/600 inch: on the 1440-dpi PdfCanvas, a width of 3 gives a pen 3*1440/600 =
// 7.2 units wide.
constexpr double kPrinterPixelsPerInch = 600.0;  // what a line width of 1 means on paper

QPageLayout::Orientation ToQt(PrintCanvas::Orientation o) {
  return o == PrintCanvas::Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

}  // namespace

PainterCanvas::~PainterCanvas() {
  if (painter_.isActive()) painter_.end();
}

QString PainterCanvas::DrawnFamily(const QString& requested) {
  // Kept for the run and never cleared, so the font database is asked once per requested name; a
  // family that is not installed is drawn in Liberation Sans.
  static QHash<QString, QString> resolved;
  const auto it = resolved.constFind(requested);
  if (it != resolved.constEnd()) return *it;
  const QString family = QFontDatabase::hasFamily(requested) ? requested : QStringLiteral("Liberation Sans");
  resolved.insert(requested, family);
  return family;
}

QFont PainterCanvas::qtFont() const {
  QFont f(DrawnFamily(font.name));
  // A size of zero or less is drawn at 10 points.
  f.setPointSizeF(font.size > 0 ? font.size : 10);
  f.setBold(font.bold);
  f.setUnderline(font.underline);
  return f;
}

QColor PainterCanvas::ink() const {
  // ForeColor holds red in its low byte, then green, then blue: 0x0000FF is red.
  const int r = ForeColor & 0xFF, g = (ForeColor >> 8) & 0xFF, b = (ForeColor >> 16) & 0xFF;
  if (!ColorMode) {
    // Without ColorMode the ink is the colour's gray value: pure red (255,0,0) gives qGray 87.
    const int gray = qGray(r, g, b);
    return QColor(gray, gray, gray);
  }
  return QColor(r, g, b);
}

QPointF PainterCanvas::toDevice(const QPointF& twips) const {
  const QPagedPaintDevice* d = Device();
  // Twips are scaled by the device's logical dpi: at 1200 dpi, 1440 twips (one inch) becomes 1200
  // units.
  return QPointF(twips.x() * d->logicalDpiX() / kTwipsPerInch, twips.y() * d->logicalDpiY() / kTwipsPerInch);
}

QRectF PainterCanvas::toDevice(const QRectF& twips) const {
  return QRectF(toDevice(twips.topLeft()), toDevice(twips.bottomRight()));
}

QPen PainterCanvas::pen() const {
  QPen p(ink());
  // Widths below 1 are drawn as 1.
  p.setWidthF(std::max(DrawWidth, 1) * Device()->logicalDpiX() / kPrinterPixelsPerInch);
  return p;
}

QSizeF PainterCanvas::PageSizeTwips() const {
  QPageLayout layout = Device()->pageLayout();
  // The orientation is applied to a copy of the layout, so the size is known before PrepareDevice
  // sets it. Margins are left out: Letter portrait with 0.25-inch margins gives 8 by 10.5 inches,
  // or 11520 by 15120 twips.
  layout.setOrientation(ToQt(orientation));
  const QRectF paint = layout.paintRect(QPageLayout::Inch);
  return paint.size() * kTwipsPerInch;
}

bool PainterCanvas::BeginDocument() {
  // The subclass readies the device before the painter begins; a subclass that fails here has
  // already reported it through Fail.
  if (!PrepareDevice()) return false;
  if (!painter_.begin(Device())) {
    Fail(CannotOpen());
    return false;
  }
  // A device that printed a document before keeps that document's last pen
  // and brush, while a painter just begun takes itself to hold the defaults
  // and would not pass black on. Changing both once makes the painter send
  // the document's own ink with its first output.
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(Qt::SolidPattern);
  painter_.setBrush(Qt::NoBrush);
  return true;
}

// newPage gives false when the device cannot start a page.
bool PainterCanvas::BeginNewPage() { return Device()->newPage(); }

bool PainterCanvas::FinishDocument() { return painter_.end(); }

void PainterCanvas::DiscardDocument() {
  if (painter_.isActive()) painter_.end();
}

double PainterCanvas::MeasureTwips(const QString& text) const {
  const QFontMetricsF metrics(qtFont(), Device());
  // Measured with the device's own metrics so widths match what it draws, then turned back into
  // twips.
  return metrics.horizontalAdvance(text) * kTwipsPerInch / Device()->logicalDpiX();
}

double PainterCanvas::LineHeightTwips() const {
  const QFontMetricsF metrics(qtFont(), Device());
  return metrics.height() * kTwipsPerInch / Device()->logicalDpiY();
}

void PainterCanvas::DrawText(const QPointF& topLeft, const QString& text) {
  const QFont f = qtFont();
  painter_.setFont(f);
  painter_.setPen(ink());
  const QFontMetricsF metrics(f, Device());
  // drawText puts the baseline at the point, so the ascent is added to bring the text's top to
  // topLeft.
  painter_.drawText(toDevice(topLeft) + QPointF(0, metrics.ascent()), text);
}

void PainterCanvas::DrawLine(const QPointF& from, const QPointF& to) {
  painter_.setPen(pen());
  painter_.drawLine(toDevice(from), toDevice(to));
}

void PainterCanvas::DrawBox(const QRectF& box) {
  painter_.setPen(pen());
  // Boxes are outlines only; the brush is cleared so that a brush set elsewhere does not fill
  // them.
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(toDevice(box));
}

void PainterCanvas::DrawPicture(const QImage& picture, const QRectF& box) {
  // The picture is scaled to fill the box.
  painter_.drawImage(toDevice(box), picture);
}

// ---------------------------------------------------------------------------

PrinterCanvas::PrinterCanvas(const QString& pdfFile)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), ownFile_(pdfFile) {
  // Letter paper unless a printer dialog changes it; with no file name the output stays on the
  // printer.
  printer_->setPageSize(QPageSize(QPageSize::Letter));
  if (pdfFile.isEmpty()) return;
  // The given name is not used as is: a free name based on it is set as the output, and it is kept
  // so that a name the operator picks later can be told apart from it.
  shownFile_ = PrintDestination::FreeFileName(pdfFile);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(shownFile_);
  printer_->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
  printer_->setCreator(QStringLiteral("OmbrelDeliveryScheduler"));
}

PrinterCanvas::~PrinterCanvas() = default;

QPagedPaintDevice* PrinterCanvas::Device() const { return printer_.get(); }

bool PrinterCanvas::PrepareDevice() {
  printer_->setPageOrientation(ToQt(orientation));
  printer_->setCopyCount(std::max(Copies, 1));
  printer_->setColorMode(ColorMode ? QPrinter::Color : QPrinter::GrayScale);
  // A document starts with no file of its own; current_ is set only when the output goes to a
  // file.
  current_.clear();
  reserved_ = false;
  if (printer_->outputFileName().isEmpty()) return true;  // paper
  // base_ is fixed by the first document that goes to a file.
  if (base_.isEmpty()) base_ = printer_->outputFileName();
  const bool chosen = base_ != shownFile_;  // the operator's own file, from the dialog
  // The first document to a file the operator named goes straight into that name. Later documents,
  // and every document to the canvas's own name, get a newly reserved free file, so no document
  // overwrites an earlier one.
  if (files_.isEmpty() && chosen) {
    current_ = base_;
    return true;
  }
  QString error;
  current_ = PrintDestination::ReserveFreeFile(chosen ? base_ : ownFile_, &error);
  if (current_.isEmpty()) {
    Fail(error);
    return false;
  }
  // Marks the file as created here, so BeginDocument removes it if the painter cannot open it.
  reserved_ = true;
  printer_->setOutputFileName(current_);
  return true;
}

QString PrinterCanvas::CannotOpen() const {
  // current_ is set only for file output, so an empty one means the printer itself could not be
  // opened.
  if (!current_.isEmpty()) return QStringLiteral("The file could not be written: ") + QDir::toNativeSeparators(current_);
  const QString name = printer_->printerName();
  return name.isEmpty() ? QStringLiteral("No printer could be opened.")
                        : QStringLiteral("The printer \"%1\" could not be opened.").arg(name);
}

bool PrinterCanvas::BeginDocument() {
  if (PainterCanvas::BeginDocument()) return true;
  // current_ is cleared so that a later FinishDocument or DiscardDocument does not treat the
  // removed file as this document's.
  if (reserved_) QFile::remove(current_);  // the empty file set aside for the document
  current_.clear();
  return false;
}

bool PrinterCanvas::FinishDocument() {
  const bool ended = PainterCanvas::FinishDocument();
  // On paper, success needs the painter to end and the printer to report no error.
  if (current_.isEmpty()) {
    if (ended && printer_->printerState() != QPrinter::Error) return true;
    const QString name = printer_->printerName();
    Fail(QStringLiteral("The printer \"%1\" reported an error.").arg(name));
    return false;
  }
  // A file counts only when it reads as a complete PDF; each file written joins files_, which
  // makes the next document reserve a new name.
  if (!ended || !PrintDestination::IsCompletePdf(current_)) {
    Fail(QStringLiteral("The file could not be written: ") + QDir::toNativeSeparators(current_));
    return false;
  }
  files_ << current_;
  current_.clear();
  return true;
}

void PrinterCanvas::DiscardDocument() {
  // The job is aborted before the painter is ended.
  printer_->abort();
  PainterCanvas::DiscardDocument();
  if (!current_.isEmpty()) QFile::remove(current_);  // a file half written is no printout
  current_.clear();
}

// ---------------------------------------------------------------------------

PdfCanvas::PdfCanvas(const QString& fileName) : fileName_(fileName) {
  writer_ = std::make_unique<QPdfWriter>(fileName_);
  // At 1440 dots per inch, device units are twips, so toDevice leaves coordinates unchanged.
  writer_->setResolution(static_cast<int>(kTwipsPerInch));
  writer_->setPageSize(QPageSize(QPageSize::Letter));
  writer_->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
  writer_->setCreator(QStringLiteral("OmbrelDeliveryScheduler"));
}

PdfCanvas::~PdfCanvas() = default;

QPagedPaintDevice* PdfCanvas::Device() const { return writer_.get(); }

bool PdfCanvas::PrepareDevice() {
  writer_->setPageOrientation(ToQt(orientation));
  return true;
}

QString PdfCanvas::CannotOpen() const {
  return QStringLiteral("The file could not be written: ") + QDir::toNativeSeparators(fileName_);
}

bool PdfCanvas::FinishDocument() {
  // Both must hold: the painter ended, and the file reads as a complete PDF.
  return PainterCanvas::FinishDocument() && PrintDestination::IsCompletePdf(fileName_);
}

void PdfCanvas::DiscardDocument() {
  PainterCanvas::DiscardDocument();
  // The file is removed whether or not anything was written to it.
  QFile::remove(fileName_);
}
