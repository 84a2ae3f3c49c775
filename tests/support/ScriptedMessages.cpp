/*
 * A message service that replays answers from queues and logs every prompt, including file,
 * colour, font and printer dialogs, in prompts. Message boxes, input boxes, file dialogs and
 * printer dialogs share one answer queue, taken in order by next(). Colours and fonts have queues
 * of their own. With no answer waiting, the test fails unless unscripted prompts are allowed, and
 * the code under test still gets an answer.
 */
#include "tests/support/ScriptedMessages.h"

#include "platform/PainterCanvas.h"

#include <QPrinter>
#include <gtest/gtest.h>

// Takes the front answer; when the queue is empty it returns false, which callers treat as "use
// the default".
bool ScriptedMessages::next(const QString& what, Answer& answer) {
  if (answers_.empty()) {
    if (!allowUnscripted_) ADD_FAILURE() << "Unexpected prompt: " << what.toStdString();
    return false;
  }
  answer = std::move(answers_.front());
  answers_.pop_front();
  return true;
}

MsgAnswer ScriptedMessages::message(const MessagePrompt& prompt) {
  prompts.push_back(prompt);
  Answer a;
  if (next(prompt.text, a)) return a.pressReturn ? ReturnAnswer(prompt) : a.button;
  // Unscripted defaults are Ok for an Ok box, No for a Yes/No box and Cancel for anything else.
  switch (prompt.buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
  }
}

std::optional<QString> ScriptedMessages::inputBox(const QString& prompt, const QString& title, const QString&) {
  prompts.push_back(MessagePrompt{prompt, title, MsgButtons::OkCancel, MsgIcon::None});
  Answer a;
  // An expectInput(nullopt) answer cancels the box just as an unscripted one does.
  if (next(prompt, a)) return a.input;
  return std::nullopt;
}

std::optional<QString> ScriptedMessages::openFileDialog(const QString& title, const QString&, const QString&) {
  prompts.push_back(MessagePrompt{QStringLiteral("<file dialog>"), title, MsgButtons::OkCancel, MsgIcon::None});
  Answer a;
  if (next(title, a)) return a.input;
  return std::nullopt;
}

std::optional<QColor> ScriptedMessages::colorDialog(const QColor&) {
  prompts.push_back(MessagePrompt{QStringLiteral("<colour dialog>"), QString(), MsgButtons::OkCancel, MsgIcon::None});
  // This queue is separate from the answer queue, so the order between colour dialogs and other
  // prompts is not checked.
  if (colors_.empty()) {
    if (!allowUnscripted_) ADD_FAILURE() << "Unexpected colour dialog";
    return std::nullopt;
  }
  const auto answer = colors_.front();
  colors_.pop_front();
  return answer;
}

std::optional<QFont> ScriptedMessages::fontDialog(const QFont&) {
  prompts.push_back(MessagePrompt{QStringLiteral("<font dialog>"), QString(), MsgButtons::OkCancel, MsgIcon::None});
  if (fonts_.empty()) {
    if (!allowUnscripted_) ADD_FAILURE() << "Unexpected font dialog";
    return std::nullopt;
  }
  const auto answer = fonts_.front();
  fonts_.pop_front();
  return answer;
}

bool ScriptedMessages::printerDialog(PrintCanvas& canvas) {
  prompts.push_back(MessagePrompt{QStringLiteral("<printer dialog>"), QString(), MsgButtons::OkCancel, MsgIcon::None});
  Answer a;
  if (!next(QStringLiteral("<printer dialog>"), a)) return false;
  // The output file is set even when the answer then cancels.
  if (a.input) {
    auto* printer = dynamic_cast<PrinterCanvas*>(&canvas);
    if (!printer) ADD_FAILURE() << "A file was chosen for a canvas that is no printer";
    else printer->printer().setOutputFileName(*a.input);
  }
  return a.button == MsgAnswer::Ok || a.button == MsgAnswer::Yes;
}
