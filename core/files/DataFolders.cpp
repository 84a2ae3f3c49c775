#include "core/files/DataFolders.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CommonDiskRoutines.h"
#include "platform/Clock.h"

#include <QDir>
#include <QSet>

using namespace BasicDiskRoutines;

namespace {
void Ensure(const QString& folder, QStringList& failed) {
  if (!EnsureAppFolder(folder)) failed << folder;
}
}  // namespace

namespace ProgramUniqueRoutines {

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

  // A customer file that cannot be looked at now (-1) makes no folder: the
  // next start makes the missing ones.
  const int count = GetRecordCount(QStringLiteral("/CustomerData.txt"), CommonDiskRoutines::kCustomerRecordLength);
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
