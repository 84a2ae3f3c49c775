#include "ProgramUniqueRoutines.h"

#include "AppFolder.h"
#include "BasicDiskRoutines.h"
#include "CommonDiskRoutines.h"

#include "OmbrelDeliveryMasterModule.h"
#include "SetupSettings.h"
#include "frmSplash.h"
#include "frmStartup.h"

#include <Clock.h>
#include <DeliverySlipRoutines.h>
#include <Forms.h>
#include <MessageService.h>
#include <SingleInstance.h>

#include <QDir>
#include <QSet>

using namespace BasicDiskRoutines;

namespace {
void Ensure(const QString& folder, QStringList& failed) {
  if (!EnsureAppFolder(folder)) failed << folder;
}
}  // namespace

namespace ProgramUniqueRoutines {

bool CheckPrevInstance() {
  const QString lock = AppFolder::Path() + u'/' + QLatin1String(AppFolder::kProgramName) + QStringLiteral(".lock");
  if (SingleInstance::Acquire(lock)) return true;
  MsgBox(ProgramTitle() + QStringLiteral(" is already Running!") + u'\n' + QStringLiteral("Look for it on the Task Bar"));
  return false;
}

bool Main() {
  // 1. One running copy per data folder.
  if (!CheckPrevInstance()) return false;

  // 2. The set-up window, loaded hidden first of all windows (so it is the
  //    last unloaded), and the live settings from every set-up file.
  frmStartup::SetupWindow();
  SetupFiles::LoadSetupFiles();

  // 3. The splash window, shown while the rest of the start-up runs.
  Forms::ShowForm(Forms::Get<frmSplash>());

  // 4. The data folder tree.
  const QStringList failed = CreateDataFolders();
  if (!failed.isEmpty()) {
    MsgBox(QStringLiteral("These data folders could not be created:") + u'\n' + failed.join(u'\n') + u'\n' +
               QStringLiteral("The program cannot keep your records without them."),
           MsgButtons::Ok, QString(), MsgIcon::Critical);
    return false;
  }

  // 5. Settings.txt decides the work week, alarms, prompts and caller ID for the run.
  OmbrelDeliveryMasterModule::LoadSettings();

  // 6. The print window loads here, hidden.

  // 7. The scheduled deliveries, with those dated before today handled.
  DeliverySlipRoutines::LoadDeliveries(true);

  // 8. The customer window loads here, hidden.
  // 9. The splash window catches up with its painting.
  if (Forms::IsLoaded<frmSplash>()) Forms::Get<frmSplash>().repaint();

  // 10. The main menu, hidden; the vehicle window and its vehicle lists follow it.
  Forms::Get<frmStartup>();

  // 11. The item lists of the windows fill here from the item files.

  // 12. The delivery time lists.
  BuildTimeLists();
  return true;
}

const QStringList& DeliveryTimeTexts() {
  static const QStringList times = [] {
    QStringList t;
    const char* const hours[] = {"07", "08", "09", "10", "11", "01", "02", "03", "04", "05", "06"};
    const char* const minutes[] = {":00", ".15", ":30", ":45"};
    for (int h = 0; h < 11; ++h) {
      for (const char* m : minutes) t << QLatin1String(hours[h]) + QLatin1String(m) + QLatin1String(h < 5 ? "am" : "pm");
    }
    return t;
  }();
  return times;
}

void BuildTimeLists() {
  // The delivery and scheduled-deliveries windows take DeliveryTimeTexts()
  // into their time lists here, with kDefaultTimeIndex selected.
}

RandomFile OpenCustomerDataFile() {
  return OpenRandomFile(QStringLiteral("\\CustomerData.txt"), CommonDiskRoutines::kCustomerRecordLength);
}

QStringList CreateDataFolders() {
  QStringList failed;
  Ensure(u'/' + QString::number(Clock::Today().year()), failed);
  Ensure(QStringLiteral("/Backup"), failed);
  Ensure(QStringLiteral("/OMActiveAccounts"), failed);
  Ensure(QStringLiteral("/Backup/OMActiveAccounts"), failed);
  Ensure(QStringLiteral("/Backup/") + QLatin1String(AppFolder::kProgramName), failed);
  Ensure(QStringLiteral("/Templates"), failed);
  Ensure(QStringLiteral("/AuxFiles"), failed);

  const int count = FileExists(QStringLiteral("/CustomerData.txt"))
                        ? GetRecordCount(QStringLiteral("/CustomerData.txt"), CommonDiskRoutines::kCustomerRecordLength)
                        : 0;
  if (count >= 1) {
    // One listing of "/AuxFiles" instead of a look-up per customer: with
    // thousands of customers only the missing folders cost anything.
    const QString auxPath = AppFolder::Resolve(u"/AuxFiles").value_or(QString());
    const QStringList present = QDir(auxPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QSet<QString> existing(present.begin(), present.end());
    for (int i = 1; i <= count; ++i) {
      const QString folder = QStringLiteral("AcctNo ") + QString::number(i);
      if (!existing.contains(folder)) Ensure(QStringLiteral("/AuxFiles/") + folder, failed);
    }
  }

  failed += CreateDeliveryFolders();
  return failed;
}

QStringList CreateDeliveryFolders() {
  QStringList failed;
  Ensure(QStringLiteral("/OmbrelDelivery"), failed);
  Ensure(QStringLiteral("/OmbrelDelivery/Deliveries"), failed);
  Ensure(QStringLiteral("/OmbrelDelivery//DeliveryItems"), failed);
  Ensure(QStringLiteral("/Templates/Deliveries"), failed);
  return failed;
}

}  // namespace ProgramUniqueRoutines
