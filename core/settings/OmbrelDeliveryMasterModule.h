#pragma once

#include <QtGlobal>
#include <functional>

// The program's shared switches and its one orderly end.
namespace OmbrelDeliveryMasterModule {

// Settings.txt, read once at start-up.
inline qint16 ReservedSetting = 8;  // stored and loaded, used by nothing else
inline qint16 WorkDays = 5;         // 5 Mon-Fri, 61 Mon-Sat, 62 Sun-Fri, 7 every day
inline bool AlarmsOn = true;        // refused input and warnings beep
inline bool PromptsOn = true;       // informational prompts and confirmations show
inline bool CallerIdOn = false;     // the modem's caller-ID display is in use

// The main-menu routine last chosen.
inline qint16 MenuChoice = 0;

bool IsWorkWeekCode(int code);

// Sets the five Settings.txt values from the file. A missing file, a short
// one or a value of the wrong kind gives the default for what is missing or bad.
void LoadSettings();
// Rewrites Settings.txt, five values one per line; its copy under "/Backup"
// is removed once the new file is in place. False when it could not be written.
bool SaveSettings();

// Unloads every loaded window, the most recently loaded first, copies the data
// files to "/Backup" and ends the program.
void ExitApplication();

// What ends the program once ExitApplication has made the copies. The program
// ends the process at once; tests record the call instead.
void SetProgramEnd(std::function<void()> end);

}  // namespace OmbrelDeliveryMasterModule
