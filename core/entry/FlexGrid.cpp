#include "core/entry/FlexGrid.h"

#include "platform/DataGrid.h"
#include "platform/Forms.h"

#include <QPointer>

namespace {
QPointer<DataGrid> hookedGrid;
QPointer<Form> hookedForm;
}  // namespace

namespace ProgramUniqueRoutines {

void ClearGrid(DataGrid& grid) {
  // Dropping every data row empties them at once, a grid of a row source too.
  grid.setRedraw(false);
  grid.setRows(1);
  grid.setRows(2);
  grid.setRedraw(true);
}

}  // namespace ProgramUniqueRoutines

namespace FlexGrid {

void HookGrid(Form* form, DataGrid* grid) {
  UnhookGrid();
  hookedForm = form;
  hookedGrid = grid;
  if (grid) grid->setWheelScrolls(true);
}

void UnhookGrid() {
  if (hookedGrid) hookedGrid->setWheelScrolls(false);
  hookedGrid = nullptr;
  hookedForm = nullptr;
}

DataGrid* HookedGrid() { return hookedGrid; }
Form* HookedForm() { return hookedForm; }

}  // namespace FlexGrid
