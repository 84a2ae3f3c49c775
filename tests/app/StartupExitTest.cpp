#include "app/ProgramUniqueRoutines.h"
#include "app/frmStartup.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTimes.h"
#include "tests/support/ProgramTest.h"

#include <QDirIterator>
#include <QProcess>
#include <QThread>

namespace M = OmbrelDeliveryMasterModule;

namespace {

using SettingsTest = ProgramTest;

TEST_F(SettingsTest, SavedValuesReadBackAndTheFileHasOneValuePerLine) {
  writeFile("/Backup/Settings.txt", "old copy");
  M::ReservedSetting = 8;
  M::WorkDays = 61;
  M::AlarmsOn = false;
  M::PromptsOn = true;
  M::CallerIdOn = true;
  ASSERT_TRUE(M::SaveSettings());
  EXPECT_EQ(readFile("/Settings.txt"), QByteArray("8\r\n61\r\n#FALSE#\r\n#TRUE#\r\n#TRUE#\r\n"));
  EXPECT_FALSE(exists("/Backup/Settings.txt"));

  M::WorkDays = 5;
  M::AlarmsOn = true;
  M::CallerIdOn = false;
  M::LoadSettings();
  EXPECT_EQ(M::ReservedSetting, 8);
  EXPECT_EQ(M::WorkDays, 61);
  EXPECT_FALSE(M::AlarmsOn);
  EXPECT_TRUE(M::PromptsOn);
  EXPECT_TRUE(M::CallerIdOn);
}

TEST_F(SettingsTest, MissingShortOrDamagedFilesGiveDefaultsForWhatIsMissingOrBad) {
  struct Case {
    const char* content;  // nullptr: no file
    qint16 reserved, workDays;
    bool alarms, prompts, callerId;
  };
  const Case cases[] = {
      {nullptr, 8, 5, true, true, false},
      {"", 8, 5, true, true, false},
      {"9\r\n62\r\n", 9, 62, true, true, false},
      {"9\r\nseven\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n", 9, 5, false, false, true},
      {"8\r\n12\r\n#FALSE#\r\n", 8, 5, false, true, false},  // 12 is no work-week code
      {"8\n7\n#TRUE#\n#FALSE#\nmaybe\n", 8, 7, true, false, false},
  };
  for (const Case& c : cases) {
    if (c.content) writeFile("/Settings.txt", c.content);
    M::ReservedSetting = 1;
    M::WorkDays = 1;
    M::AlarmsOn = !c.alarms;
    M::PromptsOn = !c.prompts;
    M::CallerIdOn = !c.callerId;
    M::LoadSettings();
    const char* what = c.content ? c.content : "(no file)";
    EXPECT_EQ(M::ReservedSetting, c.reserved) << what;
    EXPECT_EQ(M::WorkDays, c.workDays) << what;
    EXPECT_EQ(M::AlarmsOn, c.alarms) << what;
    EXPECT_EQ(M::PromptsOn, c.prompts) << what;
    EXPECT_EQ(M::CallerIdOn, c.callerId) << what;
  }
}

TEST_F(SettingsTest, AMissingFileIsRestoredFromItsBackupCopy) {
  writeFile("/Backup/Settings.txt", "8\r\n62\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#\r\n");
  M::LoadSettings();
  EXPECT_EQ(M::WorkDays, 62);
  EXPECT_TRUE(exists("/Settings.txt"));
}

TEST(DeliveryTimes, FortyFourQuarterHoursWithNoTwelveOClock) {
  const QStringList& t = ProgramUniqueRoutines::DeliveryTimeTexts();
  ASSERT_EQ(t.size(), 44);
  EXPECT_EQ(t.first(), QStringLiteral("07:00am"));
  EXPECT_EQ(t[1], QStringLiteral("07.15am"));
  EXPECT_EQ(t[2], QStringLiteral("07:30am"));
  EXPECT_EQ(t[3], QStringLiteral("07:45am"));
  EXPECT_EQ(t[ProgramUniqueRoutines::kDefaultTimeIndex], QStringLiteral("08:00am"));
  const qsizetype noon = t.indexOf(QStringLiteral("11:45am"));
  ASSERT_GE(noon, 0);
  EXPECT_EQ(t[noon + 1], QStringLiteral("01:00pm"));
  EXPECT_EQ(t.last(), QStringLiteral("06:45pm"));
  for (const QString& time : t) EXPECT_FALSE(time.startsWith(u"12")) << time.toStdString();
}

using ExitTest = ProgramTest;

class Window : public Form {
 public:
  explicit Window(const char* name) : Form(QLatin1String(name), QStringLiteral("Test")) {}
  void Form_Unload() override { unloaded.push_back(formName()); }
  static inline QStringList unloaded;
};
struct SetupWindow : Window {
  SetupWindow() : Window("frmSetup") {}
};
struct SplashWindow : Window {
  SplashWindow() : Window("frmSplash") {}
};
struct MenuWindow : Window {
  MenuWindow() : Window("frmStartupTest") {}
  // A window whose unload closes itself: it must not start a second exit.
  void Form_Unload() override {
    Window::Form_Unload();
    close();
  }
};

TEST_F(ExitTest, UnloadsInReverseLoadOrderThenMakesTheBackupCopies) {
  Window::unloaded.clear();
  Forms::Get<SetupWindow>();
  Forms::Get<SplashWindow>();
  Forms::Get<MenuWindow>();
  writeFile("/CustomerData.txt", "customers");
  writeFile("/Backup/SoldItems.txt", "old sold items");
  QDir(path("/")).mkdir("Backup");

  M::ExitApplication();
  EXPECT_EQ(Window::unloaded, (QStringList{"frmStartupTest", "frmSplash", "frmSetup"}));
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(readFile("/Backup/CustomerData.txt"), QByteArray("customers"));
  EXPECT_EQ(readFile("/Backup/SoldItems.txt"), QByteArray("old sold items"));
}

class StartupTest : public ProgramTest {};

TEST_F(StartupTest, MainLaysOutTheFoldersReadsSettingsAndHandlesPastDeliveriesBeforeTheMenu) {
  writeFile("/Settings.txt", "8\r\n61\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n");
  QDir(path("/")).mkpath("OmbrelDelivery/Deliveries");
  QByteArray yesterday = "20260001\r\n12/13/2026\r\n08:00am\r\nFalse\r\n\r\nVan\r\nA1\r\nAnn\r\n\r\n\r\n";
  for (int i = 0; i < 12; ++i) yesterday += "\"\"\r\n";
  writeFile("/OmbrelDelivery/Deliveries/20260001.txt", yesterday);

  std::vector<QString> handled;
  bool menuLoadedThen = true;
  DeliverySlipRoutines::SetPastDeliveryHandler([&](const ScheduledDelivery& d) {
    handled.push_back(d.FileStem);
    menuLoadedThen = Forms::IsLoaded<frmStartup>();
  });

  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  EXPECT_EQ(handled, std::vector<QString>{"20260001"});
  EXPECT_FALSE(menuLoadedThen);
  EXPECT_EQ(M::WorkDays, 61);
  EXPECT_FALSE(M::AlarmsOn);
  EXPECT_TRUE(exists("/Templates/Deliveries"));
  EXPECT_TRUE(exists("/2026"));
  ASSERT_TRUE(Forms::IsLoaded<frmStartup>());
  EXPECT_FALSE(Forms::Get<frmStartup>().isVisible());
  EXPECT_EQ(Forms::Get<frmStartup>().windowTitle(), QStringLiteral("Delivery Scheduling Main Menu"));
  EXPECT_TRUE(messages.prompts.empty());
}

// The real program, started as a separate process on a data folder.
class RunningProgram {
 public:
  explicit RunningProgram(const QString& dataFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMBREL_DATA_DIR"), dataFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("OMBREL_SERIAL_PORTS"), QString());  // no real port is ever opened
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMBREL_EXECUTABLE), {});
    process.waitForStarted(10000);
  }
  ~RunningProgram() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
  QProcess process;
};

// Files of a folder with their sizes and times, to tell whether anything was touched.
bool WaitForFile(const QString& file, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (QFileInfo::exists(file)) return true;
    QThread::msleep(20);
  }
  return false;
}

using SingleInstanceTest = ProgramTest;

TEST_F(SingleInstanceTest, ASecondStartIsRefusedAndTouchesNoFile) {
  const QString lock = path("/OmbrelDeliveryScheduler.lock");
  RunningProgram first(path("/"));
  ASSERT_TRUE(WaitForFile(path("/Templates/Deliveries"), 10000)) << "the first copy did not start";
  // The first copy has finished starting when its folder stops changing.
  QStringList before;
  for (int tries = 0; tries < 50; ++tries) {
    QThread::msleep(200);
    QStringList now = Snapshot(path("/"));
    if (now == before) break;
    before = std::move(now);
  }
  ASSERT_TRUE(QFileInfo::exists(lock));

  RunningProgram second(path("/"));
  ASSERT_TRUE(second.process.waitForFinished(10000));
  EXPECT_EQ(second.process.exitCode(), 0);
  const QString said = QString::fromLocal8Bit(second.process.readAllStandardError());
  EXPECT_TRUE(said.contains(u"OmbrelDeliveryScheduler is already Running! Look for it on the Task Bar"))
      << said.toStdString();
  EXPECT_EQ(Snapshot(path("/")), before);
  EXPECT_FALSE(first.process.waitForFinished(200)) << "the first copy ended";

  // The same refusal in this process, word for word.
  messages.expect(MsgAnswer::Ok);
  EXPECT_FALSE(ProgramUniqueRoutines::CheckPrevInstance());
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text,
            QStringLiteral("OmbrelDeliveryScheduler is already Running!\nLook for it on the Task Bar"));
  EXPECT_EQ(messages.prompts[0].title, QStringLiteral("OmbrelDeliveryScheduler"));
  EXPECT_EQ(messages.prompts[0].buttons, MsgButtons::Ok);
}

TEST_F(SingleInstanceTest, TheLockOfACrashedCopyIsTakenOver) {
  {
    RunningProgram crashed(path("/"));
    ASSERT_TRUE(WaitForFile(path("/Templates/Deliveries"), 10000));
    QThread::msleep(200);
    crashed.process.kill();  // no orderly end: its lock file stays behind
    crashed.process.waitForFinished(5000);
  }
  ASSERT_TRUE(exists("/OmbrelDeliveryScheduler.lock"));
  EXPECT_TRUE(ProgramUniqueRoutines::CheckPrevInstance());
  EXPECT_TRUE(messages.prompts.empty());
}

}  // namespace
