/*
 * Checks the delivery-entry rules and the template and slip storage built on them. The first tests
 * are pure checks. They cover how typed units are read, rounded half to even and held against a
 * count limit and a capacity; how a vehicle's records give its capacity and prompt; how ticked
 * days become a mask and move a start date; and which template names and record bytes are
 * accepted. The file tests then run in a fresh data folder. Storing a slip must replace its
 * delivery file and its items file together, and the last test proves this by stopping or failing
 * each disk step in turn.
 */
#include "core/files/BasicDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "scheduling/DeliveryEntry.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTemplates.h"
#include "tests/support/DataFolderTest.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

using namespace DeliveryEntry;

// Dereferences the parse result unchecked, so every literal given to it must be a valid plain
// amount.
Money M(const char* plain) { return *Money::ParsePlain(QString::fromLatin1(plain)); }

TEST(DeliveryUnitsTest, UnitsAreRoundedHalfToEvenAndCheckedAgainstTheirLimits) {
  struct Case {
    const char* units;
    const char* capacity;
    bool ignore;
    UnitsCheck expected;
  } cases[] = {
      {"1.5", "0", false, UnitsCheck::Ok},          {"0.5", "0", false, UnitsCheck::TooFew},
      {"2.5", "0", false, UnitsCheck::Ok},          {"", "0", false, UnitsCheck::TooFew},
      {".", "0", false, UnitsCheck::TooFew},        {"32767.5", "0", false, UnitsCheck::TooMany},
      {"32767.4", "0", false, UnitsCheck::Ok},      {"10", "10", false, UnitsCheck::Ok},
      {"10.5", "10", false, UnitsCheck::OverCapacity}, {"10.5", "10", true, UnitsCheck::Ok},
      {"1000", "0", false, UnitsCheck::Ok},
  };
  // Traced cases: 1.5 rounds to 2 and passes, while 0.5 rounds to 0 and is too few. The count
  // limit falls between 32767.4 and 32767.5, because 32767.5 rounds up past it. A capacity of 0
  // puts no cap on 1000. 10.5 is over a capacity of 10 even though it rounds to 10, so capacity is
  // checked against the typed amount. With ignore set, 10.5 passes.
  for (const Case& c : cases)
    EXPECT_EQ(CheckUnits(QString::fromLatin1(c.units), M(c.capacity), c.ignore), c.expected) << c.units << " / " << c.capacity;
  // Ties go to the even neighbour: 1.5 and 2.5 both give 2, and 0.5 gives 0.
  EXPECT_EQ(WholeUnits(M("1.5")), 2);
  EXPECT_EQ(WholeUnits(M("2.5")), 2);
  EXPECT_EQ(WholeUnits(M("0.5")), 0);
  // Only a point is a decimal sign, and a second point makes the text unreadable.
  EXPECT_FALSE(ReadUnits(u"1,5"));
  EXPECT_FALSE(ReadUnits(u"1.2."));
}

TEST(DeliveryUnitsTest, UnitsReadTheSameInEveryLocale) {
  // The default locale is saved and restored at the end so later tests are not affected. Under a
  // German default, where the comma is the decimal sign, the point is still taken and the comma is
  // still refused.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(ReadUnits(u"1.5"), M("1.5"));
  EXPECT_FALSE(ReadUnits(u"1,5"));
  QLocale::setDefault(before);
}

TEST(DeliveryUnitsTest, RetypedUnitsStayWithinTheLimits) {
  // A default Money capacity sets no cap, so 23 passes. 32768 is over the count limit whatever the
  // capacity, and 11 passes a capacity of 10 only with the ignore flag.
  EXPECT_TRUE(AcceptsRetypedUnits(QStringLiteral("23"), Money(), false));
  EXPECT_FALSE(AcceptsRetypedUnits(QStringLiteral("1.2."), Money(), false));
  EXPECT_FALSE(AcceptsRetypedUnits(QStringLiteral("32768"), Money(), false));
  EXPECT_FALSE(AcceptsRetypedUnits(QStringLiteral("11"), M("10"), false));
  EXPECT_TRUE(AcceptsRetypedUnits(QStringLiteral("11"), M("10"), true));
}

// Names are matched after trimming and the last match wins. Here the padded second Truck overrides
// the first, giving capacity 10 and its trimmed unit in the prompt.
TEST(DeliveryVehiclesTest, TheLastRecordOfANameGivesCapacityAndPrompt) {
  const std::vector<VehicleLoad> vehicles = {
      {QStringLiteral("Truck"), QStringLiteral("5"), false, QStringLiteral("Gallons")},
      {QStringLiteral("Van"), QStringLiteral("abc"), true, QStringLiteral("lbs")},
      {QStringLiteral("Truck  "), QStringLiteral("10"), false, QStringLiteral("Pallets ")},
  };
  const VehicleCapacity truck = FindVehicleCapacity(vehicles, QStringLiteral("Truck"));
  EXPECT_TRUE(truck.found);
  EXPECT_EQ(truck.capacity, M("10"));
  EXPECT_EQ(truck.prompt, QStringLiteral("Enter Pallets"));
  // The Van record has its flag set and an unreadable capacity. It yields zero capacity and the
  // default prompt, not its own unit.
  const VehicleCapacity van = FindVehicleCapacity(vehicles, QStringLiteral("Van"));
  EXPECT_TRUE(van.capacity.isZero());
  EXPECT_EQ(van.prompt, QStringLiteral("Enter Quantity"));
  EXPECT_FALSE(FindVehicleCapacity(vehicles, QStringLiteral("truck")).found);  // case counts
  // Past the 255th record no vehicle is read.
  std::vector<VehicleLoad> many(255, {QStringLiteral("X"), QStringLiteral("1"), false, QString()});
  many.push_back({QStringLiteral("Last"), QStringLiteral("1"), false, QString()});
  // The 256th record, the only one named Last, lies past the records read.
  EXPECT_FALSE(FindVehicleCapacity(many, QStringLiteral("Last")).found);
}

TEST(DeliveryWeekDaysTest, TheWorkWeekAndTheMask) {
  using D = std::array<bool, 7>;
  // Index 1 is Monday, per the comment below. 5 ticks indices 1 to 5, 61 adds index 6, 62 adds
  // index 0 instead, and 7 ticks all seven.
  EXPECT_EQ(WorkWeekDays(5), (D{false, true, true, true, true, true, false}));
  EXPECT_EQ(WorkWeekDays(61), (D{false, true, true, true, true, true, true}));
  EXPECT_EQ(WorkWeekDays(62), (D{true, true, true, true, true, true, false}));
  EXPECT_EQ(WorkWeekDays(7), (D{true, true, true, true, true, true, true}));
  // One character per day in array order, with 1 for a ticked day.
  EXPECT_EQ(BuildWeekDayMask(D{false, true, false, false, true, false, false}), QStringLiteral("0100100"));
  // The start moves five days ahead, past the nearer ticked Thursday. Reached tells whether any
  // ticked day was found; with none ticked, the start comes back unchanged.
  bool reached = false;
  // Wednesday 10 June 2026: the first ticked day in week order is Monday, not Thursday.
  EXPECT_EQ(AlignStartToFirstDay(QDate(2026, 6, 10), D{false, true, false, false, true, false, false}, reached),
            QDate(2026, 6, 15));
  EXPECT_TRUE(reached);
  EXPECT_EQ(AlignStartToFirstDay(QDate(2026, 6, 10), D{}, reached), QDate(2026, 6, 10));
  EXPECT_FALSE(reached);
}

TEST(DeliveryTemplateNamesTest, NamesThatCannotBeFileNamesAreRefused) {
  // Refused: blank text, path separators, a dot, a hyphen, a colon, a tab, a double quote, and 65
  // characters. 64 characters and an inner space are accepted.
  const QString refused[] = {QStringLiteral("  "),  QStringLiteral("../x"), QStringLiteral("a\\b"),
                             QStringLiteral("a.b"), QStringLiteral("a-b"),  QStringLiteral("con:"),
                             QStringLiteral("a\tb"), QStringLiteral("a\"b"), QString(65, u'x')};
  for (const QString& name : refused) EXPECT_FALSE(DeliveryTemplates::IsUsableName(name)) << name.toStdString();
  EXPECT_TRUE(DeliveryTemplates::IsUsableName(QStringLiteral("Route A")));
  EXPECT_TRUE(DeliveryTemplates::IsUsableName(QString(64, u'x')));
}

TEST(DeliveryTemplateRecordTest, ARecordIsSeventyBytesInItsFields) {
  const DeliveryTemplateRecord r{QStringLiteral("1.5"), QStringLiteral("Gravel"), QStringLiteral("12.5"),
                                 QStringLiteral("True")};
  const QByteArray bytes = DeliveryTemplates::Layout().encode(r);
  // Fields are left-justified and space-padded to 10, 45, 10 and 5 bytes, the 70 bytes per record
  // the save test counts.
  EXPECT_EQ(bytes, QByteArray("1.5       ") + QByteArray("Gravel").leftJustified(45, ' ') +
                       QByteArray("12.5      ") + QByteArray("True "));
}

// A trailing zero, a thousands comma and a dollar sign are each read past to the plain amount.
TEST(DeliveryTemplateRecordTest, PricesReadTolerantly) {
  EXPECT_EQ(DeliveryTemplates::ReadPrice(QStringLiteral("12.5")), M("12.5"));
  EXPECT_EQ(DeliveryTemplates::ReadPrice(QStringLiteral("12.50")), M("12.5"));
  EXPECT_EQ(DeliveryTemplates::ReadPrice(QStringLiteral("1,250.00")), M("1250"));
  EXPECT_EQ(DeliveryTemplates::ReadPrice(QStringLiteral("$12.50")), M("12.5"));
}

// A 45-character description fills its field and may have been cut. It is completed only when
// exactly one known name begins with it. Two matches leave it as is, and 44 characters count as
// whole even with one match.
TEST(DeliveryTemplateRecordTest, ACutDescriptionTakesBackTheOneNameItBegins) {
  const QString cut = QString(45, u'A');
  EXPECT_EQ(DeliveryTemplates::CompleteDescription(cut, {cut + QStringLiteral("BC"), QStringLiteral("Other")}),
            cut + QStringLiteral("BC"));
  EXPECT_EQ(DeliveryTemplates::CompleteDescription(cut, {cut + QStringLiteral("BC"), cut + QStringLiteral("DE")}), cut);
  const QString shorter = QString(44, u'A');
  EXPECT_EQ(DeliveryTemplates::CompleteDescription(shorter, {shorter + QStringLiteral("BC")}), shorter);
}

class DeliveryTemplateFileTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // Ends the test at once if folder creation reports any problem, since every file test below
    // writes under those folders.
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  }
};

TEST_F(DeliveryTemplateFileTest, ATornLastRecordIsNeverRead) {
  const DeliveryTemplateRecord r{QStringLiteral("2"), QStringLiteral("Sand"), QStringLiteral("3"), QStringLiteral("True")};
  // One whole record plus 30 stray bytes; the partial tail is dropped rather than read as a second
  // record.
  writeFile("/Templates/Deliveries/T.txt", DeliveryTemplates::Layout().encode(r) + QByteArray(30, 'x'));
  const auto records = DeliveryTemplates::ReadTemplate(QStringLiteral("T.txt"), 100);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Description, QStringLiteral("Sand"));
}

TEST_F(DeliveryTemplateFileTest, ASavedTemplateReplacesTheOldFileWhole) {
  const DeliveryTemplateRecord r{QStringLiteral("2"), QStringLiteral("Sand"), QStringLiteral("3"), QStringLiteral("True")};
  ASSERT_TRUE(DeliveryTemplates::SaveTemplate(QStringLiteral("T"), {r, r, r, r, r}));
  ASSERT_TRUE(DeliveryTemplates::SaveTemplate(QStringLiteral("T"), {r, r, r}));
  // Three records after five must leave exactly 210 bytes, so no tail of the longer file survives.
  EXPECT_EQ(readFile("/Templates/Deliveries/T.txt").size(), 3 * 70);
  // A name with a path step is refused, and the listing then shows no stray file from the refused
  // save.
  EXPECT_FALSE(DeliveryTemplates::SaveTemplate(QStringLiteral("../T"), {r}));
  EXPECT_EQ(DeliveryTemplates::TemplateFiles(), QStringList{QStringLiteral("T.txt")});
}


// ---------------------------------------------------------------- storing a slip

class DeliveryStoreFilesTest : public DeliveryTemplateFileTest {
 protected:
  static DeliverySlip Slip() {
    DeliverySlip s;
    s.SlipNo = QStringLiteral("20260005");
    s.Date = QDate(2026, 12, 21);
    s.Time = QStringLiteral("08:00am");
    s.Vehicle = QStringLiteral("Truck");
    s.AccountNo = QStringLiteral("A1");
    s.AccountName = QStringLiteral("Ann Lee");
    s.SoldTo = {QStringLiteral("Ann Lee"), QStringLiteral("1 Elm St")};
    s.DeliverTo = s.SoldTo;
    return s;
  }
  static std::vector<DeliverySlipRoutines::ItemRow> Rows() {
    return {{QStringLiteral("2"), QStringLiteral("Gravel"), QStringLiteral("$12.50"), QStringLiteral("$25.00")}};
  }
  // Every file of the two folders and of the data folder itself but the log.
  QStringList Files() const {
    QStringList files;
    // Hidden files are listed too, so anything an interrupted store leaves behind is counted.
    for (const char* folder : {"/OmbrelDelivery/Deliveries", "/OmbrelDelivery/DeliveryItems"})
      for (const QString& name : QDir(path(QLatin1String(folder))).entryList(QDir::Files | QDir::Hidden))
        files << QLatin1String(folder) + u'/' + name;
    for (const QString& name : QDir(path(QStringLiteral("/"))).entryList(QDir::Files | QDir::Hidden))
      if (name != QLatin1String("ProgramLog.txt")) files << u'/' + name;
    return files;
  }
};

// The slip's delivery file and items file are replaced as one change: a stop
// of the program at any of its steps (nothing after it reaches the disk), or
// one step that fails, leaves after the next start both files old or both
// new, byte for byte, and nothing of the store beside them; after a failure
// the result said which it was.
TEST_F(DeliveryStoreFilesTest, AStopOrAFailureAtAnyStepLeavesBothFilesOldOrBothNew) {
  using BasicDiskRoutines::ChangeOutcome;
  const QString delivery = QStringLiteral("/OmbrelDelivery/Deliveries/20260005.txt");
  const QString items = QStringLiteral("/OmbrelDelivery/DeliveryItems/20260005.txt");
  const QByteArray newDelivery = DeliveryFileBytes(Slip());
  // Slip number, row count 1, the row's four cells, then the quoted total.
  const QByteArray newItems = "20260005\r\n1\r\n2\r\nGravel\r\n$12.50\r\n$25.00\r\n\"$25.00\"\r\n";
  struct Case {
    const char* what;
    bool stop;     // a stop from the step on, else that one step fails
    bool existed;  // the number was a delivery before
  };
  const Case cases[] = {
      {"stop, over a delivery", true, true},
      {"stop, a new number", true, false},
      {"failure, over a delivery", false, true},
      {"failure, a new number", false, false},
  };
  for (const Case& c : cases) {
    int steps = 0;
    // k is the disk step at which the fault strikes. It rises until a store runs without reaching
    // the fault.
    for (int k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << c.what << ", step " << k);
      ASSERT_LT(k, 100);
      // Each round starts from an empty store, with the old pair written back when the case needs
      // it.
      for (const QString& f : Files()) QFile::remove(path(f));
      if (c.existed) {
        writeFile(delivery, "old delivery");
        writeFile(items, "old items");
      }
      if (c.stop)
        FileFaults::StopAtOperation(k);
      else
        FileFaults::FailOperation(k);
      const ChangeOutcome outcome = StoreDeliveryFiles(Slip(), Rows(), QStringLiteral("$25.00"));
      // Tells whether step k was reached at all. It is read before faults are switched off.
      const bool tripped = FileFaults::Tripped();
      FileFaults::Off();
      const auto bothNew = [&] { return readFile(delivery) == newDelivery && readFile(items) == newItems; };
      const auto bothOld = [&] {
        return c.existed ? readFile(delivery) == "old delivery" && readFile(items) == "old items"
                         : !exists(delivery) && !exists(items);
      };
      // A failure says at once what the files hold.
      if (!c.stop) {
        // Done promises both files new and Unchanged both old; any other outcome is judged only
        // after the restart.
        EXPECT_TRUE(outcome != ChangeOutcome::Done || bothNew());
        EXPECT_TRUE(outcome != ChangeOutcome::Unchanged || bothOld());
      }

      // The next start: the change's list is finished, then the scan.
      BasicDiskRoutines::FinishInterruptedReplacement();
      DeliverySlipRoutines::LoadDeliveries(false);
      BasicDiskRoutines::WaitForRemovals();
      EXPECT_TRUE(bothNew() || bothOld());
      // After one failure the program goes on, and what it said holds then too.
      if (!c.stop) {
        EXPECT_TRUE(outcome != ChangeOutcome::Done || bothNew());
        EXPECT_TRUE(outcome != ChangeOutcome::Unchanged || bothOld());
      }
      // Only the pair may remain, or nothing when a new number stayed old. Any leftover temporary
      // file fails this.
      EXPECT_EQ(Files(), bothNew() || c.existed ? QStringList({delivery, items}) : QStringList());
      // An untripped fault means k lies past the store's last step, so the store ran whole and
      // must say Done.
      if (!tripped) {
        EXPECT_EQ(outcome, ChangeOutcome::Done);
        break;
      }
      ++steps;
    }
    // Every step of the store is one the program can be stopped at.
    EXPECT_GE(steps, 10) << c.what;
  }
}

}  // namespace
