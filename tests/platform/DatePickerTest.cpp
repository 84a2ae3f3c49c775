#include "platform/DatePicker.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(DatePickerTest, ChangeComesFromAFinishedEditOnlyAndTheYearHasFourDigits) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  DatePicker picker;
  EXPECT_EQ(DatePicker::DisplayFormat(), QStringLiteral("M/d/yyyy"));
  EXPECT_TRUE(picker.calendarPopup());
  EXPECT_EQ(picker.maximumDate(), QDate(9999, 12, 31));
  QSignalSpy changes(&picker, &DatePicker::Change);

  picker.setValue(QDate(2026, 12, 14));
  EXPECT_EQ(picker.Value(), QDate(2026, 12, 14));
  EXPECT_EQ(picker.text(), QStringLiteral("12/14/2026"));
  EXPECT_EQ(changes.count(), 0);

  // A typed date counts once the edit is finished, and only when it differs.
  picker.show();
  picker.setFocus();
  picker.setDate(QDate(2026, 12, 5));  // as typing does, before the edit ends
  EXPECT_EQ(changes.count(), 0);
  QTest::keyClick(&picker, Qt::Key_Return);
  EXPECT_EQ(changes.count(), 1);
  QTest::keyClick(&picker, Qt::Key_Return);
  EXPECT_EQ(changes.count(), 1);

  // A future date is accepted by the picker itself; the windows refuse it.
  picker.setValue(QDate(2099, 1, 1));
  EXPECT_EQ(picker.Value(), QDate(2099, 1, 1));
  EXPECT_EQ(changes.count(), 1);
}

}  // namespace
