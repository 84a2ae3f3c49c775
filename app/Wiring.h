#pragma once

// Connects the rooms at start-up: the main menu for every window that returns
// to it, each routine's window for the main menu, and each hand-over target
// for the window that hands over. Safe to call again.
namespace Wiring {
void WireWindows();
}
