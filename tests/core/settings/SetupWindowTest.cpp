/*
 * Drives the frmSetup window end to end. The fixture installs a RecordingCanvas as the printer, so
 * the text, boxes and pictures it draws can be checked. The shared messages fake answers message
 * boxes and the colour, font and input dialogs from answers queued by the test, and records every
 * prompt. Tests show the form, type with QTest or call its click handlers, then check controls,
 * LiveSettings, module values under M and data files. cmdQuit_Click is the save: it checks name,
 * telephone, tax rates and copies, writes the files in turn, and on the first failure reports
 * "Settings Not Saved" and keeps the window open. FileFaults and FileSizeLimit inject failures.
 */
#include "core/files/FileFaults.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "core/settings/frmSetup.h"
#include "platform/KeyFilter.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProgramTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <map>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace M = OmbrelDeliveryMasterModule;
using Kind = RecordingCanvas::Kind;

namespace {

// SetUp installs the canvas after the base setup. TearDown removes it first, so no printer is left
// pointing at the member canvas once the fixture is destroyed.
class SetupWindowTest : public ProgramTest {
 protected:
  RecordingCanvas canvas;
  void SetUp() override {
    ProgramTest::SetUp();
    InstallPrinter(&canvas);
  }
  void TearDown() override {
    InstallPrinter(nullptr);
    ProgramTest::TearDown();
  }
  // Calling w() without ShowForm loads the form hidden, as at start-up. After Forms::UnloadAll,
  // the next call loads it again.
  static frmSetup& w() { return Forms::Get<frmSetup>(); }
  // The files a business that has finished its first steps has, so the main
  // menu opens without leading anywhere.
  void seedMenuFiles() {
    writeFile("/OMInventoriedItems.txt", "x");
    writeFile("/Vehicles.txt", "x");
    writeFile("/CustomerData.txt", QByteArray(328, ' '));
  }
  // The name and the telephone go in boxes 0 and 6, the two fields the save requires.
  void enterNameAndTelephone() {
    w().txtBusiness[0]->setText(QStringLiteral("Acme Dairy"));
    w().txtBusiness[6]->setText(QStringLiteral("555-0100"));
  }
  // Writes a 30 by 20 red PNG at the given path in the data folder and returns its full path. The
  // result of the save is not checked.
  QString picture(const char* name) {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = path(QString::fromLatin1(name));
    image.save(file, "PNG");
    return file;
  }
};

// On a first run the loaders find no business data. The window opens in USA style with the postal
// code box shown and focused, the graduated panel hidden and Store disabled.
TEST_F(SetupWindowTest, AFirstRunOpensInUsaStyleWithThePostalCodeFocused) {
  Forms::ShowForm(w());
  EXPECT_EQ(w().windowTitle(), QStringLiteral("Ombrel Delivery Setup"));
  EXPECT_EQ(w().cmdAddress->text(), QStringLiteral("USA Style Address"));
  EXPECT_EQ(w().lblAddress[3]->text(), QStringLiteral("City"));
  EXPECT_EQ(w().lblAddress[4]->text(), QStringLiteral("State"));
  EXPECT_FALSE(w().txtBusiness[5]->isHidden());
  EXPECT_FALSE(w().lblPostal->isHidden());
  EXPECT_EQ(w().focusWidget(), w().txtBusiness[5]);
  EXPECT_EQ(w().SSTab2->currentIndex(), 0);
  EXPECT_TRUE(w().fraGraduated->isHidden());
  EXPECT_FALSE(w().cmdLogo[1]->isEnabled());
  // The loaders ran once, in the window's load: Phone.txt is rewritten, no other file written.
  EXPECT_TRUE(exists("/Phone.txt"));
  EXPECT_FALSE(exists("/DeliverySettings.txt"));
  EXPECT_EQ(w().cboTaxHeading2->itemText(w().cboTaxHeading2->count() - 1), QStringLiteral("Tax Surcharge"));
  EXPECT_EQ(w().cboTaxHeading1->currentText(), QStringLiteral("Sales Tax"));
  EXPECT_EQ(w().cboRate1->currentText(), QStringLiteral("4.0"));
}

// Box 5, the postal code, is empty in the stored line, so the loaded style is International. The
// business header printed before the window is shown carries the city and the province.
TEST_F(SetupWindowTest, AStoredInternationalBusinessPrintsInItsStyleBeforeTheWindowIsShown) {
  writeFile("/MyBusinessData.txt", "\"Maple Leaf Dairy\",\"1 King St\",\"\",\"Toronto\",\"Ontario\",\"\",\"555\",\"\",\"\"\r\n");
  w();  // loaded hidden, as at start-up
  EXPECT_EQ(LiveSettings().cmdAddress, QStringLiteral("International Style Address"));
  OMPrint::PrintBusinessHeader(1, 1, 14);
  const QStringList texts = canvas.texts();
  EXPECT_TRUE(texts.contains(QStringLiteral("Toronto")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Ontario")));
  // The state box keeps "Ontario" whole when the style turns USA.
  w().cmdAddress_Click();
  EXPECT_EQ(w().txtBusiness[4]->text(), QStringLiteral("Ontario"));
  EXPECT_EQ(LiveSettings().cmdAddress, QStringLiteral("USA Style Address"));
}

// Switching to International hides the postal code box and relabels the address lines. Text typed
// into the hidden box is replaced by the stored 90210 when USA style returns.
TEST_F(SetupWindowTest, SwitchingStylesBringsBackTheStoredPostalCode) {
  writeFile("/MyBusinessData.txt", "\"Acme\",\"\",\"\",\"Springfield\",\"IL\",\"90210\",\"555\",\"\",\"\"\r\n");
  Forms::ShowForm(w());
  EXPECT_EQ(w().cmdAddress->text(), QStringLiteral("USA Style Address"));
  w().cmdAddress_Click();
  EXPECT_TRUE(w().txtBusiness[5]->isHidden());
  EXPECT_EQ(w().lblAddress[3]->text(), QStringLiteral("Address 3"));
  w().txtBusiness[5]->setText(QStringLiteral("11111"));
  w().cmdAddress_Click();
  EXPECT_EQ(w().txtBusiness[5]->text(), QStringLiteral("90210"));
}

// Limits hold for typed keys and for text pasted through the key filter: "Ohio" pasted into the
// state box keeps only "Oh". A double quote is refused both ways, and each refusal shows a
// message, so two Ok answers are queued.
TEST_F(SetupWindowTest, FieldLimitsApplyToTypingAndPastingAndTheQuoteIsRefused) {
  Forms::ShowForm(w());
  struct Case {
    int field;
    const char* typed;
    const char* result;
  };
  const Case cases[] = {
      {4, "ILX", "IL"},                         // state, USA style: 2
      {5, "123456789012", "1234567890"},        // postal code: 10
      {6, "(555) 010-01234", "(555) 010-012"},  // telephone: 13
  };
  for (const Case& c : cases) {
    QTest::keyClicks(w().txtBusiness[c.field], QString::fromLatin1(c.typed));
    EXPECT_EQ(w().txtBusiness[c.field]->text(), QString::fromLatin1(c.result)) << c.typed;
  }
  w().txtBusiness[4]->clear();
  PasteThroughKeyFilter(w().txtBusiness[4], QStringLiteral("Ohio"));
  EXPECT_EQ(w().txtBusiness[4]->text(), QStringLiteral("Oh"));

  messages.expect(MsgAnswer::Ok);
  messages.expect(MsgAnswer::Ok);
  QTest::keyClicks(w().txtBusiness[0], QStringLiteral("Joe\"s"));
  PasteThroughKeyFilter(w().txtBusiness[0], QStringLiteral("\""));
  EXPECT_EQ(w().txtBusiness[0]->text(), QStringLiteral("Joes"));
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This character, (\") is invalid for this field"));
}

TEST_F(SetupWindowTest, SavingWithoutNameOrTelephoneWritesNothing) {
  Forms::ShowForm(w());
  const QStringList before = QDir(path("/")).entryList(QDir::Files);
  // The test runs once without the name (box 0) and once without the telephone (box 6). Each time
  // the folder listing must match the one taken before, so nothing was written.
  for (int missing : {0, 6}) {
    enterNameAndTelephone();
    w().txtBusiness[missing]->clear();
    messages.prompts.clear();
    messages.expect(MsgAnswer::Ok);
    w().cmdQuit_Click();
    ASSERT_EQ(messages.prompts.size(), 1u);
    EXPECT_EQ(messages.prompts[0].text, QStringLiteral("Name and Telephone are Required"));
    EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Missing Name or Telphone"));
    EXPECT_EQ(QDir(path("/")).entryList(QDir::Files), before);
    EXPECT_TRUE(w().isVisible());
  }
}

// A letter typed with Alt that no control of the window answers enters
// nothing; the Save's own letter still saves, with the name as it was.
TEST_F(SetupWindowTest, AnAltLetterNoControlAnswersIsNotTypedAndTheSaveKeepsTheName) {
  seedMenuFiles();
  Forms::ShowForm(w());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
  enterNameAndTelephone();
  // Alt+D and Alt+Q are pressed in two line edits and a combo box; none of them may change its
  // text.
  for (QWidget* box : std::initializer_list<QWidget*>{w().txtBusiness[0], w().txtBusiness[6], w().cboTaxHeading1}) {
    SCOPED_TRACE(box->objectName().toStdString());
    box->setFocus();
    for (Qt::Key key : {Qt::Key_D, Qt::Key_Q}) QTest::keyClick(box, key, Qt::AltModifier);
  }
  EXPECT_EQ(w().txtBusiness[0]->text(), QStringLiteral("Acme Dairy"));
  EXPECT_EQ(w().txtBusiness[6]->text(), QStringLiteral("555-0100"));
  EXPECT_EQ(w().cboTaxHeading1->currentText(), QStringLiteral("Sales Tax"));
  // Alt+S triggers the save, and the window hides afterwards. qWaitFor allows up to 1000 ms for
  // that.
  QTest::keyClick(w().txtBusiness[0], Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w().isVisible(); }, 1000));
  EXPECT_EQ(readFile("/MyBusinessData.txt"), QByteArray("\"Acme Dairy\",\"\",\"\",\"\",\"\",\"\",\"555-0100\",\"\",\"\"\r\n"));
  EXPECT_EQ(readFile("/TaxSettings.txt"), QByteArray("\"Sales Tax\",\"Tax\",\"4.0\",\"4.0\",0,0\r\n"));
}

// With only name and telephone entered, one save writes seven files with these exact lines.
// Unticking ckAlarms reaches M::AlarmsOn only at save. With seedMenuFiles in place, the window
// closes and frmStartup becomes the active form.
TEST_F(SetupWindowTest, SavingTheDefaultsWritesEveryFileAndShowsTheMenu) {
  seedMenuFiles();
  Forms::ShowForm(w());
  enterNameAndTelephone();
  w().ckAlarms->setChecked(false);
  EXPECT_TRUE(M::AlarmsOn);  // only the save takes it
  w().cmdQuit_Click();
  EXPECT_TRUE(messages.prompts.empty());
  EXPECT_EQ(readFile("/DeliverySettings.txt"),
            QByteArray("0,1,0,1,0,0,#TRUE#,#FALSE#,\"$0.00\",\"$0.00\",\"$0.00\"\r\n"));
  EXPECT_EQ(readFile("/MyBusinessData.txt"), QByteArray("\"Acme Dairy\",\"\",\"\",\"\",\"\",\"\",\"555-0100\",\"\",\"\"\r\n"));
  EXPECT_EQ(readFile("/Settings.txt"), QByteArray("8\r\n5\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n"));
  EXPECT_EQ(readFile("/Prompts.txt"), QByteArray("#TRUE#,#FALSE#\r\n"));
  EXPECT_EQ(readFile("/TaxSettings.txt"), QByteArray("\"Sales Tax\",\"Tax\",\"4.0\",\"4.0\",0,0\r\n"));
  EXPECT_EQ(readFile("/PrintColors.txt"), QByteArray("0\r\n0\r\n\"Arial\"\r\n#TRUE#\r\n3\r\n"));
  EXPECT_EQ(readFile("/WorkDays.txt"), QByteArray("5\r\n"));
  EXPECT_FALSE(M::AlarmsOn);
  EXPECT_FALSE(w().isVisible());
  ASSERT_NE(Forms::ActiveForm(), nullptr);
  EXPECT_EQ(Forms::ActiveForm()->formName(), QStringLiteral("frmStartup"));
}

TEST_F(SetupWindowTest, AFileThatCannotBeWrittenStopsTheSaveThere) {
  Forms::ShowForm(w());
  enterNameAndTelephone();
  // A directory with the file's name makes the write of TaxSettings.txt fail. WorkDays.txt exists
  // afterwards, although no load writes it, so it is saved before the tax file. PrintColors.txt
  // and Prompts.txt are not reached.
  ASSERT_TRUE(QDir(path("/")).mkdir(QStringLiteral("TaxSettings.txt")));
  messages.expect(MsgAnswer::Ok);
  w().cmdQuit_Click();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("TaxSettings.txt could not be saved. Your settings are kept in this window; check the data "
                           "folder and save again."));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Settings Not Saved"));
  EXPECT_TRUE(exists("/WorkDays.txt"));  // written before it
  EXPECT_FALSE(exists("/PrintColors.txt"));
  EXPECT_FALSE(exists("/Prompts.txt"));
  EXPECT_TRUE(w().isVisible());
}

// A disk that fills up part-way through the business's data keeps the file
// as it was, byte for byte, and the operator is told that it was not saved.
TEST_F(SetupWindowTest, ADiskThatIsFullKeepsTheBusinessDataAsItWasAndSaysSo) {
  const QByteArray stored = "\"Clearwater Springs Water & Coffee Service\",\"12 Lake Rd\",\"\",\"\",\"\",\"\",\"555\",\"\",\"\"\r\n";
  writeFile("/MyBusinessData.txt", stored);
  Forms::ShowForm(w());
  enterNameAndTelephone();
  messages.expect(MsgAnswer::Ok);
  {
    // FileSizeLimit is active only inside these braces, and its limit leaves no room for the new
    // line. The listing check below also shows that no second file with MyBusinessData in its name
    // is left behind.
    FileSizeLimit full(16);
    w().cmdQuit_Click();
  }
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Settings Not Saved"));
  EXPECT_TRUE(messages.prompts[0].text.startsWith(QStringLiteral("MyBusinessData.txt could not be saved.")));
  EXPECT_EQ(readFile("/MyBusinessData.txt"), stored);
  EXPECT_EQ(QDir(path("/")).entryList(QDir::Files).filter(QStringLiteral("MyBusinessData")),
            QStringList{"MyBusinessData.txt"});
  EXPECT_TRUE(w().isVisible());
}

// Image4 asks before clearing, with No as the default: No keeps the boxes and Yes empties all
// nine. The close box ends the program without writing. Image5 reloads the boxes from the file.
TEST_F(SetupWindowTest, ClearingBusinessDataAsksOnceAndTheCloseBoxSavesNothing) {
  writeFile("/MyBusinessData.txt", "\"Acme\",\"\",\"\",\"\",\"\",\"\",\"555\",\"\",\"\"\r\n");
  Forms::ShowForm(w());
  messages.expect(MsgAnswer::No);
  w().Image4_Click();
  EXPECT_EQ(w().txtBusiness[0]->text(), QStringLiteral("Acme"));
  messages.expect(MsgAnswer::Yes);
  w().Image4_Click();
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("Do you want to reset (clear)all Business Data?"));
  EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Reset Business Data"));
  EXPECT_EQ(messages.prompts[1].defaultButton, MsgAnswer::No);
  for (QLineEdit* box : w().txtBusiness) EXPECT_TRUE(box->text().isEmpty());
  w().close();
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(readFile("/MyBusinessData.txt"), QByteArray("\"Acme\",\"\",\"\",\"\",\"\",\"\",\"555\",\"\",\"\"\r\n"));
  // Reload brings the stored data back.
  w().Image5_Click();
  EXPECT_EQ(w().txtBusiness[0]->text(), QStringLiteral("Acme"));
}

// Argument 0 opens the panel. Argument 1 checks the amounts: a bad first amount beeps even with
// alarms off, resets that amount to $0.00, focuses it and leaves the second as typed. On the next
// call, "25" becomes $25.00 in the box and in LiveSettings, ckApplyGraduated is unticked and the
// panel closes. Argument 2 resets both amounts.
TEST_F(SetupWindowTest, TheGraduatedTaxPanel) {
  Forms::ShowForm(w());
  M::AlarmsOn = false;
  w().cmdGraduatedTax_Click(0);
  EXPECT_FALSE(w().fraGraduated->isHidden());
  w().txtGradulated[0]->setText(QStringLiteral("abc"));
  w().txtGradulated[1]->setText(QStringLiteral("xyz"));
  w().cmdGraduatedTax_Click(1);
  EXPECT_EQ(messages.beeps, 1);  // whatever the alarm switch says
  EXPECT_EQ(w().txtGradulated[0]->text(), QStringLiteral("$0.00"));
  EXPECT_EQ(w().focusWidget(), w().txtGradulated[0]);
  EXPECT_EQ(w().txtGradulated[1]->text(), QStringLiteral("xyz"));
  EXPECT_FALSE(w().fraGraduated->isHidden());

  w().ckApplyGraduated->setChecked(true);
  w().txtGradulated[1]->setText(QStringLiteral("25"));
  w().cmdGraduatedTax_Click(1);
  EXPECT_EQ(w().txtGradulated[1]->text(), QStringLiteral("$25.00"));
  EXPECT_EQ(LiveSettings().txtGradulated[1], QStringLiteral("$25.00"));
  EXPECT_FALSE(w().ckApplyGraduated->isChecked());
  EXPECT_EQ(LiveSettings().ckApplyGraduated, 0);
  EXPECT_TRUE(w().fraGraduated->isHidden());

  // A printable key replaces the zero amount; Tab and arrows do not.
  QTest::keyClick(w().txtGradulated[0], Qt::Key_Tab);
  QTest::keyClick(w().txtGradulated[0], Qt::Key_Left);
  EXPECT_EQ(w().txtGradulated[0]->text(), QStringLiteral("$0.00"));
  QTest::keyClicks(w().txtGradulated[0], QStringLiteral("500"));
  EXPECT_EQ(w().txtGradulated[0]->text(), QStringLiteral("500"));
  w().cmdGraduatedTax_Click(2);
  EXPECT_EQ(w().txtGradulated[0]->text(), QStringLiteral("$0.00"));
  EXPECT_EQ(w().txtGradulated[1]->text(), QStringLiteral("$0.00"));
}

// Tab leaves $0.00 alone. Only digits and one decimal point are accepted, so "1.5x.-" keeps "1.5".
// LiveSettings follows each change. Leaving the box formats it to $1.50, or to $0.00 when empty.
TEST_F(SetupWindowTest, TheDeliveryChargeIsTypedOverTheZeroAndFormattedWhenLeft) {
  Forms::ShowForm(w());
  QLineEdit* box = w().txtDeliveryCharge;
  EXPECT_EQ(box->text(), QStringLiteral("$0.00"));
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_EQ(box->text(), QStringLiteral("$0.00"));
  QTest::keyClicks(box, QStringLiteral("1.5x.-"));
  EXPECT_EQ(box->text(), QStringLiteral("1.5"));
  EXPECT_EQ(LiveSettings().txtDeliveryCharge, QStringLiteral("1.5"));  // live before it is saved
  w().txtDeliveryCharge_LostFocus();
  EXPECT_EQ(box->text(), QStringLiteral("$1.50"));
  box->clear();
  w().txtDeliveryCharge_LostFocus();
  EXPECT_EQ(box->text(), QStringLiteral("$0.00"));
}

// "Set to 0 if charge may vary": a lone 0 typed over the charge is the zero
// charge and the save stores it; a digit after that 0 is a leading zero.
TEST_F(SetupWindowTest, AZeroTypedOverTheChargeIsTheChargeThatMayVary) {
  seedMenuFiles();
  writeFile("/DeliverySettings.txt", "0,1,0,1,0,0,#TRUE#,#FALSE#,\"$0.00\",\"$0.00\",\"$5.00\"\r\n");
  Forms::ShowForm(w());
  enterNameAndTelephone();
  QLineEdit* box = w().txtDeliveryCharge;
  ASSERT_EQ(box->text(), QStringLiteral("$5.00"));
  box->setFocus();
  box->selectAll();
  // The whole of "$5.00" is selected, so the first printable key replaces it.
  QTest::keyClick(box, '0');
  EXPECT_EQ(box->text(), QStringLiteral("0"));
  EXPECT_EQ(messages.beeps, 0);
  QTest::keyClick(box, '5');
  EXPECT_EQ(box->text(), QStringLiteral("0"));
  EXPECT_EQ(messages.beeps, 1);
  w().txtDeliveryCharge_LostFocus();
  EXPECT_EQ(box->text(), QStringLiteral("$0.00"));
  w().cmdQuit_Click();
  EXPECT_TRUE(messages.prompts.empty());
  EXPECT_EQ(readFile("/DeliverySettings.txt"),
            QByteArray("0,1,0,1,0,0,#TRUE#,#FALSE#,\"$0.00\",\"$0.00\",\"$0.00\"\r\n"));
}

TEST_F(SetupWindowTest, TaxRatesTakeOneSeparatorAndMustLieFromZeroToHundredAtSave) {
  seedMenuFiles();
  Forms::ShowForm(w());
  enterNameAndTelephone();
  // The rate box takes digits and a single separator; the comma counts as that separator, so the
  // later "." and "x" are dropped. "7,5" is saved as typed.
  QLineEdit* rate = w().cboRate1->lineEdit();
  rate->clear();
  QTest::keyClicks(rate, QStringLiteral("7,5.x"));
  EXPECT_EQ(rate->text(), QStringLiteral("7,5"));

  // A rate of 150 stops the save before TaxSettings.txt is written and opens tabInfo page 2,
  // SSTab2 page 1. Bad copies later open SSTab2 page 0.
  w().cboRate2->setEditText(QStringLiteral("150"));
  messages.expect(MsgAnswer::Ok);
  w().cmdQuit_Click();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("The Tax Rate must be a number from 0 to 100"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Tax Rate"));
  EXPECT_EQ(w().tabInfo->currentIndex(), 2);
  EXPECT_EQ(w().SSTab2->currentIndex(), 1);
  EXPECT_FALSE(exists("/TaxSettings.txt"));

  w().cboRate2->setEditText(QStringLiteral("6.0"));
  w().cboCopies->setEditText(QStringLiteral("9"));
  messages.expect(MsgAnswer::Ok);
  w().cmdQuit_Click();
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("Print Copies must be a number from 1 to 5"));
  EXPECT_EQ(messages.prompts[1].title, QStringLiteral("Print Copies"));
  EXPECT_EQ(w().SSTab2->currentIndex(), 0);

  w().cboCopies->setEditText(QStringLiteral("2"));
  w().cmdQuit_Click();
  EXPECT_EQ(readFile("/TaxSettings.txt"), QByteArray("\"Sales Tax\",\"Tax\",\"7,5\",\"6.0\",0,0\r\n"));
  EXPECT_TRUE(readFile("/PrintColors.txt").endsWith("\r\n2\r\n"));
}

// The Caller ID box starts unticked although M::CallerIdOn is true. Each click sets the module
// value at once. Each work-week option sets M::WorkDays at the click, 62 for optSF and 61 for
// optMS, without writing WorkDays.txt.
TEST_F(SetupWindowTest, WorkWeekAndCallerIdActAtTheClick) {
  M::CallerIdOn = true;  // Settings.txt said so
  Forms::ShowForm(w());
  EXPECT_FALSE(w().ckCallerID->isChecked());
  EXPECT_TRUE(w().lblCallid->isHidden());
  w().ckCallerID->click();
  EXPECT_TRUE(M::CallerIdOn);
  w().ckCallerID->click();
  EXPECT_FALSE(M::CallerIdOn);

  w().optSF->click();
  EXPECT_EQ(M::WorkDays, 62);
  EXPECT_FALSE(exists("/WorkDays.txt"));
  w().optMS->click();
  EXPECT_EQ(M::WorkDays, 61);
}

// cmdChange 0 sets the border colour, 1 the data colour and 2 the font; a cancelled dialog changes
// nothing. Blue (0,0,255) is stored as 255 × 65536 = 16711680, so blue sits in the high byte of
// the stored number.
TEST_F(SetupWindowTest, ColoursAndFontAreChosenThroughTheDialogsAndCancelChangesNothing) {
  seedMenuFiles();
  Forms::ShowForm(w());
  enterNameAndTelephone();
  messages.expectColor(QColor(0, 0, 255));
  w().cmdChange_Click(0);
  EXPECT_EQ(LiveSettings().txtBorders, 16711680u);
  messages.expectColor(std::nullopt);
  w().cmdChange_Click(1);
  EXPECT_EQ(LiveSettings().txtData, 0u);
  messages.expectFont(QFont(QStringLiteral("Courier New"), 22));
  w().cmdChange_Click(2);
  EXPECT_EQ(w().lblFont->text(), QStringLiteral("Courier New"));
  messages.expectFont(std::nullopt);
  w().cmdChange_Click(2);
  EXPECT_EQ(LiveSettings().lblFont, QStringLiteral("Courier New"));
  w().cmdQuit_Click();
  EXPECT_EQ(readFile("/PrintColors.txt"), QByteArray("16711680\r\n0\r\n\"Courier New\"\r\n#TRUE#\r\n3\r\n"));
}

// The chosen data colour always fills the txtData sample. Label2[1] and Label2[3] take it as text
// colour only while ckColor is ticked.
TEST_F(SetupWindowTest, TheTextColourSampleFollowsOnlyWithColourPrintingTicked) {
  Forms::ShowForm(w());
  const QColor before = w().Label2[1]->palette().color(QPalette::WindowText);
  messages.expectColor(QColor(0, 128, 0));
  w().cmdChange_Click(1);
  EXPECT_EQ(w().txtData->palette().color(QPalette::Window), QColor(0, 128, 0));
  EXPECT_EQ(w().Label2[1]->palette().color(QPalette::WindowText), before);
  w().ckColor->setChecked(true);
  messages.expectColor(QColor(200, 0, 0));
  w().cmdChange_Click(1);
  EXPECT_EQ(w().Label2[1]->palette().color(QPalette::WindowText), QColor(200, 0, 0));
  EXPECT_EQ(w().Label2[3]->palette().color(QPalette::WindowText), QColor(200, 0, 0));
}

// A SaveAppSettings call made outside the window updates its charge box: "7.5" shows as $7.50.
TEST_F(SetupWindowTest, ASaveOfTheDeliverySettingsElsewhereIsShownAgain) {
  w();
  LiveSettings().txtDeliveryCharge = QStringLiteral("7.5");  // as the delivery window leaves it
  ASSERT_TRUE(SetupFiles::SaveAppSettings());
  EXPECT_EQ(w().txtDeliveryCharge->text(), QStringLiteral("$7.50"));
  writeFile("/MyBusinessData.txt", "\"Acme\",\"\",\"\",\"\",\"\",\"\",\"555\",\"\",\"\"\r\n");
  w().Image5_Click();
  EXPECT_EQ(w().txtBusiness[0]->text(), QStringLiteral("Acme"));
}

// Each step is 50. Wider from 1780 stops at 1800, and only a step from an end value jumps to the
// other end. Lower from 400 gives 350, but Lower from 360 jumps to 1800, and Taller from 1840
// returns to 360.
TEST(LogoSizeTest, TheArrowsWrapAtTheEnds) {
  struct Case {
    float (*step)(float);
    float from, to;
  };
  const Case cases[] = {
      {LogoSize::Narrower, 360, 1800}, {LogoSize::Wider, 1800, 360},  {LogoSize::Narrower, 410, 360},
      {LogoSize::Narrower, 1440, 1390}, {LogoSize::Wider, 1780, 1800}, {LogoSize::Lower, 360, 1800},
      {LogoSize::Taller, 1790, 1840},  {LogoSize::Taller, 1840, 360},  {LogoSize::Lower, 400, 350},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step(c.from), c.to) << c.from;
}

// cmdLogo 0 is Find (the path comes from an input dialog), 1 Store, 2 Clear and 5 the sample page.
// Find enables Store. Store writes the path and the default 1440,1440 size, says so, then disables
// itself. After Find, Clear (Yes, default No), Store stores nothing. Once the forms are unloaded,
// ProcessDeletes has run and the window is reloaded, no logo is found.
TEST_F(SetupWindowTest, FindStoreAndClearTheLogo) {
  Forms::ShowForm(w());
  w().cmdLogo_Click(1);  // Store with nothing found: nothing
  EXPECT_FALSE(exists("/CompanyLogo.txt"));

  const QString file = picture("/logo.png");
  messages.expectInput(file);
  w().cmdLogo_Click(0);
  EXPECT_TRUE(w().cmdLogo[1]->isEnabled());
  EXPECT_FALSE(LiveSettings().Image3.isNull());
  messages.expect(MsgAnswer::Ok);
  w().cmdLogo_Click(1);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Your Logo has been Stored"));
  EXPECT_EQ(readFile("/CompanyLogo.txt"), "\"" + file.toLatin1() + "\"\r\n");
  EXPECT_EQ(readFile("/LogoSettings.txt"), QByteArray("1440,1440\r\n"));
  EXPECT_FALSE(w().cmdLogo[1]->isEnabled());

  // Find, Clear, Store stores nothing, and a restart finds no logo.
  messages.expectInput(file);
  w().cmdLogo_Click(0);
  messages.expect(MsgAnswer::Yes);
  w().cmdLogo_Click(2);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This will Delete your Company Logo"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Delete Logo"));
  EXPECT_EQ(messages.prompts.back().defaultButton, MsgAnswer::No);
  w().cmdLogo_Click(1);
  EXPECT_FALSE(exists("/CompanyLogo.txt"));
  EXPECT_TRUE(LiveSettings().Image3.isNull());
  Forms::UnloadAll();
  ProcessDeletes();
  LiveSettings() = SetupSettings{};
  w();
  EXPECT_TRUE(LiveSettings().Image2.isNull());
}

// Find refuses a file that is no picture. It also refuses a path containing a double quote, since
// the path is stored between quotes in CompanyLogo.txt. In both cases it leaves Image2 empty and
// Store disabled.
TEST_F(SetupWindowTest, FindRefusesWhatIsNoPictureOrCannotBeStored) {
  Forms::ShowForm(w());
  writeFile("/a.png", "just text");
  const QString quoted = picture("/my \"logo\".png");
  struct Case {
    QString file;
    const char* message;
    const char* title;
  };
  const Case cases[] = {
      {path("/a.png"), "This file cannot be shown as a picture", "Find Logo"},
      {quoted, "This picture's file name cannot be stored. Copy it into the data folder under a plain name.",
       "Find Logo"},
  };
  for (const Case& c : cases) {
    messages.expectInput(c.file);
    messages.expect(MsgAnswer::Ok);
    w().cmdLogo_Click(0);
    EXPECT_EQ(messages.prompts.back().text, QString::fromLatin1(c.message));
    EXPECT_EQ(messages.prompts.back().title, QString::fromLatin1(c.title));
    EXPECT_TRUE(LiveSettings().Image2.isNull());
    EXPECT_FALSE(w().cmdLogo[1]->isEnabled());
  }
}

// The logo is drawn at 5400,720 with the Image3 size, inside five boxes with line width 2. In
// colour, the first three boxes use 16711680 and the last two 8388608; without colour all use 0.
// canvas.documents is not cleared between passes, so 2 on the second pass means that pass printed
// one more document.
TEST_F(SetupWindowTest, TheSamplePagePrintsTheLogoAndItsFrames) {
  Forms::ShowForm(w());
  for (bool inColor : {true, false}) {
    canvas.ops.clear();
    SetupSettings& s = LiveSettings();
    s.PrintInColor = inColor;
    s.Image2 = s.Image3 = QImage(20, 10, QImage::Format_RGB32);
    s.Image3Width = 1440;
    s.Image3Height = 900;
    messages.expect(MsgAnswer::Ok);  // the printer dialog
    w().cmdLogo_Click(5);
    std::vector<RecordingCanvas::Op> boxes;
    const RecordingCanvas::Op* logo = nullptr;
    for (const auto& op : canvas.ops) {
      if (op.kind == Kind::Box) boxes.push_back(op);
      if (op.kind == Kind::Picture) logo = &op;
    }
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->x, 5400);
    EXPECT_EQ(logo->y, 720);
    EXPECT_EQ(logo->x2, 1440);
    EXPECT_EQ(logo->y2, 900);
    ASSERT_EQ(boxes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(boxes[i].lineWidth, 2);
      EXPECT_EQ(boxes[i].ink, inColor ? (i < 3 ? 16711680u : 8388608u) : 0u) << i;
    }
    EXPECT_EQ(boxes[2].x, 1080);
    EXPECT_EQ(boxes[2].y, 3960);
    EXPECT_EQ(canvas.documents, inColor ? 1 : 2);
  }
}

// Image1[0] steps tabInfo and Image1[1] steps SSTab2, each wrapping from the last page to page 0.
// Neither picture takes focus, so Tab skips them.
TEST_F(SetupWindowTest, TheAdvancePicturesWrapAndAreNoFocusStops) {
  Forms::ShowForm(w());
  EXPECT_EQ(w().Image1[0]->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(w().Image4->focusPolicy(), Qt::NoFocus);
  w().tabInfo->setCurrentIndex(3);
  w().Image1[0]->onClick();
  EXPECT_EQ(w().tabInfo->currentIndex(), 0);
  w().SSTab2->setCurrentIndex(5);
  w().Image1[1]->onClick();
  EXPECT_EQ(w().SSTab2->currentIndex(), 0);
  w().Image1[1]->onClick();
  EXPECT_EQ(w().SSTab2->currentIndex(), 1);
}

}  // namespace

namespace {

// A logo Store that fails at any step, or whose way back fails too, never
// leaves the logo it says was not stored in use: the next start shows the
// logo stored before, and a Store it reports done stored both files.
TEST_F(SetupWindowTest, ALogoStoreThatFailsLeavesTheLogoStoredBeforeInUse) {
  const QString old = picture("/old.png");
  const QString chosen = picture("/a-logo-with-a-name-long-enough-for-no-room.png");
  const QByteArray oldLogo = "\"" + old.toLatin1() + "\"\r\n";
  const struct {
    const char* what;
    QByteArray size;  // LogoSettings.txt before; empty: none
  } befores[] = {{"a logo stored before", "1000,1000\r\n"}, {"a first logo", ""}};
  Forms::ShowForm(w());
  for (const auto& before : befores) {
    // k chooses which file operation of the Store fails; with also set, the next operation fails
    // too, which may break the way back.
    for (int also = 0; also <= 1; ++also) {
      bool tripped = true;
      // The loop ends once a Store finishes without reaching operation k. The check after the loop
      // requires this to happen before k reaches 20.
      for (int k = 1; tripped && k < 20; ++k) {
        const bool first = before.size.isEmpty();
        QFile::remove(path("/LogoSettings.txt"));
        QFile::remove(path("/CompanyLogo.txt"));
        if (!first) {
          writeFile("/CompanyLogo.txt", oldLogo);
          writeFile("/LogoSettings.txt", before.size);
        }
        messages.expectInput(chosen);
        w().cmdLogo_Click(0);
        FileFaults::FailOperation(k);
        if (also) FileFaults::AlsoFailOperation(k + 1, false);
        messages.expect(MsgAnswer::Ok);
        // The width is taken before Store, to compare with what a reload reads back after a
        // reported success.
        const float width = LiveSettings().Image3Width;
        w().cmdLogo_Click(1);
        tripped = FileFaults::Tripped();
        FileFaults::Off();
        const QString said = messages.prompts.back().text;
        // The next start reads what the files hold.
        LiveSettings() = SetupSettings{};
        SetupFiles::LoadLogo();
        SetupFiles::LoadLogoSettings();
        if (said == QStringLiteral("Your Logo has been Stored")) {
          EXPECT_EQ(readFile("/CompanyLogo.txt"), "\"" + chosen.toLatin1() + "\"\r\n") << before.what << k;
          EXPECT_EQ(LiveSettings().LogoPath, chosen) << before.what << k;
          EXPECT_EQ(LiveSettings().Image3Width, width) << before.what << k;
          continue;
        }
        EXPECT_TRUE(said.startsWith(QStringLiteral("CompanyLogo.txt could not be saved")) ||
                    said.startsWith(QStringLiteral("LogoSettings.txt could not be saved")))
            << before.what << k << said.toStdString();
        EXPECT_EQ(LiveSettings().LogoPath, first ? QString() : old) << before.what << ", failure at " << k;
        EXPECT_EQ(readFile("/CompanyLogo.txt"), first ? QByteArray() : oldLogo) << before.what << k;
        // With a second fault, restoring LogoSettings.txt may itself fail, so its content is
        // checked only for single faults.
        if (!also) {
          EXPECT_EQ(readFile("/LogoSettings.txt"), before.size) << before.what << ", failure at " << k;
        }
      }
      EXPECT_FALSE(tripped) << before.what;
    }
  }
}

// The same on a disk that fills up: the name of the chosen picture does not
// fit, and the logo stored before stays, with its print size.
TEST_F(SetupWindowTest, ALogoStoreOnAFullDiskKeepsTheLogoStoredBefore) {
  const QString old = picture("/old.png");
  const QString chosen = picture("/a-logo-with-a-name-long-enough-for-no-room.png");
  const QByteArray oldLogo = "\"" + old.toLatin1() + "\"\r\n";
  writeFile("/CompanyLogo.txt", oldLogo);
  writeFile("/LogoSettings.txt", "1000,1000\r\n");
  Forms::ShowForm(w());
  messages.expectInput(chosen);
  w().cmdLogo_Click(0);
  messages.expect(MsgAnswer::Ok);
  {
    // Inside this scope the chosen picture's long path does not fit in CompanyLogo.txt, so the
    // first write fails and both old files stay.
    FileSizeLimit full(24);
    w().cmdLogo_Click(1);
  }
  EXPECT_TRUE(messages.prompts.back().text.startsWith(QStringLiteral("CompanyLogo.txt could not be saved")));
  EXPECT_EQ(readFile("/CompanyLogo.txt"), oldLogo);
  EXPECT_EQ(readFile("/LogoSettings.txt"), "1000,1000\r\n");
  LiveSettings() = SetupSettings{};
  SetupFiles::LoadLogo();
  SetupFiles::LoadLogoSettings();
  EXPECT_EQ(LiveSettings().LogoPath, old);
  EXPECT_EQ(LiveSettings().Image3Width, 1000);
}

}  // namespace

namespace {

// A set-up file that cannot be looked at or read when the window loads it is
// shown with the defaults but never saved over: its Save names it and stops
// there, the file stays byte for byte, and no load writes it either.
TEST_F(SetupWindowTest, ASetupFileThatCouldNotBeReadIsNeverSavedOver) {
  const QString logo = picture("/logo.png");
  const std::map<QString, QByteArray> files = {
      {"/MyBusinessData.txt", "\"Acme Dairy\",\"\",\"\",\"\",\"\",\"\",\"555-0100\",\"\",\"\"\r\n"},
      {"/Prompts.txt", "#FALSE#,#TRUE#\r\n"},
      {"/PrintColors.txt", "255\r\n0\r\n\"Arial\"\r\n#TRUE#\r\n2\r\n"},
      {"/TaxSettings.txt", "\"VAT Tax\",\"Tax\",\"5.0\",\"4.0\",1,0\r\n"},
      {"/DeliverySettings.txt", "0,1,0,1,0,0,#TRUE#,#FALSE#,\"$0.00\",\"$0.00\",\"$0.00\"\r\n"},
      {"/WorkDays.txt", "61\r\n"},
      {"/Phone.txt", "#TRUE#\r\n3\r\n"},
      {"/LogoSettings.txt", "1000,1000\r\n"},
      {"/CompanyLogo.txt", "\"" + logo.toLatin1() + "\"\r\n"},
  };
  for (const auto& [file, bytes] : files) {
    if (file == u"/CompanyLogo.txt") continue;  // a new logo is stored over it by the operator's choice
    for (const bool look : {true, false}) {
      const std::string row = file.toStdString() + (look ? ", a failed look" : ", a failed read");
      Forms::UnloadAll();
      ProcessDeletes();
      LiveSettings() = SetupSettings{};
      for (const auto& [name, content] : files) writeFile(name, content);
      // One run fails the status check and one fails the read, each only while w() loads the form.
      // FileFaults takes the name without its leading slash. The save must then name that file as
      // "could not be read" and leave it byte for byte.
      if (look)
        FileFaults::FailStatusCheck(file.mid(1));
      else
        FileFaults::FailRead(file.mid(1));
      w();
      FileFaults::Off();
      EXPECT_EQ(readFile(file), bytes) << row << " was written by the load";
      Forms::ShowForm(w());
      enterNameAndTelephone();
      messages.prompts.clear();
      messages.expect(MsgAnswer::Ok);
      w().cmdQuit_Click();
      ASSERT_EQ(messages.prompts.size(), 1u) << row;
      EXPECT_TRUE(messages.prompts[0].text.startsWith(file.mid(1) + QStringLiteral(" could not be read")))
          << row << ": " << messages.prompts[0].text.toStdString();
      EXPECT_EQ(messages.prompts[0].title, QStringLiteral("Settings Not Saved")) << row;
      EXPECT_EQ(readFile(file), bytes) << row;
      EXPECT_TRUE(w().isVisible()) << row;
    }
  }
}

}  // namespace

namespace {

// Clear that cannot delete the logo's file says so and keeps showing the
// logo: the next start would use it all the same.
TEST_F(SetupWindowTest, AClearThatCannotDeleteTheLogoSaysSoAndKeepsIt) {
  const QString old = picture("/old.png");
  const QByteArray stored = "\"" + old.toLatin1() + "\"\r\n";
  writeFile("/CompanyLogo.txt", stored);
  writeFile("/Backup/CompanyLogo.txt", stored);
  Forms::ShowForm(w());
  ASSERT_EQ(LiveSettings().LogoPath, old);
  // The first and then the second file operation of Clear fail. Each time, Clear reports that
  // CompanyLogo.txt could not be deleted and keeps both the path and Image2. A Clear without
  // faults then removes the file and its backup copy.
  for (int k = 1; k <= 2; ++k) {
    messages.expect(MsgAnswer::Yes);
    messages.expect(MsgAnswer::Ok);
    FileFaults::FailOperation(k);
    w().cmdLogo_Click(2);
    FileFaults::Off();
    EXPECT_TRUE(messages.prompts.back().text.startsWith(QStringLiteral("CompanyLogo.txt could not be deleted")))
        << k << messages.prompts.back().text.toStdString();
    EXPECT_EQ(readFile("/CompanyLogo.txt"), stored) << k;
    EXPECT_EQ(LiveSettings().LogoPath, old) << k;
    EXPECT_FALSE(LiveSettings().Image2.isNull()) << k;
  }
  messages.expect(MsgAnswer::Yes);
  w().cmdLogo_Click(2);
  EXPECT_FALSE(exists("/CompanyLogo.txt"));
  EXPECT_FALSE(exists("/Backup/CompanyLogo.txt"));
  EXPECT_TRUE(LiveSettings().LogoPath.isEmpty());
}

}  // namespace
