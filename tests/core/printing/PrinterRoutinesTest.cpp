/*
 * Tests the print routines against a recording canvas that logs every drawn operation, and against
 * PDF output. PrinterTest installs the canvas in SetUp and removes it in TearDown, so the
 * PrinterRoutines and OMPrint calls in between draw on it and their text can be checked op by op.
 * The tests cover SetupPrinter's per-document reset, inch positions, fonts, word wrapping, the
 * room check, ink from the colour settings, the letterhead layout, the canvas's page and document
 * life, and RunPrintJob's outcomes. PrintJobTest installs nothing, so each document becomes a PDF
 * in the printout folder, and it checks file names, clean-up after failures and the messages that
 * say where printouts went.
 */
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "platform/PainterCanvas.h"
#include "platform/PrintDestination.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/PdfInk.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace PrinterRoutines;
using Kind = RecordingCanvas::Kind;

namespace {

class PrinterTest : public ProgramTest {
 protected:
  RecordingCanvas canvas;
  void SetUp() override {
    ProgramTest::SetUp();
    // Every routine under test draws on whatever canvas is installed; TearDown installs nullptr so
    // nothing later draws on this member after the fixture is gone.
    InstallPrinter(&canvas);
  }
  void TearDown() override {
    InstallPrinter(nullptr);
    ProgramTest::TearDown();
  }
  // Keeps only the text operations, so boxes, page ends and document ends do not shift the indices
  // the tests compare.
  std::vector<RecordingCanvas::Op> textOps() const {
    std::vector<RecordingCanvas::Op> out;
    for (const auto& op : canvas.ops)
      if (op.kind == Kind::Text) out.push_back(op);
    return out;
  }
};

TEST_F(PrinterTest, SetupPrinterPreparesANewDocument) {
  struct Case {
    const char* orientation;
    qint16 color;
    PrintCanvas::Orientation expected;
    bool colorMode;
  };
  // Only the exact word Portrait gives portrait: lower case and empty both give landscape. Colour
  // mode is on for any nonzero colour argument, 1 or 2 alike.
  const Case cases[] = {
      {"Portrait", 1, PrintCanvas::Orientation::Portrait, true},
      {"portrait", 0, PrintCanvas::Orientation::Landscape, false},
      {"Landscape", 2, PrintCanvas::Orientation::Landscape, true},
      {"", 0, PrintCanvas::Orientation::Landscape, false},
  };
  LiveSettings().lblFont = QStringLiteral("Times New Roman");
  for (const Case& c : cases) {
    // Each property is set to a non-default value first, so the checks show what SetupPrinter
    // resets: copies to 1, the font name to the lblFont setting with bold and italic off, ink to
    // 0, and the scale width to the page width in twips. The font size and the line width are
    // kept.
    canvas.font = {QStringLiteral("Courier"), 14, true, true};
    canvas.ForeColor = 0xFF;
    canvas.Copies = 4;
    canvas.DrawWidth = 6;
    canvas.SetScaleWidth(1000);
    SetupPrinter(c.orientation, c.color);
    EXPECT_EQ(canvas.orientation, c.expected) << c.orientation;
    EXPECT_EQ(canvas.ColorMode, c.colorMode);
    EXPECT_EQ(canvas.Copies, 1);
    EXPECT_EQ(canvas.font, (PrintCanvas::Font{QStringLiteral("Times New Roman"), 14, false, false}));  // size stays
    EXPECT_EQ(canvas.ForeColor, 0u);
    EXPECT_EQ(canvas.DrawWidth, 6);  // the line width stays
    EXPECT_EQ(canvas.ScaleWidth(), c.expected == PrintCanvas::Orientation::Portrait ? 12240 : 15840);
  }
}

TEST_F(PrinterTest, PositionsInInchesLeaveZeroOrLessAlone) {
  struct Case {
    float x, y;
    double expectX, expectY;
  };
  // A coordinate of zero or less keeps the current position; a positive one is inches times 1440.
  // For example, 0.9 x 1440 = 1296, and the -1 in the second case keeps x at 100 while 2 inches
  // gives y = 2880.
  const Case cases[] = {
      {0, 0, 100, 200}, {-1, 2, 100, 2880}, {0.9f, 0, 1296, 200}, {5.0f, 0, 7200, 200}, {1.5f, 0.25f, 2160, 360},
  };
  for (const Case& c : cases) {
    canvas.CurrentX = 100;
    canvas.CurrentY = 200;
    SetPrintPosition(c.x, c.y);
    EXPECT_EQ(canvas.CurrentX, c.expectX) << c.x << "," << c.y;
    EXPECT_EQ(canvas.CurrentY, c.expectY) << c.x << "," << c.y;
  }
}

TEST_F(PrinterTest, FontSizeOnlyWhenAboveZero) {
  canvas.font.size = 12;
  // A size of 0 keeps the 12 points already set, and the name always goes back to the fixed
  // default family.
  SetPrintFont(0, true, false);
  EXPECT_EQ(canvas.font, (PrintCanvas::Font{QStringLiteral("Arial"), 12, true, false}));
  SetPrintFont(8, false, true);
  EXPECT_EQ(canvas.font, (PrintCanvas::Font{QStringLiteral("Arial"), 8, false, true}));
}

// With the recording metrics a 10-point character is 100 twips wide and a line 230 high.
TEST_F(PrinterTest, PrintWrappedBreaksAtBlanksWithinTheBox) {
  struct Case {
    const char* what;
    double size;
    int width, height;
    const char* text;
    QStringList lines;
  };
  // At 100 twips a character, "aaa bbb " is 800 and fits 820, so only ccc moves down. A word wider
  // than the box is kept whole on its own line. With a 360 height only two lines print, the tops
  // of the first two lying at 0 and 230; a third would start at 460. Blanks at a break are dropped
  // rather than carried to the next line.
  const Case cases[] = {
      {"fits whole", 10, 2000, 3000, "aaa bbb ccc", {"aaa bbb ccc"}},
      {"last word moves down", 10, 820, 3000, "aaa bbb ccc", {"aaa bbb ", "ccc"}},
      {"a word wider than the box", 10, 500, 3000, "supercalifragilistic tiny", {"supercalifragilistic ", "tiny"}},
      {"no blank at all", 10, 500, 3000, "abcdefghij", {"abcdefghij"}},
      {"two lines fit in 360 twips", 10, 420, 360, "aaa bbb ccc", {"aaa ", "bbb "}},
      {"blanks after a break are dropped", 10, 420, 3000, "aaa    bbb", {"aaa ", "bbb"}},
      {"widths round halves to even", 10.025, 220, 3000, " b", {" b"}},
  };
  for (const Case& c : cases) {
    canvas.ops.clear();
    canvas.font.size = c.size;
    PrintWrapped(300, 1000, c.width, c.height, QString::fromLatin1(c.text));
    QStringList printed;
    // Each printed line starts size x 23 twips below the previous one: 230 at 10 points.
    double y = 1000;
    for (const auto& op : textOps()) {
      printed << op.text;
      EXPECT_EQ(op.x, 300) << c.what;
      EXPECT_EQ(op.y, y) << c.what;
      y += c.size * 23;
    }
    EXPECT_EQ(printed, c.lines) << c.what;
  }
}

TEST_F(PrinterTest, PrintWrappedOfAnEmptyTextMovesDownOneLine) {
  // Empty text draws nothing but still moves down one 230-twip line and back to the left edge, so
  // callers that stack blocks keep their spacing.
  PrintWrapped(300, 1000, 2000, 360, QString());
  EXPECT_TRUE(textOps().empty());
  EXPECT_EQ(canvas.CurrentY, 1230);
  EXPECT_EQ(canvas.CurrentX, 0);
}

TEST_F(PrinterTest, RoomForABlockEndsAtTheBottomOfThePrintableArea) {
  struct Case {
    PrintCanvas::Orientation orientation;
    double y, height;
    bool room;
  };
  // The recording canvas prints on 15840 twips down in portrait, 12240 in landscape.
  const Case cases[] = {{PrintCanvas::Orientation::Portrait, 15840 - 230, 230, true},
                        {PrintCanvas::Orientation::Portrait, 15840 - 229, 230, false},
                        {PrintCanvas::Orientation::Portrait, 0, 15840, true},
                        {PrintCanvas::Orientation::Landscape, 12240 - 1080, 1080, true},
                        {PrintCanvas::Orientation::Landscape, 12240 - 1079, 1080, false}};
  for (const Case& c : cases) {
    canvas.orientation = c.orientation;
    canvas.CurrentY = c.y;
    // There is room when CurrentY plus the height is at most the page height: 15840 - 230 + 230
    // ends exactly on the edge and fits, while one twip lower runs over by one.
    EXPECT_EQ(PrinterRoutines::RoomFor(c.height), c.room) << c.y << " + " << c.height;
  }
}

TEST_F(PrinterTest, InkFromTheColourOption) {
  LiveSettings().txtData = 0xFF0000;     // blue text
  LiveSettings().txtBorders = 0x00FF00;  // green borders
  struct Case {
    quint8 ckColor;
    bool headings;
    quint32 ink;
  };
  // With ckColor 0 the ink is black either way; with 1, headings take txtData and other text takes
  // txtBorders. BorderColor is set to the same ink, overwriting whatever it held before.
  const Case cases[] = {{0, true, 0}, {0, false, 0}, {1, true, 0xFF0000}, {1, false, 0x00FF00}};
  for (const Case& c : cases) {
    LiveSettings().ckColor = c.ckColor;
    LiveSettings().BorderColor = 0x123456;
    canvas.ForeColor = 0x654321;
    SetPrintColor(c.headings);
    EXPECT_EQ(canvas.ForeColor, c.ink);
    EXPECT_EQ(LiveSettings().BorderColor, c.ink);
  }
}

class LetterheadTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    SetupSettings& s = LiveSettings();
    s.BusinessName = QStringLiteral("Harbour Bakery");
    s.BusinessAddress1 = QStringLiteral("12 Quay St");
    s.BusinessCity = QStringLiteral("Springfield");
    s.BusinessState = QStringLiteral("IL");
    s.BusinessZip = QStringLiteral("62701");
    s.BusinessPhone = QStringLiteral("555-1234");
    s.BusinessContact = QStringLiteral("www.harbour.example");
    s.BusinessTaxId = QStringLiteral("12-3456789");
  }
  // The lines printed, each with its y.
  std::vector<std::pair<QString, double>> lines() const {
    std::vector<std::pair<QString, double>> out;
    for (const auto& op : textOps()) out.push_back({op.text, op.y});
    return out;
  }
};

TEST_F(LetterheadTest, AFullUsaLetterhead) {
  LiveSettings().ckColor = 1;
  LiveSettings().txtData = 0x0000FF;
  // 0.5 and 1.0 inches put the name at x 720 and y 1440, in bold at the given 16 points. The lines
  // under it are regular 10 points, the first 16 x 23 = 368 below the name and each later one 230
  // further. The town line joins city, state and zip as "City, ST. Zip".
  OMPrint::PrintBusinessHeader(0.5f, 1.0f, 16);
  const auto ops = textOps();
  ASSERT_EQ(ops.size(), 6u);
  EXPECT_EQ(ops[0].text, QStringLiteral("Harbour Bakery"));
  EXPECT_EQ(ops[0].x, 720);
  EXPECT_EQ(ops[0].y, 1440);
  EXPECT_EQ(ops[0].font, (PrintCanvas::Font{QStringLiteral("Arial"), 16, true, false}));
  const double first = 1440 + 16 * 23;
  const char* const expected[] = {"12 Quay St", "Springfield, IL. 62701", "Telephone: 555-1234",
                                  "www.harbour.example", "12-3456789"};
  for (int i = 1; i < 6; ++i) {
    EXPECT_EQ(ops[i].text, QLatin1String(expected[i - 1]));
    EXPECT_EQ(ops[i].x, 720);
    EXPECT_EQ(ops[i].y, first + (i - 1) * 230);
    EXPECT_EQ(ops[i].font, (PrintCanvas::Font{QStringLiteral("Arial"), 10, false, false}));
    EXPECT_EQ(ops[i].ink, 0x0000FFu);
  }
  // Left for the caller: 10 points regular, at the start of the next line, ink kept.
  EXPECT_EQ(canvas.font, (PrintCanvas::Font{QStringLiteral("Arial"), 10, false, false}));
  EXPECT_EQ(canvas.CurrentX, 0);
  EXPECT_EQ(canvas.CurrentY, first + 5 * 230);
  EXPECT_EQ(canvas.ForeColor, 0x0000FFu);
}

TEST_F(LetterheadTest, TownLinesAndEmptyFields) {
  struct Case {
    const char* what;
    std::function<void(SetupSettings&)> change;
    QStringList texts;
    int blankLinesAfterName;
  };
  // An empty first address line still takes its line, so the town line moves down one blank line.
  // Without a state the zip is dropped but the city keeps its comma. The international style puts
  // city and state on lines of their own and never prints a zip. Any other empty field takes no
  // line at all, and an empty city and state remove the town line.
  const Case cases[] = {
      {"empty first address line stays blank",
       [](SetupSettings& s) { s.BusinessAddress1.clear(); },
       {"Harbour Bakery", "Springfield, IL. 62701", "Telephone: 555-1234", "www.harbour.example", "12-3456789"},
       1},
      {"a zip without a state is left out",
       [](SetupSettings& s) { s.BusinessState.clear(); },
       {"Harbour Bakery", "12 Quay St", "Springfield, ", "Telephone: 555-1234", "www.harbour.example", "12-3456789"},
       0},
      {"international style: no zip ever",
       [](SetupSettings& s) {
         s.cmdAddress = QStringLiteral("International Style Address");
         s.BusinessCity = QStringLiteral("Leeds");
         s.BusinessState = QStringLiteral("West Yorkshire");
       },
       {"Harbour Bakery", "12 Quay St", "Leeds", "West Yorkshire", "Telephone: 555-1234", "www.harbour.example",
        "12-3456789"},
       0},
      {"optional lines left out",
       [](SetupSettings& s) {
         s.BusinessAddress2 = QStringLiteral("Unit 4");
         s.BusinessPhone.clear();
         s.BusinessContact.clear();
         s.BusinessTaxId.clear();
         s.BusinessCity.clear();
         s.BusinessState.clear();
       },
       {"Harbour Bakery", "12 Quay St", "Unit 4"},
       0},
  };
  for (const Case& c : cases) {
    canvas.ops.clear();
    // The settings are saved and put back so each case changes only its own fields from the SetUp
    // values.
    const SetupSettings saved = LiveSettings();
    c.change(LiveSettings());
    OMPrint::PrintBusinessHeader(1.0f, 1.0f, 14);
    LiveSettings() = saved;
    const auto printed = lines();
    QStringList texts;
    for (const auto& l : printed) texts << l.first;
    EXPECT_EQ(texts, c.texts) << c.what;
    ASSERT_GE(printed.size(), 2u);
    // The second line's y is 1440 + 14 x 23 = 1762, plus 230 for each blank line left after the
    // name.
    EXPECT_EQ(printed[1].second, 1440 + 14 * 23 + c.blankLinesAfterName * 230) << c.what;
  }
}

// Beside a picture a letterhead line too long for the room left of it goes on
// to a second line, while the letterhead still ends above the bottom it is
// given; what does not fit even so ends with "..." before the picture. Beside
// a column alone the line is cut as it always was.
TEST_F(LetterheadTest, ALineBesideAPictureGoesOnToASecondLine) {
  // 12-point lines have 5000 - 1440 - 120 = 3440 twips left of the picture
  // (28 characters with a blank), 10-point lines 3460 (34 characters).
  const QRectF picture(5000, 1440, 1000, 2000);
  const QString name = QStringLiteral("Clearwater Springs Water & Coffee Service");
  const QString www = QStringLiteral("www.harbour.example");
  const QString longContact = QStringLiteral("orders@clearwater.example, www.clearwater.example");
  // The letterhead on one line each: 1440 + 276 + 5 x 230.
  const double oneLineBottom = 2866;
  struct Case {
    const char* what;
    QString name, contact;
    bool besidePicture;
    double bottom;
    QStringList texts;
  };
  const QStringList address = {QStringLiteral("12 Quay St"), QStringLiteral("Springfield, IL. 62701"),
                               QStringLiteral("Telephone: 555-1234")};
  const QString tax = QStringLiteral("12-3456789");
  // The bottom of oneLineBottom + 276 leaves exactly room for the name's second 12-point line (12
  // x 23 = 276), while 275 is one twip short, so the name is cut with the mark instead. A name of
  // one word has no blank to break at and is cut on its first line.
  const Case cases[] = {
      {"a short name as ever", QStringLiteral("Harbour Bakery"), www, true, 0,
       QStringList{QStringLiteral("Harbour Bakery")} + address + QStringList{www, tax}},
      {"a long name on two lines", name, www, true, 0,
       QStringList{QStringLiteral("Clearwater Springs Water & "), QStringLiteral("Coffee Service")} + address +
           QStringList{www, tax}},
      {"two lines while the letterhead ends at its bottom", name, www, true, oneLineBottom + 276,
       QStringList{QStringLiteral("Clearwater Springs Water & "), QStringLiteral("Coffee Service")} + address +
           QStringList{www, tax}},
      {"cut when a second line would pass the bottom", name, www, true, oneLineBottom + 275,
       QStringList{QStringLiteral("Clearwater Springs Water...")} + address + QStringList{www, tax}},
      {"too long for two lines: the second is cut", name + QStringLiteral(" of Greater Springfield"), www, true, 0,
       QStringList{QStringLiteral("Clearwater Springs Water & "), QStringLiteral("Coffee Service of Greater...")} +
           address + QStringList{www, tax}},
      {"one word has no second line", QStringLiteral("ClearwaterSpringsWaterAndCoffeeService"), www, true, 0,
       QStringList{QStringLiteral("ClearwaterSpringsWaterAnd...")} + address + QStringList{www, tax}},
      {"a long contact line on two lines", QStringLiteral("Harbour Bakery"), longContact, true, 0,
       QStringList{QStringLiteral("Harbour Bakery")} + address +
           QStringList{QStringLiteral("orders@clearwater.example, "), QStringLiteral("www.clearwater.example"), tax}},
      {"beside a column alone: cut as ever", name, longContact, false, 0,
       QStringList{QStringLiteral("Clearwater Springs Water...")} + address +
           QStringList{QStringLiteral("orders@clearwater.example, www...."), tax}},
  };
  for (const Case& c : cases) {
    canvas.ops.clear();
    LiveSettings().BusinessName = c.name;
    LiveSettings().BusinessContact = c.contact;
    // Given the picture's rectangle and a bottom, long lines may wrap once; given only the
    // picture's left edge as a column, each line is cut to one line, as the last case shows.
    if (c.besidePicture) OMPrint::PrintBusinessHeader(1.0f, 1.0f, 12, 0, picture, c.bottom);
    else OMPrint::PrintBusinessHeader(1.0f, 1.0f, 12, picture.left());
    QStringList texts;
    double y = 1440;
    for (const auto& op : textOps()) {
      texts << op.text;
      EXPECT_EQ(op.x, 1440) << c.what << ": " << op.text.toStdString();
      EXPECT_EQ(op.y, y) << c.what << ": " << op.text.toStdString();  // one line under the other
      y += op.font.size * 23;
      // With the recording metrics a character is size x 10 twips wide, so each printed line must
      // end at or before the picture's left edge.
      EXPECT_LE(op.x + op.text.size() * op.font.size * 10, picture.left()) << c.what << ": " << op.text.toStdString();
      if (c.bottom > 0) {
        EXPECT_LE(y, c.bottom) << c.what << ": " << op.text.toStdString();
      }
    }
    EXPECT_EQ(texts, c.texts) << c.what;
    EXPECT_EQ(canvas.CurrentY, y) << c.what;
    EXPECT_EQ(canvas.font, (PrintCanvas::Font{QStringLiteral("Arial"), 10, false, false})) << c.what;
  }
}

// NewPage counts the page and returns y to the top, and Print moves x by the text's width, 3
// characters x 130 at 13 points. EndDoc counts one document and resets the page number and x,
// while the font lasts into the next document. A second EndDoc with nothing drawn since sends
// nothing.
TEST_F(PrinterTest, TheCanvasKeepsItsStateAcrossDocuments) {
  canvas.font.size = 13;
  canvas.PrintLine(QStringLiteral("one"));
  canvas.NewPage();
  EXPECT_EQ(canvas.Page(), 2);
  EXPECT_EQ(canvas.CurrentY, 0);
  canvas.Print(QStringLiteral("two"));
  EXPECT_EQ(canvas.CurrentX, 3 * 130);
  canvas.EndDoc();
  EXPECT_EQ(canvas.documents, 1);
  EXPECT_EQ(canvas.Page(), 1);
  EXPECT_EQ(canvas.CurrentX, 0);
  EXPECT_EQ(canvas.font.size, 13);  // the font outlives the document
  EXPECT_EQ(canvas.ops[0].page, 1);
  EXPECT_EQ(canvas.ops.back().kind, Kind::EndDoc);
  canvas.EndDoc();  // nothing drawn: nothing sent
  EXPECT_EQ(canvas.documents, 1);
}

// Landscape paper is 15840 twips across, so with a scale width of 12240, x 6120 maps to 6120 x
// 15840 / 12240 = 7920 twips. Text widths in document units shrink by the same 12240 / 15840,
// while heights stay unscaled.
TEST_F(PrinterTest, AHorizontalScaleMovesTextWithoutStretchingIt) {
  canvas.orientation = PrintCanvas::Orientation::Landscape;  // 15840 twips across
  canvas.SetScaleWidth(12240);
  EXPECT_DOUBLE_EQ(canvas.ScaleWidth(), 12240);
  canvas.CurrentX = 6120;  // the middle, in the document's units
  canvas.Print(QStringLiteral("ab"));
  EXPECT_DOUBLE_EQ(canvas.ops[0].x, 7920);  // the middle, in twips
  EXPECT_DOUBLE_EQ(canvas.TextWidth(QStringLiteral("ab")), 200 * 12240.0 / 15840);
  EXPECT_DOUBLE_EQ(canvas.TextHeight(), 230);  // y stays in twips
}

TEST_F(PrinterTest, PrintJobsReportCancelAndErrorsAndNeverEndTheProgram) {
  int drawn = 0;
  const auto draw = [&](PrintCanvas& p) {
    ++drawn;
    SetupPrinter("Portrait", 0);
    p.PrintLine(QStringLiteral("Invoice"));
  };
  // messages.expect queues the answer for the next dialog or message; Cancel here stops the job
  // before the drawing function ever runs.
  messages.expect(MsgAnswer::Cancel);
  EXPECT_EQ(RunPrintJob(QStringLiteral("Sample"), true, draw), PrintOutcome::Cancelled);
  EXPECT_EQ(drawn, 0);

  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(RunPrintJob(QStringLiteral("Sample"), true, draw), PrintOutcome::Printed);
  EXPECT_EQ(canvas.documents, 1);

  canvas.failToOpen = true;
  messages.expect(MsgAnswer::Ok);
  // When the canvas cannot open, the job reports a print error with the reason and sends no
  // document.
  EXPECT_EQ(RunPrintJob(QStringLiteral("Sample"), false, draw), PrintOutcome::Failed);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("A Print Error has occurred\r\nThe printer could not be opened."));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Print Error"));
  EXPECT_EQ(canvas.documents, 1);
  // On a canvas that failed the position still moves, so layouts reach their end.
  canvas.failToOpen = true;
  messages.expect(MsgAnswer::Ok);
  double lastY = 0;
  EXPECT_EQ(RunPrintJob(QStringLiteral("Sample"), false, [&](PrintCanvas& p) {
              // The loop stops after 100 lines, so a position that never moved cannot hang the
              // test; reaching 3000 proves it moved.
              for (int line = 0; p.CurrentY < 3000 && line < 100; ++line) p.PrintLine(QStringLiteral("row"));
              lastY = p.CurrentY;
            }),
            PrintOutcome::Failed);
  EXPECT_GE(lastY, 3000);
  canvas.failToOpen = false;

  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(RunPrintJob(QStringLiteral("Sample"), false, [](PrintCanvas& p) {
              p.PrintLine(QStringLiteral("half"));
              throw std::runtime_error("out of paper");
            }),
            PrintOutcome::Failed);
  // The exception's text becomes the message's second line with its first letter raised; the
  // half-drawn document is dropped, and the next job prints normally.
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("A Print Error has occurred\r\nOut of paper"));
  EXPECT_FALSE(canvas.InDocument());
  EXPECT_EQ(canvas.documents, 1);  // the broken document is dropped, not sent
  // The canvas works again afterwards.
  EXPECT_EQ(RunPrintJob(QStringLiteral("Sample"), false, draw), PrintOutcome::Printed);
  EXPECT_EQ(canvas.documents, 2);
}

using PdfTest = ProgramTest;

TEST_F(PdfTest, ATwoPageDocumentRendersToPdf) {
  const QString file = path("/sample.pdf");
  {
    PdfCanvas pdf(file);
    InstallPrinter(&pdf);
    LiveSettings().BusinessName = QStringLiteral("Harbour Bakery");
    LiveSettings().BusinessAddress1 = QStringLiteral("12 Quay St");
    LiveSettings().BusinessCity = QStringLiteral("Springfield");
    LiveSettings().BusinessState = QStringLiteral("IL");
    LiveSettings().BusinessZip = QStringLiteral("62701");
    LiveSettings().BusinessPhone = QStringLiteral("555-1234");
    const auto outcome = RunPrintJob(QStringLiteral("Sample"), false, [](PrintCanvas& p) {
      SetupPrinter("Portrait", 1);
      OMPrint::PrintBusinessHeader(0.5f, 0.5f, 16);
      p.Box(720, 3000, 11000, 4000);
      p.SetScaleWidth(12240);
      SetPrintPosition(5.0f, 0);
      p.PrintLine(QStringLiteral("Invoice"));
      p.NewPage();
      // A family name that does not exist on the system; the last check shows which family is
      // actually drawn for it.
      p.font.name = QStringLiteral("Ariel");
      p.PrintLine(QStringLiteral("Page two"));
    });
    InstallPrinter(nullptr);
    EXPECT_EQ(outcome, PrintOutcome::Printed);
  }
  const QByteArray bytes = readFile("/sample.pdf");
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // "/Type /Page" followed by anything but s counts page objects only, not the /Pages node, so two
  // pages give two matches.
  const auto pages = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(bytes));
  int count = 0;
  for (auto it = pages; it.hasNext(); it.next()) ++count;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(PainterCanvas::DrawnFamily(QStringLiteral("Ariel")), QStringLiteral("Liberation Sans"));
}

// A device that printed a document before keeps the ink that document ended
// with; the next document's first text must still come out in its own ink.
TEST_F(PdfTest, EachDocumentStartsInItsOwnInkOnAPdf) {
  const QString file = path("/ink.pdf");
  PdfCanvas pdf(file);
  InstallPrinter(&pdf);
  ASSERT_EQ(RunPrintJob(QStringLiteral("Sample"), false, [](PrintCanvas& p) {
              SetupPrinter("Portrait", 1);
              p.ForeColor = 0x800000;  // navy, to the end of the document
              p.PrintLine(QStringLiteral("Navy"));
            }),
            PrintOutcome::Printed);
  ASSERT_EQ(PdfTextInks(file).size(), 1);
  // ForeColor keeps red in its low byte: 0x800000 comes out as RGB 0, 0, 128 and 0x0000FF as 255,
  // 0, 0.
  ASSERT_EQ(Ink255(PdfTextInks(file)[0]), (QList<int>{0, 0, 128}));
  ASSERT_EQ(RunPrintJob(QStringLiteral("Sample"), false, [](PrintCanvas& p) {
              SetupPrinter("Portrait", 1);
              p.PrintLine(QStringLiteral("Black"));
              p.ForeColor = 0x0000FF;
              p.PrintLine(QStringLiteral("Red"));
            }),
            PrintOutcome::Printed);
  InstallPrinter(nullptr);
  const auto inks = PdfTextInks(file);
  ASSERT_EQ(inks.size(), 2);
  // The second document's first line must be black, from SetupPrinter's reset, even though the
  // device last drew in navy.
  EXPECT_EQ(Ink255(inks[0]), (QList<int>{0, 0, 0}));
  EXPECT_EQ(Ink255(inks[1]), (QList<int>{255, 0, 0}));
}

TEST_F(PdfTest, APdfThatCannotBeWrittenIsAPrintError) {
  // The PDF's folder does not exist, so the job has to end as a print error.
  PdfCanvas pdf(path("/NoSuchFolder/out.pdf"));
  InstallPrinter(&pdf);
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(RunPrintJob(QStringLiteral("Sample"), false, [](PrintCanvas& p) { p.PrintLine(QStringLiteral("x")); }), PrintOutcome::Failed);
  InstallPrinter(nullptr);
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Print Error"));
}

// Print jobs as the program runs them: no canvas installed, no printer in the
// system, so each printout is a PDF file in the test's printout folder.
class PrintJobTest : public ProgramTest {
 protected:
  static PrintOutcome Print(const QString& title, const QString& text = QStringLiteral("Invoice")) {
    return RunPrintJob(title, false, [&](PrintCanvas& p) {
      SetupPrinter("Portrait", 0);
      p.PrintLine(text);
    });
  }
  // Sorted by name, " (2).pdf" comes before ".pdf" because a blank sorts before a dot, which is
  // why the base name is last in the lists below.
  static QStringList Printouts() {
    return QDir(PrintDestination::PrintoutFolder()).entryList(QDir::Files, QDir::Name);
  }
  static QString Saved(const QStringList& files) {
    return QStringLiteral("The printout was saved as\r\n") + files.join(QStringLiteral("\r\n"));
  }
};

TEST_F(PrintJobTest, WithNoPrinterEachPrintoutIsAPdfOfItsOwnThatNothingOverwrites) {
  // Snapshot of the data folder, compared at the end to show that printouts never land there.
  const QStringList data = Snapshot(path("/"));
  ASSERT_FALSE(QFileInfo::exists(PrintDestination::PrintoutFolder()));
  const QString title = TitleOn(QStringLiteral("Customer List"), Today());
  EXPECT_EQ(title, QStringLiteral("Customer List 2026-12-14"));
  for (int i = 0; i < 3; ++i) {
    messages.expect(MsgAnswer::Ok);
    ASSERT_EQ(Print(title, QStringLiteral("Copy %1").arg(i + 1)), PrintOutcome::Printed);
  }
  const QStringList names{QStringLiteral("Customer List 2026-12-14 (2).pdf"),
                          QStringLiteral("Customer List 2026-12-14 (3).pdf"),
                          QStringLiteral("Customer List 2026-12-14.pdf")};
  ASSERT_EQ(Printouts(), names);
  // Each file holds its own printout, and the operator was told where each went.
  ASSERT_EQ(messages.prompts.size(), 3u);
  // The jobs wrote the base name first, then (2), then (3); the sorted list holds them in a
  // different order, so this maps each message back to its file.
  const QString order[3] = {names[2], names[0], names[1]};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(messages.prompts[i].text, Saved({printout(order[i])}));
    QFile f(printout(order[i]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF")) << i;
  }
  EXPECT_EQ(Snapshot(path("/")), data);  // nothing in the data folder
}

TEST_F(PrintJobTest, TypedTextNeverLeadsAFileOutOfThePrintoutFolder) {
  struct Case {
    const char* title;
    const char* file;
  };
  // Slashes, backslashes, colons, wildcards, quotes, angle brackets, bars and tabs each become a
  // dash. Blanks and dots are then trimmed from both ends: "../../etc/passwd" becomes
  // "..-..-etc-passwd" and then "-..-etc-passwd". A name of only dots, or an empty one, becomes
  // Printout, and long names are cut to 120 characters.
  const Case cases[] = {
      {"Delivery Schedule 2026-12-14 Van 1", "Delivery Schedule 2026-12-14 Van 1"},
      {"Delivery Schedule 2026-12-14 Van/1", "Delivery Schedule 2026-12-14 Van-1"},
      {"../../etc/passwd", "-..-etc-passwd"},
      {"..", "Printout"},
      {"", "Printout"},
      {" .Invoice 7. ", "Invoice 7"},
      {"a\\b:c*d?e\"f<g>h|i\tj", "a-b-c-d-e-f-g-h-i-j"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintDestination::SafeFileName(c.title), QString(c.file)) << c.title;
  EXPECT_EQ(PrintDestination::SafeFileName(QString(300, u'x')).size(), 120);

  messages.expect(MsgAnswer::Ok);
  // Inside a longer title the dots stay but the slashes become dashes, so the file stays in the
  // printout folder.
  ASSERT_EQ(Print(QStringLiteral("Delivery Schedule 2026-12-14 ../../Van 1")), PrintOutcome::Printed);
  EXPECT_EQ(Printouts(), QStringList{QStringLiteral("Delivery Schedule 2026-12-14 ..-..-Van 1.pdf")});
}

TEST_F(PrintJobTest, AFolderThatCannotBeWrittenIsAPrintErrorWithItsReasonAndTheNextJobPrints) {
  // A plain file stands where the folder's parent must be, so the folder cannot be created and the
  // message names the path.
  writeFile("/NotAFolder", "x");
  const QString bad = path("/NotAFolder/Printouts");
  PrintDestination::SetPrintoutFolder(bad);
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(Print(QStringLiteral("Invoice 20260001")), PrintOutcome::Failed);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("A Print Error has occurred\r\nThe folder could not be created: ") + bad);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Print Error"));

  QTemporaryDir elsewhere;
  const QString good = elsewhere.path() + QStringLiteral("/Printouts");
  PrintDestination::SetPrintoutFolder(good);
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(Print(QStringLiteral("Invoice 20260001")), PrintOutcome::Printed);
  EXPECT_EQ(messages.prompts.back().text, Saved({good + QStringLiteral("/Invoice 20260001.pdf")}));
}

TEST_F(PrintJobTest, AFailedJobLeavesNothingBehindAndTheDialogsFileIsThatJobsOnly) {
  // A job that fails half-way: its file is dropped.
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(RunPrintJob(QStringLiteral("Invoice 20260001"), false,
                        [](PrintCanvas& p) {
                          SetupPrinter("Portrait", 0);
                          // Even with three copies asked for, a failing job leaves no file behind.
                          p.Copies = 3;
                          p.PrintLine(QStringLiteral("half"));
                          throw std::runtime_error("out of paper");
                        }),
            PrintOutcome::Failed);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("A Print Error has occurred\r\nOut of paper"));
  EXPECT_TRUE(Printouts().isEmpty());

  // The next job, to a file chosen in the printer dialog, writes that file.
  QTemporaryDir elsewhere;
  const QString chosen = elsewhere.path() + QStringLiteral("/list.pdf");
  // expectPrintToFile answers the printer dialog with this file; the Ok that follows answers the
  // message saying where the printout went.
  messages.expectPrintToFile(chosen);
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(RunPrintJob(QStringLiteral("Customer List 2026-12-14"), true,
                        [](PrintCanvas& p) {
                          SetupPrinter("Landscape", 1);
                          p.PrintLine(QStringLiteral("Account Information"));
                        }),
            PrintOutcome::Printed);
  EXPECT_EQ(messages.prompts.back().text, Saved({chosen}));
  const QFileInfo written(chosen);
  ASSERT_TRUE(written.exists());
  EXPECT_GT(written.size(), 0);
  // The chosen file's bytes are kept so the later job can be shown not to touch it.
  const QByteArray bytes = [&] {
    QFile f(chosen);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();

  // A later printout goes to a file of its own; the chosen one stays as it was.
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(Print(QStringLiteral("Invoice 20260001")), PrintOutcome::Printed);
  EXPECT_EQ(Printouts(), QStringList{QStringLiteral("Invoice 20260001.pdf")});
  QFile again(chosen);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), bytes);
}

TEST_F(PrintJobTest, EveryDocumentOfAJobIsAFileOfItsOwn) {
  // Each EndDoc inside the job closes one document, and each document goes to its own file.
  const auto twoDocuments = [](PrintCanvas& p) {
    for (const char* location : {"Shop", "Store room"}) {
      SetupPrinter("Portrait", 2);
      p.PrintLine(QString::fromLatin1(location));
      p.EndDoc();
    }
  };
  messages.expect(MsgAnswer::Ok);
  ASSERT_EQ(RunPrintJob(QStringLiteral("Inventory Tally Sheet 2026-12-14"), false, twoDocuments),
            PrintOutcome::Printed);
  const QStringList names{QStringLiteral("Inventory Tally Sheet 2026-12-14 (2).pdf"),
                          QStringLiteral("Inventory Tally Sheet 2026-12-14.pdf")};
  EXPECT_EQ(Printouts(), names);
  // The first document takes the base name and the second (2); the message lists them in the order
  // written.
  EXPECT_EQ(messages.prompts.back().text, Saved({printout(names[1]), printout(names[0])}));

  // The same with a file chosen in the dialog: the first document is that file.
  const QString chosen = printout(QStringLiteral("tally.pdf"));
  messages.expectPrintToFile(chosen);
  messages.expect(MsgAnswer::Ok);
  ASSERT_EQ(RunPrintJob(QStringLiteral("Inventory Tally Sheet 2026-12-14"), true, twoDocuments),
            PrintOutcome::Printed);
  EXPECT_EQ(messages.prompts.back().text, Saved({chosen, printout(QStringLiteral("tally (2).pdf"))}));
  // Two files from the first job plus the chosen file and "tally (2).pdf" beside it make four.
  EXPECT_EQ(Printouts().size(), 4);
}

// The printer dialog shows the file the job will write. It refuses a file
// whose folder does not exist ("is not writable") and asks before replacing
// one that does ("already exists"), so the file it is shown must be a free
// name in a folder that is there: on a first run, and on the day's second
// printout of a kind.
TEST_F(PrintJobTest, ThePrinterDialogIsShownAFreeFileInAFolderThatExists) {
  const QString title = QStringLiteral("Customer List 2026-12-14");
  ASSERT_FALSE(QFileInfo::exists(PrintDestination::PrintoutFolder()));
  const QStringList expected{printout(title + QStringLiteral(".pdf")), printout(title + QStringLiteral(" (2).pdf"))};
  for (const QString& file : expected) {
    SCOPED_TRACE(file.toStdString());
    {
      // Building the job alone sets the file the dialog will show: the base name first, then (2)
      // once the base name exists, in a folder already created.
      PrintJob job(title);
      auto* printer = dynamic_cast<PrinterCanvas*>(&job.canvas());
      ASSERT_NE(printer, nullptr);
      const QFileInfo shown(printer->printer().outputFileName());
      EXPECT_EQ(shown.absoluteFilePath(), file);
      EXPECT_FALSE(shown.exists());
      EXPECT_TRUE(shown.dir().exists());
    }
    // Two answers: the printer dialog, keeping the file it shows, then the saved message.
    messages.expect(MsgAnswer::Ok);  // the dialog, its file kept
    messages.expect(MsgAnswer::Ok);  // where the printout went
    ASSERT_EQ(RunPrintJob(title, true,
                          [](PrintCanvas& p) {
                            SetupPrinter("Landscape", 1);
                            p.PrintLine(QStringLiteral("Account Information"));
                          }),
              PrintOutcome::Printed);
    EXPECT_EQ(messages.prompts.back().text, Saved({file}));
  }
}

// A job of several documents that fails part-way keeps the files its
// finished documents went to, and the error names them.
TEST_F(PrintJobTest, AJobThatFailsAfterADocumentNamesTheFileItWrote) {
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(RunPrintJob(QStringLiteral("Inventory Tally Sheet 2026-12-14"), false,
                        [](PrintCanvas& p) {
                          SetupPrinter("Portrait", 2);
                          p.PrintLine(QStringLiteral("Shop"));
                          p.EndDoc();
                          p.PrintLine(QStringLiteral("Store room"));
                          throw std::runtime_error("out of paper");
                        }),
            PrintOutcome::Failed);
  const QString first = printout(QStringLiteral("Inventory Tally Sheet 2026-12-14.pdf"));
  EXPECT_EQ(Printouts(), QStringList{QFileInfo(first).fileName()});
  EXPECT_EQ(messages.prompts.back().text,
            QStringLiteral("A Print Error has occurred\r\nOut of paper\r\nSaved before the error: ") + first);
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Print Error"));
}

// A disk that fills while a PDF is written: the writer goes on without a
// word, so the file is checked for its end before the printout is called
// saved. The file size limit stands in for a full disk.
TEST_F(PrintJobTest, APdfCutShortByAFullDiskIsAPrintError) {
  // SIGXFSZ is ignored so a write past the file size limit fails with an error instead of ending
  // the process. The limit and the handler are restored before any check, so a failing check
  // cannot leave the 4096-byte limit on for later tests.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  messages.expect(MsgAnswer::Ok);
  const auto outcome = RunPrintJob(QStringLiteral("Invoice 20260001"), false, [](PrintCanvas& p) {
    SetupPrinter("Portrait", 1);
    for (int line = 0; line < 60; ++line) p.PrintLine(QStringLiteral("Line %1 of a long printout").arg(line));
  });
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(outcome, PrintOutcome::Failed);
  ASSERT_FALSE(messages.prompts.empty());
  EXPECT_TRUE(messages.prompts.back().text.startsWith(
      QStringLiteral("A Print Error has occurred\r\nThe file could not be written: ") +
      printout(QStringLiteral("Invoice 20260001.pdf"))))
      << messages.prompts.back().text.toStdString();
  // No file is left once the write fails, so a cut-short PDF cannot be mistaken for the finished
  // invoice.
  EXPECT_TRUE(Printouts().isEmpty());  // no half file left to be taken for the invoice
}

TEST_F(PrintJobTest, NothingOfOneJobCarriesIntoTheNextButTheFontAndLineWidth) {
  messages.expect(MsgAnswer::Ok);
  ASSERT_EQ(RunPrintJob(QStringLiteral("Logo Sample"), false,
                        [](PrintCanvas& p) {
                          SetupPrinter("Landscape", 0);
                          p.Copies = 3;
                          p.SetScaleWidth(6000);
                          SetPrintFont(14, true, false);
                          p.DrawWidth = 6;
                          p.ForeColor = 0x800000;
                          p.PrintLine(QStringLiteral("Sample"));
                        }),
            PrintOutcome::Printed);
  PrintCanvas::Orientation orientation{};
  int copies = 0, drawWidth = 0;
  bool colorMode = false;
  quint32 ink = 1;
  double scaleWidth = 0, pageWidth = 0;
  PrintCanvas::Font font;
  messages.expect(MsgAnswer::Ok);
  ASSERT_EQ(RunPrintJob(QStringLiteral("Invoice 20260001"), false,
                        [&](PrintCanvas& p) {
                          // Read before anything is drawn, so these are the values the job starts
                          // with.
                          orientation = p.orientation;
                          copies = p.Copies;
                          colorMode = p.ColorMode;
                          ink = p.ForeColor;
                          scaleWidth = p.ScaleWidth();
                          // ScaleToTwips gives the page width in twips, to compare with the scale
                          // width the job started with.
                          p.ScaleToTwips();
                          pageWidth = p.ScaleWidth();
                          font = p.font;
                          drawWidth = p.DrawWidth;
                          p.PrintLine(QStringLiteral("Invoice"));
                        }),
            PrintOutcome::Printed);
  EXPECT_EQ(orientation, PrintCanvas::Orientation::Portrait);
  EXPECT_EQ(copies, 1);
  // Orientation, copies, colour mode, ink and scale all start afresh even though the previous job
  // changed every one of them; only the font and the line width carry over.
  EXPECT_TRUE(colorMode);
  EXPECT_EQ(ink, 0u);
  EXPECT_DOUBLE_EQ(scaleWidth, pageWidth);
  EXPECT_DOUBLE_EQ(pageWidth, 8.0 * 1440);  // Letter less the quarter-inch margins
  EXPECT_EQ(font.size, 14);
  EXPECT_EQ(drawWidth, 6);
}

}  // namespace
