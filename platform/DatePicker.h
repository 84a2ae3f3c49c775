#pragma once

#include <QDate>
#include <QDateEdit>

// The date picker of the windows: a date box with a calendar pop-up, shown in
// the locale's short date format with a four-digit year, with no earliest or
// latest date of its own (the windows check the dates they are given). Its
// value is a whole day. A date can be typed as into a text box (the box is
// selected when it takes the focus): it counts once it is complete. Change()
// is raised only when the operator finishes an edit that changed the date (a
// day picked in the calendar, or a typed date confirmed with Return or by
// leaving the box), never when the program sets the value. A typed date before
// the earliest the picker takes is the value while Change() is raised, so
// that the window can answer it; then the earliest date holds again.
class DatePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit DatePicker(QWidget* parent = nullptr);

  QDate Value() const { return date(); }
  // Sets the value without raising Change().
  void setValue(const QDate& value);

  // The short date format with its year widened to four digits.
  static QString DisplayFormat();
  // A typed date: in the display format, with a two-digit year, or as
  // yyyy-mm-dd; an invalid date when the text is none of them (yet).
  static QDate ReadDate(const QString& text);

 signals:
  void Change();

 protected:
  // Tab and Backtab leave the picker, as in every other box; the arrow keys
  // move between its day, month and year.
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
  // Up, Down, Page Up, Page Down and the wheel step the day, month or year
  // the cursor stands in.
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QValidator::State validate(QString& input, int& pos) const override;
  QDateTime dateTimeFromText(const QString& text) const override;

 private:
  void finishEdit();
  void FollowCursor();
  QDate committed_;
  QDate typed_;  // the date the box held as typed when the edit ended
};
