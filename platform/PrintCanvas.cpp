/*
 * Holds the shared printer state and the document lifecycle in front of the backend hooks.
 * Printer() answers an installed canvas first, else the job under way, else an idle PDF canvas.
 * Every output call first runs ensureDocument, which opens a document on the first output and
 * stops once a failure is recorded. It then turns x from the document's units into twips before
 * calling the backend. EndDoc finishes the document, or discards it after a failure; AbortDoc
 * always discards. PrintJob stacks jobs through the file-level job pointer and hands font and line
 * width in and out.
 */
#include "platform/PrintCanvas.h"

#include "platform/PainterCanvas.h"
#include "platform/PrintDestination.h"

namespace {

// Checked before job in Printer(), so an installed canvas is answered even while a job of its own
// is under way.
PrintCanvas* installed = nullptr;
PrintCanvas* job = nullptr;

// Printer() between jobs: it keeps the font and line width the last job left
// and prints nothing.
PrintCanvas& BetweenJobs() {
  static PdfCanvas idle{QString()};
  return idle;
}

void HandOn(const PrintCanvas& from, PrintCanvas& to) {
  to.font = from.font;
  to.DrawWidth = from.DrawWidth;
}

}  // namespace

PrintCanvas& Printer() {
  if (installed) return *installed;
  if (job) return *job;
  return BetweenJobs();
}

void InstallPrinter(PrintCanvas* canvas) { installed = canvas; }

// outer_ saves the enclosing job so that nested jobs unwind in order; with an installed canvas
// own_ stays empty, job is left untouched and the destructor does nothing.
PrintJob::PrintJob(const QString& title) : outer_(job) {
  if (installed) {
    canvas_ = installed;
    return;
  }
  if (PrintDestination::HasPrinter()) own_ = std::make_unique<PrinterCanvas>();
  else own_ = std::make_unique<PrinterCanvas>(PrintDestination::PrintoutFile(title));
  // Printer() still answers the outer job or the idle canvas here, so the new canvas starts with
  // their font and line width.
  HandOn(Printer(), *own_);
  canvas_ = own_.get();
  job = canvas_;
}

PrintJob::~PrintJob() {
  if (!own_) return;
  own_->AbortDoc();  // a document left open is dropped, never sent half-drawn
  job = outer_;
  // Runs after job is restored, so the outer job or the idle canvas takes over this job's font and
  // line width.
  HandOn(*own_, Printer());
}

void PrintCanvas::SetScaleWidth(double unitsAcross) {
  // A zero or negative width is ignored and the old scale stays. Example: on a 12240-twip page,
  // SetScaleWidth(100) gives 122.4 twips per unit.
  if (unitsAcross > 0) twipsPerUnitX_ = PageSizeTwips().width() / unitsAcross;
}

double PrintCanvas::ScaleWidth() const { return PageSizeTwips().width() / twipsPerUnitX_; }

double PrintCanvas::ScaleHeight() const { return PageSizeTwips().height(); }

bool PrintCanvas::ensureDocument() {
  // Once failed_ is set, no document opens again until ClearError.
  if (failed_) return false;
  if (inDocument_) return true;
  if (!BeginDocument()) {
    Fail(error_.isEmpty() ? QStringLiteral("The printer could not be opened.") : error_);
    return false;
  }
  inDocument_ = true;
  page_ = 1;
  return true;
}

// The position moves on even when the document failed, so that a layout
// waiting for it to pass a line still comes to its end.
void PrintCanvas::Print(const QString& text) {
  if (ensureDocument()) DrawText(QPointF(twipsX(CurrentX), CurrentY), text);
  CurrentX += TextWidth(text);
}

void PrintCanvas::PrintLine(const QString& text) {
  // An empty text opens no document, so a blank line only moves the position; y still grows by one
  // line height.
  if (!text.isEmpty() && ensureDocument()) DrawText(QPointF(twipsX(CurrentX), CurrentY), text);
  CurrentX = 0;
  CurrentY += TextHeight(text);
}

double PrintCanvas::TextWidth(const QString& text) const { return MeasureTwips(text) / twipsPerUnitX_; }

double PrintCanvas::TextHeight(const QString&) const { return LineHeightTwips(); }

QRectF PrintCanvas::boxTwips(double x1, double y1, double x2, double y2) const {
  // normalized() lets the corners be given in either order.
  return QRectF(QPointF(twipsX(x1), y1), QPointF(twipsX(x2), y2)).normalized();
}

void PrintCanvas::Line(double x1, double y1, double x2, double y2) {
  if (!ensureDocument()) return;
  DrawLine(QPointF(twipsX(x1), y1), QPointF(twipsX(x2), y2));
  CurrentX = x2;
  CurrentY = y2;
}

void PrintCanvas::Box(double x1, double y1, double x2, double y2) {
  if (!ensureDocument()) return;
  DrawBox(boxTwips(x1, y1, x2, y2));
  CurrentX = x2;
  CurrentY = y2;
}

void PrintCanvas::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
  // A null image is skipped before any document opens. Unlike Line and Box, the position is left
  // where it was.
  if (picture.isNull() || !ensureDocument()) return;
  DrawPicture(picture, boxTwips(x, y, x + width, y + height));
}

void PrintCanvas::NewPage() {
  // The page count and position move on even after a failure, as in Print.
  if (ensureDocument() && !BeginNewPage()) Fail(QStringLiteral("A new page could not be started."));
  ++page_;
  CurrentX = 0;
  CurrentY = 0;
}

void PrintCanvas::EndDoc() {
  // A document that never began sends nothing, so EndDoc without output opens no document; a
  // failed one is discarded, not finished.
  if (inDocument_ && !failed_ && !FinishDocument()) Fail(QStringLiteral("The document could not be finished."));
  if (failed_ && inDocument_) DiscardDocument();
  inDocument_ = false;
  page_ = 1;
  CurrentX = 0;
  CurrentY = 0;
}

void PrintCanvas::AbortDoc() {
  if (inDocument_) DiscardDocument();
  inDocument_ = false;
  page_ = 1;
  CurrentX = 0;
  CurrentY = 0;
}

void PrintCanvas::Fail(const QString& error) {
  failed_ = true;
  // Only the first error is kept, so the message names the cause and not the failures that follow
  // it.
  if (error_.isEmpty()) error_ = error;
}
