/*
 * Drives the scheduled-deliveries window and checks what its report draws on a recording canvas
 * installed as the printer. Each test writes delivery files, opens frmWeekly, loads a date range
 * with one cmdweekly_Click index and prints with index 4. It then picks the recorded text ops by
 * text, position, page and font. Positions are in twips: the title is centred on a 15840-twip
 * landscape width, headings stand at y 2304 and the first row at 2592. Today is pinned to
 * 6/10/2026, and FileFaults, a canvas that fails to open and a real PDF read by pdfinfo cover the
 * failure and output paths.
 */
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/settings/SetupSettings.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/PaperBounds.h"
#include "scheduling/WeeklyReport.h"
#include "scheduling/frmWeekly.h"
#include "tests/scheduling/WeeklyTestData.h"
#include "tests/support/ProgramTest.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <map>

namespace {

using Kind = RecordingCanvas::Kind;
// Every date the tests expect follows from this fixed today, such as "Report Date 6/10/2026" and
// the pickers' starting range of 6/10/2026 to 7/10/2026.
const QDate kToday(2026, 6, 10);

class WeeklyReportTest : public ProgramTest {
 protected:
  // Every test inspects this canvas; its ops, document count and page numbers build up until a
  // test clears them.
  RecordingCanvas canvas;
  // The clock is set before the folders are made and before any window opens, so the activation
  // reads the fixed today; the canvas is installed last so that every print in the test lands on
  // it.
  void SetUp() override {
    ProgramTest::SetUp();
    Clock::SetToday(kToday);
    ProgramUniqueRoutines::CreateDataFolders();
    InstallPrinter(&canvas);
  }
  // Faults are switched off and the printer is uninstalled so that neither leaks into the next
  // test; the base teardown runs last.
  void TearDown() override {
    FileFaults::Off();
    InstallPrinter(nullptr);
    ProgramTest::TearDown();
  }
  // n deliveries from today on, one a day, slips 1 to n.
  void addDeliveries(int n) {
    // Slip i is dated today plus i-1 days in M/d/yyyy, so slip 1 is 6/10/2026 and slip 31 is
    // 7/10/2026; each has account A<i> and customer "Customer <i>", at 08:00am on Van A and not
    // recurring.
    for (int i = 1; i <= n; ++i) {
      const QString slip = QString::number(i);
      writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(slip),
                WeeklyDeliveryFile(slip, kToday.addDays(i - 1).toString(QStringLiteral("M/d/yyyy")),
                                   QStringLiteral("08:00am"), QStringLiteral("Van A"), QStringLiteral("False"),
                                   QString(), QStringLiteral("A%1").arg(i), QStringLiteral("Customer %1").arg(i)));
    }
  }
  // Forms::Get hands back the same window object each time, so a window hidden and shown again is
  // still reachable through an older reference; ShowForm runs its activation.
  frmWeekly& open() {
    frmWeekly& w = Forms::Get<frmWeekly>();
    Forms::ShowForm(w);
    return w;
  }
  // A null text selects every text op; a non-null empty string would select only the empty ones.
  std::vector<RecordingCanvas::Op> texts(const QString& text = QString()) const {
    std::vector<RecordingCanvas::Op> out;
    for (const auto& op : canvas.ops)
      if (op.kind == Kind::Text && (text.isNull() || op.text == text)) out.push_back(op);
    return out;
  }
  // The texts of the message prompts, in the order they were shown.
  QStringList told() const {
    QStringList out;
    for (const MessagePrompt& p : messages.prompts) out << p.text;
    return out;
  }
  // The text ops of the delivery rows: those at the first row column.
  std::vector<RecordingCanvas::Op> slipCells() const {
    std::vector<RecordingCanvas::Op> out;
    for (const auto& op : canvas.ops)
      if (op.kind == Kind::Text && op.x == 1584) out.push_back(op);
    return out;
  }
};

// With nothing loaded, printing still makes one landscape document, holding the header and the
// headings but no row cell.
TEST_F(WeeklyReportTest, AnEmptyGridPrintsTheHeaderAndTheColumnHeadingsOnly) {
  LiveSettings().BusinessName = QStringLiteral("Ombrel Dairy");
  frmWeekly& w = open();
  w.cmdweekly_Click(4);
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_EQ(canvas.orientation, PrintCanvas::Orientation::Landscape);
  EXPECT_TRUE(slipCells().empty());

  const auto title = texts(QStringLiteral("Scheduled Deliveries by Date Range"));
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].y, 0);
  // The title is centred at 10 twips per point per character: 34 characters at 14 points take
  // 4760, so x = (15840 - 4760) / 2 = 5540.
  EXPECT_DOUBLE_EQ(title[0].x, (15840 - title[0].font.size * 10 * title[0].text.size()) / 2.0);
  EXPECT_TRUE(title[0].font.bold && title[0].font.underline);
  EXPECT_EQ(title[0].font.size, 14);

  const auto date = texts(QStringLiteral("Report Date 6/10/2026"));
  ASSERT_EQ(date.size(), 1u);
  EXPECT_EQ(date[0].x, 10080);
  EXPECT_EQ(date[0].y, 720);
  EXPECT_FALSE(date[0].font.underline);

  const auto name = texts(QStringLiteral("Ombrel Dairy"));
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].x, 1440);
  EXPECT_EQ(name[0].font.size, 12);

  const auto start = texts(QStringLiteral("Starting Date "));
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].x, 5760);
  EXPECT_EQ(start[0].y, 720);
  const auto end = texts(QStringLiteral("Ending Date "));
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].x, 5760);
  // The ending caption stands one 230-twip line below the starting caption.
  EXPECT_EQ(end[0].y, 720 + 230);

  // Before any load the pickers' dates.
  const auto from = texts(QStringLiteral("6/10/2026"));
  const auto to = texts(QStringLiteral("7/10/2026"));
  ASSERT_EQ(from.size(), 1u);
  ASSERT_EQ(to.size(), 1u);
  EXPECT_EQ(from[0].x, 7560);
  EXPECT_EQ(from[0].y, 720);
  EXPECT_TRUE(from[0].font.bold);
  EXPECT_EQ(to[0].x, 7560);
  EXPECT_EQ(to[0].y, 950);

  // These are the heading positions; the date, time and vehicle rows stand at 8064, 9936 and
  // 11664, not at the heading x.
  const std::map<QString, double> headings = {{"Delivery No.", 1440},  {"Account No", 3168},
                                              {"Account Name", 5400},  {"Delivery Date", 7920},
                                              {"Time Scheduled", 9648}, {"Vehicle", 11808}};
  for (const auto& [text, x] : headings) {
    const auto h = texts(text);
    ASSERT_EQ(h.size(), 1u) << text.toStdString();
    EXPECT_NEAR(h[0].x, x, 0.01) << text.toStdString();
    EXPECT_EQ(h[0].y, 2304) << text.toStdString();
    EXPECT_TRUE(h[0].font.bold && h[0].font.underline);
  }
}

// A business name too long for the room left of the range captions is
// printed whole, on a second line under the first, and ends before them.
TEST_F(WeeklyReportTest, ALongBusinessNameIsPrintedWholeOnTwoLines) {
  const QString name = QStringLiteral("Harborview Family Dental and Orthodontic Clinic");
  ASSERT_EQ(name.size(), 47);
  LiveSettings().BusinessName = name;
  frmWeekly& w = open();
  w.cmdweekly_Click(4);
  std::vector<RecordingCanvas::Op> lines;
  for (const auto& op : texts())
    if (op.x == 1440 && op.font.size == 12 && op.font.bold) lines.push_back(op);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text + lines[1].text, name);
  EXPECT_EQ(lines[0].y, 720);
  EXPECT_EQ(lines[1].y, 720 + 12 * 23);
  // At 120 twips a character, 47 characters starting at 1440 would end at 7080, past the captions
  // at 5760; only 36 fit in the 4320 twips between, hence two lines, the second 12 × 23 = 276
  // twips lower.
  for (const auto& op : lines) EXPECT_LE(op.x + op.text.size() * 120, 5760) << op.text.toStdString();
}

TEST_F(WeeklyReportTest, RowsStandAtTheirColumnsAndTheWholeReportIsInHeadingInk) {
  // With ckColor 1, every text op must be drawn in the txtData ink, headings and header included.
  LiveSettings().ckColor = 1;
  LiveSettings().txtData = 0x0000FF;
  addDeliveries(2);
  frmWeekly& w = open();
  w.cmdweekly_Click(6);
  w.cmdweekly_Click(4);
  const double columns[6] = {1584, 3168, 5400, 8064, 9936, 11664};
  const QString first[6] = {"1", "A1", "Customer 1", "6/10/2026", "08:00am", "Van A"};
  for (int c = 0; c < 6; ++c) {
    bool found = false;
    for (const auto& op : texts(first[c]))
      // Single-precision inches, as the layouts were measured: within a thousandth of a twip.
      if (std::abs(op.x - columns[c]) < 0.01 && op.y == 2592) {
        found = true;
        EXPECT_FALSE(op.font.bold || op.font.underline);
        EXPECT_EQ(op.font.size, 10);
      }
    EXPECT_TRUE(found) << c;
  }
  const auto cells = slipCells();
  ASSERT_EQ(cells.size(), 2u);
  // The second row stands one 230-twip line plus 72 twips of spacing below the first: 2592 + 302 =
  // 2894.
  EXPECT_EQ(cells[1].y, 2592 + 230 + 72);
  for (const auto& op : texts()) EXPECT_EQ(op.ink, 0x0000FFu) << op.text.toStdString();
}

TEST_F(WeeklyReportTest, AReportOfThreePagesRestartsItsRowsAndItsGroupsOfFiveOnEachPage) {
  addDeliveries(60);
  frmWeekly& w = open();
  w.cmdweekly_Click(5);  // next year
  // 60 deliveries plus the heading row.
  ASSERT_EQ(w.fgWeekly->Rows(), 61);
  w.cmdweekly_Click(4);

  const auto cells = slipCells();
  ASSERT_EQ(cells.size(), 60u);
  EXPECT_EQ(cells.back().page, 3);
  int previousPage = 0;
  int onPage = 0;
  double previousY = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto& op = cells[i];
    EXPECT_EQ(op.text, QString::number(static_cast<int>(i) + 1));
    // A new page restarts the count, so each page's groups of five begin at its own first row at
    // 2592.
    if (op.page != previousPage) {
      EXPECT_EQ(op.page, previousPage + 1);
      // The page before was full: one more row would have left less than 1080 twips.
      if (previousPage > 0) {
        // Worked rule: the next row would need 230 more twips, plus 230 if it opens a new group of
        // five, plus 1080 below it; the sum must reach the 12240-twip page height, or the row
        // should have fitted.
        EXPECT_GE(previousY + 230 + (onPage % 5 == 0 ? 230 : 0) + 1080, 12240);
      }
      EXPECT_EQ(op.y, 2592) << "row " << i + 1;
      previousPage = op.page;
      onPage = 0;
    } else {
      // 72 twips above each row, and an empty line after every fifth of the page.
      EXPECT_EQ(op.y, previousY + 230 + 72 + (onPage % 5 == 0 ? 230 : 0)) << "row " << i + 1;
    }
    ++onPage;
    previousY = op.y;
  }
  for (int page = 1; page <= 3; ++page) {
    int first = 0, later = 0;
    for (const auto& op : texts()) {
      if (op.page != page) continue;
      // Page 1 carries WeeklyReport::kTitle once, and each later page carries the other title text
      // once instead.
      if (op.text == WeeklyReport::kTitle) ++first;
      if (op.text == QStringLiteral("Scheduled Delveries by Date Range")) ++later;
    }
    EXPECT_EQ(first, page == 1 ? 1 : 0) << page;
    EXPECT_EQ(later, page == 1 ? 0 : 1) << page;
  }
  EXPECT_EQ(BelowTheBottom(canvas), QStringList());
}

// Printing states the range of the last load, not the pickers as they were changed afterwards.
TEST_F(WeeklyReportTest, ThePrintoutStatesTheRangeLastLoaded) {
  addDeliveries(3);
  frmWeekly& w = open();
  w.cmdweekly_Click(7);  // today to 9/10/2026
  // The pickers are moved but the grid is not reloaded, so 12/1/2026 and 6/20/2026 must not appear
  // on the printout.
  w.DTEnding->setValue(QDate(2026, 12, 1));
  w.DTStarting->setValue(QDate(2026, 6, 20));
  w.cmdweekly_Click(4);
  EXPECT_EQ(texts(QStringLiteral("6/10/2026")).front().x, 7560);
  EXPECT_EQ(texts(QStringLiteral("9/10/2026")).size(), 1u);
  EXPECT_TRUE(texts(QStringLiteral("12/1/2026")).empty());
  EXPECT_TRUE(texts(QStringLiteral("6/20/2026")).empty());
}

// A delivery that cannot be read now (its file, or the whole deliveries folder)
// is left out of the grid, and every load of the grid says so; the report is
// not printed while the window's scan lacks it, loaded or not, since it would
// pass for every delivery of the range. Opened again once every file can be
// read, the window lists and prints them all.
TEST_F(WeeklyReportTest, ADeliveryThatCannotBeReadNowIsNamedAndTheReportIsNotPrintedWithoutIt) {
  const QString later = QStringLiteral("; open this window again later.");
  // Each case gives a fault, the number of the 12 deliveries it leaves listed, and the name and
  // sentence parts that the two messages are built from.
  const struct {
    const char* what;
    std::function<void()> fail;
    int listed;
    QString name;
    QString notShown;
    QString notPrinted;
  } cases[] = {
      {"a delivery file the scan cannot open", [] { FileFaults::FailRead(QStringLiteral("Deliveries/3.txt"), 1, 100); },
       11, "Delivery Slip 3", "It is not shown or printed until it can be read",
       "The report is not printed without it"},
      {"two delivery files the scan cannot open", [] { FileFaults::FailRead(QStringLiteral("2.txt"), 1, 100); }, 10,
       "Delivery Slips 2, 12", "They are not shown or printed until they can be read",
       "The report is not printed without them"},
      {"a deliveries folder that cannot be listed",
       [] { FileFaults::FailRead(QStringLiteral("/OmbrelDelivery/Deliveries"), 1, 100); }, 0, "The deliveries folder",
       "Its deliveries are not shown or printed until it can be read",
       "The report is not printed without its deliveries"},
  };
  // The "2.txt" fault matches both 2.txt and 12.txt, so that case lists 10 and names slips 2 and
  // 12; the folder fault lists none.
  addDeliveries(12);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The canvas, the document count and the prompts are reset for each case, so the asserts see
    // only that case's output.
    canvas.ops.clear();
    canvas.documents = 0;
    messages.prompts.clear();
    c.fail();
    frmWeekly& w = open();
    const QString notPrinted = c.name + QStringLiteral(" cannot be read now. ") + c.notPrinted + later;
    // Not even the empty grid of the activation prints.
    messages.expect(MsgAnswer::Ok);
    w.cmdweekly_Click(4);
    EXPECT_EQ(told(), QStringList{notPrinted});

    messages.expect(MsgAnswer::Ok);
    w.cmdweekly_Click(3);  // Load Grid
    EXPECT_EQ(w.listing().size(), c.listed);
    const QString notShown = c.name + QStringLiteral(" cannot be read now. ") + c.notShown + later;
    EXPECT_EQ(told(), (QStringList{notPrinted, notShown}));

    messages.expect(MsgAnswer::Ok);
    w.cmdweekly_Click(4);
    EXPECT_EQ(told(), (QStringList{notPrinted, notShown, notPrinted}));
    // Every prompt carries the window's title, the refusals and the load warning alike.
    for (const MessagePrompt& p : messages.prompts) EXPECT_EQ(p.title, QStringLiteral("View Scheduled Deliveries"));
    EXPECT_EQ(canvas.documents, 0);
    EXPECT_EQ(slipCells().size(), 0u);

    // Every file can be read again: the window opened again lists and prints them all.
    FileFaults::Off();
    messages.prompts.clear();
    // Hiding the window and opening it again runs a fresh scan with no fault, so the earlier
    // refusal does not carry over.
    Forms::HideForm(w);
    open();
    w.cmdweekly_Click(3);
    EXPECT_EQ(w.listing().size(), 12);
    w.cmdweekly_Click(4);
    EXPECT_EQ(told(), QStringList());
    EXPECT_EQ(canvas.documents, 1);
    EXPECT_EQ(slipCells().size(), 12u);
    Forms::HideForm(w);
  }
}

TEST_F(WeeklyReportTest, APrinterThatFailsShowsAPrintError) {
  canvas.failToOpen = true;
  frmWeekly& w = open();
  messages.expect(MsgAnswer::Ok);
  w.cmdweekly_Click(4);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("A Print Error has occurred\r\nThe printer could not be opened."));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Print Error"));
  // A print error leaves the window open.
  EXPECT_TRUE(w.isVisible());
}

TEST_F(WeeklyReportTest, ThePdfHasTwoLandscapePages) {
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  // Without pdfinfo the test is skipped, not failed.
  if (pdfinfo.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  addDeliveries(31);
  const QString file = path("/weekly.pdf");
  {
    PdfCanvas pdf(file);
    InstallPrinter(&pdf);
    frmWeekly& w = open();
    w.cmdweekly_Click(6);
    ASSERT_EQ(w.fgWeekly->Rows(), 32);  // 31 days, both ends
    w.cmdweekly_Click(4);
    InstallPrinter(&canvas);
  }
  QProcess info;
  info.start(pdfinfo, {file});
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  // pdfinfo prints a "Pages:" line and a "Page size: W x H" line; a width greater than the height
  // means landscape.
  const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
  ASSERT_TRUE(pages.hasMatch()) << out.toStdString();
  EXPECT_EQ(pages.captured(1).toInt(), 2);
  const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
  ASSERT_TRUE(size.hasMatch()) << out.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape";
}

}  // namespace
