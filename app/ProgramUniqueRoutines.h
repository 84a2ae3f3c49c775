#pragma once

class QComboBox;
class QListWidget;

namespace ProgramUniqueRoutines {

// The program's start-up: refuses a second running copy, lays out the data
// folders, reads Settings.txt, scans the scheduled deliveries (handling those
// dated before today) and loads the windows the operator starts from. False
// when the program must end at once (a copy is already running, or its data
// folders cannot be made).
bool Main();

// True when this copy now holds the data folder's lock. Otherwise tells the
// operator why and answers False: another copy runs on the folder, or the
// folder cannot be written (named in full).
bool CheckPrevInstance();

// Fills the time lists of the windows that have one (lstTime of the delivery
// window and of the scheduled-deliveries view) through FillTimeList, loading
// a window that is not loaded yet.
void BuildTimeLists();

// Empties a time list, adds the 44 delivery times in list order and selects
// 08:00am.
void FillTimeList(QListWidget& list);
void FillTimeList(QComboBox& list);

}  // namespace ProgramUniqueRoutines
