#include "platform/Forms.h"

#include "platform/LayoutStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <unordered_map>

struct FormsAccess {
  static void setUnloading(Form& f) { f.unloading_ = true; }
  static bool unloading(const Form& f) { return f.unloading_; }
};

namespace {

struct Registry {
  std::unordered_map<std::type_index, Form*> byType;
  std::vector<Form*> order;
  std::vector<QString> history;
  Form* active = nullptr;
  std::function<void()> closeBox;
};

Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

Form::Form(const QString& name, const QString& layoutKey) : name_(name), layoutKey_(layoutKey) {
  setObjectName(name);
}

void Form::closeEvent(QCloseEvent* event) {
  if (FormsAccess::unloading(*this)) {
    event->accept();
    return;
  }
  event->ignore();
  if (R().closeBox) R().closeBox();
}

namespace Forms {

Form* Find(std::type_index type) {
  const auto it = R().byType.find(type);
  return it == R().byType.end() ? nullptr : it->second;
}

Form& Load(std::type_index type, const std::function<Form*()>& create) {
  Form* form = create();
  R().byType[type] = form;
  R().order.push_back(form);
  R().history.push_back(form->formName());
  form->Form_Load();
  // After the window has set its own default size, so the kept layout wins.
  const bool restored = LayoutStore::Restore(form, form->layoutGroup());
  ApplyHouseRules(*form, restored);
  return *form;
}

void ApplyHouseRules(Form& form, bool layoutRestored) {
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (button->isFlat()) button->setFocusPolicy(Qt::NoFocus);
    else button->setAutoDefault(true);
  }
  if (layoutRestored) {
    KeepOnScreen(form);
    return;
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = form.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form.move(frame.topLeft());
    KeepOnScreen(form);
  }
}

void KeepOnScreen(QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) {
    // Off every screen: the nearest one takes it.
    int best = -1;
    for (const QScreen* s : QGuiApplication::screens()) {
      const QPoint d = s->availableGeometry().center() - frame.center();
      const int distance = d.manhattanLength();
      if (best < 0 || distance < best) {
        best = distance;
        screen = s;
      }
    }
  }
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QPoint topLeft = frame.topLeft();
  // The title bar stays reachable: the left and top edges win over the others.
  topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frame.width())));
  topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frame.height())));
  if (topLeft != frame.topLeft()) window.move(topLeft);
}

void ShowForm(Form& form) {
  Registry& r = R();
  if (r.active && r.active != &form) {
    Form* previous = r.active;
    r.active = nullptr;
    LayoutStore::Save(previous, previous->layoutGroup());
    previous->Form_Deactivate();
  }
  form.show();
  form.raise();
  form.activateWindow();
  if (r.active != &form) {
    r.active = &form;
    form.Form_Activate();
  }
}

void HideForm(Form& form) {
  form.hide();
  if (R().active == &form) {
    R().active = nullptr;
    LayoutStore::Save(&form, form.layoutGroup());
    form.Form_Deactivate();
  }
}

Form* ActiveForm() { return R().active; }

void Unload(Form& form) {
  Registry& r = R();
  FormsAccess::setUnloading(form);
  if (r.active == &form) r.active = nullptr;
  form.Form_Unload();
  LayoutStore::Save(&form, form.layoutGroup());
  for (auto it = r.byType.begin(); it != r.byType.end(); ++it) {
    if (it->second == &form) {
      r.byType.erase(it);
      break;
    }
  }
  r.order.erase(std::remove(r.order.begin(), r.order.end(), &form), r.order.end());
  form.hide();
  // Deleted once control is back in the event loop: the handler that asked
  // for the unload may still be running on this window.
  form.deleteLater();
}

void UnloadAll() {
  while (!R().order.empty()) Unload(*R().order.back());
}

std::vector<Form*> LoadOrder() { return R().order; }

const std::vector<QString>& LoadHistory() { return R().history; }

void SetCloseBoxHandler(std::function<void()> handler) { R().closeBox = std::move(handler); }

}  // namespace Forms
