/*
 * Runs the handler set by onClick when the enabled label is clicked with the left button or
 * click() is called; it never takes focus.
 */
#include "platform/ClickLabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

void ClickLabel::click() {
  if (handler_ && isEnabled()) handler_();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Only a release still inside the label counts, so pressing and dragging off it cancels the
  // click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
  QLabel::mouseReleaseEvent(event);
}
