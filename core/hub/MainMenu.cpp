#include "core/hub/MainMenu.h"

#include "platform/Forms.h"

#include <cstdlib>

namespace MainMenu {
namespace {
std::function<Form&()>& Source() {
  static std::function<Form&()> source;
  return source;
}
}  // namespace

void SetWindow(std::function<Form&()> window) { Source() = std::move(window); }

Form& Window() {
  // The hub wires the menu before any window can ask for it; a window that
  // asks earlier is a wiring fault, not something to carry on from.
  if (!Source()) std::abort();
  return Source()();
}

void ReturnFrom(Form& window) {
  Forms::HideForm(window);
  Forms::ShowForm(Window());
}

}  // namespace MainMenu
