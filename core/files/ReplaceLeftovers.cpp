#include "core/files/ReplaceLeftovers.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/FileFaults.h"
#include "core/files/ProgramLog.h"

#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace BasicDiskRoutines {
namespace {

// The files of the data folder that the program replaces whole, and whose
// copies "/Backup" holds.
bool DataFolderFile(const QByteArray& name) {
  static const QSet<QByteArray> names = {
      "AuxHeadings.txt",     "Capacity.txt",      "CompanyLogo.txt",        "ContractInfo.txt",
      "CustomerData.txt",    "CycleInfo.txt",     "DeliverySettings.txt",   "Holidays.txt",
      "InvoiceSalesJournal.txt", "Links.ini",     "Locations.txt",          "LogoSettings.txt",
      "MyBusinessData.txt",  "MyWebSite.txt",     "NonInventoriedItems.txt", "ODDeliveryNo.txt",
      "OMInventoriedItems.txt", "OMInvoiceNo.txt", "Phone.txt",             "PostingInProgress.txt",
      "PrintColors.txt",     "Prompts.txt",       "Settings.txt",           "SoldItems.txt",
      "SpeedNumbers.txt",    "StatesList.txt",    "TaxRecords.txt",         "TaxSettings.txt",
      "TemporaryFile.txt",   "Vehicles.txt",      "WindowLayout.ini",       "WorkDays.txt",
  };
  return names.contains(name);
}

// A folder of the program's own ".txt" files: ledgers, delivery files,
// templates. A name of only ".txt" is none.
bool TextFile(const QByteArray& name) { return name.size() > 4 && name.endsWith(".txt"); }

// The ledgers' copies, and a copy kept aside while a posting runs.
bool LedgerCopy(const QByteArray& name) {
  return TextFile(name) || (name.endsWith(".txt.posting") && TextFile(name.chopped(8)));
}

struct Folder {
  const char* name;
  bool (*ours)(const QByteArray& file);
};
// Every folder a replace writes into. (The customers' note boxes are changed
// only together, under names of their own.)
constexpr Folder kFolders[] = {
    {"/", DataFolderFile},
    {"/Backup", DataFolderFile},
    {"/OMActiveAccounts", TextFile},
    {"/Backup/OMActiveAccounts", LedgerCopy},
    {"/OmbrelDelivery/Deliveries", TextFile},
    {"/OmbrelDelivery/DeliveryItems", TextFile},
    {"/Templates/Deliveries", TextFile},
};

}  // namespace

int RemoveStoppedReplaceLeftovers() {
  int removed = 0;
  for (const Folder& folder : kFolders) {
    const QString base = QString::fromLatin1(folder.name);
    const std::optional<QString> path = AppFolder::Resolve(base);
    if (!path) continue;
    const QByteArray real = QFile::encodeName(*path);
    for (const std::string& entry : FileNamesIn(base)) {
      // The folder's own files, nearly every name, are passed over at once.
      if (entry.ends_with(".txt") || entry.ends_with(".ini")) continue;
      const QByteArray name = QByteArray::fromStdString(entry);
      const std::optional<QByteArray> target = CheckedFiles::ReplacedBy(name);
      if (!target || !folder.ours(*target)) continue;
      const QString relative = (base == u"/" ? QString() : base) + u'/' + QFile::decodeName(name);
      // Only a plain file of that name (never a link), and none that a
      // change waiting for the next start names.
      const QByteArray file = real + '/' + name;
      if (CheckedFiles::StatusOf(file).kind != CheckedFiles::Kind::Plain || HeldUntilNextStart(relative)) continue;
      if (FileFaults::Allow() && ::unlink(file.constData()) == 0) {
        ++removed;
        ProgramLog::Line(
            QStringLiteral("%1, left by a replace of %2 that a stop of the program interrupted, was removed")
                .arg(relative, QFile::decodeName(*target)));
      } else {
        ProgramLog::Line(QStringLiteral("%1, left by a replace that a stop of the program interrupted, could not be "
                                        "removed (%2); the next start tries again")
                             .arg(relative, QString::fromLocal8Bit(std::strerror(errno ? errno : EIO))));
      }
    }
  }
  return removed;
}

}  // namespace BasicDiskRoutines
