#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "platform/Clock.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <map>
#include <utility>

using namespace DeliverySlipRoutines;

namespace {

const QDate kToday(2026, 12, 14);

QByteArray Delivery(const char* slip, const char* date, const char* recurring, const char* code) {
  QByteArray b;
  for (const char* line : {slip, date, "08:00am", recurring, code, "Van 1", "A100", "Harbour Bakery", "PO 7", ""})
    b += QByteArray(line) + "\r\n";
  for (int i = 0; i < 12; ++i) b += "\"Harbour Bakery, 12 Quay Street\"\r\n";
  return b;
}

struct Slip {
  const char* slip;
  const char* date;
  const char* recurring;
  const char* code;
  const char* next;  // the date it moves to; nullptr: deleted (one time, ckDelete ticked)
};

// Three weekly deliveries that move on and a one-time one that goes.
const Slip kSlips[] = {
    {"20260001", "12/7/2026", "True", "0000001", "12/14/2026"},
    {"20260002", "12/8/2026", "False", "", nullptr},
    {"20260003", "12/9/2026", "True", "0000001", "12/16/2026"},
    {"20260004", "12/10/2026", "True", "0000001", "12/17/2026"},
};

class PastDeliveryBatchTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Clock::SetToday(kToday);
    OmbrelDeliveryMasterModule::WorkDays = 7;
    LiveSettings().ckOnDay = 0;
    LiveSettings().ckDelete = 1;
    fresh();
  }
  void TearDown() override {
    FileFaults::Off();
    BasicDiskRoutines::WaitForRemovals();
    ProgramTest::TearDown();
  }
  void fresh() {
    QDir(path("/OmbrelDelivery")).removeRecursively();
    QDir(path("/")).mkpath("OmbrelDelivery/Deliveries");
    QDir(path("/")).mkpath("OmbrelDelivery/DeliveryItems");
    for (const Slip& s : kSlips) {
      writeFile(file(s), Delivery(s.slip, s.date, s.recurring, s.code));
      writeFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(QLatin1String(s.slip)), "0\r\n");
    }
  }
  static QString file(const Slip& s) { return QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(QLatin1String(s.slip)); }
  static QByteArray moved(const Slip& s) { return Delivery(s.slip, s.next, s.recurring, s.code); }
  // Each delivery is its old or its new self; the number that are new. A
  // delivery to be deleted is gone, or, when its delete may have failed, old.
  int checkOldOrNew(bool deleteMayHaveFailed = false) {
    int moves = 0;
    for (const Slip& s : kSlips) {
      if (!s.next) {
        if (deleteMayHaveFailed && exists(file(s)))
          EXPECT_EQ(readFile(file(s)), Delivery(s.slip, s.date, s.recurring, s.code));
        else
          EXPECT_FALSE(exists(file(s))) << s.slip;
        continue;
      }
      const QByteArray now = readFile(file(s));
      const bool isNew = now == moved(s);
      EXPECT_TRUE(isNew || now == Delivery(s.slip, s.date, s.recurring, s.code)) << s.slip << ": " << now.constData();
      moves += isNew;
    }
    return moves;
  }
  // The deliveries folder holds the delivery files and nothing else.
  void expectOnlyDeliveryFiles() {
    BasicDiskRoutines::WaitForRemovals();
    const QStringList names = QDir(path("/OmbrelDelivery/Deliveries")).entryList(QDir::Files);
    for (const QString& name : names) EXPECT_TRUE(name.endsWith(u".txt")) << name.toStdString();
  }
  void answerEach(int recurringQuestions) {
    for (int i = 0; i < recurringQuestions; ++i) {
      messages.expect(MsgAnswer::No);
      messages.expect(MsgAnswer::Ok);
    }
  }
};

TEST_F(PastDeliveryBatchTest, ACrashBeforeOrAmongTheRenamesLeavesOldOrNewAndTheNextStartFinishesOrRedoes) {
  // -1: stopped with the new files written but not yet marked complete;
  // k >= 0: stopped after the first k renames.
  for (const int stop : {-1, 0, 1, 2, 3}) {
    SCOPED_TRACE(stop);
    fresh();
    messages.prompts.clear();
    // The three questions and the one-time delivery's deleted message; a stop
    // before the moved files are all in place says nothing of them.
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::No}) messages.expect(a);
    FileFaults::StopBatchAfterRenames(stop);
    LoadDeliveries(true);
    FileFaults::Off();
    EXPECT_EQ(messages.prompts.size(), 4u);
    EXPECT_EQ(checkOldOrNew(), std::max(stop, 0));

    // The next start: what was marked complete is finished without a word;
    // what was not is asked again, and only that.
    messages.prompts.clear();
    const int askedAgain = stop < 0 ? 3 : 0;
    answerEach(askedAgain);
    BasicDiskRoutines::FinishInterruptedReplacement();
    LoadDeliveries(true);
    EXPECT_EQ(messages.prompts.size(), size_t(2 * askedAgain));
    EXPECT_EQ(checkOldOrNew(), 3);
    ASSERT_EQ(ScheduledCount(), 3);
    EXPECT_EQ(Scheduled()[0].Date, QStringLiteral("12/14/2026"));
    EXPECT_EQ(Scheduled()[2].Date, QStringLiteral("12/17/2026"));
    expectOnlyDeliveryFiles();
  }
}

// Records, at every prompt, which delivery files have changed so far.
class WatchingMessages : public ScriptedMessages {
 public:
  std::function<int()> changed;
  std::vector<int> changedAtPrompt;
  MsgAnswer message(const MessagePrompt& prompt) override {
    changedAtPrompt.push_back(changed());
    return ScriptedMessages::message(prompt);
  }
};

// The questions and the messages that come with them keep the table's order,
// and no file moves before every question is answered; a delivery is said to
// be rescheduled only once its new file is in place, after the last question,
// in the same order.
TEST_F(PastDeliveryBatchTest, QuestionsKeepTheirOrderAndEachDeliveryIsSaidRescheduledOnlyOnceItIs) {
  writeFile("/Holidays.txt", "#2026-12-16#\r\n");  // 20260003 moves past it
  WatchingMessages watch;
  watch.changed = [&] {
    int n = 0;
    for (const Slip& s : kSlips)
      if (s.next && readFile(file(s)) != Delivery(s.slip, s.date, s.recurring, s.code)) ++n;
    return n;
  };
  InstallMessageService(&watch);
  for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::Ok,
                      MsgAnswer::Ok, MsgAnswer::Ok})
    watch.expect(a);
  LoadDeliveries(true);
  InstallMessageService(&messages);

  const QString question = QStringLiteral("Would you like to DELETE the Recurring Slip?");
  const QString rescheduled = QStringLiteral("The Recurring Delivery Slip has been Rescheduled");
  const QStringList expected = {question,
                                QStringLiteral("Delivery Slip 20260002 scheduled for 12/8/2026 has been Deleted"),
                                question,
                                QStringLiteral("12/16/2026 is  a Scheduled Holiday\nA day will be added, then re-checked"),
                                question,
                                rescheduled,
                                rescheduled,
                                rescheduled};
  const std::vector<int> movedAtPrompt = {0, 0, 0, 0, 0, 3, 3, 3};
  ASSERT_EQ(watch.prompts.size(), size_t(expected.size()));
  for (qsizetype i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(watch.prompts[size_t(i)].text, expected[i]) << i;
    EXPECT_EQ(watch.changedAtPrompt[size_t(i)], movedAtPrompt[size_t(i)]) << i;
  }
  EXPECT_EQ(watch.pending(), 0);
  EXPECT_EQ(readFile(file(kSlips[2])), Delivery("20260003", "12/17/2026", "True", "0000001"));
  EXPECT_EQ(readFile(file(kSlips[0])), moved(kSlips[0]));
  expectOnlyDeliveryFiles();
}

TEST_F(PastDeliveryBatchTest, FilesOfTheFolderThatNoBatchMadeAreLeftAlone) {
  // Names that end like a batch's files but are not "<slip>.txt" plus the
  // suffix: the scan and its recovery must not take them for leftovers.
  const std::map<QString, QByteArray> foreign = {
      {QStringLiteral("notes.old"), "kept\r\n"},
      {QStringLiteral("Readme.new"), "kept too\r\n"},
      {QStringLiteral("20260001.new"), "not a staged file\r\n"},
      {QStringLiteral("A1.txt.old"), "nor this\r\n"},
  };
  for (const auto& [name, bytes] : foreign) writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/") + name, bytes);
  answerEach(3);
  messages.expect(MsgAnswer::Ok);
  LoadDeliveries(true);
  LoadDeliveries(false);
  BasicDiskRoutines::WaitForRemovals();
  EXPECT_EQ(checkOldOrNew(), 3);
  for (const auto& [name, bytes] : foreign) {
    const QString file = QStringLiteral("/OmbrelDelivery/Deliveries/") + name;
    ASSERT_TRUE(exists(file)) << name.toStdString();
    EXPECT_EQ(readFile(file), bytes) << name.toStdString();
  }
}

// Runs something of its own at the first prompt, as a window could while a
// question waits for its answer.
class ActingMessages : public ScriptedMessages {
 public:
  std::function<void()> atFirstPrompt;
  MsgAnswer message(const MessagePrompt& prompt) override {
    if (atFirstPrompt) std::exchange(atFirstPrompt, nullptr)();
    return ScriptedMessages::message(prompt);
  }
};

TEST_F(PastDeliveryBatchTest, ATableRescannedWhileAQuestionWaitsEndsAsAScanWouldFindTheFolder) {
  // A delivery stored meanwhile comes first in slip order and shifts every
  // entry of the table the questions were asked from.
  ActingMessages acting;
  acting.allowUnscripted(true);
  acting.atFirstPrompt = [&] {
    writeFile("/OmbrelDelivery/Deliveries/20250009.txt", Delivery("20250009", "12/20/2026", "True", "0000001"));
    LoadDeliveries(false);
  };
  InstallMessageService(&acting);
  LoadDeliveries(true);
  InstallMessageService(&messages);
  std::map<QString, QString> after;
  for (const ScheduledDelivery& e : Scheduled()) after[e.FileStem] = e.Date;
  LoadDeliveries(false);
  std::map<QString, QString> rescanned;
  for (const ScheduledDelivery& e : Scheduled()) rescanned[e.FileStem] = e.Date;
  EXPECT_EQ(after, rescanned);
  EXPECT_EQ(rescanned.size(), 4u);
  EXPECT_EQ(rescanned[QStringLiteral("20250009")], QStringLiteral("12/20/2026"));
  EXPECT_EQ(rescanned[QStringLiteral("20260004")], QStringLiteral("12/17/2026"));
}

TEST_F(PastDeliveryBatchTest, AFailureAtAnyFileOperationLeavesOldOrNewAndSaysWhichWasNotMoved) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    fresh();
    messages.prompts.clear();
    messages.allowUnscripted(true);  // No to every question, OK to every message
    FileFaults::FailOperation(k);
    LoadDeliveries(true);
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    const int moves = checkOldOrNew(true);
    if (tripped) {
      // A delivery that did not move is never reported as moved and left alone.
      int notMoved = 0;
      for (const MessagePrompt& p : messages.prompts)
        notMoved += p.text.contains(u"could not be rescheduled") || p.text.contains(u"could not be deleted");
      EXPECT_GE(notMoved, 3 - moves) << "moves " << moves;
    }
    // Every delivery that moved, and only those, is said to be rescheduled;
    // one that did not is told its new file could not be written, never that
    // its file is damaged.
    QStringList told;
    for (const MessagePrompt& p : messages.prompts) told << p.text;
    EXPECT_EQ(told.count(QStringLiteral("The Recurring Delivery Slip has been Rescheduled")), moves);
    for (const Slip& s : kSlips) {
      if (!s.next) continue;
      EXPECT_EQ(told.contains(QStringLiteral("Delivery Slip %1 could not be rescheduled: its file could not be "
                                             "written. It keeps its date.")
                                  .arg(QLatin1String(s.slip))),
                readFile(file(s)) != moved(s))
          << s.slip;
    }
    for (const QString& text : told) EXPECT_FALSE(text.contains(u"damaged")) << text.toStdString();
    BasicDiskRoutines::FinishInterruptedReplacement();  // the next start puts everything right
    LoadDeliveries(true);
    EXPECT_EQ(checkOldOrNew(), 3);
    expectOnlyDeliveryFiles();
    messages.allowUnscripted(false);
    if (!tripped) break;
  }
}

// A past delivery whose file cannot be read when it is to move on is left as
// it is, with its date, and the operator is told it was not rescheduled,
// never that its file is damaged; the others move on, and a later start
// that can read it moves it on too.
TEST_F(PastDeliveryBatchTest, APastDeliveryWhoseFileCannotBeReadNowKeepsItsDateAndIsNeverCalledDamaged) {
  messages.allowUnscripted(true);  // No to every question, OK to every message
  const Slip& unread = kSlips[2];
  // The scan reads it (the first read); the read that would move it fails.
  FileFaults::FailRead(QStringLiteral("Deliveries/20260003.txt"), 2);
  LoadDeliveries(true);
  FileFaults::Off();
  EXPECT_EQ(readFile(file(unread)), Delivery(unread.slip, unread.date, unread.recurring, unread.code));
  EXPECT_EQ(readFile(file(kSlips[0])), moved(kSlips[0]));
  EXPECT_EQ(readFile(file(kSlips[3])), moved(kSlips[3]));
  QStringList told;
  for (const MessagePrompt& p : messages.prompts) told << p.text;
  EXPECT_TRUE(told.contains(QStringLiteral("Delivery Slip 20260003 could not be rescheduled: its file could not be "
                                           "written. It keeps its date.")))
      << told.join(u'\n').toStdString();
  for (const QString& text : told) EXPECT_FALSE(text.contains(u"damaged")) << text.toStdString();
  LoadDeliveries(true);
  EXPECT_EQ(readFile(file(unread)), moved(unread));
  expectOnlyDeliveryFiles();
}

// Answers the question whether a recurring slip goes as told, OK to every message.
class AnsweringMessages : public ScriptedMessages {
 public:
  MsgAnswer toDelete = MsgAnswer::No;
  MsgAnswer message(const MessagePrompt& prompt) override {
    prompts.push_back(prompt);
    return prompt.buttons == MsgButtons::YesNo ? toDelete : MsgAnswer::Ok;
  }
};

// A past delivery that a change waiting for the next start names is neither
// asked about nor touched in that start, whatever the operator would answer:
// it keeps its file and its items, the operator is told it waits, and the
// start that finishes the change moves it on with its items.
TEST_F(PastDeliveryBatchTest, APastDeliveryAChangeWaitsForStaysWholeUntilTheStartThatFinishesIt) {
  const QString deliveries = QStringLiteral("/OmbrelDelivery/Deliveries/");
  const QString items = QStringLiteral("/OmbrelDelivery/DeliveryItems/");
  for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
    // Twenty weekly deliveries of last Monday, each with its items.
    QDir(path("/OmbrelDelivery")).removeRecursively();
    QStringList slips;
    for (int i = 1; i <= 20; ++i) {
      const QByteArray slip = QByteArray::number(20260000 + i);
      slips << QString::fromLatin1(slip);
      writeFile(deliveries + slip + ".txt", Delivery(slip.constData(), "12/7/2026", "True", "0000001"));
      writeFile(items + slip + ".txt", "items of " + slip);
    }
    AnsweringMessages answers;
    InstallMessageService(&answers);
    // A start whose move of the past deliveries stops after four renames ...
    FileFaults::StopBatchAfterRenames(4);
    LoadDeliveries(true);
    FileFaults::Off();
    // ... then a start where the rename onto 20260005.txt fails once: the
    // others are put in place and the list waits for the next start.
    FileFaults::FailOperation(1);
    BasicDiskRoutines::FinishInterruptedReplacement();
    FileFaults::Off();
    ASSERT_EQ(readFile(deliveries + "20260005.txt"), Delivery("20260005", "12/7/2026", "True", "0000001"));
    answers.prompts.clear();
    answers.toDelete = answer;
    LoadDeliveries(true);

    EXPECT_EQ(readFile(deliveries + "20260005.txt"), Delivery("20260005", "12/7/2026", "True", "0000001"));
    EXPECT_EQ(readFile(items + "20260005.txt"), QByteArray("items of 20260005"));
    QStringList told;
    for (const MessagePrompt& p : answers.prompts) told << p.text;
    EXPECT_EQ(told, QStringList{QStringLiteral("Delivery Slip 20260005 is waiting for a change to be finished at the "
                                               "next start of the program. Until then it cannot be posted, replaced, "
                                               "rescheduled or deleted.")});
    EXPECT_EQ(ScheduledCount(), 20);

    // The next start finishes the change: every delivery moved on, none
    // without its items, nothing asked.
    answers.prompts.clear();
    BasicDiskRoutines::FinishInterruptedReplacement();
    LoadDeliveries(true);
    EXPECT_TRUE(answers.prompts.empty());
    for (const QString& slip : slips) {
      const QByteArray moved = Delivery(slip.toLatin1().constData(), "12/14/2026", "True", "0000001");
      EXPECT_EQ(readFile(deliveries + slip + ".txt"), moved) << slip.toStdString();
      EXPECT_EQ(readFile(items + slip + ".txt"), "items of " + slip.toLatin1()) << slip.toStdString();
    }
    EXPECT_EQ(ScheduledCount(), 20);
    expectOnlyDeliveryFiles();
    InstallMessageService(&messages);
  }
}

}  // namespace
