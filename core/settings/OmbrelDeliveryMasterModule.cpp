#include "core/settings/OmbrelDeliveryMasterModule.h"

#include "core/files/BasicDiskRoutines.h"
#include "core/files/ProgramLog.h"
#include "core/modem/ModemLine.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "platform/SingleInstance.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QString kSettingsFile = QStringLiteral("\\Settings.txt");

void EndProcess() {
  LayoutStore::Flush();
  SingleInstance::Release();
  std::fflush(nullptr);
  std::_Exit(0);
}

std::function<void()> programEnd = EndProcess;

}  // namespace

namespace OmbrelDeliveryMasterModule {

bool IsWorkWeekCode(int code) { return code == 5 || code == 61 || code == 62 || code == 7; }

void LoadSettings() {
  ReservedSetting = 8;
  WorkDays = 5;
  AlarmsOn = true;
  PromptsOn = true;
  CallerIdOn = false;
  // A file that cannot be looked at or read now leaves the defaults for the
  // run (logged); the set-up window writes the file only with the values it
  // shows the operator.
  if (BasicDiskRoutines::LookUp(kSettingsFile) != BasicDiskRoutines::Presence::File) return;

  TextInputFile in = BasicDiskRoutines::OpenForInput(kSettingsFile, TextLimits::kSettingsFile);
  if (!in.isOpen()) {
    ProgramLog::Line(QStringLiteral("Settings.txt could not be read (%1); defaults stand in for this run.")
                         .arg(in.errorString()));
    return;
  }
  qint16 workDays = WorkDays;
  in.input(ReservedSetting);
  in.input(workDays);
  in.input(AlarmsOn);
  in.input(PromptsOn);
  in.input(CallerIdOn);
  if (IsWorkWeekCode(workDays)) WorkDays = workDays;
  if (in.failures() > 0 || workDays != WorkDays)
    ProgramLog::Line(QStringLiteral("Settings.txt is incomplete or damaged; defaults stand in for what could not be read."));
}

bool SaveSettings() {
  return BasicDiskRoutines::RewriteTextFile(
      kSettingsFile,
      [](TextWriter& out) {
        out.writeLine({qint64(ReservedSetting)});
        out.writeLine({qint64(WorkDays)});
        out.writeLine({AlarmsOn});
        out.writeLine({PromptsOn});
        out.writeLine({CallerIdOn});
      },
      BasicDiskRoutines::BackupCopy::Remove);
}

void ExitApplication() {
  static bool exiting = false;
  if (exiting) return;  // the unloads below never start a second exit
  exiting = true;
  Forms::UnloadAll();
  // A modem line still open (the dialer's, or the modem the probe found) is
  // let go without waiting on the port: the end never waits for a serial line.
  ModemLine::LetGo();
  if (const int failed = BasicDiskRoutines::BackupDataFiles())
    ProgramLog::Line(QStringLiteral("%1 data file(s) could not be copied to the Backup folder at exit.").arg(failed));
  programEnd();
  exiting = false;
}

void SetProgramEnd(std::function<void()> end) { programEnd = end ? std::move(end) : EndProcess; }

}  // namespace OmbrelDeliveryMasterModule
