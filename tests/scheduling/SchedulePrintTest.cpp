/*
 * Checks, on a recording canvas, the twip positions, fonts and rule colours that PrintHeader and
 * PrintEntry produce for slips built in the test, with no print window involved. The fixture's
 * entry helper hands PrintEntry a callback that starts a new canvas page and draws the header
 * again, so page breaks inside an entry can be traced page by page. lineAt and lines pick one
 * printed row or the drawn rules out of the recorded operations. The tests go from the header
 * alone, through one entry with its address, apartment and town lines, to breaks inside and before
 * an entry and a whole day of forty slips.
 */
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "scheduling/DeliverySchedulePrint.h"
#include "tests/masterdata/RecordingPrintTest.h"
#include "tests/scheduling/PrintedTexts.h"

#include <optional>
#include <tuple>

using namespace DeliverySchedulePrint;
using Kind = RecordingCanvas::Kind;

namespace {

// The schedule drawn from a slip's texts, without the print window. On the
// recording canvas a 10-point character is 100 twips wide and a line 230
// high; the header's 15-point lines are 345 high, so the header ends at 2760.
class SchedulePrintTest : public RecordingPrintTest {
 protected:
  // The base setup runs first, so the business, the address style and the portrait printer chosen
  // here apply to the canvas it has prepared.
  void SetUp() override {
    RecordingPrintTest::SetUp();
    UseHarbourBakery();
    LiveSettings().cmdAddress = QStringLiteral("USA Style Address");
    PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), 0);
  }

  // The first item is always the Widget row; rows 2 to items are named "Item i" with extension
  // "$i.00", so FirstSlip(3) holds Widget, Item 2 and Item 3. A call with 0 still gives the Widget
  // row, which callers must clear themselves.
  static Slip FirstSlip(int items = 1) {
    Slip s;
    s.time = QStringLiteral("08:00am");
    s.account = QStringLiteral("1001");
    s.soldTo = {QStringLiteral("Jane Smith"), QStringLiteral("12 Elm St"), QString(),
                QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701")};
    s.shipTo = {QStringLiteral("Smith Cafe"), QStringLiteral("99 Oak Ave"), QString(),
                QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62702")};
    s.items.push_back({QStringLiteral("2"), QStringLiteral("Widget"), QStringLiteral("$12.50"), QStringLiteral("$25.00")});
    for (int i = 2; i <= items; ++i)
      s.items.push_back({QString::number(i), QStringLiteral("Item %1").arg(i), QStringLiteral("$1.00"),
                         QStringLiteral("$%1.00").arg(i)});
    return s;
  }

  void header() { PrintHeader(kTitle, Today(), QStringLiteral("Van")); }
  // This is the page-break callback PrintEntry receives, so every continued page starts with the
  // full header and its entry text begins at 2760, as on page 1.
  void newPage() {
    canvas.NewPage();
    header();
  }
  void entry(const Slip& slip, const QString& charge = QStringLiteral("$7.50")) {
    // The lambda captures this so the callback reaches the fixture's canvas and its header.
    PrintEntry(slip, charge, [this] { newPage(); });
  }

  // all returns every recorded text operation with the given text; at checks one text at a point,
  // on page 1 unless a page is given.
  std::vector<Op> all(const QString& t) const { return TextOps(canvas, t); }
  ::testing::AssertionResult at(const QString& t, double x, double y, int page = 1) const {
    return PrintedAt(canvas, t, x, y, page);
  }
  // The non-empty texts printed on one line (y) of page 1, by x.
  std::vector<std::pair<double, QString>> lineAt(double y) const {
    std::vector<std::pair<double, QString>> out;
    // The 0.01 twip tolerance compares the double y values without exact equality; sorting the
    // pairs orders them by x, then by text.
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Text && op.page == 1 && std::abs(op.y - y) < 0.01 && !op.text.isEmpty())
        out.push_back({op.x, op.text});
    std::sort(out.begin(), out.end());
    return out;
  }
  // Rules keep their recording order, so index 0 is the header's rule whenever the header was
  // drawn first.
  std::vector<Op> lines() const {
    std::vector<Op> out;
    for (const Op& op : canvas.ops)
      if (op.kind == Kind::Line) out.push_back(op);
    return out;
  }
};

TEST_F(SchedulePrintTest, TheHeader) {
  // A distinct border colour lets the test tell the rule's ink apart from the text colour checked
  // at the end.
  LiveSettings().BorderColor = 0x00FF00;
  header();
  const PrintCanvas::Font title{QStringLiteral("Ariel"), 15, false, false};
  const PrintCanvas::Font body{QStringLiteral("Ariel"), 10, false, false};
  struct Case {
    const char* text;
    double x, y;
    PrintCanvas::Font font;
  };
  // Worked from the canvas widths: the 20-character title at 15 points is 3000 twips wide, centred
  // on 12240 at 4620; the 10-character date ends at 11520, so it starts at 10020. Title lines step
  // by 345 (345, 690, 1035), body lines by 230 from 1380, with an empty line at 2070 before the
  // column headings at 2300.
  const Case cases[] = {
      {"SCHEDULED DELIVERIES", (12240 - 20 * 150) / 2.0, 345, title},
      {"12/14/2026", 11520 - 10 * 150, 690, title},
      {"Van", 11520 - 3 * 150, 1035, title},
      {"Harbour Bakery", 1440, 1035, title},
      {"12 Quay St   Unit 4", 1440, 1380, body},
      {"Springfield, IL. 62701", 1440, 1610, body},
      {"Tel No 555-1234", 1440, 1840, body},
      {"SOLD TO", 1440, 2300, body},
      {"SHIP TO", 5760, 2300, body},
      {"DELIVERY CHARGE", 8280, 2300, body},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(at(QString::fromLatin1(c.text), c.x, c.y));
    EXPECT_EQ(text(QString::fromLatin1(c.text))->font, c.font) << c.text;
  }
  const auto rules = lines();
  ASSERT_EQ(rules.size(), 1u);
  // The rule sits one body line below the headings at 2530, spans the margins from 1440 to 11520,
  // and leaves CurrentY one more line down at 2760.
  EXPECT_EQ(std::tie(rules[0].x, rules[0].y, rules[0].x2, rules[0].y2), std::make_tuple(1440.0, 2530.0, 11520.0, 2530.0));
  EXPECT_EQ(rules[0].ink, 0x00FF00u);
  EXPECT_EQ(canvas.CurrentY, 2760);
  EXPECT_EQ(canvas.ForeColor, 0u);  // the rule's colour is not the text's
}

TEST_F(SchedulePrintTest, TheHeaderTownLineAlwaysInOneForm) {
  LiveSettings().cmdAddress = QStringLiteral("International Style Address");
  // With the state and the second address line empty under the international setting, the town
  // line still joins city, ", ", state, ". " and zip, and the street keeps its three-space
  // separator.
  LiveSettings().BusinessState.clear();
  LiveSettings().BusinessAddress2.clear();
  header();
  EXPECT_TRUE(at(QStringLiteral("Springfield, . 62701"), 1440, 1610));
  EXPECT_TRUE(at(QStringLiteral("12 Quay St   "), 1440, 1380));
}

TEST_F(SchedulePrintTest, TheFirstEntry) {
  LiveSettings().BorderColor = 0x0000FF;
  header();
  entry(FirstSlip());
  EXPECT_TRUE(at(QStringLiteral("08:00am"), 1440, 2760));
  EXPECT_TRUE(text(QStringLiteral("08:00am"))->font.bold);
  EXPECT_TRUE(at(QStringLiteral("1001"), 1440, 2990));
  EXPECT_TRUE(at(QStringLiteral("Jane Smith"), 1440, 3220));
  EXPECT_TRUE(at(QStringLiteral("Smith Cafe"), 5760, 3220));
  EXPECT_TRUE(at(QStringLiteral("$7.50"), 9220, 3220));
  EXPECT_TRUE(text(QStringLiteral("$7.50"))->font.bold);
  EXPECT_TRUE(at(QStringLiteral("12 Elm St"), 1440, 3450));
  EXPECT_FALSE(text(QStringLiteral("12 Elm St"))->font.bold);
  EXPECT_TRUE(at(QStringLiteral("99 Oak Ave"), 5760, 3450));
  EXPECT_TRUE(at(QStringLiteral("Springfield, IL 62701"), 1440, 3680));
  EXPECT_TRUE(at(QStringLiteral("Springfield, IL 62702"), 5760, 3680));
  // Item headings after an empty line, bold.
  for (const auto& [t, x] : {std::pair{"UNITS", 1440}, {"PRODUCT", 3600}, {"UNIT COST", 7200}, {"EXTENSION", 10080}}) {
    EXPECT_TRUE(at(QString::fromLatin1(t), x, 4140));
    EXPECT_TRUE(text(QString::fromLatin1(t))->font.bold) << t;
  }
  EXPECT_TRUE(at(QStringLiteral("2"), 1916, 4370));
  EXPECT_TRUE(at(QStringLiteral("Widget"), 3600, 4370));
  EXPECT_TRUE(at(QStringLiteral("$12.50"), 7320, 4370));
  EXPECT_TRUE(at(QStringLiteral("$25.00"), 10632, 4370));
  EXPECT_FALSE(text(QStringLiteral("Widget"))->font.bold);
  // The entry's rule after an empty line, in the border colour.
  const auto rules = lines();
  // Rule 0 is the header's; the entry's rule at 4830 follows the item row at 4370 and an empty
  // line at 4600, and CurrentY ends one line lower at 5060.
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(std::tie(rules[1].x, rules[1].y, rules[1].x2, rules[1].y2), std::make_tuple(1440.0, 4830.0, 11520.0, 4830.0));
  EXPECT_EQ(rules[1].ink, 0x0000FFu);
  EXPECT_EQ(canvas.CurrentY, 5060);
  // The bold used for the time, the charge and the headings is switched off again once the entry
  // ends.
  EXPECT_FALSE(canvas.font.bold);
}

TEST_F(SchedulePrintTest, TheApartmentLine) {
  struct Case {
    const char* what;
    const char* soldTo;
    const char* shipTo;
    std::vector<std::pair<double, QString>> apartmentLine;  // y 3680
  };
  const Case cases[] = {
      {"ship-to only", "", "Unit 2", {{5760, "Unit 2"}}},
      {"sold-to only", "Apt 3", "", {{1440, "Apt 3"}}},
      {"both", "Apt 3", "Unit 2", {{1440, "Apt 3"}, {5760, "Unit 2"}}},
      {"neither", "", "", {{1440, "Springfield, IL 62701"}, {5760, "Springfield, IL 62702"}}},
  };
  for (const Case& c : cases) {
    // Each case clears the recorded operations and puts CurrentY back where an entry starts below
    // the header, so lineAt(3680) sees only this case's entry.
    canvas.ops.clear();
    canvas.CurrentY = 2760;
    Slip s = FirstSlip();
    s.soldTo.apartment = QString::fromLatin1(c.soldTo);
    s.shipTo.apartment = QString::fromLatin1(c.shipTo);
    entry(s);
    // lineAt drops empty texts, so a side without an apartment adds nothing to the apartment line;
    // when neither side has one, the town lines move up to 3680.
    EXPECT_EQ(lineAt(3680), c.apartmentLine) << c.what;
    // With an apartment line printed, the sold-to town line moves down one line to 3910.
    if (!s.soldTo.apartment.isEmpty() || !s.shipTo.apartment.isEmpty()) {
      EXPECT_TRUE(at(QStringLiteral("Springfield, IL 62701"), 1440, 3910)) << c.what;
    }
  }
}

TEST_F(SchedulePrintTest, TownLinesAlwaysInTheUsaForm) {
  LiveSettings().cmdAddress = QStringLiteral("International Style Address");
  canvas.CurrentY = 2760;
  Slip s = FirstSlip();
  s.soldTo.city = QStringLiteral("Port Louis");
  s.soldTo.state.clear();
  s.soldTo.zip = QStringLiteral("Mauritius");
  s.shipTo.city.clear();
  s.shipTo.state.clear();
  s.shipTo.zip.clear();
  entry(s);
  // The entry's town line is city, ", ", state, " ", zip whatever the address style, so an empty
  // state leaves two spaces before the zip and an all-empty ship-to address prints just ",  ".
  EXPECT_TRUE(at(QStringLiteral("Port Louis,  Mauritius"), 1440, 3680));
  EXPECT_TRUE(at(QStringLiteral(",  "), 5760, 3680));
}

TEST_F(SchedulePrintTest, NoItemsPrintTheHeadingsAndTheRule) {
  canvas.CurrentY = 2760;
  Slip s = FirstSlip();
  s.items.clear();
  entry(s);
  EXPECT_TRUE(at(QStringLiteral("UNITS"), 1440, 4140));
  // No header is drawn here, so the only rule is the entry's, and no Widget text appears because
  // the items were cleared.
  const auto rules = lines();
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].y, 4600);  // headings at 4140, an empty line, then the rule
  EXPECT_TRUE(all(QStringLiteral("Widget")).empty());
}

TEST_F(SchedulePrintTest, ALongItemListGoesOnUnderItsCustomerAndTheHeadings) {
  header();
  entry(FirstSlip(70));
  // Item rows from 4370 while a row ends on the page (the last one with the
  // empty line before the rule); the next page names the entry first and
  // repeats the headings.
  for (int i = 1; i <= 70; ++i) {
    const auto ops = all(i == 1 ? QStringLiteral("Widget") : QStringLiteral("Item %1").arg(i));
    ASSERT_EQ(ops.size(), 1u) << i;
    if (i <= 49) {
      EXPECT_EQ(ops[0].page, 1) << i;
      EXPECT_EQ(ops[0].y, 4370 + 230 * (i - 1)) << i;
    } else {
      EXPECT_EQ(ops[0].page, 2) << i;
      EXPECT_EQ(ops[0].y, 3450 + 230 * (i - 50)) << i;
    }
  }
  EXPECT_TRUE(at(QStringLiteral("SCHEDULED DELIVERIES"), 4620, 345, 2));
  EXPECT_TRUE(at(QStringLiteral("SOLD TO"), 1440, 2300, 2));
  EXPECT_TRUE(at(QStringLiteral("Jane Smith (continued)"), 1440, 2760, 2));
  EXPECT_TRUE(text(QStringLiteral("Jane Smith (continued)"))->font.bold);
  for (const auto& [t, x] : {std::pair{"UNITS", 1440}, {"PRODUCT", 3600}, {"UNIT COST", 7200}, {"EXTENSION", 10080}}) {
    EXPECT_TRUE(at(QString::fromLatin1(t), x, 4140, 1)) << t;
    EXPECT_TRUE(at(QString::fromLatin1(t), x, 3220, 2)) << t;
  }
  // The plain name prints once, page 2 carries only the continued form, and BelowTheBottom finds
  // nothing.
  EXPECT_EQ(all(QStringLiteral("Jane Smith")).size(), 1u);
  EXPECT_EQ(BelowTheBottom(canvas), QStringList());
}

TEST_F(SchedulePrintTest, AnEntryStartsOnTheNextPageWhenItsHeadingBlockDoesNotFit) {
  // The heading block (five lines, six with an apartment), the item headings
  // with their empty line and the first item row start together; a single
  // row (or none) also keeps the empty line that the rule is drawn under.
  constexpr double kLine = 230;
  struct Case {
    double room;  // twips left on the page when the entry starts
    bool apartment;
    int items;
    int headingPage, lastItemPage;
  };
  // Worked cases: one item without an apartment needs five block lines, an empty line, headings,
  // the row and the empty line, 9 * 230 = 2070 twips, so one twip less moves it all to page 2; an
  // apartment makes 10 lines, no items 8. With three items, 8 lines hold the block and the first
  // row, so Widget stays on page 1 while Item 3 goes to page 2; two items with an apartment need 9
  // lines, so 6 starts on page 2.
  const Case cases[] = {
      {9 * kLine, false, 1, 1, 1},      {9 * kLine - 1, false, 1, 2, 2}, {10 * kLine, true, 1, 1, 1},
      {10 * kLine - 1, true, 1, 2, 2},  {8 * kLine, false, 0, 1, 0},     {8 * kLine - 1, false, 0, 2, 0},
      {8 * kLine, false, 3, 1, 2},      {3 * kLine, false, 1, 2, 2},     {6 * kLine, true, 2, 2, 2},
  };
  for (const Case& c : cases) {
    const std::string what = "room " + std::to_string(c.room) + (c.apartment ? " apartment " : " ") +
                             std::to_string(c.items) + " items";
    canvas.ops.clear();
    // EndDoc between cases lets each case's expected pages count from 1, and CurrentY is set so
    // exactly room twips remain above 15840.
    canvas.EndDoc();
    canvas.CurrentY = 15840 - c.room;
    Slip s = FirstSlip(c.items);
    // FirstSlip always adds the Widget row, so the empty-list case clears it.
    if (c.items == 0) s.items.clear();
    if (c.apartment) s.soldTo.apartment = QStringLiteral("Apt 3");
    entry(s);
    EXPECT_EQ(BelowTheBottom(canvas), QStringList()) << what;
    for (const char* t : {"08:00am", "1001", "Jane Smith", "12 Elm St", "Springfield, IL 62701", "UNITS"}) {
      ASSERT_FALSE(all(QString::fromLatin1(t)).empty()) << what << t;
      EXPECT_EQ(all(QString::fromLatin1(t))[0].page, c.headingPage) << what << " " << t;
    }
    if (c.items > 0) {
      const QString first = QStringLiteral("Widget");
      const QString last = c.items == 1 ? first : QStringLiteral("Item %1").arg(c.items);
      EXPECT_EQ(all(first)[0].page, c.headingPage) << what;
      EXPECT_EQ(all(last)[0].page, c.lastItemPage) << what;
    }
    // The entry's name comes once; the marker only where its items go on.
    const bool goesOn = c.items > 0 && c.lastItemPage > c.headingPage;
    EXPECT_EQ(all(QStringLiteral("Jane Smith")).size(), 1u) << what;
    EXPECT_EQ(all(QStringLiteral("Jane Smith (continued)")).size(), goesOn ? 1u : 0u) << what;
  }
}

// A day of many deliveries: entries with long item lists, entries without
// items and entries that start near the foot of a page.
TEST_F(SchedulePrintTest, ADayOfManyDeliveriesStaysOnThePaperAndPrintsEveryRowOnce) {
  // The twenty counts repeat over forty slips, mixing entries without items, single rows and a
  // 61-row list that cannot fit on one page under its heading block.
  const int itemCounts[] = {2, 0, 9, 61, 1, 4, 17, 3, 0, 30, 6, 1, 11, 45, 2, 5, 0, 8, 1, 23};
  const int slips = 40;
  const auto nameOf = [](int n) { return QStringLiteral("Customer %1").arg(n); };
  const auto itemOf = [](int n, int m) { return QStringLiteral("Goods %1-%2").arg(n).arg(m); };
  std::vector<int> counts;
  header();
  for (int n = 1; n <= slips; ++n) {
    Slip s;
    s.time = QStringLiteral("Time %1").arg(n);
    s.account = QStringLiteral("Acct %1").arg(n);
    // Every third slip has a sold-to apartment, which makes its heading block six lines.
    s.soldTo = {nameOf(n), QStringLiteral("%1 Elm St").arg(n), n % 3 == 0 ? QStringLiteral("Apt %1").arg(n) : QString(),
                QStringLiteral("Town %1").arg(n), QStringLiteral("IL"), QStringLiteral("62701")};
    s.shipTo = {QStringLiteral("Shop %1").arg(n), QStringLiteral("%1 Oak Ave").arg(n), QString(),
                QStringLiteral("Port %1").arg(n), QStringLiteral("IL"), QStringLiteral("62702")};
    // counts keeps each slip's item count for the checks that follow the printing.
    counts.push_back(itemCounts[(n - 1) % std::size(itemCounts)]);
    for (int m = 1; m <= counts.back(); ++m)
      s.items.push_back({QString::number(m), itemOf(n, m), QStringLiteral("$1.00"), QStringLiteral("$%1.00").arg(m)});
    entry(s);
  }
  canvas.EndDoc();
  EXPECT_EQ(BelowTheBottom(canvas), QStringList());

  // once expects a text exactly once and returns its operation, or nothing when it never printed,
  // so a missing text fails the count without ending the loop.
  const auto once = [&](const QString& t) -> std::optional<Op> {
    const auto ops = all(t);
    EXPECT_EQ(ops.size(), 1u) << t.toStdString();
    if (ops.empty()) return std::nullopt;
    return ops.front();
  };
  int continued = 0;
  for (int n = 1; n <= slips; ++n) {
    const std::optional<Op> name = once(nameOf(n));
    ASSERT_TRUE(name);
    // The heading block stays together on the page of the name.
    for (const QString& t : {QStringLiteral("Time %1").arg(n), QStringLiteral("Acct %1").arg(n),
                             QStringLiteral("Shop %1").arg(n), QStringLiteral("%1 Elm St").arg(n),
                             QStringLiteral("%1 Oak Ave").arg(n), QStringLiteral("Town %1, IL 62701").arg(n)}) {
      if (const std::optional<Op> op = once(t)) {
        EXPECT_EQ(op->page, name->page) << t.toStdString();
      }
    }
    // The apartment line is only checked for being printed once.
    if (n % 3 == 0) once(QStringLiteral("Apt %1").arg(n));
    // Every page an entry's items go on to names the entry and repeats the
    // headings above its first row there.
    int page = name->page;
    for (int m = 1; m <= counts[n - 1]; ++m) {
      const std::optional<Op> row = once(itemOf(n, m));
      ASSERT_TRUE(row);
      if (m == 1) {
        EXPECT_EQ(row->page, name->page) << n;
      }
      if (row->page == page) continue;
      page = row->page;
      ++continued;
      const QString mark = nameOf(n) + QStringLiteral(" (continued)");
      bool named = false, headed = false;
      for (const Op& op : all(mark)) named = named || (op.page == page && op.y < row->y);
      for (const Op& op : all(QStringLiteral("PRODUCT"))) headed = headed || (op.page == page && op.y < row->y);
      EXPECT_TRUE(named) << mark.toStdString() << " page " << page;
      EXPECT_TRUE(headed) << n << " page " << page;
    }
  }
  // The marker is printed only where an entry goes on.
  int marks = 0;
  // Every text ending in " (continued)" is counted, so a marker printed where no row went on would
  // make marks exceed continued.
  for (const QString& t : canvas.texts()) marks += t.endsWith(QStringLiteral(" (continued)"));
  EXPECT_EQ(marks, continued);
  // The lower bounds make sure the run really crossed pages and continued entries, so the checks
  // above were exercised.
  EXPECT_GE(continued, 3);
  int pages = 0;
  for (const Op& op : canvas.ops) pages = std::max(pages, op.page);
  EXPECT_GE(pages, 8);
}

}  // namespace
