#include "platform/DatePicker.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QSignalBlocker>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(DisplayFormat());
  setCalendarPopup(true);
  setMinimumDate(QDate(100, 1, 1));
  setMaximumDate(QDate(9999, 12, 31));
  committed_ = date();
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

void DatePicker::finishEdit() {
  if (date() == committed_) return;
  committed_ = date();
  emit Change();
}
