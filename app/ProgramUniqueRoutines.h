#pragma once

#include "AppFiles.h"

#include <QStringList>

namespace ProgramUniqueRoutines {

// The program's start-up: refuses a second running copy, lays out the data
// folders, reads Settings.txt, scans the scheduled deliveries (handling those
// dated before today) and loads the windows the operator starts from. False
// when the program must end at once (a copy is already running, or its data
// folders cannot be made).
bool Main();

// True when no other copy of the program runs on this data folder; otherwise
// tells the operator so and answers False.
bool CheckPrevInstance();

// The 44 delivery times, 07:00am to 06:45pm, quarter past written with a full
// stop ("07.15am"), with no twelve o'clock hour.
const QStringList& DeliveryTimeTexts();
inline constexpr int kDefaultTimeIndex = 4;  // 08:00am

// Fills the time lists of the delivery windows with the 44 times, 08:00am selected.
void BuildTimeLists();

// "\CustomerData.txt", record length 328.
RandomFile OpenCustomerDataFile();

// Creates the data folder tree where it is missing: the year folder, the
// backup mirror, the ledgers, the templates, one auxiliary-data folder
// "/AuxFiles/AcctNo n" per customer record n, and the delivery folders.
// Returns the folders that could not be created (none when all went well).
QStringList CreateDataFolders();

// The four delivery folders.
QStringList CreateDeliveryFolders();

}  // namespace ProgramUniqueRoutines
