#include "core/files/FileFaults.h"
#include "core/settings/SetupSettings.h"
#include "scheduling/DeliveryCounter.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/SaveSlip.h"
#include "tests/scheduling/PostingTestData.h"

#include <QDir>
#include <functional>
#include <map>

using namespace PostingTestData;
using DeliverySlipRoutines::ItemRow;
using DeliverySlipRoutines::SaveSlipAsOneTime;

namespace {

const std::vector<ItemRow> kRows = {{"2", "Bread", "$40.00", "$80.00"}, {"1", "Jam, strawberry", "$1,250.00", "$1,250.00"}};
const QString kSubtotal = QStringLiteral("$1,330.00");

// The items file the new slip gets.
QByteArray NewItems(const char* slip) {
  return QByteArray(slip) +
         "\r\n2\r\n2\r\nBread\r\n$40.00\r\n$80.00\r\n1\r\nJam, strawberry\r\n$1,250.00\r\n$1,250.00\r\n\"$1,330.00\"\r\n";
}

class SaveSlipTest : public PostingTest {
 protected:
  void TearDown() override {
    FileFaults::Off();
    PostingTest::TearDown();
  }
  QByteArray deliveryOf(const char* slip) const {
    return readFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(QLatin1String(slip)));
  }
  QByteArray itemsOf(const char* slip) const {
    return readFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(QLatin1String(slip)));
  }
};

TEST_F(SaveSlipTest, AOneTimeSlipIsReplacedByTheNewSlipWhateverTheDeleteOption) {
  LiveSettings().ckDelete = 0;
  // Lines 11 to 22 are copied as they stand, line ends and all.
  QByteArray source = DeliveryFile(kSlip, "12/18/2026", "False", "");
  const qsizetype tail = source.indexOf("\"Ann Baker\"");
  source = source.left(tail) + QByteArray(source.mid(tail)).replace("\r\n", "\n").replace("Quay", "Qu\x81y");
  writeFile("/OmbrelDelivery/Deliveries/20260005.txt", source);
  writeFile("/OmbrelDelivery/DeliveryItems/20260005.txt", ItemsFile(kSlip));
  writeFile("/OmbrelDelivery/Deliveries/20260001.txt", DeliveryFile("20260001", "12/18/2026", "False", ""));

  messages.expect(MsgAnswer::Ok);  // the source deleted
  EXPECT_EQ(SaveSlipAsOneTime(kSlip, kRows, kSubtotal), QStringLiteral("20260002"));

  QByteArray expected = "20260002\r\n12/18/2026\r\n08.00am\r\nFalse\r\n\r\nVan 1\r\nA100\r\nAnn Baker\r\n"
                        "Updated 12/14/2026\r\nBack door\r\n" +
                        source.mid(tail);
  EXPECT_EQ(deliveryOf("20260002"), expected);
  EXPECT_EQ(itemsOf("20260002"), NewItems("20260002"));
  EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20260005.txt"));
  EXPECT_FALSE(exists("/OmbrelDelivery/DeliveryItems/20260005.txt"));
  EXPECT_EQ(readFile("/ODDeliveryNo.txt"), QByteArray("20260003\r\n"));
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Delivery Slip 20260005 scheduled for 12/18/2026 has been Deleted"));
}

TEST_F(SaveSlipTest, ARecurringSlipIsOfferedForDeletionAndOtherwiseMovedOn) {
  for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
    emptyFolder();
    messages.prompts.clear();
    addDelivery(kSlip, "12/14/2026", "True", "0000001");
    messages.expect(answer);
    messages.expect(MsgAnswer::Ok);
    EXPECT_EQ(SaveSlipAsOneTime(kSlip, kRows, kSubtotal), QStringLiteral("20260001"));
    const QByteArray fresh = deliveryOf("20260001");
    // A one-time slip: no frequency code of its own, whatever the source had.
    EXPECT_TRUE(fresh.startsWith("20260001\r\n12/14/2026\r\n08.00am\r\nFalse\r\n\r\nVan 1\r\n")) << fresh.constData();
    EXPECT_EQ(itemsOf("20260001"), NewItems("20260001"));
    ASSERT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Would you like to DELETE the Recurring Slip?"));
    if (answer == MsgAnswer::No) {
      EXPECT_EQ(deliveryOf(kSlip), DeliveryFile(kSlip, "12/21/2026", "True", "0000001"));
      EXPECT_EQ(itemsOf(kSlip), ItemsFile(kSlip));
    } else {
      EXPECT_FALSE(exists("/OmbrelDelivery/Deliveries/20260005.txt"));
    }
  }
}

// The sources a saved slip comes from, and what becomes of each: a one-time
// slip goes; a recurring one goes or moves on, as the operator answers.
struct Source {
  const char* name;
  const char* date;
  const char* recurring;
  const char* code;
  MsgAnswer answer;       // to "Would you like to DELETE the Recurring Slip?"
  const char* movedTo;    // the date it moves on to; null when it goes
};
constexpr Source kSources[] = {
    {"one-time", "12/18/2026", "False", "", MsgAnswer::Ok, nullptr},
    {"recurring, deleted", "12/14/2026", "True", "0000001", MsgAnswer::Yes, nullptr},
    {"recurring, moved on", "12/14/2026", "True", "0000001", MsgAnswer::No, "12/21/2026"},
};

// The deliveries and their items: each file of the two folders with its bytes.
using Folders = std::map<QString, QByteArray>;

class SaveSlipStepsTest : public SaveSlipTest {
 protected:
  Folders folders() const {
    Folders files;
    for (const char* folder : {"/OmbrelDelivery/Deliveries/", "/OmbrelDelivery/DeliveryItems/"})
      for (const QString& name : QDir(path(QLatin1String(folder))).entryList(QDir::Files | QDir::Hidden))
        files[QLatin1String(folder) + name] = readFile(QLatin1String(folder) + name);
    return files;
  }
  // The same without what a change left beside the files (a new self, a
  // second name), which the next read of the folders takes away.
  Folders deliveries() const {
    Folders files = folders();
    std::erase_if(files, [](const auto& file) {
      return file.first.endsWith(QLatin1String(".new")) || file.first.endsWith(QLatin1String(".old"));
    });
    return files;
  }
  // The folder with the source alone and the counter at the new slip's number.
  void start(const Source& source) {
    emptyFolder();
    messages = ScriptedMessages();  // no answer left from a save refused before its question
    addDelivery(kSlip, source.date, source.recurring, source.code);
    writeFile("/ODDeliveryNo.txt", "20260001\r\n");
  }
  // The save's answer to the recurring slip's question, then Ok to every message.
  QString save(const Source& source) {
    messages.allowUnscripted(true);
    if (QLatin1String(source.recurring) == u"True") messages.expect(source.answer);
    return SaveSlipAsOneTime(kSlip, kRows, kSubtotal);
  }
  // What the next start does: unfinished changes finished, the deliveries read.
  void nextStart() {
    BasicDiskRoutines::FinishInterruptedReplacement();
    DeliverySlipRoutines::LoadDeliveries(false);
    BasicDiskRoutines::WaitForRemovals();
  }
  QString lastSaveSlipMessage() const { return lastPromptTitled(QStringLiteral("Save Slip")); }
  qint64 counter() const { return readFile("/ODDeliveryNo.txt").trimmed().toLongLong(); }
};

// A failure at any step of a saved slip (and, with it, a failure of the way
// back) leaves the order once: the source as it was and no new slip, as the
// message says, or the new slip with the source moved on or gone; a change
// left to the next start says so and that start settles it one of the two
// ways. The counter never moves back and never names a slip that stands.
TEST_F(SaveSlipStepsTest, AFailureAtAnyStepLeavesTheOrderOnceAndSaysWhich) {
  LiveSettings().ckDelete = 0;
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.name);
    start(source);
    const Folders before = folders();
    ASSERT_EQ(save(source), QStringLiteral("20260001"));
    const Folders saved = folders();
    ASSERT_EQ(saved.size(), source.movedTo ? 4u : 2u);
    EXPECT_EQ(saved.at("/OmbrelDelivery/DeliveryItems/20260001.txt"), NewItems("20260001"));
    if (source.movedTo) {
      EXPECT_EQ(saved.at("/OmbrelDelivery/Deliveries/20260005.txt"),
                DeliveryFile(kSlip, source.movedTo, source.recurring, source.code));
    }
    EXPECT_EQ(counter(), 20260002);

    // A second failure: none; the operation right after the first; or a stop
    // (every operation failing from then on, as on a disk that is full) one
    // to five operations after the first, somewhere on the way back.
    for (const int second : {0, 1, -1, -2, -3, -4, -5}) {
      int failures = 0;
      for (int k = 1;; ++k) {
        SCOPED_TRACE(testing::Message() << "operation " << k << ", second failure " << second);
        ASSERT_LT(k, 200);
        start(source);
        FileFaults::FailOperation(k);
        if (second > 0) FileFaults::AlsoFailOperation(k + second, false);
        if (second < 0) FileFaults::AlsoFailOperation(k - second, true);
        const QString slip = save(source);
        const bool tripped = FileFaults::Tripped();
        FileFaults::Off();
        if (!tripped) break;
        ++failures;
        const QString told = lastSaveSlipMessage();
        const bool atNextStart = told.contains(QLatin1String("next start"));
        if (slip.isEmpty() && !atNextStart) {
          // Told unchanged: so it is, now and after the next start.
          EXPECT_TRUE(told.endsWith(QLatin1String("No new slip was written and the delivery is unchanged.")))
              << told.toStdString();
          EXPECT_EQ(deliveries(), before);
        }
        nextStart();
        const Folders now = folders();
        EXPECT_TRUE(now == before || now == saved) << told.toStdString();
        if (!atNextStart) {
          EXPECT_EQ(now, slip.isEmpty() ? before : saved);
        }
        EXPECT_GE(counter(), now == saved ? 20260002 : 20260001);
        EXPECT_FALSE(exists("/Replacing.lst"));
      }
      EXPECT_GE(failures, 10);
    }
  }
}

// A stop of the program at any step of a saved slip leaves, after the next
// start, the order once: the source as it was and no new slip, or the new slip
// with its items and the source moved on or gone; nothing else beside them,
// and a counter that names no slip that stands.
TEST_F(SaveSlipStepsTest, AStopAtAnyStepLeavesTheOrderOnceAfterTheNextStart) {
  LiveSettings().ckDelete = 0;
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.name);
    start(source);
    const Folders before = folders();
    ASSERT_EQ(save(source), QStringLiteral("20260001"));
    const Folders saved = folders();
    for (int k = 1;; ++k) {
      SCOPED_TRACE(k);
      ASSERT_LT(k, 200);
      start(source);
      FileFaults::StopAtOperation(k);
      save(source);
      const bool tripped = FileFaults::Tripped();
      FileFaults::Off();
      nextStart();
      const Folders now = folders();
      EXPECT_TRUE(now == before || now == saved);
      EXPECT_GE(counter(), now == saved ? 20260002 : 20260001);
      EXPECT_FALSE(exists("/Replacing.lst"));
      if (!tripped) break;
    }
  }
}

// A saved slip whose change can be neither finished nor taken back now is
// settled by the next start: the operator is told what that start does, and
// until then neither slip is changed.
TEST_F(SaveSlipStepsTest, ASaveLeftForTheNextStartIsToldAndSettledThere) {
  LiveSettings().ckDelete = 0;
  const Source& source = kSources[0];
  start(source);
  const Folders before = folders();
  // A failure, then every operation after it failing too, at the first step
  // where the change can then be neither finished nor taken back.
  int k = 1;
  for (;; ++k) {
    ASSERT_LT(k, 200);
    start(source);
    FileFaults::FailOperation(k);
    FileFaults::AlsoFailOperation(k + 1, true);
    save(source);
    FileFaults::Off();
    if (lastSaveSlipMessage().contains(QLatin1String("next start"))) break;
  }
  EXPECT_EQ(lastSaveSlipMessage(),
            QStringLiteral("Delivery Slip 20260005 could not be saved as a new slip now: the next start of the program "
                           "either saves the new slip 20260001 and deletes Delivery Slip 20260005, or leaves Delivery "
                           "Slip 20260005 as it was with no new slip. Until then neither is changed."));
  EXPECT_TRUE(DeliverySlipRoutines::DeliveryHeld(kSlip));
  nextStart();
  const Folders now = folders();
  EXPECT_TRUE(now == before || (now.size() == 2 && now.count("/OmbrelDelivery/Deliveries/20260001.txt")));
}

// The slip counter: a counter file that cannot be looked at or read, or a
// delivery file whose number cannot be looked at, gives no number: the
// counter file stays byte for byte, nothing is saved, and the operator is
// told which file cannot be read. A counter is never written below the number
// its file holds.
TEST_F(SaveSlipStepsTest, ACounterThatCannotBeReadGivesNoNumberAndNeverMovesBack) {
  enum class Action { Load, Update, Save };
  struct Case {
    const char* name;
    std::function<void()> fail;
    Action action;
    const char* counter;  // the counter file afterwards
    qint32 number;        // the number given out (NextSlipNo, or the new slip); 0: none
    const char* told;     // in the first message; null: none
  };
  const char* const unreadCounter = "The slip counter ODDeliveryNo.txt cannot be read now";
  const char* const unknownSlip = "the delivery file 20260010.txt cannot be looked at";
  const auto counterCheck = [] { FileFaults::FailStatusCheck(QStringLiteral("ODDeliveryNo.txt")); };
  const auto counterRead = [] { FileFaults::FailRead(QStringLiteral("ODDeliveryNo.txt")); };
  const auto slipCheck = [] { FileFaults::FailStatusCheck(QStringLiteral("Deliveries/20260010.txt")); };
  const auto none = [] {};
  const Case cases[] = {
      {"failed look, load", counterCheck, Action::Load, "20260010\r\n", 0, unreadCounter},
      {"failed read, load", counterRead, Action::Load, "20260010\r\n", 0, unreadCounter},
      {"failed read, advance", counterRead, Action::Update, "20260010\r\n", 0, unreadCounter},
      {"failed look, save", counterCheck, Action::Save, "20260010\r\n", 0, unreadCounter},
      {"failed read, save", counterRead, Action::Save, "20260010\r\n", 0, unreadCounter},
      {"failed look at a number's file, load", slipCheck, Action::Load, "20260010\r\n", 0, unknownSlip},
      {"failed look at a number's file, save", slipCheck, Action::Save, "20260010\r\n", 0, unknownSlip},
      {"an advance from a number below the file's", none, Action::Update, "20260010\r\n", 20260010, nullptr},
      {"a save", none, Action::Save, "20260011\r\n", 20260010, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(kSources[0]);
    for (const char* slip : {"20260001", "20260002", "20260003", "20260004", "20260006"})
      addDelivery(QLatin1String(slip), "12/18/2026", "False", "");
    writeFile("/ODDeliveryNo.txt", "20260010\r\n");
    const Folders before = folders();
    messages.allowUnscripted(true);
    DeliveryCounter::NextSlipNo = 20260006;  // a number given out before the last save
    c.fail();
    qint32 number = 0;
    switch (c.action) {
      case Action::Load:
        if (DeliveryCounter::LoadDeliveryNo()) number = DeliveryCounter::NextSlipNo;
        break;
      case Action::Update:
        if (DeliveryCounter::UpdateDeliveryCounter()) number = DeliveryCounter::NextSlipNo;
        break;
      case Action::Save:
        number = save(kSources[0]).toInt();
        break;
    }
    FileFaults::Off();
    EXPECT_EQ(readFile("/ODDeliveryNo.txt"), QByteArray(c.counter));
    EXPECT_EQ(number, c.number);
    if (c.told) {
      ASSERT_FALSE(messages.prompts.empty());
      EXPECT_TRUE(messages.prompts[0].text.contains(QLatin1String(c.told))) << messages.prompts[0].text.toStdString();
    }
    if (c.action == Action::Save && !c.number) {
      EXPECT_EQ(folders(), before);
      EXPECT_TRUE(lastSaveSlipMessage().endsWith(QLatin1String("No new slip was written and the delivery is unchanged.")));
    }
  }
}

TEST_F(SaveSlipTest, NoSlipIsSavedFromADeliveryThatIsGoneOrDamaged) {
  writeFile("/OmbrelDelivery/Deliveries/20260007.txt", "20260007\r\n12/18/2026\r\n08.00am\r\n");
  const auto before = books();
  for (const char* slip : {"20260006", "20260007", ""}) {
    SCOPED_TRACE(slip);
    messages.expect(MsgAnswer::Ok);
    EXPECT_TRUE(SaveSlipAsOneTime(QLatin1String(slip), kRows, kSubtotal).isEmpty());
    EXPECT_EQ(books(), before);
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Save Slip"));
  }
}

// No slip is saved from a delivery that a change waiting for the next start
// names: it would be deleted or moved on. Nothing is asked or written, the
// operator is told it waits, and the next start finishes the change with the
// delivery and its items whole.
TEST_F(SaveSlipTest, NoSlipIsSavedFromADeliveryAChangeWaitsFor) {
  for (const DeliveryKind& kind : kDeliveryKinds) {
    SCOPED_TRACE(kind.recurring);
    const QByteArray moved = heldDelivery(kind);
    const auto before = books();

    messages.expect(MsgAnswer::Ok);
    EXPECT_TRUE(SaveSlipAsOneTime(kSlip, kRows, kSubtotal).isEmpty());
    EXPECT_EQ(books(), before);
    EXPECT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts.back().text, HeldText(kSlip));

    expectFinishedAtNextStart(moved);
  }
}

}  // namespace
