#pragma once

#include "platform/PrintCanvas.h"

#include <QDate>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

// The helpers every printout is drawn with, on the printer canvas (Printer()).
// They read the print settings live: the font name, the colour option and the
// two colours.
namespace PrinterRoutines {

// Prepares the canvas for a new document: colour mode from the flag (any
// value but 0 is colour), 1 copy, portrait only for the exact text
// "Portrait", twips, the set-up's print font, black ink, bold and underline
// off (the size and the line width stay).
void SetupPrinter(const QString& orientation, qint16 colorFlag);

// Moves the current position, in inches; a coordinate of 0 or less stays.
void SetPrintPosition(float x, float y);

// Sets the size (when above 0), bold and underline.
void SetPrintFont(qint16 size, bool bold, bool underline);

// Whether a block `height` twips high, drawn from the current y, ends on the
// paper: at or above the bottom of the printable area (the paper less its
// bottom margin). A list printout asks before each block it draws and starts
// a new page when the answer is no.
bool RoomFor(double height);

// Prints the text word-wrapped into the box (twips), one line under the
// other, and stops once a line ends at or below the bottom of the box. With
// `clipAt` (the next column's x), a line too long for the box (a single long
// word) is cut before it.
void PrintWrapped(int x, int y, int width, int height, const QString& text, double clipAt = 0);

// Takes the first line of a word-wrapped text off `rest`: all of it when it
// `fits` or has no blank, otherwise its longest beginning that ends after a
// blank and fits, or its first word and blank when not even that fits. The
// blanks after the line go with it.
QString TakeWrappedLine(QString& rest, const std::function<bool(const QString&)>& fits);

// Ink for headings and totals (True) or for borders and frames (False) from
// the colour option; BorderColor follows.
void SetPrintColor(bool headings);

enum class PrintOutcome { Printed, Cancelled, Failed };

// Runs one printout as a print job of its own (see PrintJob): offers the
// printer dialog when the document has one (a cancel is reported to the
// caller, which shows its own message), draws, and ends the document. A
// printout written to a file is named after `title` when it goes to the
// printout folder; the caller that passes `savedFiles` receives the files
// and tells the operator itself, otherwise one short message names them.
// Anything that goes wrong (no printer, a file that cannot be written, an
// error while drawing) is shown as "A Print Error has occurred" with the
// reason on a second line (and the files of the job's documents finished
// before it), and never ends the program.
PrintOutcome RunPrintJob(const QString& title, bool offerPrinterDialog, const std::function<void(PrintCanvas&)>& draw,
                         QStringList* savedFiles = nullptr);

// A printout's title: its kind followed by a date as yyyy-MM-dd ("Customer
// List 2026-12-14").
QString TitleOn(const QString& kind, const QDate& date);

}  // namespace PrinterRoutines

namespace OMPrint {

// The business letterhead with its top-left corner at (x, y) inches: the name
// in `size` points bold, then the address, town, telephone, contact and tax
// lines in 10 points, each ending before `limit` (what stands beside it; the
// page's edge when 0). Leaves the font at 10 points regular and the position
// at the start of the line after the last one. A line beside `keepClearOf`
// (a picture on the page, in the current units) ends before it; when it is
// too long for the room left of the picture it goes on to a second line,
// wrapped at a blank, as long as the letterhead still ends at or above
// `bottom` (twips; the printable area's bottom when 0). What does not fit
// even so ends with "...".
void PrintBusinessHeader(float x, float y, qint16 size, double limit = 0, const QRectF& keepClearOf = QRectF(),
                         double bottom = 0);

// The company logo at its print size (the set-up's adjusted logo), centred
// across the canvas's current width with its top edge at y twips; nothing
// without a logo. Answers where it was drawn, in the current units (empty
// when nothing was).
QRectF PrintLogo(float y);

}  // namespace OMPrint
