#pragma once

#include <functional>

class Form;

// The main menu as the windows of every room see it. The menu itself lives in
// the program's hub above all rooms, which hands its window over at start-up;
// a window reaches it only through these calls.
namespace MainMenu {

// The main menu window (loaded on first use). The hub sets it once.
void SetWindow(std::function<Form&()> window);
Form& Window();

// Hides the window the operator leaves and shows the main menu: how every
// routine window goes back to the menu.
void ReturnFrom(Form& window);

}  // namespace MainMenu
