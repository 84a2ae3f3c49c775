/*
 * Tests that each save routine carries set-up controls into the variables they stand for and
 * writes those values to its file. The first test runs a table of cases through one loop,
 * resetting the live settings and the module globals before each case. The second feeds copies
 * texts such as 0, 6, x and 2.5 and expects the earlier count to stay. The third commits every
 * control before saving, then checks that the settings file and the set-up files agree.
 */
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "tests/support/ProgramTest.h"

#include <functional>

namespace M = OmbrelDeliveryMasterModule;
using namespace SetupFiles;

namespace {

using CommitControlsTest = ProgramTest;

// Every control whose value a variable also holds: the control is changed,
// the saver that owns the pair runs, and the variable (and the file) carry
// the control's value.
TEST_F(CommitControlsTest, EachSaverCommitsItsControlsToTheirVariables) {
  // One case: a label for failure messages, the control edit, the saver that owns it, a check on
  // the variable, and text the written file must contain.
  struct Pair {
    const char* name;
    std::function<void(SetupSettings&)> changeControl;
    std::function<bool()> save;
    std::function<bool(const SetupSettings&)> variableFollows;
    const char* file;
    const char* fileHolds;
  };
  const Pair pairs[] = {
      {"cboCopies -> PrintCopies", [](SetupSettings& s) { s.cboCopies = QStringLiteral("5"); }, SavePrintColors,
       [](const SetupSettings& s) { return s.PrintCopies == 5; }, "/PrintColors.txt", "\r\n5\r\n"},
      {"txtBorders -> BorderColor", [](SetupSettings& s) { s.txtBorders = 255; }, SavePrintColors,
       [](const SetupSettings& s) { return s.BorderColor == 255; }, "/PrintColors.txt", "255\r\n"},
      {"txtBusiness(0) -> BusinessName", [](SetupSettings& s) { s.txtBusiness[0] = QStringLiteral("Ombrel Farm"); },
       SaveBusinessData, [](const SetupSettings& s) { return s.BusinessName == u"Ombrel Farm"; },
       "/MyBusinessData.txt", "\"Ombrel Farm\""},
      {"txtBusiness(8) -> BusinessTaxId", [](SetupSettings& s) { s.txtBusiness[8] = QStringLiteral("ABN 1"); },
       SaveBusinessData, [](const SetupSettings& s) { return s.BusinessTaxId == u"ABN 1"; },
       "/MyBusinessData.txt", "\"ABN 1\""},
      {"ckPhone -> PhoneDaisyChained", [](SetupSettings& s) { s.ckPhone = 1; }, SavePhoneSettings,
       [](const SetupSettings& s) { return s.PhoneDaisyChained; }, "/Phone.txt", "#TRUE#"},
      {"ckAlarms -> AlarmsOn", [](SetupSettings& s) { s.ckAlarms = 0; }, SavePrompts,
       [](const SetupSettings&) { return !M::AlarmsOn; }, "/Prompts.txt", "#TRUE#,#FALSE#"},
      {"ckPrompts -> PromptsOn", [](SetupSettings& s) { s.ckPrompts = 0; }, SavePrompts,
       [](const SetupSettings&) { return !M::PromptsOn; }, "/Prompts.txt", "#FALSE#,#TRUE#"},
      {"optMS -> WorkDays",
       [](SetupSettings& s) {
         // optMF is cleared first so that only one work-day option is set when SaveWorkDay picks
         // the value.
         s.optMF = false;
         s.optMS = true;
       },
       SaveWorkDay, [](const SetupSettings&) { return M::WorkDays == 61; }, "/WorkDays.txt", "61"},
      {"optSS -> WorkDays",
       [](SetupSettings& s) {
         s.optMF = false;
         s.optSS = true;
       },
       SaveWorkDay, [](const SetupSettings&) { return M::WorkDays == 7; }, "/WorkDays.txt", "7"},
      {"optReturn -> optPlain", [](SetupSettings& s) { s.optReturn = true; }, SaveAppSettings,
       [](const SetupSettings& s) { return !s.optPlain && s.optReturn; }, "/DeliverySettings.txt",
       "#FALSE#,#TRUE#"},
  };
  for (const Pair& p : pairs) {
    // Each case starts from the same state: default settings, AlarmsOn and PromptsOn true, and
    // WorkDays 5. The alarm and prompt cases can then see their false result, and no case inherits
    // another's edit.
    LiveSettings() = SetupSettings{};
    M::AlarmsOn = M::PromptsOn = true;
    M::WorkDays = 5;
    SetupSettings& s = LiveSettings();
    p.changeControl(s);
    // ASSERT stops at a failed save, since the checks after it would read a file that was not
    // written.
    ASSERT_TRUE(p.save()) << p.name;
    EXPECT_TRUE(p.variableFollows(LiveSettings())) << p.name;
    // The check is containment, not equality, because each case checks only the part of the file
    // its own field writes.
    EXPECT_TRUE(readFile(QString::fromLatin1(p.file)).contains(p.fileHolds))
        << p.name << ": " << readFile(QString::fromLatin1(p.file)).constData();
  }
}

TEST_F(CommitControlsTest, CopiesTextThatIsNoCountFromOneToFiveKeepsTheCount) {
  for (const char* text : {"0", "6", "x", "", "2.5", "-1"}) {
    LiveSettings() = SetupSettings{};
    // The starting count is 4, not a default, so keeping the old count can be told apart from a
    // reset. The control text is also expected to be rewritten to "4".
    LiveSettings().PrintCopies = 4;
    LiveSettings().cboCopies = QString::fromLatin1(text);
    ASSERT_TRUE(SavePrintColors());
    EXPECT_EQ(LiveSettings().PrintCopies, 4) << text;
    EXPECT_EQ(LiveSettings().cboCopies, QStringLiteral("4")) << text;
    EXPECT_TRUE(readFile("/PrintColors.txt").endsWith("\r\n4\r\n")) << text;
  }
}

TEST_F(CommitControlsTest, CommittingEverythingFirstGivesSettingsAndSetupFilesTheSameValues) {
  // Settings.txt said Monday to Saturday and no alarms; the set-up window shows
  // Monday to Friday with alarms ticked, and that is what its save writes.
  M::WorkDays = 61;
  M::AlarmsOn = false;
  SetupSettings& s = LiveSettings();
  s.optMF = true;
  s.ckAlarms = 1;
  CommitAllControls();
  ASSERT_TRUE(M::SaveSettings());
  ASSERT_TRUE(SaveWorkDay());
  ASSERT_TRUE(SavePrompts());
  EXPECT_EQ(readFile("/Settings.txt"), QByteArray("8\r\n5\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#\r\n"));
  // The 5 written here matches the second line of Settings.txt, showing that the committed
  // work-day value reached both files.
  EXPECT_EQ(readFile("/WorkDays.txt"), QByteArray("5\r\n"));
  EXPECT_EQ(readFile("/Prompts.txt"), QByteArray("#TRUE#,#TRUE#\r\n"));
}

}  // namespace
