#pragma once

class DataGrid;
class Form;

// The mouse wheel scrolls the grid of the active window: a window hooks its
// grid when it becomes active and unhooks it when it is left. One grid is
// hooked at a time; hooking again replaces the hook, unhooking without a hook
// does nothing.
namespace FlexGrid {
void HookGrid(Form* form, DataGrid* grid);
void UnhookGrid();
DataGrid* HookedGrid();
Form* HookedForm();
}  // namespace FlexGrid
