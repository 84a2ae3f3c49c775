#pragma once

#include <QDate>
#include <QDateEdit>

// The date picker of the windows: a date box with a calendar pop-up, shown in
// the locale's short date format with a four-digit year, with no earliest or
// latest date of its own (the windows check the dates they are given). Its
// value is a whole day. Change() is raised only when the operator finishes an
// edit that changed the date (a day picked in the calendar, or a typed date
// confirmed with Return or by leaving the box), never when the program sets
// the value.
class DatePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit DatePicker(QWidget* parent = nullptr);

  QDate Value() const { return date(); }
  // Sets the value without raising Change().
  void setValue(const QDate& value);

  // The short date format with its year widened to four digits.
  static QString DisplayFormat();

 signals:
  void Change();

 protected:
  // Tab and Backtab leave the picker, as in every other box; the arrow keys
  // move between its day, month and year.
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }


 private:
  void finishEdit();
  QDate committed_;
};
