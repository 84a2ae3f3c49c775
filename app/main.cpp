/*
 * Starts the program and runs it until the event loop ends. It sets up the Qt application, the
 * program locale and the message service, then settles the data folder and loads the window
 * layouts. A data folder that cannot be used shows a critical message and exits with 1.
 * Layout-file problems are only logged. The close-box handler is installed before
 * ProgramUniqueRoutines::Main runs, and the event loop is entered only if Main returns true.
 */
#include "app/ProgramUniqueRoutines.h"
#include "app/Wiring.h"
#include "core/files/AppFolder.h"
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
  // Hiding or closing every window leaves the event loop running.
  QApplication::setQuitOnLastWindowClosed(false);
  RegionalText::UseProgramLocale();

  QtMessageService messages;
  // messages is a local of main, so the installed service stays valid until main returns, after
  // the event loop.
  InstallMessageService(&messages);

  QString error;
  if (!AppFolder::UseDefault(&error)) {
    MsgBox(error, MsgButtons::Ok, QString(), MsgIcon::Critical);
    return 1;
  }
  const QString layouts = AppFolder::Path() + QStringLiteral("/WindowLayout.ini");
  switch (Wiring::UseLayoutFile(layouts)) {
    case LayoutStore::FileState::Read:
      break;
    case LayoutStore::FileState::TooLarge:
      ProgramLog::FileSkipped(layouts, QStringLiteral("it is larger than %1 bytes, more than window layouts take; "
                                                      "the windows keep their default layouts")
                                           .arg(LayoutStore::kFileLimit));
      break;
    case LayoutStore::FileState::NotReadNow:
      ProgramLog::Line(QStringLiteral("WindowLayout.ini could not be read at the start; it is not written until it "
                                      "can be read, and the layouts of this run are then added to it"));
      break;
  }
  Forms::SetCloseBoxHandler(OmbrelDeliveryMasterModule::ExitApplication);

  // A false result from Main ends the run with 0 without entering the event loop.
  if (!ProgramUniqueRoutines::Main()) return 0;
  return app.exec();
}
