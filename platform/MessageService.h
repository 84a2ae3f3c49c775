#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class PrintCanvas;
class QMessageBox;
class QWidget;

// Every message box, question, input box, beep and standard dialog of the
// program goes through one service, so that tests can answer them.

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

struct MessagePrompt {
  QString text;
  QString title;  // already resolved: the program's title when none was given
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  // The button that Return presses; none named: the box's first button.
  std::optional<MsgAnswer> defaultButton{};
};

// The answer Return gives to a prompt: its default button.
MsgAnswer ReturnAnswer(const MessagePrompt& prompt);

class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MsgAnswer message(const MessagePrompt& prompt) = 0;
  // nullopt when the operator cancels.
  virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                          const QString& defaultText) = 0;
  virtual void beep() = 0;
  virtual std::optional<QString> openFileDialog(const QString& title, const QString& filter,
                                                const QString& folder) = 0;
  virtual std::optional<QColor> colorDialog(const QColor& initial) = 0;
  virtual std::optional<QFont> fontDialog(const QFont& initial) = 0;
  // The printer dialog for a document about to be drawn on `canvas`; false
  // when the operator cancels it.
  virtual bool printerDialog(PrintCanvas& canvas) = 0;
};

// The program's title, the caption of a message box given none of its own.
QString ProgramTitle();

// The service in use. The program installs the Qt one at start; tests install their own.
MessageService& Messages();
void InstallMessageService(MessageService* service);  // not owned

// A message box; an empty title shows the program's title.
MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok, const QString& title = QString(),
                 MsgIcon icon = MsgIcon::None);
// A question whose Yes (or OK) deletes, removes or clears something: asked as
// MsgBox asks, with the answer that keeps it (No, or Cancel) as the default
// button, so that a hurried Return deletes nothing.
MsgAnswer AskBeforeDeleting(const QString& text, MsgButtons buttons = MsgButtons::YesNo,
                            const QString& title = QString(), MsgIcon icon = MsgIcon::None);
std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString());
void Beep();

// The message box the Qt implementation shows for a prompt (not shown yet):
// Return presses its default button. And the answer its clicked button gives.
QMessageBox* NewMessageBox(const MessagePrompt& prompt, QWidget* parent);
MsgAnswer AnswerOf(const QMessageBox& box);

// The Qt implementation: QMessageBox, QInputDialog, QApplication::beep and the
// standard dialogs. Where nobody can answer (no screen: the "offscreen"
// platform), a box is written to the standard error instead and answered with
// its safe choice (OK, No or Cancel), so that the program never waits for ever.
class QtMessageService : public MessageService {
 public:
  MsgAnswer message(const MessagePrompt& prompt) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  void beep() override;
  std::optional<QString> openFileDialog(const QString& title, const QString& filter, const QString& folder) override;
  std::optional<QColor> colorDialog(const QColor& initial) override;
  std::optional<QFont> fontDialog(const QFont& initial) override;
  bool printerDialog(PrintCanvas& canvas) override;
};
