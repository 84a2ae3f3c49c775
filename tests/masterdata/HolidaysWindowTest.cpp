/*
 * Drives the holiday window through the program's form registry and a fake message box, and checks
 * the list it shows against the text files it reads and writes. Each date is stored as one
 * "#yyyy-MM-dd#" line ending in CR LF, as built by Line, and Listed reads the list widget back as
 * month/day/year texts. Tests open the window with shown(), act by clicking calendar dates or the
 * three buttons, and queue one answer for each prompt they expect before the click that raises it.
 * The last test arms FileFaults to fail one file change at a time, and TearDown switches faults
 * off so none outlasts its test.
 */
#include "core/files/FileFaults.h"
#include "core/hub/MainMenu.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "masterdata/frmHolidays.h"
#include "platform/Forms.h"
#include "tests/support/ProgramTest.h"

#include <QCalendarWidget>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace {

class HolidaysWindowTest : public ProgramTest {
 protected:
  // Turns injected file faults off before the base teardown, even when an assertion ended the test
  // early, so a fault armed here never reaches the next test's file work.
  void TearDown() override {
    FileFaults::Off();
    ProgramTest::TearDown();
  }
  // Fetches the one registered window and shows it; showing is what loads and prunes the holiday
  // file, so every test that reads the list calls this first.
  frmHolidays& shown() {
    frmHolidays& w = Forms::Get<frmHolidays>();
    Forms::ShowForm(w);
    return w;
  }
  // Reads the list widget's rows in display order, so comparisons also check the order the dates
  // were added in.
  static QStringList Listed(const frmHolidays& w) {
    QStringList out;
    for (int i = 0; i < w.lstHolidays->count(); ++i) out << w.lstHolidays->item(i)->text();
    return out;
  }
  // Builds the exact bytes of one stored date, #yyyy-MM-dd# followed by CR LF, which is the form
  // the window writes back.
  static QByteArray Line(const QDate& d) { return "#" + d.toString(Qt::ISODate).toLatin1() + "#\r\n"; }
};

TEST_F(HolidaysWindowTest, ActivationDropsPastDatesAndLinesThatAreNoDate) {
  const QDate today = Today(), nextMonth = Today().addMonths(1);
  // Yesterday and the garbage line must be dropped while today and a month ahead survive, and the
  // rewritten file must lose the dropped lines too.
  writeFile("/Holidays.txt", Line(today.addDays(-1)) + Line(today) + "garbage\r\n" + Line(nextMonth));
  // A copy under /Backup exists before opening so the test can see that the rewrite removes it.
  writeFile("/Backup/Holidays.txt", Line(today.addDays(-1)));
  frmHolidays& w = shown();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Block Holidays"));
  EXPECT_EQ(Listed(w), (QStringList{"12/14/2026", "1/14/2027"}));
  EXPECT_EQ(readFile("/Holidays.txt"), Line(today) + Line(nextMonth));
  EXPECT_FALSE(exists("/Backup/Holidays.txt"));
  EXPECT_EQ(w.MonthView1->selectedDate(), today);
  EXPECT_EQ(w.MonthView1->toolTip(), QStringLiteral("Click to add a date to  the list"));
}

TEST_F(HolidaysWindowTest, AClickAddsAFutureDateOnceAndRefusesThePast) {
  namespace M = OmbrelDeliveryMasterModule;
  frmHolidays& w = shown();
  EXPECT_FALSE(exists("/Holidays.txt"));  // opening the window makes no file
  const QDate future(2027, 3, 1);
  struct Click {
    QDate date;
    int beeps;
    int listed;
  };
  // Each row holds the running totals after its click: a new future date is added with no beep,
  // the same date again beeps, yesterday beeps, and today is accepted as the second entry.
  const Click clicks[] = {{future, 0, 1}, {future, 1, 1}, {Today().addDays(-1), 2, 1}, {Today(), 2, 2}};
  for (const Click& c : clicks) {
    w.MonthView1_DateClick(c.date);
    EXPECT_EQ(messages.beeps, c.beeps) << c.date.toString().toStdString();
    EXPECT_EQ(w.lstHolidays->count(), c.listed);
  }
  // The list keeps click order, so today, added later, follows the future date.
  EXPECT_EQ(Listed(w), (QStringList{"3/1/2027", "12/14/2026"}));
  // A refused date beeps whatever the alarm switch says.
  M::AlarmsOn = false;
  w.MonthView1_DateClick(future);
  EXPECT_EQ(messages.beeps, 3);
}

TEST_F(HolidaysWindowTest, SaveWritesTheListAndRedoDeletesTheFile) {
  frmHolidays& w = shown();
  // Answers are consumed in order: first the Saved notice, then the main menu's product prompt
  // raised once the window leaves.
  messages.expect(MsgAnswer::Ok);  // saved
  messages.expect(MsgAnswer::Ok);  // the main menu asks for a product
  w.cmdHolidays[1]->click();
  EXPECT_EQ(messages.prompts.front().text, QStringLiteral("The Holiday List has been Saved"));
  EXPECT_EQ(messages.prompts.front().title, QStringLiteral("OmbrelDeliveryScheduler"));
  EXPECT_TRUE(exists("/Holidays.txt"));
  // An empty list still saves, as a zero-byte file rather than no file.
  EXPECT_EQ(readFile("/Holidays.txt").size(), 0);
  EXPECT_FALSE(Forms::IsLoaded<frmHolidays>());  // the window is unloaded when left
  // Processes the deferred destruction of the unloaded window, so shown() below builds a fresh
  // window that reads the files again.
  ProcessDeletes();

  // A lost file comes back from its copy when the window opens.
  QFile::remove(path("/Holidays.txt"));
  writeFile("/Backup/Holidays.txt", Line(Today()));
  frmHolidays& again = shown();
  EXPECT_EQ(Listed(again), QStringList{"12/14/2026"});
  again.MonthView1_DateClick(Today().addDays(3));
  // Answering No to the clear prompt leaves both dates in place.
  messages.expect(MsgAnswer::No);
  again.cmdHolidays[2]->click();
  EXPECT_EQ(again.lstHolidays->count(), 2);
  // Opening rewrote the file and removed the copy, so a copy is written again to prove that Redo
  // deletes it as well.
  writeFile("/Backup/Holidays.txt", Line(Today()));
  messages.expect(MsgAnswer::Yes);
  again.cmdHolidays[2]->click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This will DELETE all Holidays"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Clear Holiday List"));
  EXPECT_EQ(messages.prompts.back().defaultButton, MsgAnswer::No);
  EXPECT_EQ(again.lstHolidays->count(), 0);
  EXPECT_FALSE(exists("/Holidays.txt"));
  EXPECT_FALSE(exists("/Backup/Holidays.txt"));
  // Clearing keeps the window open, unlike Save.
  EXPECT_TRUE(again.isVisible());
}

TEST_F(HolidaysWindowTest, MenuLeavesWithoutSavingAndShowsTheMainMenu) {
  // No answer is queued for a product prompt here; these space-filled files are what the main menu
  // finds when it opens.
  writeFile("/OMInventoriedItems.txt", QByteArray(104, ' '));
  writeFile("/Vehicles.txt", QByteArray(137, ' '));
  writeFile("/CustomerData.txt", QByteArray(328, ' '));
  writeFile("/Holidays.txt", Line(Today().addDays(1)));
  frmHolidays& w = shown();
  // This added date is never saved, so the reopened window must show only the stored one.
  w.MonthView1_DateClick(Today().addDays(2));
  w.cmdHolidays[0]->click();
  EXPECT_TRUE(MainMenu::Window().isVisible());
  ProcessDeletes();
  frmHolidays& again = shown();
  EXPECT_EQ(Listed(again), QStringList{"12/15/2026"});
  EXPECT_EQ(readFile("/Holidays.txt"), Line(Today().addDays(1)));
}

TEST_F(HolidaysWindowTest, ALongListStillRefusesADuplicate) {
  QByteArray file;
  // One line per day from today on, all of them current or future, so none is dropped at open.
  for (int i = 0; i < 300; ++i) file += Line(Today().addDays(i));
  writeFile("/Holidays.txt", file);
  frmHolidays& w = shown();
  ASSERT_EQ(w.lstHolidays->count(), 300);
  w.MonthView1_DateClick(Today());
  EXPECT_EQ(messages.beeps, 1);
  EXPECT_EQ(w.lstHolidays->count(), 300);
  // Day 300 is one past the last stored day, so it is new and is added.
  w.MonthView1_DateClick(Today().addDays(300));
  EXPECT_EQ(w.lstHolidays->count(), 301);
}

// Every write of the window made to fail in turn: the file stays as it was
// or becomes what was asked, the operator is told what was not saved, no
// "Saved" is shown for nothing, and the list shows the file's dates.
TEST_F(HolidaysWindowTest, AFailedWriteIsToldAndTheListShowsWhatTheFileHolds) {
  const QDate past = Today().addDays(-1), soon = Today().addDays(1), added = Today().addDays(5);
  const QByteArray start = Line(past) + Line(soon);
  const QByteArray copy = Line(Today().addDays(9));
  const QString notSaved = QStringLiteral("The Holiday List could not be Saved");
  const QString notDeleted = QStringLiteral("The Holiday List could not be Deleted");
  enum Op { Open, Save, Redo };
  struct Case {
    Op op;
    int fail;  // the file-changing operation made to fail
    const char* message;  // the one message shown; null: none
    QByteArray file;      // "-": no file
    QByteArray backup;
    QStringList listed;
    bool stillOpen;
  };
  const QStringList soonOnly{"12/15/2026"}, soonAndAdded{"12/15/2026", "12/19/2026"};
  // On Open, failing write 1 (the rewrite) keeps the past date in the file while the list already
  // drops it, and failing write 2 (removing the copy) shows nothing. Save and Redo fail their
  // first or second file change, and only a Save whose file was written closes the window.
  const Case cases[] = {
      // Opening the window rewrites the file without its past dates.
      {Open, 1, "notSaved", start, copy, soonOnly, true},
      {Open, 2, nullptr, Line(soon), copy, soonOnly, true},  // only the copy stays
      // Save: the new file, then its copy removed.
      {Save, 1, "notSaved", Line(soon), copy, soonAndAdded, true},
      {Save, 2, "The Holiday List has been Saved", Line(soon) + Line(added), copy, {}, false},
      // Redo: the copy, then the file.
      {Redo, 1, "notDeleted", Line(soon), copy, soonOnly, true},
      {Redo, 2, "notDeleted", Line(soon), "-", soonOnly, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "operation " << c.op << ", write " << c.fail);
    // Each case starts from an unloaded window whose deletion has been processed and from an empty
    // prompt log, so no state carries between rows.
    if (Forms::IsLoaded<frmHolidays>()) Forms::Unload(Forms::Get<frmHolidays>());
    ProcessDeletes();
    messages.prompts.clear();
    writeFile("/Holidays.txt", start);
    writeFile("/Backup/Holidays.txt", copy);
    // Save and Redo need an open window; opening rewrites the file to the soon line alone and
    // removes the copy, which is then put back so the second file change has something to remove.
    if (c.op != Open) {
      shown();
      writeFile("/Backup/Holidays.txt", copy);
    }
    // Armed only now, so none of the setup writes above is the one that fails.
    FileFaults::FailOperation(c.fail);
    if (c.op == Open) {
      if (c.message) messages.expect(MsgAnswer::Ok);
      shown();
    } else if (c.op == Save) {
      Forms::Get<frmHolidays>().MonthView1_DateClick(added);
      messages.expect(MsgAnswer::Ok);
      if (!c.stillOpen) messages.expect(MsgAnswer::Ok);  // the main menu asks for a product
      Forms::Get<frmHolidays>().cmdHolidays[1]->click();
    } else {
      messages.expect(MsgAnswer::Yes);
      messages.expect(MsgAnswer::Ok);
      Forms::Get<frmHolidays>().cmdHolidays[2]->click();
    }
    // Confirms the fault actually fired, so a case cannot pass by never reaching the file change
    // it was meant to break.
    EXPECT_TRUE(FileFaults::Tripped());
    FileFaults::Off();

    // The clear confirmation and the product prompt are expected in some cases, so they are
    // filtered out and only the outcome message is compared.
    QStringList shownTexts;
    for (const MessagePrompt& p : messages.prompts)
      if (p.text != QStringLiteral("This will DELETE all Holidays") &&
          p.text != QStringLiteral("Create at least One Deliverable Product Now"))
        shownTexts << p.text;
    // Turns the placeholder names in the table into the real message texts; any other text is used
    // as it stands.
    const QString expected = !c.message ? QString()
                             : QLatin1String(c.message) == QLatin1String("notSaved")   ? notSaved
                             : QLatin1String(c.message) == QLatin1String("notDeleted") ? notDeleted
                                                                                       : QLatin1String(c.message);
    EXPECT_EQ(shownTexts, expected.isEmpty() ? QStringList() : QStringList{expected});
    // Failure messages carry the window's title; the Saved notice is skipped because it carries a
    // different one.
    if (!expected.isEmpty() && expected != QStringLiteral("The Holiday List has been Saved")) {
      for (const MessagePrompt& p : messages.prompts)
        if (p.text == expected) {
          EXPECT_EQ(p.title, QStringLiteral("Block Holidays"));
        }
    }
    // A missing file reads as "-", so the table can state absence in the same column as the
    // contents.
    EXPECT_EQ(exists("/Holidays.txt") ? readFile("/Holidays.txt") : QByteArray("-"), c.file);
    EXPECT_EQ(exists("/Backup/Holidays.txt") ? readFile("/Backup/Holidays.txt") : QByteArray("-"), c.backup);
    EXPECT_EQ(Forms::IsLoaded<frmHolidays>(), c.stillOpen);
    if (c.stillOpen) {
      EXPECT_EQ(Listed(Forms::Get<frmHolidays>()), c.listed);
    }
  }
}

}  // namespace
