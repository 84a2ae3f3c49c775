#include "core/entry/ProgramUniqueRoutines.h"

#include "platform/DataGrid.h"

namespace ProgramUniqueRoutines {

void ClearGrid(DataGrid& grid) {
  // Dropping every data row empties them at once, a grid of a row source too.
  grid.setRedraw(false);
  grid.setRows(1);
  grid.setRows(2);
  grid.setRedraw(true);
}

}  // namespace ProgramUniqueRoutines
