/*
 * Drives the schedule print window end to end: deliveries and their item files are written into
 * the data folders, the window is opened and rows of its grid marked, and printing runs inside a
 * print job against a recording canvas installed as the printer. The tests check which slips print
 * and in what order, the header's date, vehicle and font, the busy pointer while drawing, and the
 * messages and the missing document when a delivery file cannot be read, with read and status
 * faults injected through FileFaults. A last test prints to a PDF canvas and reads its pages back.
 */
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/frmPrintSchedules.h"
#include "tests/masterdata/ListsTest.h"
#include "tests/scheduling/PrintWindowTestData.h"
#include "tests/scheduling/PrintedTexts.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <functional>

namespace {

using Kind = RecordingCanvas::Kind;

// A recording canvas that also notes the print window's pointer at every text.
class PointerWatchingCanvas : public RecordingCanvas {
 public:
  // window stays null until a test sets it; from then on every drawn text records the window's
  // cursor shape in pointers, in drawing order.
  QWidget* window = nullptr;
  std::vector<Qt::CursorShape> pointers;

 protected:
  void DrawText(const QPointF& topLeft, const QString& text) override {
    // The shape is read before the text reaches the base canvas, so it is the pointer in force
    // while that text is drawn.
    if (window) pointers.push_back(window->cursor().shape());
    RecordingCanvas::DrawText(topLeft, text);
  }
};

// The schedule printed from the print window: the marked rows of its grid,
// each loaded as the slip shown and drawn from the window's texts.
class SchedulePrintWindowTest : public ListsTest {
 protected:
  // The data folders must exist before add writes into them, and the pointer-watching canvas is
  // installed as the printer so every print job in these tests draws on it.
  void SetUp() override {
    ListsTest::SetUp();
    ProgramUniqueRoutines::CreateDataFolders();
    InstallPrinter(&canvas);
    UseHarbourBakery();
  }
  void TearDown() override {
    // Faults are switched off and the printer uninstalled before the base teardown, so no injected
    // fault or canvas outlives its test.
    FileFaults::Off();
    InstallPrinter(nullptr);
    ListsTest::TearDown();
  }

  // A delivery of today for "Truck 1" with one item of its own.
  void add(const QString& slip, const QString& time, const QString& name, const QString& street) {
    // Sold-to and ship-to both get the name and street, so each street prints twice per slip; the
    // item file holds one row named after the slip, making every slip's printed items tell apart
    // which file was used.
    TestDelivery d;
    d.slip = slip;
    d.time = time;
    d.name = name;
    d.soldTo[0] = name;
    d.soldTo[1] = street;
    d.shipTo[0] = name;
    d.shipTo[1] = street;
    writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(slip), d.file());
    writeFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(slip),
              TestItemsFile(slip, {{"1", "Loaf " + slip, "$2.00", "$2.00"}}, QStringLiteral("$2.00")));
  }
  frmPrintSchedules& open() {
    // Loading the deliveries and handing out the vehicles come before ShowForm; the header test
    // shows that Truck 1, the first vehicle handed out, is the one printed.
    DeliverySlipRoutines::LoadDeliveries(false);
    HandOutVehicleList({QStringLiteral("Truck 1"), QStringLiteral("Van")});
    frmPrintSchedules& w = Forms::Get<frmPrintSchedules>();
    Forms::ShowForm(w);
    return w;
  }
  static void Mark(frmPrintSchedules& w, std::initializer_list<int> rows) {
    // Writes the mark text into column 0 of each given row, the form the window treats as marked
    // when printing.
    for (int r : rows) w.fgSchedule->setTextMatrix(r, 0, QStringLiteral(" ") + QChar(0xAB));
  }
  // Prints the schedule as the Print button does, inside its print job.
  PrinterRoutines::PrintOutcome print(frmPrintSchedules& w) {
    // The callback sets up the portrait printer with the colour setting before drawing; the
    // returned outcome tells a printed job from a failed one.
    return PrinterRoutines::RunPrintJob(QStringLiteral("Sample"), false, [&w](PrintCanvas&) {
      PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
      w.PrintDeliverySchedule();
    });
  }
  QStringList told() const {
    QStringList out;
    // Prompt texts are kept in the order they were shown, so list comparisons also check order.
    for (const MessagePrompt& p : messages.prompts) out << p.text;
    return out;
  }
  QStringList printed(const QString& prefix) const {
    QStringList out;
    // Keeps matching canvas texts in drawing order, so comparing lists checks order as well as
    // count.
    for (const QString& t : canvas.texts())
      if (t.startsWith(prefix)) out << t;
    return out;
  }

  PointerWatchingCanvas canvas;
};

TEST_F(SchedulePrintWindowTest, MarkedRowsPrintInGridOrderOnce) {
  add(QStringLiteral("20260001"), QStringLiteral("09:00am"), QStringLiteral("Ann Lee"), QStringLiteral("1 Elm St"));
  add(QStringLiteral("20260002"), QStringLiteral("07:30am"), QStringLiteral("Bo Chan"), QStringLiteral("2 Elm St"));
  add(QStringLiteral("20260003"), QStringLiteral("11:00am"), QStringLiteral("Cy Dorn"), QStringLiteral("3 Elm St"));
  frmPrintSchedules& w = open();
  ASSERT_EQ(w.ScheduleRowCount(), 3);
  Mark(w, {1, 3});
  ASSERT_EQ(print(w), PrinterRoutines::PrintOutcome::Printed);
  // Rows 1 (07:30am) and 3 (11:00am); the unmarked 09:00am delivery never prints.
  EXPECT_EQ(printed(QStringLiteral("Loaf ")), (QStringList{"Loaf 20260002", "Loaf 20260003"}));
  // The pattern keeps only texts shaped like a time, so the two times show each marked entry
  // printed once and in grid order.
  EXPECT_EQ(canvas.texts().filter(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d[ap]m$"))),
            (QStringList{"07:30am", "11:00am"}));
  // The whole schedule is one document, and printing marked rows raises no prompt.
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_TRUE(messages.prompts.empty());
}

TEST_F(SchedulePrintWindowTest, TwoDeliveriesOfOneCustomerNameEachPrintTheirOwnSlip) {
  add(QStringLiteral("20260001"), QStringLiteral("08:00am"), QStringLiteral("Ann Lee"), QStringLiteral("1 Elm St"));
  add(QStringLiteral("20260002"), QStringLiteral("10:00am"), QStringLiteral("Ann Lee"), QStringLiteral("7 Bay Rd"));
  frmPrintSchedules& w = open();
  w.cmdPrint_Click(6);  // Select All
  ASSERT_EQ(print(w), PrinterRoutines::PrintOutcome::Printed);
  // Both slips of one customer name print their own item row, so entries are not merged or looked
  // up by name.
  EXPECT_EQ(printed(QStringLiteral("Loaf ")), (QStringList{"Loaf 20260001", "Loaf 20260002"}));
  EXPECT_EQ(printed(QStringLiteral("1 Elm St")).size(), 2u);  // sold-to and ship-to of the first
  EXPECT_EQ(printed(QStringLiteral("7 Bay Rd")).size(), 2u);
}

TEST_F(SchedulePrintWindowTest, TwoFilesCarryingOneSlipNumberEachPrintTheirOwnSlip) {
  add(QStringLiteral("20260001"), QStringLiteral("08:00am"), QStringLiteral("Ann Lee"), QStringLiteral("1 Elm St"));
  // A second file whose first line names the same slip number.
  TestDelivery d;
  d.slip = QStringLiteral("20260001");
  d.time = QStringLiteral("10:00am");
  d.name = QStringLiteral("Bo Chan");
  d.soldTo[0] = d.shipTo[0] = d.name;
  d.soldTo[1] = d.shipTo[1] = QStringLiteral("2 Elm St");
  // The file is named 20260009 but carries 20260001, so two grid rows share one slip number.
  writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/20260009.txt"), d.file());
  writeFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/20260009.txt"),
            TestItemsFile(QStringLiteral("20260001"), {{"1", "Loaf of the second file", "$2.00", "$2.00"}},
                          QStringLiteral("$2.00")));
  frmPrintSchedules& w = open();
  ASSERT_EQ(w.ScheduleRowCount(), 2);
  w.cmdPrint_Click(6);
  w.fgSchedule->setRow(1);  // the current row is the first of the two
  ASSERT_EQ(print(w), PrinterRoutines::PrintOutcome::Printed);
  // Each row printed its own file's item, whichever row was current.
  EXPECT_EQ(printed(QStringLiteral("Loaf ")), (QStringList{"Loaf 20260001", "Loaf of the second file"}));
  EXPECT_EQ(printed(QStringLiteral("2 Elm St")).size(), 2u);
}

TEST_F(SchedulePrintWindowTest, TheHeaderNamesThePickedDateAndVehicleAndTheSlipFrameShowsTheLastEntry) {
  add(QStringLiteral("20260001"), QStringLiteral("08:00am"), QStringLiteral("Ann Lee"), QStringLiteral("1 Elm St"));
  add(QStringLiteral("20260002"), QStringLiteral("10:00am"), QStringLiteral("Bo Chan"), QStringLiteral("2 Elm St"));
  frmPrintSchedules& w = open();
  w.cmdPrint_Click(6);
  ASSERT_EQ(print(w), PrinterRoutines::PrintOutcome::Printed);
  const QStringList texts = canvas.texts();
  ASSERT_GE(texts.size(), 4);
  // The first four texts are the title, the date, the vehicle Truck 1 and the business name, in
  // the order the header draws them.
  EXPECT_EQ(texts.mid(0, 4), (QStringList{"SCHEDULED DELIVERIES", "12/14/2026", "Truck 1", "Harbour Bakery"}));
  for (const RecordingCanvas::Op& op : canvas.ops) {
    if (op.kind == Kind::Text) {
      EXPECT_EQ(op.font.name, QStringLiteral("Ariel"));
    }
  }
  // After printing, the slip frame's time, customer and ship-to street hold those of the last
  // entry printed, 10:00am for Bo Chan.
  EXPECT_EQ(w.lblTime->text(), QStringLiteral("10:00am"));
  EXPECT_EQ(w.lblCustomer[0]->text(), QStringLiteral("Bo Chan"));
  EXPECT_EQ(w.txtShipto[1]->text(), QStringLiteral("2 Elm St"));
}

TEST_F(SchedulePrintWindowTest, TheBusyPointerWhilePrintingAndTheDefaultAfterwards) {
  add(QStringLiteral("20260001"), QStringLiteral("08:00am"), QStringLiteral("Ann Lee"), QStringLiteral("1 Elm St"));
  frmPrintSchedules& w = open();
  canvas.window = &w;
  w.cmdPrint_Click(6);
  ASSERT_EQ(print(w), PrinterRoutines::PrintOutcome::Printed);
  ASSERT_FALSE(canvas.pointers.empty());
  // Every text was drawn under the wait cursor, and the arrow is back once the job ends.
  for (Qt::CursorShape shape : canvas.pointers) EXPECT_EQ(shape, Qt::WaitCursor);
  EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SchedulePrintWindowTest, AMarkedSlipThatCannotBeReadIsAPrintErrorAndNothingIsSent) {
  add(QStringLiteral("20260001"), QStringLiteral("08:00am"), QStringLiteral("Ann Lee"), QStringLiteral("1 Elm St"));
  add(QStringLiteral("20260002"), QStringLiteral("10:00am"), QStringLiteral("Bo Chan"), QStringLiteral("2 Elm St"));
  frmPrintSchedules& w = open();
  w.cmdPrint_Click(6);
  // Removing both files after the grid is built makes the marked second slip unreadable only at
  // print time.
  QFile::remove(path(QStringLiteral("/OmbrelDelivery/Deliveries/20260002.txt")));
  QFile::remove(path(QStringLiteral("/OmbrelDelivery/DeliveryItems/20260002.txt")));
  // Two Ok answers are queued, one for each prompt the failure shows.
  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(print(w), PrinterRoutines::PrintOutcome::Failed);
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Delivery Slip 20260002 cannot be read"));
  EXPECT_EQ(messages.prompts[1].text,
            QStringLiteral("A Print Error has occurred\r\nDelivery slip 20260002 cannot be read"));
  EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Print Error"));
  // No document is counted and no EndDoc is recorded, so the first slip's drawing is not sent
  // either; the pointer is restored and the program is not ended.
  EXPECT_EQ(canvas.documents, 0);
  for (const RecordingCanvas::Op& op : canvas.ops) EXPECT_NE(op.kind, Kind::EndDoc);
  EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(programEnds, 0);
}

// A delivery that cannot be read now (its file, or the whole deliveries folder)
// is left out of the grid, and the operator is told so once; the schedule is
// not printed from that grid, since it would pass for the whole day's. Opened
// again once every file can be read, the window shows and prints them all.
TEST_F(SchedulePrintWindowTest, ADeliveryThatCannotBeReadNowIsNamedAndTheScheduleIsNotPrintedWithoutIt) {
  const QString later = QStringLiteral("; open this window again later.");
  // The "2.txt" pattern matches both 20260002.txt and 20260012.txt, which is why that case names
  // two slips and the grid shows only two.
  const struct {
    const char* what;
    std::function<void()> fail;
    bool whenTheGridIsBuilt;  // the fault comes after the scan, when the grid reads its files again
    QStringList shown;        // the slips the grid shows meanwhile
    QString name;             // what the messages name
    QString notShown;
    QString notPrinted;
  } cases[] = {
      {"a delivery file the scan cannot open",
       [] { FileFaults::FailRead(QStringLiteral("Deliveries/20260002.txt"), 1, 100); }, false,
       {"20260001", "20260003", "20260012"}, "Delivery Slip 20260002",
       "It is not shown or printed until it can be read", "The Delivery Schedule is not printed without it"},
      {"two delivery files the scan cannot open", [] { FileFaults::FailRead(QStringLiteral("2.txt"), 1, 100); },
       false, {"20260001", "20260003"}, "Delivery Slips 20260002, 20260012",
       "They are not shown or printed until they can be read", "The Delivery Schedule is not printed without them"},
      {"a delivery file that cannot be looked at when the grid is built",
       [] { FileFaults::FailStatusCheck(QStringLiteral("Deliveries/20260003.txt"), 1, 100); }, true,
       {"20260001", "20260002", "20260012"}, "Delivery Slip 20260003",
       "It is not shown or printed until it can be read", "The Delivery Schedule is not printed without it"},
      {"a deliveries folder that cannot be listed",
       [] { FileFaults::FailRead(QStringLiteral("/OmbrelDelivery/Deliveries"), 1, 100); }, false, {},
       "The deliveries folder", "Its deliveries are not shown or printed until it can be read",
       "The Delivery Schedule is not printed without its deliveries"},
  };
  const QStringList all = {"20260001", "20260002", "20260003", "20260012"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes the four slips again, with times 08:00am to 11:00am from 8 + i padded to
    // two digits, before clearing output and prompts.
    for (int i = 0; i < all.size(); ++i)
      add(all[i], QStringLiteral("%1:00am").arg(8 + i, 2, 10, QChar(u'0')), QStringLiteral("Customer %1").arg(i),
          QStringLiteral("%1 Elm St").arg(i));
    canvas.ops.clear();
    canvas.documents = 0;
    messages.prompts.clear();
    // One Ok is queued for the single not-shown message.
    messages.expect(MsgAnswer::Ok);
    // A scan fault is injected before the window opens; a status-check fault comes only after a
    // first grid that must report nothing, and then the grid is rebuilt.
    if (!c.whenTheGridIsBuilt) c.fail();
    frmPrintSchedules& w = open();
    if (c.whenTheGridIsBuilt) {
      EXPECT_TRUE(messages.prompts.empty());
      c.fail();
      w.lstVehicles_Click();  // the grid built again, as a click on the vehicle does
    }
    QStringList shown;
    for (int r = 1; r <= w.ScheduleRowCount(); ++r) shown << w.SlipOfRow(r);
    EXPECT_EQ(shown, c.shown);
    const QString notShown = c.name + QStringLiteral(" cannot be read now. ") + c.notShown + later;
    EXPECT_EQ(told(), QStringList{notShown});
    // Building the grid again tells nothing new.
    w.lstVehicles_Click();
    EXPECT_EQ(told(), QStringList{notShown});

    // Print: no schedule, however many rows are marked.
    w.cmdPrint_Click(6);
    // Select All marks every row; a second Ok is queued for the not-printed message that index 3
    // raises instead of a document.
    messages.expect(MsgAnswer::Ok);
    w.cmdPrint_Click(3);
    EXPECT_EQ(told(), (QStringList{notShown, c.name + QStringLiteral(" cannot be read now. ") + c.notPrinted + later}));
    for (const MessagePrompt& p : messages.prompts)
      EXPECT_EQ(p.title, QStringLiteral("Print Delivery Schedules and Invoices"));
    EXPECT_EQ(canvas.documents, 0);
    EXPECT_EQ(printed(QStringLiteral("Loaf ")), QStringList());

    // Every file can be read again: the window opened again shows and prints them all.
    FileFaults::Off();
    messages.prompts.clear();
    Forms::HideForm(w);
    Forms::ShowForm(w);
    ASSERT_EQ(w.ScheduleRowCount(), 4);
    w.cmdPrint_Click(6);
    w.cmdPrint_Click(3);
    EXPECT_EQ(told(), QStringList());
    EXPECT_EQ(canvas.documents, 1);
    EXPECT_EQ(printed(QStringLiteral("Loaf ")),
              (QStringList{"Loaf 20260001", "Loaf 20260002", "Loaf 20260003", "Loaf 20260012"}));
    Forms::HideForm(w);
  }
}

TEST_F(SchedulePrintWindowTest, APdfOfTwelveDeliveriesHasAHeaderOnEveryPage) {
  if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
  for (int i = 1; i <= 12; ++i)
    add(QString::number(20260000 + i), QStringLiteral("%1:00am").arg(i % 5 + 7, 2, 10, QChar(u'0')),
        QStringLiteral("Customer %1").arg(i), QStringLiteral("%1 Elm St").arg(i));
  frmPrintSchedules& w = open();
  w.cmdPrint_Click(6);
  ASSERT_EQ(w.ScheduleRowCount(), 12);
  const QString file = path("/schedule.pdf");
  {
    PdfCanvas pdf(file);
    InstallPrinter(&pdf);
    EXPECT_EQ(print(w), PrinterRoutines::PrintOutcome::Printed);
    InstallPrinter(&canvas);
  }
  const PdfContents pdf = ReadPdf(file);
  EXPECT_GE(pdf.pages, 2);
  // Requiring one text per page lets the loop check the header on every page.
  ASSERT_EQ(pdf.pageTexts.size(), pdf.pages);
  for (const QString& page : pdf.pageTexts) EXPECT_TRUE(page.contains(u"SCHEDULED DELIVERIES")) << page.toStdString();
  const QString all = pdf.pageTexts.join(u'\n');
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(all.contains(QStringLiteral("Loaf %1").arg(20260000 + i))) << i;
}

}  // namespace
