#pragma once

// What a replace stopped half-way leaves: its new file beside the file it was
// to replace ("Settings.txt.k3x9q0", see CheckedFiles::ReplacedBy), which no
// later replace of that file looks at again. The start of the program removes
// them. (BasicDiskRoutines.h does not include this header: only the start
// needs it.)
namespace BasicDiskRoutines {

// Removes, in each folder the program's replaces write into (the data folder,
// "/Backup", the ledgers and their copies, the delivery files, their items
// files and the delivery templates), every file whose name is the new self of
// one of the program's own files of that folder: a settings, counter, list or
// journal file of the data folder or of "/Backup" by its name, any ".txt"
// file in the other folders. Nothing else of a folder is touched: a name the
// program does not give, a new self beside a file that is none of the
// program's, a link, a name that a change waiting for the next start holds.
// One listing per folder, no look at a file that is not a new self. The
// result is the number of files removed; each is logged.
int RemoveStoppedReplaceLeftovers();

}  // namespace BasicDiskRoutines
