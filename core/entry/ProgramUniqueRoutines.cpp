#include "core/entry/ProgramUniqueRoutines.h"

#include "platform/DataGrid.h"

namespace ProgramUniqueRoutines {

void ClearGrid(DataGrid& grid) {
  grid.setRedraw(false);
  for (int r = 1; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c) grid.setTextMatrix(r, c, QString());
  grid.setRows(2);
  grid.setRedraw(true);
}

}  // namespace ProgramUniqueRoutines
