#pragma once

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

// Fills the time lists of the delivery windows with the 44 times, 08:00am selected.
void BuildTimeLists();

}  // namespace ProgramUniqueRoutines
