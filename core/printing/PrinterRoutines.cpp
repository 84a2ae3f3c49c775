/*
 * Sets up the shared printer canvas and prints on it. SetupPrinter fixes the orientation, twip
 * scale and the settings' font, and the position, font and color helpers then move and style the
 * canvas. PrintWrapped and TakeWrappedLine break text at blanks into lines that fit. RunPrintJob
 * runs a drawing function inside a print job and reports any failure. OMPrint prints the business
 * letterhead and the logo from the live settings.
 */
#include "core/printing/PrinterRoutines.h"

#include "core/files/ProgramLog.h"
#include "core/printing/PrintCells.h"
#include "core/settings/SetupSettings.h"
#include "platform/MessageService.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace PrinterRoutines {

void SetupPrinter(const QString& orientation, qint16 colorFlag) {
  PrintCanvas& p = Printer();
  p.ColorMode = colorFlag != 0;
  p.Copies = 1;
  // Any text other than exactly "Portrait" gives landscape.
  p.orientation = orientation == u"Portrait" ? PrintCanvas::Orientation::Portrait : PrintCanvas::Orientation::Landscape;
  p.ScaleToTwips();
  p.font.name = LiveSettings().lblFont;
  p.ForeColor = 0;
  // Size 0 keeps the canvas's current size and switches bold and underline off.
  SetPrintFont(0, false, false);
}

void SetPrintPosition(float x, float y) {
  PrintCanvas& p = Printer();
  // A zero or negative coordinate leaves that axis as it is, so SetPrintPosition(x, 0) moves only
  // across.
  if (x > 0) p.CurrentX = PrintCells::Inches(x);
  if (y > 0) p.CurrentY = PrintCells::Inches(y);
}

void SetPrintFont(qint16 size, bool bold, bool underline) {
  PrintCanvas& p = Printer();
  if (size > 0) p.font.size = size;
  p.font.bold = bold;
  p.font.underline = underline;
}

bool RoomFor(double height) {
  const PrintCanvas& p = Printer();
  return p.CurrentY + height <= p.ScaleHeight();
}

void PrintWrapped(int x, int y, int width, int height, const QString& text, double clipAt) {
  PrintCanvas& p = Printer();
  p.CurrentY = y;
  const double limit = static_cast<double>(y) + height;
  // A line fits when its rounded width is at least 20 units less than the box. For width 2880,
  // text up to 2860 wide fits.
  const auto fits = [&](const QString& s) { return std::nearbyint(p.TextWidth(s)) <= width - 20; };

  QString rest = text;
  // The do-while prints at least one line, even for empty text.
  do {
    const QString line = TakeWrappedLine(rest, fits);
    p.CurrentX = x;
    p.PrintLine(clipAt > 0 ? PrintCells::CellText(line, x, clipAt) : line);
    // Printing stops once a line reaches the box's bottom, so the rest of the text is dropped. The
    // last line starts above the bottom but may end below it.
    if (p.CurrentY >= limit) break;
  } while (!rest.isEmpty());
}

QString TakeWrappedLine(QString& rest, const std::function<bool(const QString&)>& fits) {
  QString line = rest;
  if (!fits(rest)) {
    QString best;
    // Walks each blank and keeps the longest beginning that ends in a blank and still fits. The
    // blank stays on that beginning.
    for (qsizetype blank = rest.indexOf(u' '); blank >= 0; blank = rest.indexOf(u' ', blank + 1)) {
      const QString candidate = rest.left(blank + 1);
      if (!fits(candidate)) break;
      best = candidate;
    }
    // With no blank, the whole rest is taken even when too wide. When not even the first word
    // fits, that word is taken anyway, so each call consumes text.
    if (rest.contains(u' ')) line = best.isEmpty() ? rest.left(rest.indexOf(u' ') + 1) : best;
  }
  // For rest "ab cd ef" where only "ab cd " fits, the line is "ab cd " and rest becomes "ef".
  // Leading blanks are dropped so the next line starts with a word.
  rest = rest.mid(line.size());
  while (rest.startsWith(u' ')) rest.remove(0, 1);
  return line;
}

void SetPrintColor(bool headings) {
  SetupSettings& s = LiveSettings();
  // Colors apply only when ckColor is 1: headings take txtData and other text txtBorders;
  // otherwise the ink is 0. BorderColor follows the same ink.
  const quint32 ink = s.ckColor == 1 ? (headings ? s.txtData : s.txtBorders) : 0;
  Printer().ForeColor = ink;
  s.BorderColor = ink;
}

PrintOutcome RunPrintJob(const QString& title, bool offerPrinterDialog, const std::function<void(PrintCanvas&)>& draw,
                         QStringList* savedFiles) {
  PrintJob job(title);
  PrintCanvas& canvas = job.canvas();
  canvas.ClearError();
  // Cancelling the printer dialog returns before anything is drawn and shows no message.
  if (offerPrinterDialog && !Messages().printerDialog(canvas)) return PrintOutcome::Cancelled;
  QString reason;
  bool thrown = false;
  try {
    draw(canvas);
    // EndDoc runs only when draw returns; after a throw the job is aborted below instead.
    canvas.EndDoc();
  } catch (const std::exception& e) {
    thrown = true;
    reason = QString::fromLocal8Bit(e.what());
    ProgramLog::Line(QStringLiteral("Printing stopped: %1").arg(reason));
  } catch (...) {
    thrown = true;
  }
  // Success needs both no exception and no canvas error. When the caller passes a list, the saved
  // files go into it instead of a message.
  if (!thrown && !canvas.Failed()) {
    const QStringList files = canvas.Files();
    if (savedFiles) *savedFiles = files;
    else if (!files.isEmpty())
      MsgBox(QStringLiteral("The printout was saved as") + QStringLiteral("\r\n") + files.join(QStringLiteral("\r\n")));
    return PrintOutcome::Printed;
  }
  if (canvas.Failed()) {
    // A canvas error replaces an exception's text as the reason.
    reason = canvas.Error();
    ProgramLog::Line(QStringLiteral("Printing failed: %1").arg(reason));
  }
  if (reason.isEmpty()) reason = QStringLiteral("The printout stopped before its end.");
  // reason is never empty here, so its first character exists.
  reason[0] = reason[0].toUpper();
  canvas.AbortDoc();
  canvas.ClearError();
  // Documents of the job finished before the error stay where they went.
  const QStringList written = canvas.Files();
  if (savedFiles) *savedFiles = written;
  if (!written.isEmpty())
    reason += QStringLiteral("\r\nSaved before the error: ") + written.join(QStringLiteral("\r\n"));
  MsgBox(QStringLiteral("A Print Error has occurred") + QStringLiteral("\r\n") + reason, MsgButtons::Ok,
         QStringLiteral("Print Error"));
  return PrintOutcome::Failed;
}

// The kind, a blank, then the date in yyyy-MM-dd form.
QString TitleOn(const QString& kind, const QDate& date) { return kind + u' ' + date.toString(Qt::ISODate); }

}  // namespace PrinterRoutines

namespace OMPrint {

void PrintBusinessHeader(float x, float y, qint16 size, double limit, const QRectF& keepClearOf, double bottom) {
  using namespace PrinterRoutines;
  const SetupSettings& s = LiveSettings();
  PrintCanvas& p = Printer();
  // A zero or negative limit or bottom means the page's full width or height.
  if (limit <= 0) limit = p.ScaleWidth();
  if (bottom <= 0) bottom = p.ScaleHeight();
  // A line whose height meets the picture's ends before the picture.
  const auto lineLimit = [&](const QString& text) {
    const double top = p.CurrentY, end = top + p.TextHeight(text);
    // The picture narrows a line only when the line's height overlaps the picture's and the
    // picture reaches right of the current x.
    const bool beside = !keepClearOf.isEmpty() && top < keepClearOf.bottom() && end > keepClearOf.top() &&
                        keepClearOf.right() > p.CurrentX;
    return beside ? std::min(limit, keepClearOf.left()) : limit;
  };

  // The lines under the name.
  QStringList lines{s.BusinessAddress1};
  if (!s.BusinessAddress2.isEmpty()) lines << s.BusinessAddress2;
  if (s.cmdAddress == u"USA Style Address") {
    QString town;
    if (!s.BusinessCity.isEmpty()) town += s.BusinessCity + QStringLiteral(", ");
    // The zip is printed only together with a state.
    if (!s.BusinessState.isEmpty()) town += s.BusinessState + QStringLiteral(". ") + s.BusinessZip;
    if (!town.isEmpty()) lines << town;
  } else {
    if (!s.BusinessCity.isEmpty()) lines << s.BusinessCity;
    if (!s.BusinessState.isEmpty()) lines << s.BusinessState;
  }
  if (!s.BusinessPhone.isEmpty()) lines << QStringLiteral("Telephone: ") + s.BusinessPhone;
  if (!s.BusinessContact.isEmpty()) lines << s.BusinessContact;
  if (!s.BusinessTaxId.isEmpty()) lines << s.BusinessTaxId;

  SetPrintColor(true);
  SetPrintPosition(x, y);
  SetPrintFont(size, true, false);
  // The room below the letterhead printed one line each, for second lines.
  const PrintCanvas::Font nameFont = p.font;
  const double nameHeight = p.TextHeight(s.BusinessName);
  SetPrintFont(10, false, false);
  // spare is the height left on the page after the name and one 10-point line for each entry. Each
  // second line spends one line's height, so wrapping stops before the page would overflow.
  double spare = bottom - p.CurrentY - nameHeight - lines.size() * p.TextHeight();
  p.font = nameFont;

  // A line the picture leaves too little room for goes on to a second line
  // while there is room below; the picture never stands over a text.
  const auto line = [&](const QString& text) {
    SetPrintPosition(x, 0);
    const double left = p.CurrentX, end = lineLimit(text), height = p.TextHeight(text);
    // Wrapping is tried only when the picture narrows this line, there is room for one more line,
    // and the text would otherwise be cut.
    if (end < limit && height <= spare && PrintCells::CellText(text, left, end) != text) {
      QString rest = text;
      const QString first =
          TakeWrappedLine(rest, [&](const QString& part) { return PrintCells::CellText(part, left, end) == part; });
      // When the whole text fits as its first line, nothing wraps and it is printed once below.
      if (!rest.isEmpty()) {
        spare -= height;
        PrintCells::PrintCell(first, end, true);
        SetPrintPosition(x, 0);
        // The second line is measured again against the picture, since it sits lower and may clear
        // it. It is cut, never wrapped again.
        PrintCells::PrintCell(rest, lineLimit(rest), true);
        return;
      }
    }
    PrintCells::PrintCell(text, end, true);
  };
  line(s.BusinessName);
  // Only the name uses the bold size passed in; every line after it is 10-point plain.
  SetPrintFont(10, false, false);
  for (const QString& text : lines) line(text);
}

QRectF PrintLogo(float y) {
  const SetupSettings& s = LiveSettings();
  // With no picture, the empty rectangle tells the letterhead there is nothing to keep clear of.
  if (s.Image3.isNull()) return QRectF();
  PrintCanvas& p = Printer();
  const double w = s.Image3Width, h = s.Image3Height;
  // Centred across the page width at y, at the picture's stored size.
  const QRectF box((p.ScaleWidth() - w) / 2, y, w, h);
  p.PaintPicture(s.Image3, box.x(), box.y(), box.width(), box.height());
  return box;
}

}  // namespace OMPrint
