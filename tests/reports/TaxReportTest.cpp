/*
 * Drives the tax collection form through a recording canvas and scripted message answers, and
 * checks the grid rows, the per-tax totals and the printed layout built from tax records that each
 * test writes into its data folder before it opens the form. SetUp creates the data folders,
 * installs the canvas as the printer, names the two tax headings and turns the second tax on, so
 * each test starts from the same two-tax setup. TearDown removes the printer and puts the default
 * locale back to US English, so a test that switches locale does not affect the next one. The
 * tests cover the second-tax switch, exact cent sums, long headings, date and amount reading
 * across locales, page breaks, read faults that block printing, and a real PDF checked with the
 * poppler tools.
 */
#include "core/files/DataFolders.h"
#include "core/files/FileFaults.h"
#include "core/hub/MainMenu.h"
#include "core/settings/SetupSettings.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "core/values/RegionalText.h"
#include "reports/TaxJournal.h"
#include "reports/frmTaxForm.h"
#include "scheduling/PostingRecords.h"
#include "tests/support/ProgramTest.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>

using Kind = RecordingCanvas::Kind;

namespace {

// Record file name as writeFile, readFile and path take it, relative to the test's data root.
const QString kTaxes = QStringLiteral("/TaxRecords.txt");

// Builds one tax record with the shared layout. The aggregate initializer must follow the member
// order of TaxRecord: name, date, reference, amount. The default reference "1001" is the second
// column of most expected grid rows.
QByteArray Tax(const QString& name, const QString& date, const QString& amount,
               const QString& reference = QStringLiteral("1001")) {
  PostingRecords::TaxRecord r{name, date, reference, amount};
  return PostingRecords::TaxLayout().encode(r);
}

class TaxReportTest : public ProgramTest {
 protected:
  // Keeps every drawing call of a print run, so tests can find printed text by its exact string
  // and check its page and twip position.
  RecordingCanvas canvas;
  void SetUp() override {
    ProgramTest::SetUp();
    ProgramUniqueRoutines::CreateDataFolders();
    // Printing in every test goes to this canvas until TearDown takes it away again or a test
    // installs another canvas.
    InstallPrinter(&canvas);
    LiveSettings().cboTaxHeading1 = QStringLiteral("Sales Tax");
    LiveSettings().cboTaxHeading2 = QStringLiteral("City Tax");
    // Nonzero turns the second tax on, so both tax options and both totals are live unless a test
    // clears this first.
    LiveSettings().ckApply2ndTax = 1;
  }
  void TearDown() override {
    // Done before the base teardown, so no later print call reaches this member canvas after the
    // fixture is gone.
    InstallPrinter(nullptr);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ProgramTest::TearDown();
  }
  // Fetches the form through Forms::Get and shows it. The tests read the grid straight after this
  // call, so the records must already be written when it runs.
  frmTaxForm& open() {
    auto& w = Forms::Get<frmTaxForm>();
    Forms::ShowForm(w);
    return w;
  }
  // Flattens every grid row from row 1 on into "cell|cell|…", for example "Sales
  // Tax|1001|12/2/2026|$0.50". Row 0 is left out, and it is there even with no records, since an
  // empty report has Rows() of 1.
  static QStringList Rows(DataGrid* g) {
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
      out << cells.join(u'|');
    }
    return out;
  }
  // Matches whole strings only, so a trailing space matters, as in "Total Sales Tax Collected ".
  std::vector<RecordingCanvas::Op> texts(const QString& text) const {
    std::vector<RecordingCanvas::Op> out;
    for (const auto& op : canvas.ops)
      if (op.kind == Kind::Text && op.text == text) out.push_back(op);
    return out;
  }
};

// With the second tax off, its option shows the generic "2nd Tax" label and is disabled, the third
// option is selected, and the second total and its label are hidden. The City Tax record in the
// file does not reach the grid.
TEST_F(TaxReportTest, WithTheSecondTaxOffItsOptionAndTotalAreOut) {
  LiveSettings().ckApply2ndTax = 0;
  writeFile(kTaxes, Tax("Sales Tax", "12/2/2026", "0.5") + Tax("City Tax", "12/2/2026", "0.3"));
  frmTaxForm& w = open();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tax Report"));
  EXPECT_EQ(w.optTax[0]->text(), QStringLiteral("Sales Tax"));
  EXPECT_EQ(w.optTax[1]->text(), QStringLiteral("2nd Tax"));
  EXPECT_FALSE(w.optTax[1]->isEnabled());
  EXPECT_TRUE(w.optTax[2]->isChecked());
  EXPECT_TRUE(w.txtTotal[1]->isHidden());
  EXPECT_TRUE(w.Label1[3]->isHidden());
  EXPECT_EQ(w.Label1[2]->text(), QStringLiteral("Sales Tax Collected"));
  EXPECT_EQ(Rows(w.fgTax), (QStringList{"Sales Tax|1001|12/2/2026|$0.50"}));
  EXPECT_EQ(w.cmdTax[3]->toolTip(), QStringLiteral("Delete Tax Records by date range"));
}

// The City Tax record dated 11/30/2026 lies before the 12/1/2026 range start that the purge prompt
// shows in a later test. It stays out of the grid, and the second total is $0.00.
TEST_F(TaxReportTest, SumsAreExactPerTaxAndThePrintoutEndsWithTheTotals) {
  writeFile(kTaxes, Tax("Sales Tax", "12/1/2026", "0.5", "A-7") + Tax("Sales Tax", "12/14/2026", "0.25") +
                        Tax("City Tax", "11/30/2026", "9"));
  frmTaxForm& w = open();
  EXPECT_EQ(Rows(w.fgTax), (QStringList{"Sales Tax|A-7|12/1/2026|$0.50", "Sales Tax|1001|12/14/2026|$0.25"}));
  EXPECT_EQ(w.txtTotal[0]->text(), QStringLiteral("$0.75"));
  EXPECT_EQ(w.txtTotal[1]->text(), QStringLiteral("$0.00"));
  w.cmdTax[2]->click();
  const auto line = texts("Total Sales Tax Collected ");
  ASSERT_EQ(line.size(), 1u);
  // 1440 twips make an inch, so the label starts 3.5 inches in, at 5040.
  EXPECT_DOUBLE_EQ(line[0].x, 3.5 * 1440);
  const auto amount = texts("$0.75");
  ASSERT_EQ(amount.size(), 1u);
  // Five characters at 100 twips each: "$0.75" ends at 9000, so it starts at 8500. Total amounts
  // end there, and row amounts end at 10800.
  EXPECT_DOUBLE_EQ(amount[0].x, 9000 - 5 * 100);
  EXPECT_TRUE(texts("Total City Tax Collected ").empty());  // no second-tax sum
  // The last total amount is the second-to-last op, so nothing but one final op follows the
  // totals.
  EXPECT_EQ(canvas.ops[canvas.ops.size() - 2].text, QStringLiteral("$0.75"));
  const auto title = texts("Tax Collection Report");
  ASSERT_EQ(title.size(), 1u);
  const auto heading = texts("Amount Collected");
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_DOUBLE_EQ(heading[0].x, 6.5 * 1440);
  const auto ref = texts("A-7");
  ASSERT_EQ(ref.size(), 1u);
  EXPECT_DOUBLE_EQ(ref[0].x, 3.5 * 1440);
  EXPECT_DOUBLE_EQ(texts("$0.50")[0].x, 10800 - 5 * 100);
}

// 10000 records of 0.07 must total exactly $700.00, which needs a sum with no rounding drift. The
// grid has 10001 rows, counting row 0.
TEST_F(TaxReportTest, TenThousandSmallAmountsSumToTheCent) {
  QByteArray journal;
  for (int i = 0; i < 10000; ++i) journal += Tax("Sales Tax", "12/3/2026", "0.07");
  writeFile(kTaxes, journal);
  frmTaxForm& w = open();
  EXPECT_EQ(w.fgTax->Rows(), 10001);
  EXPECT_EQ(w.txtTotal[0]->text(), QStringLiteral("$700.00"));
}

TEST_F(TaxReportTest, LongAndRenamedHeadingsAndTheSelection) {
  // The renamed second heading is longer than the grid column: its row shows the first 20
  // characters, "Provincial Sales Tax". The "Old Tax" record matches neither heading and is left
  // out.
  LiveSettings().cboTaxHeading2 = QStringLiteral("Provincial Sales Tax Levy");
  writeFile(kTaxes, Tax("Provincial Sales Tax Levy", "12/2/2026", "1.5") + Tax("Old Tax", "12/2/2026", "4") +
                        Tax("Sales Tax", "12/3/2026", "2"));
  frmTaxForm& w = open();
  EXPECT_EQ(Rows(w.fgTax), (QStringList{"Provincial Sales Tax|1001|12/2/2026|$1.50", "Sales Tax|1001|12/3/2026|$2.00"}));
  EXPECT_EQ(w.txtTotal[1]->text(), QStringLiteral("$1.50"));
  w.cmdTax[2]->click();
  // The heading's total line: too long for the room before its amount, the
  // label is cut there.
  std::vector<RecordingCanvas::Op> label;
  // The printed label starts with the heading but is cut and ends in "...". At 100 twips a
  // character it still ends before the amount on the same line.
  for (const auto& op : canvas.ops)
    if (op.kind == Kind::Text && op.text.startsWith(QStringLiteral("Total Provincial Sales Tax"))) label.push_back(op);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_TRUE(label[0].text.endsWith(QStringLiteral("..."))) << label[0].text.toStdString();
  const auto amount = texts("$1.50");
  ASSERT_FALSE(amount.empty());
  EXPECT_EQ(amount.back().y, label[0].y);
  EXPECT_LT(label[0].x + label[0].text.size() * 100, amount.back().x);  // 10 points: 100 twips a character

  // Picking the first tax and reloading limits the grid to Sales Tax, and the second total falls
  // to $0.00.
  w.optTax[0]->setChecked(true);
  w.cmdTax[1]->click();
  EXPECT_EQ(Rows(w.fgTax), (QStringList{"Sales Tax|1001|12/3/2026|$2.00"}));
  EXPECT_EQ(w.txtTotal[1]->text(), QStringLiteral("$0.00"));

  // The purge takes every record of its range, whatever the selection.
  messages.expect(MsgAnswer::Yes);
  // A second Yes, for the second purge prompt.
  messages.expect(MsgAnswer::Yes);
  w.cmdTax[3]->click();
  // The prompt text is checked exactly as shown, including its line break and spacing.
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This will delete all Tax Records \r\nfrom 12/1/2026to 12/14/2026"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Delete Tax Records"));
  EXPECT_EQ(messages.prompts[0].defaultButton, MsgAnswer::No);
  EXPECT_EQ(readFile(kTaxes).size(), 0);
  EXPECT_EQ(readFile("/Backup/TaxRecords.txt").size(), 0);
}

// A two-digit year and an ISO date both read as 12/14/2026. "13/45/2026" is no date, so it is
// neither shown nor purged, and it is the only record left in the file after the purge.
TEST_F(TaxReportTest, DatesAreReadInEveryFormAndAnUnreadableOneIsKept) {
  const QByteArray bad = Tax("Sales Tax", "13/45/2026", "1");
  writeFile(kTaxes, Tax("Sales Tax", "12/14/26", "1") + Tax("Sales Tax", "2026-12-14", "2") + bad);
  frmTaxForm& w = open();
  EXPECT_EQ(Rows(w.fgTax), (QStringList{"Sales Tax|1001|12/14/2026|$1.00", "Sales Tax|1001|12/14/2026|$2.00"}));
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Yes);
  w.cmdTax[3]->click();
  EXPECT_EQ(readFile(kTaxes), bad);
}

// DateReader::Plain reads the fixed-width date field directly. When it gives a valid date, that
// date must equal RecordDate's result, and the reader's call operator must always equal
// RecordDate. Trace: the 21 odd texts plus 1999-12-25 through 2001-01-05 (7 + 366 + 5 = 378 dates)
// give 399 texts.
TEST_F(TaxReportTest, TheQuickDateReadingAgreesWithTheFullOneInEveryLocale) {
  const QStringList odd = {"1/2/2026",  "01/2/2026", "1/02/2026", "12/31/2026", "2/29/2026", "2/29/2028", "13/1/2026",
                           " 3/4/2026 ", "3/4/26",    "3/4/02026", "3/4/2026x", "3-4-2026",  "3/4/0000",  "31.12.2026",
                           "1.2.2026",  "01.02.2026", "2026-03-04", "3//4/2026", "",         "3/4/202",   "1.2.26"};
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                                QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::Japanese, QLocale::Japan)}) {
    QLocale::setDefault(locale);
    SCOPED_TRACE(locale.name().toStdString());
    TaxJournal::DateReader reader;
    // This local list hides the fixture's texts() inside the loop.
    QStringList texts = odd;
    for (QDate d(1999, 12, 25); d <= QDate(2001, 1, 5); d = d.addDays(1)) texts << RegionalText::FormatShortDate(d);
    int quick = 0;
    for (const QString& text : texts) {
      const QByteArray record = Tax("Sales Tax", text, "1");
      // Cuts the date field out of the encoded record at its layout offset and width, the same
      // bytes RecordDate reads from the whole record.
      const QDate plain = reader.Plain(QByteArrayView(record.constData() + PostingRecords::kTaxDateOffset,
                                                      PostingRecords::kTaxDateWidth));
      if (plain.isValid()) ++quick;
      EXPECT_TRUE(!plain.isValid() || plain == TaxJournal::RecordDate(record.constData())) << text.toStdString();
      EXPECT_EQ(TaxJournal::DateReader()(record.constData()), TaxJournal::RecordDate(record.constData()))
          << text.toStdString();
    }
    // More than 300 of the 378 dates written in the locale's own short format must take the plain
    // path.
    EXPECT_GT(quick, 300);  // the locale's own dates take the quick reading
  }
}

TEST_F(TaxReportTest, AmountsAreReadAsTheRegionWritesThemAndAnUnreadableOneAddsNothing) {
  writeFile(kTaxes, Tax("Sales Tax", "12/2/2026", "12.5") + Tax("Sales Tax", "12/2/2026", "abc"));
  frmTaxForm& w = open();
  // An amount that cannot be read is shown as written, adds nothing to the total and is logged.
  EXPECT_EQ(Rows(w.fgTax), (QStringList{"Sales Tax|1001|12/2/2026|$12.50", "Sales Tax|1001|12/2/2026|abc"}));
  EXPECT_EQ(w.txtTotal[0]->text(), QStringLiteral("$12.50"));
  EXPECT_TRUE(readFile("/ProgramLog.txt").contains("could not be read"));
  // The first form is unloaded and pending deletions run before the locale switches to German,
  // where the record uses a dotted date and a decimal comma.
  Forms::Unload(w);
  ProcessDeletes();

  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  writeFile(kTaxes, Tax("Sales Tax", "14.12.2026", "12,5"));
  frmTaxForm& g = open();
  ASSERT_EQ(g.fgTax->Rows(), 2);
  // The expected text comes from toCurrencyText, so it follows the German currency format rather
  // than a fixed string.
  EXPECT_EQ(g.fgTax->TextMatrix(1, 3), Money::FromCents(1250).toCurrencyText());
  EXPECT_EQ(g.txtTotal[0]->text(), Money::FromCents(1250).toCurrencyText());
}

TEST_F(TaxReportTest, NoRecordPrintsOneTotalLineAndTheMenuUnloads) {
  // Other data files hold only blank records of fixed sizes, while the tax file is absent.
  writeFile("/OMInventoriedItems.txt", QByteArray(104, ' '));
  writeFile("/Vehicles.txt", QByteArray(137, ' '));
  writeFile("/CustomerData.txt", QByteArray(328, ' '));
  frmTaxForm& w = open();
  EXPECT_EQ(w.fgTax->Rows(), 1);
  w.cmdTax[2]->click();
  // Even with no records, the printout carries one Sales Tax total line of $0.00.
  EXPECT_EQ(texts("Total Sales Tax Collected ").size(), 1u);
  EXPECT_EQ(texts("$0.00").size(), 1u);
  // The first button closes the form and the main menu becomes active again.
  w.cmdTax[0]->click();
  EXPECT_FALSE(Forms::IsLoaded<frmTaxForm>());
  EXPECT_EQ(Forms::ActiveForm(), &MainMenu::Window());
  ProcessDeletes();
}

TEST_F(TaxReportTest, TotalLinesNeverFallOffThePage) {
  QByteArray journal;
  // Odd i gives City Tax: records 0 to 52 give 27 Sales Tax and 26 City Tax records, enough to
  // need a second page.
  for (int i = 0; i < 53; ++i) journal += Tax(i % 2 ? "City Tax" : "Sales Tax", "12/2/2026", "1");
  writeFile(kTaxes, journal);
  frmTaxForm& w = open();
  w.cmdTax[2]->click();
  const auto first = texts("Total Sales Tax Collected ");
  const auto second = texts("Total City Tax Collected ");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0].page, 2);
  EXPECT_EQ(texts("Tax Collection Report").size(), 2u);
  // Every op's y plus 230 twips must stay within 15840 twips, which is 11 inches.
  for (const auto& op : canvas.ops) EXPECT_LE(op.y + 230, 15840) << op.text.toStdString();
}

// Tax records that could not be read whole at the last grid load are not
// printed: the grid and its totals hold none or only part of them. The next
// load that reads them whole prints again.
TEST_F(TaxReportTest, RecordsNotReadWholeAtTheLoadAreNotPrintedUntilALoadReadsThemWhole) {
  // Each case arms a different file fault after a good first load. The second case moves the
  // records into the backup copy, removes the original, then makes reading fail.
  const struct Case {
    const char* fault;
    std::function<void()> arm;
  } cases[] = {
      {"the records cannot be looked at", [] { FileFaults::FailStatusCheck(QStringLiteral("TaxRecords.txt")); }},
      {"the records are missing and their copy cannot be read",
       [this] {
         writeFile(QStringLiteral("/Backup/TaxRecords.txt"), readFile(kTaxes));
         QFile::remove(path(kTaxes));
         FileFaults::FailRead(QStringLiteral("TaxRecords.txt"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    writeFile(kTaxes, Tax("Sales Tax", "12/2/2026", "0.5", "A-7"));
    frmTaxForm& w = open();
    ASSERT_EQ(Rows(w.fgTax), (QStringList{"Sales Tax|A-7|12/2/2026|$0.50"}));
    // Clears the first round's output, so the counts below cover only the faulty reload and what
    // follows it.
    canvas.ops.clear();
    canvas.documents = 0;
    messages.prompts.clear();

    // Armed after the good load, so only the reload meets the fault.
    c.arm();
    // Ok for the "could not be read" notice raised by the reload.
    messages.expect(MsgAnswer::Ok);
    w.cmdTax[1]->click();  // Load Grid
    EXPECT_GT(FileFaults::FailedChecks(), 0);
    // Ok for the refusal to print, which must come with no document begun and nothing drawn.
    messages.expect(MsgAnswer::Ok);
    w.cmdTax[2]->click();  // Print Report
    ASSERT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(messages.prompts[0].text, QStringLiteral("TaxRecords.txt could not be read; its records are not shown."));
    EXPECT_EQ(messages.prompts[1].text, QStringLiteral("TaxRecords.txt cannot be read now. The Tax Collection Report "
                                                       "is not printed: load the grid again later."));
    EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Tax Report"));
    EXPECT_EQ(canvas.documents, 0);
    EXPECT_TRUE(canvas.ops.empty());

    // With faults off, a reload reads the file whole, so printing works again and raises no new
    // prompt.
    FileFaults::Off();
    w.cmdTax[1]->click();
    w.cmdTax[2]->click();
    EXPECT_EQ(messages.prompts.size(), 2u);
    EXPECT_EQ(canvas.documents, 1);
    EXPECT_EQ(texts("A-7").size(), 1u);
    EXPECT_EQ(texts("Total Sales Tax Collected ").size(), 1u);
    // Each case ends by unloading the form and running pending deletions before the next case
    // opens it.
    Forms::Unload(w);
    ProcessDeletes();
  }
}

// A PDF canvas that tells how many pages its document had.
class CountingPdfCanvas : public PdfCanvas {
 public:
  using PdfCanvas::PdfCanvas;
  // Set when the document finishes; stays 0 if nothing was printed.
  int pages = 0;

 protected:
  bool FinishDocument() override {
    // The current page number at finish is taken as the document's page count, before the base
    // class finishes.
    pages = Page();
    return PdfCanvas::FinishDocument();
  }
};

TEST_F(TaxReportTest, ThePdfHasEveryPageAndTheTotal) {
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // Without the poppler tools the PDF cannot be checked, so the test is skipped rather than
  // failed.
  if (pdfinfo.isEmpty() || pdftotext.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  QByteArray journal;
  // 80 records of 0.07 give the $5.60 total that must appear in the extracted text.
  for (int i = 0; i < 80; ++i) journal += Tax("Sales Tax", "12/2/2026", "0.07");
  writeFile(kTaxes, journal);
  frmTaxForm& w = open();
  const QString file = path("/taxes.pdf");
  CountingPdfCanvas pdf(file);
  InstallPrinter(&pdf);
  w.cmdTax[2]->click();
  // The canvas goes back before the PDF canvas, a local, leaves scope, so TearDown removes the
  // fixture's own canvas.
  InstallPrinter(&canvas);
  QProcess info;
  info.start(pdfinfo, {file});
  ASSERT_TRUE(info.waitForFinished(30000));
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_EQ(m.captured(1).toInt(), pdf.pages);
  EXPECT_GE(pdf.pages, 2);
  QProcess text;
  text.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  // The report title is printed once on each page, so its count must equal the page count.
  EXPECT_EQ(out.count(QStringLiteral("Tax Collection Report")), pdf.pages);
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Total Sales Tax Collected\\s+\\$5\\.60"))));
}

}  // namespace
