#include "core/entry/FlexGrid.h"

#include "platform/DataGrid.h"
#include "platform/Forms.h"

#include <QPointer>

namespace {
QPointer<DataGrid> hookedGrid;
QPointer<Form> hookedForm;
}  // namespace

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
