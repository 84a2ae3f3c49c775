#include "app/RoutineWindows.h"

#include <QHash>

#include <cstdlib>

namespace RoutineWindows {
namespace {
QHash<int, std::function<Form&()>>& Table() {
  static QHash<int, std::function<Form&()>> table;
  return table;
}
}  // namespace

void Register(int routine, std::function<Form&()> window) { Table().insert(routine, std::move(window)); }

bool IsRegistered(int routine) { return Table().contains(routine); }

Form& Window(int routine) {
  const auto it = Table().constFind(routine);
  // Every routine is wired at start-up; a missing one is a wiring fault.
  if (it == Table().constEnd()) std::abort();
  return (*it)();
}

}  // namespace RoutineWindows
