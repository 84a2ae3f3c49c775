/*
 * Checks the schedule logic with no window involved, calling the functions directly. TimeKey sorts
 * the times of a day. BuildRows picks the deliveries of one date and vehicle, reads each candidate
 * again through a caller-supplied reader and orders the rows by time. ReadSlipAddresses reads the
 * address blocks from a slip file. The SlipMoney part parses rates, amounts and quantities, sets
 * the tax option buttons from the apply boxes, and computes plain and graduated taxes and item
 * totals. Most tests are tables of inputs with their expected results.
 */
#include "scheduling/PrintSchedule.h"
#include "scheduling/SlipMoney.h"
#include "tests/support/DataFolderTest.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace PrintSchedule;

// Builds a one-time delivery whose file stem and slip number are both the given slip text, so a
// reader lambda can find the table entry again from the stem alone.
ScheduledDelivery Entry(const QString& slip, const QString& date, const QString& time, const QString& vehicle) {
  ScheduledDelivery e;
  e.FileStem = slip;
  e.SlipNo = slip;
  e.Date = date;
  e.Time = time;
  e.Vehicle = vehicle;
  e.Recurring = QStringLiteral("False");
  return e;
}

class ScheduleRowsTest : public DataFolderTest {};

TEST_F(ScheduleRowsTest, TheTimeKeyRanksTheHourAndKeepsTheMinutes) {
  // Ranks start at 1 for 07am and keep counting through 01pm as 6 and 06pm as 11. So "08:15am"
  // gives rank 2 with minutes 15, which is "215". A dot reads like a colon, and "12:00pm" yields
  // only "00".
  const struct {
    const char* time;
    const char* key;
  } cases[] = {{"07:00am", "100"}, {"07:30am", "130"}, {"08:15am", "215"}, {"11:45am", "545"},
               {"01:00pm", "600"}, {"06:45pm", "1145"}, {"07.15am", "115"}, {"12:00pm", "00"}};
  for (const auto& c : cases) EXPECT_EQ(TimeKey(QString::fromLatin1(c.time)), QLatin1String(c.key)) << c.time;
}

TEST_F(ScheduleRowsTest, OnlyTheCandidatesOfTheDateAndVehicleAreReadAgain) {
  std::vector<ScheduledDelivery> table;
  // Entry i falls on the 14th when i is odd and is a Van when i % 4 is 0 or 1. So only the ten
  // entries with i % 4 == 1 (1, 5, ..., 37) match both.
  for (int i = 0; i < 40; ++i)
    table.push_back(Entry(QString::number(i), i % 2 ? QStringLiteral("12/14/2026") : QStringLiteral("12/15/2026"),
                          QStringLiteral("08:00am"), i % 4 < 2 ? QStringLiteral("Van") : QStringLiteral("Truck")));
  QStringList read;
  // Stands for reading a slip file again when the rows are built. It records each stem and hands
  // back nothing or an altered copy, so the test can show that the fresh read, not the scanned
  // table, decides each row.
  const auto reader = [&](const QString& stem) -> std::optional<ScheduledDelivery> {
    read << stem;
    const int i = stem.toInt();
    if (i == 5) return std::nullopt;  // deleted since the scan
    ScheduledDelivery now = table[static_cast<size_t>(i)];
    if (i == 9) now.Date = QStringLiteral("12/21/2026");  // moved since the scan
    if (i == 13) now.Vehicle = QStringLiteral("Truck");   // given to another vehicle
    if (i == 17) now.Time = QStringLiteral("07:00am");
    return now;
  };
  const auto rows = BuildRows(table, QDate(2026, 12, 14), QStringLiteral("Van"), reader);
  EXPECT_EQ(read.size(), 10);  // slips 1, 5, 9, ... 37: Van on the 14th
  QStringList slips;
  for (const Row& r : rows) slips << r.cells[kSlipCol];
  // Slips 5, 9 and 13 drop out after the fresh read. Slip 17 moves to the front because its new
  // 07:00am time ranks before the 08:00am of the rest, which keep their table order.
  EXPECT_EQ(slips, (QStringList{"17", "1", "21", "25", "29", "33", "37"}));
  EXPECT_EQ(rows[0].stem, QStringLiteral("17"));
  // Entry gives no charge and a Recurring of "False", which appear as "$0.00" and "One Time".
  EXPECT_EQ(rows[1].cells[kChargeCol], QStringLiteral("$0.00"));
  EXPECT_EQ(rows[1].cells[kFrequencyCol], QStringLiteral("One Time"));
  // Exact vehicle names only.
  EXPECT_TRUE(BuildRows(table, QDate(2026, 12, 14), QStringLiteral("van"), reader).empty());
}

TEST_F(ScheduleRowsTest, TimesOutsideTheTimeListComeAfterTheOthers) {
  std::vector<ScheduledDelivery> table;
  // The stems are 1 to 4 because table.size() + 1 is taken before each push, and the reader below
  // subtracts one to find the entry.
  for (const char* t : {"", "08:zzam", "08:00am", "07:30am"})
    table.push_back(Entry(QString::number(table.size() + 1), QStringLiteral("12/14/2026"), QString::fromLatin1(t),
                          QStringLiteral("Van")));
  const auto rows = BuildRows(table, QDate(2026, 12, 14), QStringLiteral("Van"),
                              [&](const QString& stem) { return std::optional(table[stem.toULongLong() - 1]); });
  QStringList times;
  for (const Row& r : rows) times << r.cells[kTimeCol];
  // The empty time and the unreadable "08:zzam" follow the valid times, in table order.
  EXPECT_EQ(times, (QStringList{"07:30am", "08:00am", "", "08:zzam"}));
}

TEST_F(ScheduleRowsTest, TheAddressBlocksAreReadValueByValueAndAShortFileIsNoSlip) {
  QByteArray file;
  // Ten lines come before the address values. Then come twelve quoted values with CRLF endings,
  // six for sold-to and then six for ship-to.
  for (int i = 1; i <= 10; ++i) file += "line " + QByteArray::number(i) + "\r\n";
  for (const char* v : {"Lee, Ann", "1 Elm St", "", "Springfield", "IL", "62701", "Ann \xE9", "9 Oak Rd", "Unit 4",
                        "Springfield", "IL", "62702"})
    file += "\"" + QByteArray(v) + "\"\r\n";
  writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/12.txt"), file);
  const auto slip = ReadSlipAddresses(QStringLiteral("12"));
  ASSERT_TRUE(slip.has_value());
  EXPECT_EQ(slip->soldTo[0], QStringLiteral("Lee, Ann"));
  EXPECT_EQ(slip->soldTo[2], QString());
  // The single byte 0xE9 comes back as U+00E9, so that byte is taken as one character and not
  // decoded as UTF-8.
  EXPECT_EQ(slip->shipTo[0], QStringLiteral("Ann \u00E9"));
  EXPECT_EQ(slip->shipTo[5], QStringLiteral("62702"));

  // File 13 stops just before the last ship-to value, so one block is short and the slip as a
  // whole is refused, not read with an empty value.
  writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/13.txt"), file.left(file.lastIndexOf("\"62702\"")));
  EXPECT_FALSE(ReadSlipAddresses(QStringLiteral("13")).has_value());
  // A stem with no file gives no slip, and so does a stem that starts with "../".
  EXPECT_FALSE(ReadSlipAddresses(QStringLiteral("14")).has_value());
  EXPECT_FALSE(ReadSlipAddresses(QStringLiteral("../12")).has_value());
}

// ---- Slip money ----

TEST(SlipMoneyTest, ATaxRateIsTheLeadingNumberOfItsText) {
  const struct {
    const char* text;
    qint64 units;
  } cases[] = {{"4.0", 40000}, {"5,0", 50000}, {"7,5", 75000}, {"", 0}, {"8.875", 88750},
               {"6 %", 60000}, {"abc", 0},   {"2.5.1", 25000}, {" 3", 30000}};
  for (const auto& c : cases) EXPECT_EQ(SlipMoney::ReadRate(QString::fromLatin1(c.text)).units(), c.units) << c.text;
}

TEST(SlipMoneyTest, TheTaxOptionsFollowTheApplyBoxes) {
  using SlipMoney::TaxOptions;
  TaxOptions before;
  // The second case expects enabled[0] to be true again, so this stale flag does not survive into
  // the result.
  before.enabled[0] = false;  // left from an earlier activation
  // Indexes 0, 1 and 2 are the first tax, the second tax and both. With both boxes ticked, "both"
  // is selected and the first-only button is disabled. With one box, only its own button is
  // selected and enabled. With none, everything is off.
  const struct {
    bool apply1, apply2;
    bool selected[3];
    bool enabled[3];
  } cases[] = {
      {true, true, {false, false, true}, {false, true, true}},
      {true, false, {true, false, false}, {true, false, false}},
      {false, true, {false, true, false}, {false, true, false}},
      {false, false, {false, false, false}, {false, false, false}},
  };
  for (const auto& c : cases) {
    const TaxOptions o = SlipMoney::SetupTaxOptions(c.apply1, c.apply2, before);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(o.selected[i], c.selected[i]) << c.apply1 << c.apply2 << i;
      EXPECT_EQ(o.enabled[i], c.enabled[i]) << c.apply1 << c.apply2 << i;
    }
  }
}

TEST(SlipMoneyTest, TaxesPlainAndGraduated) {
  // Pins the locale so that amounts format with "$" and "," whatever the machine's settings.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Primary, Secondary and Both double as indexes into TaxOptions::selected, and None selects
  // nothing.
  enum Opt { Primary, Secondary, Both, None };
  // Plain cases: 5% of 100.00 is $5.00, and 5% of 10.10 is 0.505, which rounds up to $0.51.
  // Graduated cases use a $500.00 limit and a $10.00 surcharge. At 600.00, above the limit, the
  // taxes are 8% = $48.00 plus the surcharge in tax2. At 500.00, not above, they are 5% = 25 and
  // 8% = 40 as bare numbers, and the selected option makes no difference.
  const struct {
    const char* rate1;
    const char* rate2;
    bool graduated;
    bool apply2;
    Opt option;
    const char* subtotal;
    const char* tax1;
    const char* tax2;
  } cases[] = {
      {"5", "2.5", false, true, Both, "100.00", "$5.00", "$2.50"},
      {"5", "2.5", false, true, Primary, "100.00", "$5.00", "$0.00"},
      {"5", "2.5", false, true, Secondary, "100.00", "$0.00", "$2.50"},
      {"5", "2.5", false, true, None, "100.00", "$0.00", "$0.00"},
      {"5,0", "0", false, false, Primary, "10.10", "$0.51", "$0.00"},
      {"7,5", "0", false, false, Primary, "100.00", "$7.50", "$0.00"},
      {"5", "8", true, true, None, "600.00", "$48.00", "$10.00"},
      {"5", "8", true, true, Both, "500.00", "25", "40"},
      {"5", "8", true, false, Both, "500.00", "25", "$0.00"},
      {"5", "8", true, false, None, "46.66", "2.33", "$0.00"},
      {"5", "8", true, false, None, "46.70", "2.34", "$0.00"},  // 2.335: half a cent up
  };
  for (const auto& c : cases) {
    SlipMoney::TaxSettings s;
    s.heading1 = QStringLiteral("State");
    s.heading2 = QStringLiteral("City");
    s.rate1 = QString::fromLatin1(c.rate1);
    s.rate2 = QString::fromLatin1(c.rate2);
    s.apply1 = true;
    s.apply2 = c.apply2;
    s.graduated = c.graduated;
    s.limit = QStringLiteral("$500.00");
    s.surcharge = QStringLiteral("$10.00");
    SlipMoney::TaxOptions o;
    if (c.option != None) o.selected[c.option] = true;
    // Every subtotal text in the table parses, so dereferencing the result is fine here.
    const auto t = SlipMoney::ComputeTaxes(*Money::Parse(QString::fromLatin1(c.subtotal)), s, o);
    // The bare form "25" still carries the same value that ReadAmount gets back below.
    EXPECT_EQ(t.tax1, QLatin1String(c.tax1)) << c.subtotal << " " << c.rate1;
    EXPECT_EQ(t.tax2, QLatin1String(c.tax2)) << c.subtotal << " " << c.rate2;
    EXPECT_EQ(t.heading1, QStringLiteral("State"));
    // What is shown is what is added.
    EXPECT_EQ(SlipMoney::ReadAmount(t.tax1), t.amount1);
    EXPECT_EQ(SlipMoney::ReadAmount(t.tax2), t.amount2);
  }
}

TEST(SlipMoneyTest, AGraduatedAmountThatIsNoAmountCountsAsZeroAndIsNamed) {
  SlipMoney::TaxSettings s;
  s.rate1 = QStringLiteral("5");
  s.rate2 = QStringLiteral("8");
  s.graduated = true;
  s.limit = QStringLiteral("five hundred");
  s.surcharge = QStringLiteral("$10.00");
  QStringList unreadable;
  // The empty braces pass default TaxOptions. The list gathers every setting text that could not
  // be read as an amount.
  const auto t = SlipMoney::ComputeTaxes(*Money::Parse(u"100.00"), s, {}, &unreadable);
  EXPECT_EQ(unreadable, QStringList{"five hundred"});
  EXPECT_EQ(t.tax1, QStringLiteral("$8.00"));  // above a limit of 0
  EXPECT_EQ(t.tax2, QStringLiteral("$10.00"));
}

TEST(SlipMoneyTest, AnItemTotalIsThePriceTimesTheQuantityRoundedOnceToCents) {
  const struct {
    const char* price;
    const char* quantity;
    const char* total;
  } cases[] = {{"12.50", "5", "$62.50"}, {"3.00", "3", "$9.00"}, {"0.3333", "3", "$1.00"},
               {"1.005", "1", "$1.01"},  {"2.50", "0.5", "$1.25"}, {"0.0050", "1", "$0.01"}};
  for (const auto& c : cases) {
    const auto total = SlipMoney::ItemTotal(*Money::ParsePlain(QString::fromLatin1(c.price)),
                                            *SlipMoney::ReadQuantity(QString::fromLatin1(c.quantity)));
    ASSERT_TRUE(total.has_value());
    EXPECT_EQ(total->toCurrencyText(), QLatin1String(c.total)) << c.price << " x " << c.quantity;
  }
  // An empty quantity or a lone "." is no quantity, while "7." reads as 7, which is 70000 units.
  EXPECT_FALSE(SlipMoney::ReadQuantity(QString()).has_value());
  EXPECT_FALSE(SlipMoney::ReadQuantity(QStringLiteral(".")).has_value());
  EXPECT_EQ(SlipMoney::ReadQuantity(QStringLiteral("7."))->units(), 70000);
}

}  // namespace
