#include <AppFolder.h>
#include <ProgramUniqueRoutines.h>
#include <RegionalText.h>

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QLatin1String(AppFolder::kProgramName));
  RegionalText::UseProgramLocale();

  QString error;
  if (!AppFolder::UseDefault(&error)) {
    QMessageBox::critical(nullptr, QLatin1String(AppFolder::kProgramName), error);
    return 1;
  }
  const QStringList failed = ProgramUniqueRoutines::CreateDataFolders();
  if (!failed.isEmpty()) {
    QMessageBox::critical(nullptr, QLatin1String(AppFolder::kProgramName),
                          QStringLiteral("These data folders cannot be created:\n") + failed.join(u'\n'));
    return 1;
  }
  return 0;
}
