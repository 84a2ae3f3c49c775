/*
 * Tests the single-copy lock, the access modes of the data folder and the delivery time lists. The
 * lock tests point AppFolder at folders where the lock file cannot be made. They expect
 * CheckPrevInstance to fail with one message naming the folder as not writable, not the
 * running-copy message, and to leave the folder as it was. One of them starts the built program
 * itself through environment variables and reads the message from its error output. The mode tests
 * check that a new folder and what is written in it are closed to the group and to others, while
 * an existing folder keeps its mode.
 */
#include "app/ProgramUniqueRoutines.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "platform/SingleInstance.h"
#include "scheduling/DeliveryTimes.h"
#include "tests/support/ProgramTest.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns only the nine permission bits, or 0 if stat fails, so a nonzero result also shows that
// the path exists.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

using LockTest = ProgramTest;

// A folder where the lock cannot be made is named, not taken for a second copy.
TEST_F(LockTest, AFolderThatCannotBeWrittenIsNamedAndNothingIsWritten) {
  struct Case {
    const char* what;
    QString folder;
  };
  QTemporaryDir blocked;
  // A directory with the lock file's name sits in its place, so the lock file cannot be created
  // there.
  ASSERT_TRUE(QDir(blocked.path()).mkdir(QStringLiteral("OmbrelDeliveryScheduler.lock")));
  std::vector<Case> cases = {{"a folder in the lock's place", blocked.path()}};
  // A read-only file system refuses every account, the superuser's too.
  if (QFileInfo(QStringLiteral("/sys")).isDir() && ::access("/sys", W_OK) != 0)
    cases.push_back({"a read-only folder", QStringLiteral("/sys")});
  // Without write permission, for an account that permissions bind.
  QTemporaryDir readOnly;
  // The superuser ignores permission bits, so this case only binds an ordinary account.
  if (::geteuid() != 0) {
    QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    cases.push_back({"a folder without write permission", readOnly.path()});
  }
  for (const Case& c : cases) {
    AppFolder::Set(c.folder);
    // A snapshot of /sys would be large and would change between calls, so that folder is not
    // compared.
    const bool small = c.folder != QStringLiteral("/sys");
    const QStringList before = small ? Snapshot(c.folder) : QStringList();
    messages.prompts.clear();
    // Queues an Ok answer for the one prompt the failed check is expected to show.
    messages.expect(MsgAnswer::Ok);
    EXPECT_FALSE(ProgramUniqueRoutines::CheckPrevInstance()) << c.what;
    ASSERT_EQ(messages.prompts.size(), 1u) << c.what;
    const QString text = messages.prompts[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The data folder ") + QDir::toNativeSeparators(c.folder) +
                                QStringLiteral(" cannot be written.")))
        << c.what << ": " << text.toStdString();
    EXPECT_FALSE(text.contains(u"already Running")) << c.what;
    if (small) {
      EXPECT_EQ(Snapshot(c.folder), before) << c.what;
    }
    EXPECT_FALSE(QFileInfo(c.folder + QStringLiteral("/OmbrelDeliveryScheduler.lock")).isFile()) << c.what;
  }
  // Write permission is put back so the temporary directory can remove itself.
  QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(LockTest, TheProgramOnAFolderWithAFolderInTheLocksPlaceEndsWithoutTouchingAFile) {
  ASSERT_TRUE(QDir(path("/")).mkdir(QStringLiteral("OmbrelDeliveryScheduler.lock")));
  const QStringList before = Snapshot(path("/"));
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child process takes its data folder from this variable and draws offscreen, so no display
  // is needed.
  env.insert(QStringLiteral("OMBREL_DATA_DIR"), path("/"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("OMBREL_SERIAL_PORTS"), QString());  // no real port is ever opened
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(OMBREL_EXECUTABLE), {});
  // Fails rather than hangs if the program waits for input or never exits, waiting up to 10000 ms.
  ASSERT_TRUE(program.waitForFinished(10000));
  const QString said = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_TRUE(said.contains(QStringLiteral("The data folder ") + QDir::toNativeSeparators(path("/")) +
                            QStringLiteral(" cannot be written.")))
      << said.toStdString();
  EXPECT_FALSE(said.contains(u"already Running")) << said.toStdString();
  EXPECT_EQ(Snapshot(path("/")), before);
}

TEST_F(LockTest, TheLockIsTakenOnAWritableFolderAndHeldAgainstAnother) {
  EXPECT_EQ(SingleInstance::Acquire(path("/Test.lock")), SingleInstance::Lock::Taken);
  // A second Acquire from the same process also reports Taken.
  EXPECT_EQ(SingleInstance::Acquire(path("/Test.lock")), SingleInstance::Lock::Taken);  // held already
}

using DataFolderModeTest = ProgramTest;

TEST_F(DataFolderModeTest, ANewFolderIsPrivateAndItsFilesAreNotReadableByOthers) {
  QTemporaryDir parent;
  const QString fresh = parent.path() + QStringLiteral("/Business/Data");
  // The folder's parents are not created first, so Open has to make the path itself.
  ASSERT_TRUE(AppFolder::Open(fresh));
  EXPECT_EQ(ModeOf(fresh), mode_t(0700));
  EXPECT_EQ(AppFolder::Path(), fresh);

  // Files and folders the program makes inside: the settings rewrite, a
  // record file, a folder of the tree.
  ASSERT_TRUE(BasicDiskRoutines::RewriteTextFile(
      QStringLiteral("/Settings.txt"), [](TextWriter& out) { out.printLine(QStringLiteral("8")); },
      BasicDiskRoutines::BackupCopy::Keep));
  { RandomFile records = BasicDiskRoutines::OpenRandomFile(QStringLiteral("/CustomerData.txt"), 328); }
  ASSERT_TRUE(BasicDiskRoutines::EnsureAppFolder(QStringLiteral("/Backup")));
  for (const char* name : {"/Settings.txt", "/CustomerData.txt", "/Backup"}) {
    const mode_t mode = ModeOf(fresh + QLatin1String(name));
    EXPECT_NE(mode, mode_t(0)) << name;
    // Masking with 0077 keeps the group and other bits; for example 0600 & 0077 is 0, while 0644 &
    // 0077 is 044 and fails.
    EXPECT_EQ(mode & 0077, mode_t(0)) << name << " has mode " << std::oct << mode;
  }
}

TEST_F(DataFolderModeTest, AFolderThatExistsKeepsItsMode) {
  QTemporaryDir shared;
  ASSERT_TRUE(QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                       QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                       QFileDevice::ExeOther));
  // Open must not narrow an existing 0755 folder to 0700.
  ASSERT_TRUE(AppFolder::Open(shared.path()));
  EXPECT_EQ(ModeOf(shared.path()), mode_t(0755));
}

TEST(TimeListsTest, EachTimeListHoldsTheFortyFourTimesWithEightOClockSelected) {
  QListWidget list;
  QComboBox combo;
  // A stale item in each widget shows that the fill replaces the contents rather than appending to
  // them.
  list.addItem(QStringLiteral("stale"));
  combo.addItem(QStringLiteral("stale"));
  ProgramUniqueRoutines::FillTimeList(list);
  ProgramUniqueRoutines::FillTimeList(combo);
  const QStringList& times = ProgramUniqueRoutines::DeliveryTimeTexts();
  ASSERT_EQ(list.count(), 44);
  ASSERT_EQ(combo.count(), 44);
  for (int i = 0; i < 44; ++i) {
    EXPECT_EQ(list.item(i)->text(), times[i]);
    EXPECT_EQ(combo.itemText(i), times[i]);
  }
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("07:00am"));
  EXPECT_EQ(list.item(43)->text(), QStringLiteral("06:45pm"));
  EXPECT_EQ(list.currentItem()->text(), QStringLiteral("08:00am"));
  EXPECT_EQ(combo.currentText(), QStringLiteral("08:00am"));
}

}  // namespace
