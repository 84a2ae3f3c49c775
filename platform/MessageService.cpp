/*
 * Routes every message box, input box, beep and standard dialog to one MessageService: the one
 * installed, or else a Qt implementation kept for the whole run. The free functions turn an empty
 * title into the program's title and build a MessagePrompt before handing it on. The Qt
 * implementation turns a prompt into a QMessageBox through NewMessageBox, which takes its buttons,
 * icon and default button from the prompt and ReturnAnswer. AnswerOf reads the clicked button back
 * as an answer. On the offscreen platform no dialog opens: message and input prompts are logged to
 * standard error and answered at once, and the other dialogs return as cancelled.
 */
#include "platform/MessageService.h"

#include "platform/PainterCanvas.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <cstdio>
#include <memory>

namespace {

// Not owned; while it is null, Messages falls back to the Qt service.
MessageService* installed = nullptr;

// The offscreen platform has no screen, so a modal dialog would wait with nobody able to close it.
bool NobodyToAnswer() { return QGuiApplication::platformName() == u"offscreen"; }

void LogPrompt(const char* kind, const QString& title, const QString& text) {
  // Newlines become spaces so each prompt takes one line of the log, as in "Message [Title] First
  // line Second line".
  std::fprintf(stderr, "%s [%s] %s\n", kind, qPrintable(title), qPrintable(QString(text).replace(u'\n', u' ')));
  std::fflush(stderr);
}

// The choice that changes nothing: OK for a box that has only OK, No for Yes/No, and Cancel for
// every other set, each of which has a Cancel button.
MsgAnswer SafeAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
  }
}

}  // namespace

QString ProgramTitle() { return QStringLiteral("OmbrelDeliveryScheduler"); }

MessageService& Messages() {
  // Built on first use and kept for the run, so Messages works before any service is installed.
  static QtMessageService fallback;
  return installed ? *installed : fallback;
}

void InstallMessageService(MessageService* service) { installed = service; }

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon) {
  return Messages().message(MessagePrompt{text, title.isEmpty() ? ProgramTitle() : title, buttons, icon});
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return Messages().inputBox(prompt, title.isEmpty() ? ProgramTitle() : title, defaultText);
}

void Beep() { Messages().beep(); }

// A named default wins; otherwise the answer is the first button of the set, such as Yes for
// YesNoCancel or Retry for RetryCancel.
MsgAnswer ReturnAnswer(const MessagePrompt& prompt) {
  if (prompt.defaultButton) return *prompt.defaultButton;
  switch (prompt.buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
  }
  // Reached only by a value outside the enum's named buttons.
  return MsgAnswer::Ok;
}

MsgAnswer AskBeforeDeleting(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon) {
  MessagePrompt prompt{text, title.isEmpty() ? ProgramTitle() : title, buttons, icon};
  // Set here because ReturnAnswer would otherwise pick Yes or OK, the answer that deletes.
  prompt.defaultButton = SafeAnswer(buttons);
  return Messages().message(prompt);
}

QMessageBox* NewMessageBox(const MessagePrompt& p, QWidget* parent) {
  QMessageBox::StandardButtons buttons;
  switch (p.buttons) {
    case MsgButtons::Ok: buttons = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::RetryCancel: buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
  }
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (p.icon) {
    case MsgIcon::None: break;
    case MsgIcon::Critical: icon = QMessageBox::Critical; break;
    case MsgIcon::Question: icon = QMessageBox::Question; break;
    case MsgIcon::Exclamation: icon = QMessageBox::Warning; break;
    case MsgIcon::Information: icon = QMessageBox::Information; break;
  }
  auto* box = new QMessageBox(icon, p.title, p.text, buttons, parent);
  QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
  // The default follows ReturnAnswer, so pressing Return in the box gives the answer ReturnAnswer
  // reports.
  switch (ReturnAnswer(p)) {
    case MsgAnswer::Ok: defaultButton = QMessageBox::Ok; break;
    case MsgAnswer::Cancel: defaultButton = QMessageBox::Cancel; break;
    case MsgAnswer::Yes: defaultButton = QMessageBox::Yes; break;
    case MsgAnswer::No: defaultButton = QMessageBox::No; break;
    case MsgAnswer::Retry: defaultButton = QMessageBox::Retry; break;
  }
  box->setDefaultButton(defaultButton);
  return box;
}

MsgAnswer AnswerOf(const QMessageBox& box) {
  // A box closed with no standard button clicked gives NoButton here, which answers Cancel.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    default: return MsgAnswer::Cancel;
  }
}

MsgAnswer QtMessageService::message(const MessagePrompt& p) {
  if (NobodyToAnswer()) {
    LogPrompt("Message", p.title, p.text);
    // The prompt's own default button is not consulted; the safe choice is returned.
    return SafeAnswer(p.buttons);
  }
  // The box is parented to the active window, if any; the unique_ptr deletes it only after its
  // answer has been read.
  const std::unique_ptr<QMessageBox> box(NewMessageBox(p, QApplication::activeWindow()));
  box->exec();
  return AnswerOf(*box);
}

std::optional<QString> QtMessageService::inputBox(const QString& prompt, const QString& title,
                                                  const QString& defaultText) {
  if (NobodyToAnswer()) {
    LogPrompt("Input", title, prompt);
    // Looks to the caller like a cancelled input box.
    return std::nullopt;
  }
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                             defaultText, &ok);
  // ok is false only on cancel; an accepted empty text still comes back as an empty string, not
  // nullopt.
  if (!ok) return std::nullopt;
  return text;
}

void QtMessageService::beep() { QApplication::beep(); }

std::optional<QString> QtMessageService::openFileDialog(const QString& title, const QString& filter,
                                                       const QString& folder) {
  if (NobodyToAnswer()) return std::nullopt;
  const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
  // The dialog gives an empty name when it is cancelled.
  if (file.isEmpty()) return std::nullopt;
  return file;
}

std::optional<QColor> QtMessageService::colorDialog(const QColor& initial) {
  if (NobodyToAnswer()) return std::nullopt;
  const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
  // getColor gives an invalid colour when it is cancelled.
  if (!c.isValid()) return std::nullopt;
  return c;
}

std::optional<QFont> QtMessageService::fontDialog(const QFont& initial) {
  if (NobodyToAnswer()) return std::nullopt;
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
  if (!ok) return std::nullopt;
  return f;
}

bool QtMessageService::printerDialog(PrintCanvas& canvas) {
  if (NobodyToAnswer()) {
    LogPrompt("Printer dialog", ProgramTitle(), QStringLiteral("(cancelled: no screen)"));
    return false;
  }
  // Only a PrinterCanvas has a printer to set up; any other canvas carries on as if the dialog had
  // been accepted.
  auto* printer = dynamic_cast<PrinterCanvas*>(&canvas);
  if (!printer) return true;  // a file or a recording: nothing to choose
  QPrintDialog dialog(&printer->printer(), QApplication::activeWindow());
  // Choices made here land in the canvas's own QPrinter, from which PrinterCanvas::PrepareDevice
  // later reads the output file name.
  return dialog.exec() == QDialog::Accepted;
}
