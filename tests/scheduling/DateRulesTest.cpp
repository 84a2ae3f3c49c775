/*
 * Checks weekday numbering, moving a date onto a weekday within its week, moving dates off days
 * outside the work week for several WorkDays values, and the holiday check. The holiday check
 * steps past each listed holiday with one message apiece, applies the work-week rule to the day it
 * reaches, and reads the holiday list again when it changes. WorkDays is module state shared
 * across tests, so each test sets it before use.
 */
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "scheduling/DateRules.h"
#include "tests/support/ProgramTest.h"

#include <QFile>
#include <QFileInfo>

using namespace ProgramUniqueRoutines;
namespace M = OmbrelDeliveryMasterModule;

namespace {

TEST(DateRulesWeekday, SundayIsOneAndSaturdaySeven) {
  EXPECT_EQ(Weekday(QDate(2026, 6, 7)), 1);   // Sunday
  EXPECT_EQ(Weekday(QDate(2026, 6, 8)), 2);   // Monday
  EXPECT_EQ(Weekday(QDate(2026, 6, 13)), 7);  // Saturday
}

// AlignToWeekday returns the date in b's Sunday-to-Saturday week with a's weekday. A Saturday
// aligned onto Sunday 6/14 gives Saturday 6/20.
TEST(DateRulesAlign, MovesOntoTheWeekdayWithinTheWeek) {
  const QDate monday(2026, 6, 8), thursday(2026, 6, 11), nextMonday(2026, 6, 15), tuesday(2026, 6, 9);
  EXPECT_EQ(AlignToWeekday(monday, QDate(2026, 6, 18)), QDate(2026, 6, 15));  // Thursday b: b - 3
  EXPECT_EQ(AlignToWeekday(thursday, nextMonday), QDate(2026, 6, 18));         // Monday b: b + 3
  EXPECT_EQ(AlignToWeekday(tuesday, QDate(2026, 6, 16)), QDate(2026, 6, 16));  // same weekday
  EXPECT_EQ(AlignToWeekday(QDate(2026, 6, 13), QDate(2026, 6, 14)), QDate(2026, 6, 20));  // Sat onto a Sunday's week
}

TEST(DateRulesWorkDay, MovesOffTheDaysOutsideTheWorkWeek) {
  const QDate sat(2026, 6, 6), sun(2026, 6, 7), mon(2026, 6, 8), wed(2026, 6, 10);
  struct Case {
    qint16 workDays;
    QDate in, out;
  };
  // 5 moves Saturday and Sunday to Monday. 62 moves Saturday to Sunday and keeps Sunday. 61 moves
  // Sunday to Monday and keeps Saturday. 7 keeps every day.
  const Case cases[] = {
      {5, sat, mon}, {5, sun, mon}, {5, wed, wed},
      {62, sat, sun}, {62, sun, sun},
      {61, sun, mon}, {61, sat, sat},
      {7, sat, sat}, {7, sun, sun},
  };
  for (const Case& c : cases) {
    M::WorkDays = c.workDays;
    QDate d = c.in;
    EXPECT_EQ(NextWorkDay(d), c.out) << c.workDays << " " << c.in.toString().toStdString();
    EXPECT_EQ(d, c.out);  // the caller's date moves too
  }
  // Puts the shared value back for the tests after this one.
  M::WorkDays = 5;
}

using CheckHolidayTest = ProgramTest;

TEST_F(CheckHolidayTest, MovesPastEachHolidayWithAMessageForEach) {
  writeFile("/Holidays.txt", "#2026-12-25#\r\n#2026-12-26#\r\n");
  struct Case {
    qint16 workDays;
    QDate in, out;
    int messages;
  };
  // With a seven-day week, 12/25 steps past both holidays to 12/27. With five days, 12/27 is a
  // Sunday and moves on to Monday 12/28, still with two messages.
  const Case cases[] = {
      {7, QDate(2026, 12, 25), QDate(2026, 12, 27), 2},
      {5, QDate(2026, 12, 25), QDate(2026, 12, 28), 2},
      {5, QDate(2026, 12, 24), QDate(2026, 12, 24), 0},
      {5, QDate(2026, 12, 27), QDate(2026, 12, 28), 0},  // Sunday: the work-week rule only
  };
  for (const Case& c : cases) {
    M::WorkDays = c.workDays;
    messages.prompts.clear();
    for (int i = 0; i < c.messages; ++i) messages.expect(MsgAnswer::Ok);
    QDate d = c.in;
    EXPECT_EQ(CheckHoliday(d), c.out);
    EXPECT_EQ(d, c.out);
    EXPECT_EQ(messages.prompts.size(), size_t(c.messages));
  }
  M::WorkDays = 7;
  messages.prompts.clear();
  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::Ok);
  QDate d(2026, 12, 25);
  CheckHoliday(d);
  // The message text is checked as shown, including its double space.
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("12/25/2026 is  a Scheduled Holiday\nA day will be added, then re-checked"));
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("12/26/2026 is  a Scheduled Holiday\nA day will be added, then re-checked"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("OmbrelDeliveryScheduler"));
}

TEST_F(CheckHolidayTest, ADayReachedOffTheWeekendIsCheckedAgain) {
  // Saturday 5 September 2026 moves to Monday 7 September, a holiday, then on to Tuesday.
  writeFile("/Holidays.txt", "#2026-09-07#\r\n");
  // Five working days: Saturday moves to Monday before that day is checked as a holiday.
  M::WorkDays = 5;
  messages.expect(MsgAnswer::Ok);
  QDate d(2026, 9, 5);
  EXPECT_EQ(CheckHoliday(d), QDate(2026, 9, 8));
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_TRUE(messages.prompts[0].text.startsWith(u"9/7/2026 is  a Scheduled Holiday"));
}

TEST_F(CheckHolidayTest, NoHolidayFileMeansTheWorkWeekOnlyAndBadLinesAreSkipped) {
  M::WorkDays = 5;
  QDate d(2026, 12, 26);  // a Saturday
  // No holiday file: only the work-week rule applies, and no message is shown.
  EXPECT_EQ(CheckHoliday(d), QDate(2026, 12, 28));
  // "garbage", the blank line and the impossible 2026-02-30 are skipped, and 12/28 is still read
  // as a holiday.
  writeFile("/Holidays.txt", "garbage\r\n#2026-12-28#\r\n\r\n#2026-02-30#\r\n");
  messages.expect(MsgAnswer::Ok);
  d = QDate(2026, 12, 28);
  EXPECT_EQ(CheckHoliday(d), QDate(2026, 12, 29));
  // A holiday list changed meanwhile is read anew, even at the same size and time.
  writeFile("/Holidays.txt", "#2026-12-29#\r\n");
  // The time stamp of the 12/29 list is kept so a same-length rewrite can be set back to it.
  const QDateTime stamp = QFileInfo(path("/Holidays.txt")).lastModified();
  messages.expect(MsgAnswer::Ok);
  d = QDate(2026, 12, 29);
  EXPECT_EQ(CheckHoliday(d), QDate(2026, 12, 30));
  writeFile("/Holidays.txt", "#2026-12-30#\r\n");
  QFile touched(path("/Holidays.txt"));
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  // The 12/30 list now has the old size and time stamp. 12/29 staying put proves the list was read
  // again.
  touched.setFileTime(stamp, QFileDevice::FileModificationTime);
  touched.close();
  d = QDate(2026, 12, 29);
  EXPECT_EQ(CheckHoliday(d), QDate(2026, 12, 29));
  // Three holidays in a row give three messages and carry the date into 2027.
  writeFile("/Holidays.txt", "#2026-12-29#\r\n#2026-12-30#\r\n#2026-12-31#\r\n");
  for (int i = 0; i < 3; ++i) messages.expect(MsgAnswer::Ok);
  d = QDate(2026, 12, 29);
  EXPECT_EQ(CheckHoliday(d), QDate(2027, 1, 1));
}

}  // namespace
