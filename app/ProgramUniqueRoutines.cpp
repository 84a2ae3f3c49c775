#include "app/ProgramUniqueRoutines.h"

#include "app/Wiring.h"
#include "app/frmSplash.h"
#include "app/frmStartup.h"
#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "core/files/RecordChange.h"
#include "core/files/ReplaceLeftovers.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/ItemLists.h"
#include "masterdata/frmCustomer.h"
#include "masterdata/frmVehicle.h"
#include "platform/Forms.h"
#include "platform/MessageService.h"
#include "platform/SingleInstance.h"
#include "scheduling/DeliverySlipRoutines.h"
#include "scheduling/DeliveryTimes.h"
#include "scheduling/InvoicePosting.h"
#include "scheduling/frmDelivery.h"
#include "scheduling/frmPrintSchedules.h"
#include "scheduling/frmWeekly.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>

namespace ProgramUniqueRoutines {

bool CheckPrevInstance() {
  const QString lock = AppFolder::Path() + u'/' + QLatin1String(AppFolder::kProgramName) + QStringLiteral(".lock");
  switch (SingleInstance::Acquire(lock)) {
    case SingleInstance::Lock::Taken:
      return true;
    case SingleInstance::Lock::HeldByOther:
      MsgBox(ProgramTitle() + QStringLiteral(" is already Running!") + u'\n' + QStringLiteral("Look for it on the Task Bar"));
      return false;
    case SingleInstance::Lock::Failed:
      break;
  }
  // No other copy runs: the folder itself refuses the lock, and would refuse
  // the records too. The operator is sent to the folder, not to a window.
  MsgBox(QStringLiteral("The data folder %1 cannot be written.").arg(QDir::toNativeSeparators(AppFolder::Path())) +
             u'\n' + ProgramTitle() + QStringLiteral(" cannot keep your records there and ends without changing any file."),
         MsgButtons::Ok, QString(), MsgIcon::Critical);
  return false;
}

bool Main() {
  // The rooms' windows reach the menu and each other through the hub's wiring.
  Wiring::WireWindows();

  // 1. One running copy per data folder.
  if (!CheckPrevInstance()) return false;

  // 2. The set-up window, loaded hidden first of all windows (so it is the
  //    last unloaded); its load reads every set-up file into the live settings.
  frmStartup::SetupWindow();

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

  // 6. The print window, loaded hidden.
  Forms::Get<frmPrintSchedules>();

  // 6a. An invoice posting that a stop of the program interrupted is undone
  //     or finished before any delivery is touched.
  InvoicePosting::RecoverInterruptedPosting();
  //     So is a change of several files together (the customer files, an
  //     account's aux boxes) before any window reads them.
  BasicDiskRoutines::FinishInterruptedReplacement();
  //     And the old records of a record save a stop cut short go back.
  RecordChange::FinishInterrupted();
  //     What a replace of a single file that a stop interrupted left beside it goes.
  BasicDiskRoutines::RemoveStoppedReplaceLeftovers();
  //     A list it could not read holds every file such a change may name:
  //     the operator is told once, here, which list and what waits for it.
  if (const QStringList unread = BasicDiskRoutines::ListsNotReadNow(); !unread.isEmpty())
    MsgBox(QStringLiteral("%1, the list of a change of several files that a stop of the program interrupted, could "
                          "not be read at this start (the data folder may not be ready, or the disk may be failing).")
                   .arg(unread.join(QStringLiteral(", "))) +
               u'\n' +
               QStringLiteral("Until a start of the program can read it, the customer files, the customers' notes and "
                              "the delivery files are not changed: no customer is saved or deleted, and no delivery "
                              "slip is stored, posted, rescheduled or deleted. Close the program and start it again "
                              "once the data folder can be read."),
           MsgButtons::Ok, QStringLiteral("Changes Waiting"), MsgIcon::Exclamation);

  // 7. The scheduled deliveries, with those dated before today handled.
  DeliverySlipRoutines::LoadDeliveries(true);

  // 8. The customer window, loaded hidden.
  Forms::Get<frmCustomer>();
  // 9. The splash window catches up with its painting.
  if (Forms::IsLoaded<frmSplash>()) Forms::Get<frmSplash>().repaint();

  // 10. The main menu, hidden; the vehicle window follows it and hands the
  //     vehicle names to the windows that list them.
  Forms::Get<frmStartup>();
  Forms::Get<frmVehicle>();

  // 11. The item lists of the windows, from the item files.
  LoadInventoriedItems();
  LoadNonInventoriedItems();

  // 12. The delivery time lists.
  BuildTimeLists();
  return true;
}

void BuildTimeLists() {
  // The delivery window loads here (hidden) if nothing loaded it before.
  FillTimeList(*Forms::Get<frmDelivery>().lstTime);
  FillTimeList(*Forms::Get<frmWeekly>().lstTime);
}

void FillTimeList(QListWidget& list) {
  const QSignalBlocker quiet(&list);
  list.clear();
  list.addItems(DeliveryTimeTexts());
  list.setCurrentRow(kDefaultTimeIndex);
}

void FillTimeList(QComboBox& list) {
  const QSignalBlocker quiet(&list);
  list.clear();
  list.addItems(DeliveryTimeTexts());
  list.setCurrentIndex(kDefaultTimeIndex);
}

}  // namespace ProgramUniqueRoutines
