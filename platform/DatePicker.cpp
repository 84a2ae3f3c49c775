#include "platform/DatePicker.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(DisplayFormat());
  setCalendarPopup(true);
  setMinimumDate(QDate(100, 1, 1));
  setMaximumDate(QDate(9999, 12, 31));
  committed_ = date();
  // The box is typed into as a text box: a move of the cursor does not pick a
  // day, month or year of the date (nor write the date over what is typed).
  disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
  connect(this, &QDateEdit::editingFinished, this, &DatePicker::finishEdit);
  // A day picked in the calendar: queued, so that the box holds it first.
  connect(calendarWidget(), &QCalendarWidget::clicked, this, &DatePicker::finishEdit, Qt::QueuedConnection);
  connect(calendarWidget(), &QCalendarWidget::activated, this, &DatePicker::finishEdit, Qt::QueuedConnection);
}

void DatePicker::setValue(const QDate& value) {
  const QSignalBlocker block(this);
  setDate(value);
  committed_ = date();
}

QString DatePicker::DisplayFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return format;
}

QDate DatePicker::ReadDate(const QString& text) {
  const QString t = text.trimmed();
  const QLocale locale;
  QDate d = locale.toDate(t, DisplayFormat());
  if (d.isValid() && d.year() >= 1000) return d;
  const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
  if (!shortFormat.contains(QStringLiteral("yyyy"))) {
    d = locale.toDate(t, shortFormat);
    // A two-digit year is one of this century.
    if (d.isValid()) return d.year() < 2000 ? d.addYears(100) : d;
  }
  return QDate::fromString(t, Qt::ISODate);
}

QValidator::State DatePicker::validate(QString& input, int&) const {
  if (ReadDate(input).isValid()) return QValidator::Acceptable;
  // Digits and the separators of the date format may still become a date.
  const QString format = DisplayFormat();
  for (const QChar c : input)
    if (!c.isDigit() && !c.isSpace() && (c.isLetter() || !format.contains(c)) && c != u'-')
      return QValidator::Invalid;
  return QValidator::Intermediate;
}

QDateTime DatePicker::dateTimeFromText(const QString& text) const {
  const QDate d = ReadDate(text);
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateEdit::dateTimeFromText(text);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) typed_ = ReadDate(lineEdit()->text());
  const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
  const QString text = event->text();
  if (plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete || (text.size() == 1 && text.at(0).isPrint()))) {
    // Typed as into a text box: the character goes where the cursor stands
    // (over the selection), not into the day, month or year the box would pick.
    QCoreApplication::sendEvent(lineEdit(), event);
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) FollowCursor();
  QDateEdit::keyPressEvent(event);
}

void DatePicker::wheelEvent(QWheelEvent* event) {
  FollowCursor();
  QDateEdit::wheelEvent(event);
}

void DatePicker::FollowCursor() {
  // The box picks the part a step changes from the cursor's moves, which it no
  // longer follows as the cursor moves: the part is picked now, where the
  // cursor (or the start of the selection) stands, as the box's own cursor
  // handling would have picked it.
  const QLineEdit* edit = lineEdit();
  const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  QMetaObject::invokeMethod(this, "_q_editorCursorPositionChanged", Qt::DirectConnection, Q_ARG(int, at), Q_ARG(int, at));
}

void DatePicker::focusInEvent(QFocusEvent* event) {
  QDateEdit::focusInEvent(event);
  // A date typed now replaces the whole date.
  lineEdit()->selectAll();
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
  typed_ = ReadDate(lineEdit()->text());
  QDateEdit::focusOutEvent(event);
}

void DatePicker::finishEdit() {
  const QDate typed = typed_;
  typed_ = QDate();
  if (typed.isValid() && typed < minimumDate()) {
    // The box would hold the earliest date in its place: the window hears of
    // the date as typed, answers it, and the earliest date holds again.
    const QDate earliest = minimumDate();
    {
      const QSignalBlocker block(this);
      setMinimumDate(QDate(100, 1, 1));
      setDate(typed);
    }
    committed_ = typed;
    emit Change();
    const QSignalBlocker block(this);
    setMinimumDate(earliest);
    committed_ = date();
    return;
  }
  if (date() == committed_) return;
  committed_ = date();
  emit Change();
}
