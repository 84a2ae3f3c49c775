#include "app/ProgramUniqueRoutines.h"
#include "core/files/AppFolder.h"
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
  LayoutStore::SetFile(AppFolder::Path() + QStringLiteral("/WindowLayout.ini"));
  Forms::SetCloseBoxHandler(OmbrelDeliveryMasterModule::ExitApplication);

  if (!ProgramUniqueRoutines::Main()) return 0;
  return app.exec();
}
