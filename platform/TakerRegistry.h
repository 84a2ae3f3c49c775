#pragma once

#include <QObject>
#include <algorithm>
#include <functional>
#include <vector>

// Windows that take a list another window or routine fills: each window
// registers a taker when it loads, is handed the list as it stands at once
// (so the order in which the windows load does not matter) and again at every
// hand-out, until it is unregistered or destroyed.
template <class List>
class TakerRegistry {
 public:
  using Taker = std::function<void(const List&)>;

  void add(QObject* window, Taker taker, const List& now) {
    const bool first = std::none_of(takers_.begin(), takers_.end(), [window](const Entry& e) { return e.window == window; });
    takers_.push_back({window, taker});
    if (first) QObject::connect(window, &QObject::destroyed, [this, window] { remove(window); });
    taker(now);
  }

  void remove(QObject* window) {
    takers_.erase(std::remove_if(takers_.begin(), takers_.end(), [window](const Entry& e) { return e.window == window; }),
                  takers_.end());
  }

  void handOut(const List& list) const {
    // A taker may register or drop takers while it runs: those registered now are handed the list.
    const std::vector<Entry> takers = takers_;
    for (const Entry& e : takers) e.taker(list);
  }

  int size() const { return static_cast<int>(takers_.size()); }

 private:
  struct Entry {
    QObject* window;
    Taker taker;
  };
  std::vector<Entry> takers_;
};
