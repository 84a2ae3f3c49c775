/*
 * Tests the set-up file loaders and savers against the per-test data folder that ProgramTest
 * provides. Each test writes or reads files by path, runs LoadSetupFiles or a single Load or Save
 * function, and checks the shared LiveSettings object and the module values under M. Savers are
 * pinned to their exact CRLF-ended lines, and most of them also remove the matching copy under
 * /Backup. Loaders fall back to defaults one value at a time when a file is missing, short or
 * garbled. Where a test reloads, it first assigns SetupSettings{} to the live object, so every
 * value checked afterwards must come from the file.
 */
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QImage>

namespace M = OmbrelDeliveryMasterModule;
using namespace SetupFiles;

namespace {

using SetupSettingsTest = ProgramTest;

// With an empty data folder, the loaders leave the defaults in place. The work week comes out as 5
// with optMF set. The loaders create one file only, Phone.txt.
TEST_F(SetupSettingsTest, FirstRunWithNoFilesGivesTheDefaults) {
  LoadSetupFiles();
  const SetupSettings& s = LiveSettings();
  for (const QString& field : {s.BusinessName, s.BusinessAddress1, s.BusinessCity, s.BusinessTaxId})
    EXPECT_TRUE(field.isEmpty());
  EXPECT_EQ(s.ckColor, 0);
  EXPECT_EQ(s.ckDelete, 1);
  EXPECT_EQ(s.ckOnDay, 1);
  EXPECT_EQ(s.ckApplyGraduated, 0);
  EXPECT_EQ(s.ckPopulateInvoices, 0);
  EXPECT_EQ(s.ckDeliveryCharge, 0);
  EXPECT_TRUE(s.optPlain);
  EXPECT_FALSE(s.optReturn);
  EXPECT_EQ(s.txtDeliveryCharge, QStringLiteral("$0.00"));
  EXPECT_EQ(s.txtGradulated[0], QStringLiteral("$0.00"));
  EXPECT_EQ(s.txtGradulated[1], QStringLiteral("$0.00"));
  EXPECT_EQ(s.txtBorders, 0u);
  EXPECT_EQ(s.txtData, 0u);
  EXPECT_EQ(s.lblFont, QStringLiteral("Arial"));
  EXPECT_EQ(s.PrintCopies, 3);
  EXPECT_EQ(s.cboTaxHeading1, QStringLiteral("Sales Tax"));
  EXPECT_EQ(s.cboTaxHeading2, QStringLiteral("Tax"));
  EXPECT_EQ(s.cboRate1, QStringLiteral("4.0"));
  EXPECT_EQ(s.cboRate2, QStringLiteral("4.0"));
  EXPECT_EQ(M::WorkDays, 5);
  EXPECT_TRUE(s.optMF);
  EXPECT_TRUE(s.Image3.isNull());
  EXPECT_EQ(s.Image3Width, 1440.0f);
  // Only the phone file is written at start-up, with port 1 when no modem answers.
  EXPECT_EQ(readFile("/Phone.txt"), QByteArray("#FALSE#\r\n1\r\n"));
  EXPECT_FALSE(exists("/LogoSettings.txt"));
  EXPECT_FALSE(exists("/DeliverySettings.txt"));
}

// The delivery line holds six check-box integers in this order: ckColor, ckDelete,
// ckApplyGraduated, ckOnDay, then the last two. Next come optPlain and optReturn written as #TRUE#
// or #FALSE#, then the two graduated amounts and the charge, each quoted.
TEST_F(SetupSettingsTest, DeliverySettingsLineForTheUnitedStatesExample) {
  writeFile("/Backup/DeliverySettings.txt", "old");
  SetupSettings& s = LiveSettings();
  s.ckColor = 1;
  s.ckDelete = 0;
  s.ckApplyGraduated = 0;
  s.ckOnDay = 1;
  s.ckPopulateInvoices = 1;
  s.ckDeliveryCharge = 1;
  s.optPlain = false;
  s.optReturn = true;
  s.txtGradulated[0] = QStringLiteral("$500.00");
  s.txtGradulated[1] = QStringLiteral("$25.00");
  // The charge has no dollar sign and only one decimal. SaveAppSettings writes it as "$7.50" and
  // puts the same text back into the live field.
  s.txtDeliveryCharge = QStringLiteral("7.5");
  ASSERT_TRUE(SaveAppSettings());
  EXPECT_EQ(readFile("/DeliverySettings.txt"),
            QByteArray("1,0,0,1,1,1,#FALSE#,#TRUE#,\"$500.00\",\"$25.00\",\"$7.50\"\r\n"));
  EXPECT_EQ(s.txtDeliveryCharge, QStringLiteral("$7.50"));  // read back and formatted
  EXPECT_FALSE(exists("/Backup/DeliverySettings.txt"));

  s = SetupSettings{};
  LoadDeliverySettings();
  EXPECT_EQ(s.ckColor, 1);
  EXPECT_EQ(s.ckDelete, 0);
  EXPECT_EQ(s.ckPopulateInvoices, 1);
  EXPECT_TRUE(s.optReturn);
  EXPECT_FALSE(s.optPlain);
  EXPECT_EQ(s.txtGradulated[0], QStringLiteral("$500.00"));
}

TEST_F(SetupSettingsTest, ColourPrintingEndsWithTheDeliverySettings) {
  writeFile("/PrintColors.txt", "255\r\n16711680\r\n\"Times New Roman\"\r\n#FALSE#\r\n2\r\n");
  writeFile("/DeliverySettings.txt", "1,1,0,1,0,0,#TRUE#,#FALSE#,\"$0.00\",\"$0.00\",\"$0.00\"\r\n");
  LoadSetupFiles();
  const SetupSettings& s = LiveSettings();
  EXPECT_EQ(s.ckColor, 1);
  EXPECT_FALSE(s.PrintInColor);
  EXPECT_EQ(s.txtBorders, 255u);
  EXPECT_EQ(s.BorderColor, 255u);
  EXPECT_EQ(s.txtData, 16711680u);
  EXPECT_EQ(s.lblFont, QStringLiteral("Times New Roman"));
  EXPECT_EQ(s.PrintCopies, 2);
  EXPECT_EQ(s.cboCopies, QStringLiteral("2"));
  // Line 4 is written from PrintInColor, not from the colour check box.
  writeFile("/Backup/PrintColors.txt", "old");
  ASSERT_TRUE(SavePrintColors());
  EXPECT_EQ(readFile("/PrintColors.txt"), QByteArray("255\r\n16711680\r\n\"Times New Roman\"\r\n#FALSE#\r\n2\r\n"));
  EXPECT_FALSE(exists("/Backup/PrintColors.txt"));
}

// LoadSetupFiles fills the window's fields from Prompts.txt (ckPrompts first, ckAlarms second) and
// WorkDays.txt, where 61 selects optMS. M::LoadSettings then sets the module's own switches and
// work days from Settings.txt. The field values are not touched by that second load.
TEST_F(SetupSettingsTest, TheSwitchesOfSettingsTxtWinWhileTheSetUpControlsKeepTheirFiles) {
  writeFile("/Prompts.txt", "#FALSE#,#TRUE#\r\n");
  writeFile("/WorkDays.txt", "61\r\n");
  writeFile("/Settings.txt", "8\r\n62\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n");
  LoadSetupFiles();
  EXPECT_EQ(LiveSettings().ckPrompts, 0);
  EXPECT_EQ(LiveSettings().ckAlarms, 1);
  EXPECT_TRUE(LiveSettings().optMS);
  M::LoadSettings();
  EXPECT_EQ(M::WorkDays, 62);
  EXPECT_TRUE(M::PromptsOn);
  EXPECT_FALSE(M::AlarmsOn);
  EXPECT_EQ(LiveSettings().ckPrompts, 0);
  EXPECT_TRUE(LiveSettings().optMS);
}

// Width and height fall back to 1440 each on their own when a value is missing, unreadable, zero
// or negative, or when the file is empty. A width of 3000 is refused while a height of 2880 is
// kept, so the two have separate upper limits.
TEST_F(SetupSettingsTest, LogoSizeIsKeptWithinLimits) {
  struct Case {
    const char* content;
    float width, height;
  };
  const Case cases[] = {
      {"3000,2880\r\n", 1440, 2880}, {"720,360\r\n", 720, 360}, {"0,-5\r\n", 1440, 1440},
      {"abc,\r\n", 1440, 1440},      {"900\r\n", 900, 1440},     {"", 1440, 1440},
  };
  for (const Case& c : cases) {
    writeFile("/LogoSettings.txt", c.content);
    LoadLogoSettings();
    EXPECT_EQ(LiveSettings().Image3Width, c.width) << c.content;
    EXPECT_EQ(LiveSettings().Image3Height, c.height) << c.content;
  }
}

// SaveLogoFile writes the quoted picture path to CompanyLogo.txt and the Image3 size to
// LogoSettings.txt. LoadLogoSettings writes no file while no picture is loaded. LoadLogo reads the
// path back and fills both Image2 and Image3. If the picture file is gone, Image2 stays null.
TEST_F(SetupSettingsTest, ALogoIsRecordedAndItsSizeWrittenOnlyWhileAPictureIsLoaded) {
  // No picture: the size file is not written.
  LoadLogoSettings();
  EXPECT_FALSE(exists("/LogoSettings.txt"));
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString file = path("/logo.png");
  ASSERT_TRUE(picture.save(file));
  writeFile("/Backup/CompanyLogo.txt", "old");
  LiveSettings().Image3 = picture;
  LiveSettings().Image3Width = 2000;
  LiveSettings().Image3Height = 1000;
  ASSERT_TRUE(SaveLogoFile(file));
  EXPECT_EQ(readFile("/CompanyLogo.txt"), "\"" + file.toUtf8() + "\"\r\n");
  EXPECT_EQ(readFile("/LogoSettings.txt"), QByteArray("2000,1000\r\n"));
  EXPECT_FALSE(exists("/Backup/CompanyLogo.txt"));

  LiveSettings() = SetupSettings{};
  LoadLogo();
  EXPECT_EQ(LiveSettings().Image2.size(), QSize(20, 10));
  EXPECT_EQ(LiveSettings().Image3.size(), QSize(20, 10));
  QFile::remove(file);  // a logo moved away leaves both pictures empty
  LiveSettings() = SetupSettings{};
  LoadLogo();
  EXPECT_TRUE(LiveSettings().Image2.isNull());
}

// Each value is judged on its own. In the delivery line, "x" gives the default 1, 2 becomes 0, and
// 1 is taken. For colours, "red" gives 0 and 12 is kept. A tax switch of 5 counts as 0. Work days
// of 12 fall back to 5 with optMF set. Short business data leaves the rest empty. The unreadable
// delivery file is named in ProgramLog.txt.
TEST_F(SetupSettingsTest, ShortOrGarbledFilesGiveDefaultsValueByValue) {
  writeFile("/DeliverySettings.txt", "2,x,1\r\n");
  writeFile("/PrintColors.txt", "red\r\n12\r\n");
  writeFile("/TaxSettings.txt", "\"VAT\",\"GST\",\"17.5\",\"5.0\",5,1\r\n");
  writeFile("/WorkDays.txt", "12\r\n");
  writeFile("/MyBusinessData.txt", "\"Harbour Bakery\",\"12 Quay St\"\r\n");
  LoadSetupFiles();
  const SetupSettings& s = LiveSettings();
  EXPECT_EQ(s.ckColor, 0);           // 2 is no check-box value
  EXPECT_EQ(s.ckDelete, 1);          // unreadable: default
  EXPECT_EQ(s.ckApplyGraduated, 1);
  EXPECT_EQ(s.ckOnDay, 1);           // missing: default
  EXPECT_EQ(s.txtDeliveryCharge, QStringLiteral("$0.00"));
  EXPECT_EQ(s.txtBorders, 0u);
  EXPECT_EQ(s.txtData, 12u);
  EXPECT_EQ(s.lblFont, QStringLiteral("Arial"));
  EXPECT_EQ(s.PrintCopies, 3);
  EXPECT_EQ(s.cboTaxHeading1, QStringLiteral("VAT"));
  EXPECT_EQ(s.cboRate1, QStringLiteral("17.5"));
  EXPECT_EQ(s.ckApply1stTax, 0);
  EXPECT_EQ(s.ckApply2ndTax, 1);
  EXPECT_EQ(M::WorkDays, 5);
  EXPECT_TRUE(s.optMF);
  EXPECT_EQ(s.BusinessName, QStringLiteral("Harbour Bakery"));
  EXPECT_EQ(s.txtBusiness[1], QStringLiteral("12 Quay St"));
  EXPECT_TRUE(s.BusinessCity.isEmpty());
  EXPECT_TRUE(readFile("/ProgramLog.txt").contains("DeliverySettings.txt"));

  // A check-box value too large for a small number still counts as unticked.
  writeFile("/DeliverySettings.txt", "1,70000,1,-1\r\n");
  LoadDeliverySettings();
  EXPECT_EQ(LiveSettings().ckColor, 1);
  EXPECT_EQ(LiveSettings().ckDelete, 0);
  EXPECT_EQ(LiveSettings().ckOnDay, 0);

  // Nine copies is out of range, so the default of 3 stays.
  writeFile("/PrintColors.txt", "0\r\n0\r\n\"Arial\"\r\n#TRUE#\r\n9\r\n");
  LoadPrintColors();
  EXPECT_EQ(LiveSettings().PrintCopies, 3);
}

// SaveBusinessData drops the double quotes from the text it writes, so the line stays parseable.
// The live BusinessName keeps the quotes until a reload. A comma inside a quoted field survives
// the round trip.
TEST_F(SetupSettingsTest, BusinessDataRoundTripsAndAQuoteCannotBreakTheLine) {
  SetupSettings& s = LiveSettings();
  const char* typed[9] = {"Joe's \"Best\" Bakery", "12 Quay St, Unit 4", "", "Springfield", "IL",
                          "62701", "(217) 555-0100", "joe@example.com", "12-3456789"};
  for (int i = 0; i < 9; ++i) s.txtBusiness[i] = QString::fromUtf8(typed[i]);
  ASSERT_TRUE(SaveBusinessData());
  EXPECT_EQ(s.BusinessName, QStringLiteral("Joe's \"Best\" Bakery"));
  EXPECT_TRUE(readFile("/MyBusinessData.txt").startsWith("\"Joe's Best Bakery\",\"12 Quay St, Unit 4\",\"\","));
  s = SetupSettings{};
  LoadBusinessData();
  EXPECT_EQ(s.BusinessName, QStringLiteral("Joe's Best Bakery"));
  EXPECT_EQ(s.BusinessAddress1, QStringLiteral("12 Quay St, Unit 4"));
  EXPECT_EQ(s.BusinessPhone, QStringLiteral("(217) 555-0100"));
  EXPECT_EQ(s.txtBusiness[8], QStringLiteral("12-3456789"));
}

// SavePrompts writes ckPrompts then ckAlarms, sets M::AlarmsOn at once and leaves its backup copy
// in place. The other three savers remove theirs. SelectWorkWeek(7) is what SaveWorkDay writes.
// Reloading Phone.txt with #TRUE# sets both PhoneDaisyChained and ckPhone.
TEST_F(SetupSettingsTest, SaversAndTheirBackupCopies) {
  for (const char* f : {"/Backup/Prompts.txt", "/Backup/WorkDays.txt", "/Backup/TaxSettings.txt", "/Backup/Phone.txt"})
    writeFile(f, "old");
  LiveSettings().ckAlarms = 0;
  LiveSettings().ckPrompts = 1;
  ASSERT_TRUE(SavePrompts());
  EXPECT_EQ(readFile("/Prompts.txt"), QByteArray("#TRUE#,#FALSE#\r\n"));
  EXPECT_FALSE(M::AlarmsOn);
  EXPECT_TRUE(exists("/Backup/Prompts.txt"));  // only the file itself is replaced

  SelectWorkWeek(7);
  ASSERT_TRUE(SaveWorkDay());
  EXPECT_EQ(readFile("/WorkDays.txt"), QByteArray("7\r\n"));
  EXPECT_FALSE(exists("/Backup/WorkDays.txt"));

  LiveSettings().ckApply2ndTax = 1;
  ASSERT_TRUE(SaveTaxSettings());
  EXPECT_EQ(readFile("/TaxSettings.txt"), QByteArray("\"Sales Tax\",\"Tax\",\"4.0\",\"4.0\",0,1\r\n"));
  EXPECT_FALSE(exists("/Backup/TaxSettings.txt"));

  LiveSettings().ckPhone = 1;
  LiveSettings().ModemPort = 3;
  ASSERT_TRUE(SavePhoneSettings());
  EXPECT_EQ(readFile("/Phone.txt"), QByteArray("#TRUE#\r\n3\r\n"));
  EXPECT_FALSE(exists("/Backup/Phone.txt"));
  LiveSettings() = SetupSettings{};
  LoadPhoneSettings();
  EXPECT_TRUE(LiveSettings().PhoneDaisyChained);
  EXPECT_EQ(LiveSettings().ckPhone, 1);
  EXPECT_EQ(LiveSettings().ModemPort, 3);
}

}  // namespace
