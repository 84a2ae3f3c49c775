#pragma once

#include "platform/MessageService.h"

#include <QStringList>
#include <deque>
#include <vector>

// The message service of the tests: records every prompt and answers from a
// queue. A prompt with no answer waiting fails the test (and is answered with
// the safe choice so the code under test can go on).
class ScriptedMessages : public MessageService {
 public:
  struct Answer {
    MsgAnswer button = MsgAnswer::Ok;
    std::optional<QString> input;  // for input boxes
    bool pressReturn = false;      // answered by the prompt's default button
  };

  void expect(MsgAnswer answer) { answers_.push_back({answer, std::nullopt}); }
  // The operator answers the next message box with Return: its default button.
  void expectReturn() { answers_.push_back({MsgAnswer::Ok, std::nullopt, true}); }
  void expectInput(std::optional<QString> text) { answers_.push_back({MsgAnswer::Ok, std::move(text)}); }
  // The printer dialog answered with "Print to File" and this file.
  void expectPrintToFile(const QString& file) { answers_.push_back({MsgAnswer::Ok, file}); }
  void allowUnscripted(bool allow) { allowUnscripted_ = allow; }
  // Answers of the colour and font dialogs, in order; nullopt cancels.
  void expectColor(std::optional<QColor> color) { colors_.push_back(color); }
  void expectFont(std::optional<QFont> font) { fonts_.push_back(font); }

  std::vector<MessagePrompt> prompts;
  int beeps = 0;
  int pending() const { return static_cast<int>(answers_.size() + colors_.size() + fonts_.size()); }

  MsgAnswer message(const MessagePrompt& prompt) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  void beep() override { ++beeps; }
  std::optional<QString> openFileDialog(const QString& title, const QString&, const QString&) override;
  std::optional<QColor> colorDialog(const QColor&) override;
  std::optional<QFont> fontDialog(const QFont&) override;
  // Answered from the queue: Ok or Yes prints, anything else cancels; a file
  // given with the answer is the printer's output file.
  bool printerDialog(PrintCanvas& canvas) override;

 private:
  bool next(const QString& what, Answer& answer);
  std::deque<Answer> answers_;
  std::deque<std::optional<QColor>> colors_;
  std::deque<std::optional<QFont>> fonts_;
  bool allowUnscripted_ = false;
};
