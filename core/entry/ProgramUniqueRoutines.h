#pragma once

class DataGrid;

// The grid helper of module ProgramUniqueRoutines that every window with a
// grid uses.
namespace ProgramUniqueRoutines {

// Empties every cell below the heading row and leaves the heading row and one
// empty row.
void ClearGrid(DataGrid& grid);

}  // namespace ProgramUniqueRoutines
