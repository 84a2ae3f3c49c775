#include "app/ProgramUniqueRoutines.h"
#include "core/files/AppFolder.h"
#include "core/files/CheckedFiles.h"
#include "core/files/ProgramLog.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/values/RegionalText.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "platform/MessageService.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QLatin1String(AppFolder::kProgramName));
  QApplication::setQuitOnLastWindowClosed(false);
  RegionalText::UseProgramLocale();

  QtMessageService messages;
  InstallMessageService(&messages);

  QString error;
  if (!AppFolder::UseDefault(&error)) {
    MsgBox(error, MsgButtons::Ok, QString(), MsgIcon::Critical);
    return 1;
  }
  const QString layouts = AppFolder::Path() + QStringLiteral("/WindowLayout.ini");
  if (!LayoutStore::SetFile(layouts, CheckedFiles::ReplaceContents))
    ProgramLog::FileSkipped(layouts, QStringLiteral("it is larger than %1 bytes, more than window layouts take; "
                                                    "the windows keep their default layouts")
                                         .arg(LayoutStore::kFileLimit));
  Forms::SetCloseBoxHandler(OmbrelDeliveryMasterModule::ExitApplication);

  if (!ProgramUniqueRoutines::Main()) return 0;
  return app.exec();
}
