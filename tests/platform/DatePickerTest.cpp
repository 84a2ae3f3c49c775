#include "platform/DatePicker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>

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

// Up and Down step the day, month or year the cursor stands in, wherever the
// operator put it: with the arrow keys, Home and End, or a click.
TEST(DatePickerTest, UpAndDownStepThePartOfTheDateTheCursorStandsIn) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* picker = new DatePicker(&window);
  picker->move(0, 40);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QLineEdit* text = picker->findChild<QLineEdit*>();
  struct Case {
    const char* how;
    std::function<void()> place;  // puts the cursor once the box has the focus
    Qt::Key key;
    QDate date;
  } cases[] = {
      {"as the Tab key leaves it", [] {}, Qt::Key_Up, QDate(2026, 7, 14)},
      {"Home", [&] { QTest::keyClick(picker, Qt::Key_Home); }, Qt::Key_Down, QDate(2026, 5, 14)},
      {"in the day",
       [&] {
         QTest::keyClick(picker, Qt::Key_Home);
         for (int i = 0; i < 3; ++i) QTest::keyClick(picker, Qt::Key_Right);
       },
       Qt::Key_Up, QDate(2026, 6, 15)},
      {"End", [&] { QTest::keyClick(picker, Qt::Key_End); }, Qt::Key_Up, QDate(2027, 6, 14)},
      {"a click after the year",
       [&] { QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 3, text->height() / 2)); },
       Qt::Key_Down, QDate(2025, 6, 14)},
  };
  for (const Case& c : cases) {
    picker->setValue(QDate(2026, 6, 14));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(picker->hasFocus()) << c.how;
    c.place();
    QTest::keyClick(picker, c.key);
    EXPECT_EQ(picker->text(), c.date.toString(QStringLiteral("M/d/yyyy"))) << c.how;
  }
  // The wheel steps the part the cursor stands in too.
  QTest::keyClick(picker, Qt::Key_Home);
  for (int i = 0; i < 3; ++i) QTest::keyClick(picker, Qt::Key_Right);
  QWheelEvent wheel(QPointF(5, 5), picker->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(picker, &wheel);
  EXPECT_EQ(picker->text(), QStringLiteral("6/15/2025"));
}

}  // namespace
