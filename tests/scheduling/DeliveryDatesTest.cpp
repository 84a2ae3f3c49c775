/*
 * Checks NextDeliveryDate on seven-character frequency codes with a fixed today, including how the
 * ckOnDay and WorkDays settings change the result, along with the frequency names and code
 * validity. It also checks how RescheduleOrDeleteDelivery and the start-up LoadDeliveries scan
 * rewrite, delete or keep delivery files after scripted answers. The fixtures reset WorkDays to 7
 * and ckOnDay to 0 because both are settings shared across tests. A code of six zeros and a final
 * digit from 0 to 6 names a fixed period; other valid codes are day masks read from Sunday.
 */
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "platform/Clock.h"
#include "scheduling/DeliveryDates.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "tests/support/ProgramTest.h"
#include <QDir>

using namespace DeliverySlipRoutines;
namespace M = OmbrelDeliveryMasterModule;

namespace {

// M/d/yyyy without leading zeros, the form NextDeliveryDate returns.
QString Text(const QDate& d) { return d.toString(QStringLiteral("M/d/yyyy")); }

class NextDateTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    M::WorkDays = 7;
    LiveSettings().ckOnDay = 0;
  }
};

TEST_F(NextDateTest, TheSeriesStepsOnToTodayOrLater) {
  struct Case {
    const char* what;
    QDate today;
    QDate start;
    const char* code;
    quint8 onDay;
    qint16 workDays;
    QDate expected;
  };
  const QDate dec14(2026, 12, 14);
  // Traces: weekly from 11/29 steps 12/6, 12/13, 12/20. Monthly from 1/31 clamps to 2/28 and keeps
  // day 28. With ckOnDay, 4/28 moves to Saturday 5/2 in its week, and to Monday 5/4 with a
  // five-day week. The aligned 3/30 falls before today 4/2, and the result is 4/6. A leap-day
  // start gives 2/28 in each later year.
  const Case cases[] = {
      {"weekly, 15 days ago", dec14, dec14.addDays(-15), "0000001", 0, 7, dec14.addDays(6)},
      {"daily, 3 days ago", dec14, dec14.addDays(-3), "0000000", 0, 7, dec14},
      {"daily, dated today", dec14, dec14, "0000000", 0, 7, dec14.addDays(1)},
      {"every two weeks, due today", QDate(2026, 4, 15), QDate(2026, 4, 1), "0000002", 0, 7, QDate(2026, 4, 15)},
      {"monthly from 31 January", QDate(2026, 4, 5), QDate(2026, 1, 31), "0000003", 0, 7, QDate(2026, 4, 28)},
      {"monthly, same weekday", QDate(2026, 4, 5), QDate(2026, 1, 31), "0000003", 1, 7, QDate(2026, 5, 2)},
      {"monthly, same weekday, Mon-Fri", QDate(2026, 4, 5), QDate(2026, 1, 31), "0000003", 1, 5, QDate(2026, 5, 4)},
      {"monthly, aligned before today", QDate(2026, 4, 2), QDate(2026, 3, 2), "0000003", 1, 7, QDate(2026, 4, 6)},
      {"quarterly", QDate(2026, 3, 1), QDate(2025, 11, 30), "0000004", 0, 7, QDate(2026, 5, 28)},
      {"semi-annually", QDate(2026, 3, 1), QDate(2025, 8, 31), "0000005", 0, 7, QDate(2026, 8, 28)},
      {"annually from a leap day", QDate(2026, 3, 1), QDate(2024, 2, 29), "0000006", 0, 7, QDate(2027, 2, 28)},
      {"mask, stored yesterday", QDate(2026, 4, 14), QDate(2026, 4, 13), "0101010", 0, 7, QDate(2026, 4, 15)},
      {"mask, past, due on a Friday", QDate(2026, 4, 17), QDate(2026, 4, 13), "0101010", 0, 7, QDate(2026, 4, 17)},
      {"mask, done on its day", QDate(2026, 4, 17), QDate(2026, 4, 17), "0101010", 0, 7, QDate(2026, 4, 20)},
      {"mask, future occurrence", QDate(2026, 4, 14), QDate(2026, 4, 22), "0101010", 0, 7, QDate(2026, 4, 24)},
      {"mask not aligned", QDate(2026, 4, 14), QDate(2026, 4, 13), "0101010", 1, 7, QDate(2026, 4, 15)},
      {"mask, Saturday only is weekly", QDate(2026, 4, 14), QDate(2026, 4, 11), "0000001", 0, 7, QDate(2026, 4, 18)},
      {"mask, Sunday and Saturday", QDate(2026, 4, 14), QDate(2026, 4, 12), "1000001", 0, 7, QDate(2026, 4, 18)},
      {"weekly onto a Saturday, Mon-Fri", QDate(2026, 6, 1), QDate(2026, 5, 30), "0000001", 0, 5, QDate(2026, 6, 8)},
  };
  for (const Case& c : cases) {
    Clock::SetToday(c.today);
    LiveSettings().ckOnDay = c.onDay;
    M::WorkDays = c.workDays;
    // Today comes from Clock, so each case sets it first; the settings are set per case as well.
    EXPECT_EQ(NextDeliveryDate(Text(c.start), c.code), Text(c.expected)) << c.what;
  }
}

TEST_F(NextDateTest, ACodeOrDateThatGivesNoNextDateIsReported) {
  // Empty, out-of-range, non-digit and eight-character codes give no next date. "1" (Sundays only)
  // and "0100000" do.
  const std::pair<const char*, bool> codes[] = {
      {"", false},         {"0000009", false}, {"abc", false}, {"00000001", false},
      {"0000000x", false}, {"1", true},        {"0100000", true}};
  for (const auto& [code, hasNext] : codes) {
    EXPECT_EQ(HasNextDate(code), hasNext) << code;
    EXPECT_EQ(NextDeliveryDate("12/1/2026", code).has_value(), hasNext) << code;
  }
  EXPECT_EQ(NextDeliveryDate("12/1/2026", "1"), QStringLiteral("12/20/2026"));  // Sundays only
  // An unreadable start date gives no next date even for a valid code.
  EXPECT_FALSE(NextDeliveryDate("someday", "0000001").has_value());
}

TEST_F(NextDateTest, HolidaysApplyToTheNextDate) {
  writeFile("/Holidays.txt", "#2026-12-21#\r\n");
  messages.expect(MsgAnswer::Ok);
  // The weekly step lands on the 12/21 holiday, which moves it to 12/22 with one message.
  EXPECT_EQ(NextDeliveryDate("12/14/2026", "0000001"), QStringLiteral("12/22/2026"));  // 12/21 is a holiday
  EXPECT_EQ(messages.prompts.size(), 1u);
}

TEST(FrequencyNameTest, NamesOfTheCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "One Time"},           {"0000000", "Daily"},     {"0000001", "Weekly"},
      {"0000002", "Bi-Monthly"},  {"0000003", "Monthly"},   {"0000004", "Quarterly"},
      {"0000005", "Semi-Annually"}, {"0000006", "Annually"}, {"1000001", "Multiple Days"},
      {"0101010", "Multiple Days"}, {"0000007", "Multiple Days"}};
  // A final 1 is not enough: "1000001" names several days, and the final digit 7 is past the named
  // periods.
  for (const auto& [code, name] : cases) EXPECT_EQ(FrequencyName(code), QString::fromLatin1(name)) << code;
}

// A delivery file with the given date, recurring flag and code.
QByteArray Delivery(const char* slip, const char* date, const char* recurring, const char* code) {
  QByteArray b;
  for (const char* line : {slip, date, "08:00am", recurring, code, "Van 1", "A100", "Harbour Bakery", "", ""})
    b += QByteArray(line) + "\r\n";
  for (int i = 0; i < 12; ++i) b += "\"x\"\r\n";
  return b;
}

class RescheduleTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    M::WorkDays = 7;
    LiveSettings().ckOnDay = 0;
    QDir(path("/")).mkpath("OmbrelDelivery/Deliveries");
    QDir(path("/")).mkpath("OmbrelDelivery/DeliveryItems");
  }
  // Writes both the delivery file and an items file with a count of 0 and a $0.00 total.
  void add(const char* slip, const char* date, const char* recurring, const char* code) {
    writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(QLatin1String(slip)),
              Delivery(slip, date, recurring, code));
    writeFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(QLatin1String(slip)),
              QByteArray(slip) + "\r\n0\r\n\"$0.00\"\r\n");
  }
  QByteArray delivery(const char* slip) {
    return readFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(QLatin1String(slip)));
  }
};

TEST_F(RescheduleTest, NoMovesARecurringDeliveryToItsNextDateChangingLineTwoOnly) {
  add("20260001", "12/7/2026", "false", "0000001");  // lower case counts as recurring
  const QByteArray before = delivery("20260001");
  // No to the delete question, then Ok to the rescheduled notice.
  messages.expect(MsgAnswer::No);
  messages.expect(MsgAnswer::Ok);
  RescheduleOrDeleteDelivery("20260001", "12/7/2026", "false", "0000001");
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Would you like to DELETE the Recurring Slip?"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delete a Recurring Slip"));
  EXPECT_EQ(messages.prompts[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("The Recurring Delivery Slip has been Rescheduled"));
  // Built by swapping only the date in the stored bytes, so any other change to the file fails the
  // test.
  QByteArray expected = before;
  expected.replace("12/7/2026", "12/14/2026");
  EXPECT_EQ(delivery("20260001"), expected);
  EXPECT_TRUE(exists("/OmbrelDelivery/DeliveryItems/20260001.txt"));
}

// Return answers the question with its default button, No: the standing
// order stays and moves on to its next date.
TEST_F(RescheduleTest, ReturnOnTheDeleteQuestionKeepsARecurringDelivery) {
  add("20260001", "12/7/2026", "True", "0000001");
  // Answers with Return, which takes the question's default button.
  messages.expectReturn();
  messages.expect(MsgAnswer::Ok);
  RescheduleOrDeleteDelivery("20260001", "12/7/2026", "True", "0000001");
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Would you like to DELETE the Recurring Slip?"));
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("The Recurring Delivery Slip has been Rescheduled"));
  EXPECT_TRUE(delivery("20260001").contains("12/14/2026"));
  EXPECT_TRUE(exists("/OmbrelDelivery/DeliveryItems/20260001.txt"));
}

TEST_F(RescheduleTest, YesDeletesBothFilesAndSaysSoWithTheDateAsStored) {
  add("20260002", "12/07/2026", "True", "0000003");
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Ok);
  RescheduleOrDeleteDelivery("20260002", "12/07/2026", "True", "0000003");
  EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20260002.txt"));
  EXPECT_FALSE(exists("/OmbrelDelivery/DeliveryItems/20260002.txt"));
  // The message quotes the date as stored, leading zero included.
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Delivery Slip 20260002 scheduled for 12/07/2026 has been Deleted"));
}

TEST_F(RescheduleTest, OneTimeDeliveriesGoOnlyWhenTheDeleteOptionIsTicked) {
  add("20260003", "12/1/2026", "False", "");
  LiveSettings().ckDelete = 0;
  // With ckDelete off, repeated scans leave the past one-time delivery as it is and ask nothing.
  for (int scan = 0; scan < 3; ++scan) LoadDeliveries(true);
  EXPECT_EQ(ScheduledCount(), 1);
  EXPECT_EQ(delivery("20260003"), Delivery("20260003", "12/1/2026", "False", ""));
  EXPECT_TRUE(messages.prompts.empty());

  LiveSettings().ckDelete = 1;
  messages.expect(MsgAnswer::Ok);
  LoadDeliveries(true);
  EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20260003.txt"));
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Delivery Slip 20260003 scheduled for 12/1/2026 has been Deleted"));
}

TEST_F(RescheduleTest, AnUnreadableFrequencyLeavesTheDeliveryAndNamesTheSlip) {
  add("20260004", "12/1/2026", "True", "");
  const QByteArray before = delivery("20260004");
  messages.expect(MsgAnswer::No);
  messages.expect(MsgAnswer::Ok);
  RescheduleOrDeleteDelivery("20260004", "12/1/2026", "True", "");
  EXPECT_EQ(delivery("20260004"), before);
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_TRUE(messages.prompts[1].text.contains(u"20260004"));
}

TEST_F(RescheduleTest, TheStartUpScanHandlesPastDeliveriesInSlipOrderAndRescans) {
  add("20260010", "12/10/2026", "True", "0000001");  // moves to 12/17
  add("20260009", "12/13/2026", "False", "");          // deleted (ckDelete is ticked)
  add("20260011", "12/14/2026", "True", "0000001");  // today: left alone
  add("20260008", "11/30/2026", "True", "0000003");  // deleted on Yes
  // Slips are handled in number order: 20260008 (delete question, Yes, then its deleted notice),
  // 20260009 (deleted notice), 20260010 (No, then its rescheduled notice). That is five prompts.
  messages.expect(MsgAnswer::Yes);  // 20260008
  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::Ok);   // 20260009 deleted
  messages.expect(MsgAnswer::No);   // 20260010
  messages.expect(MsgAnswer::Ok);
  LoadDeliveries(true);
  ASSERT_EQ(messages.prompts.size(), 5u);
  EXPECT_EQ(messages.prompts[2].text, QStringLiteral("Delivery Slip 20260009 scheduled for 12/13/2026 has been Deleted"));
  // The table shows the files as they are now.
  ASSERT_EQ(ScheduledCount(), 2);
  EXPECT_EQ(Scheduled()[0].FileStem, QStringLiteral("20260010"));
  EXPECT_EQ(Scheduled()[0].Date, QStringLiteral("12/17/2026"));
  EXPECT_EQ(Scheduled()[1].FileStem, QStringLiteral("20260011"));
}

}  // namespace
