#pragma once

#include <QLabel>
#include <functional>

// A picture or label that acts on a click. It is never a focus stop: the
// keyboard goes from control to control past it, as the operator's desktop
// habits expect of a picture.
class ClickLabel : public QLabel {
 public:
  explicit ClickLabel(QWidget* parent = nullptr);
  void onClick(std::function<void()> handler) { handler_ = std::move(handler); }
  // What a left click does, for tests and for the window's own code.
  void click();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> handler_;
};
