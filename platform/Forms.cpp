#include "platform/Forms.h"

#include "platform/LayoutStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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

// Return on a focused command button of a window clicks it, as Space does.
// Buttons that already answer Return (a dialog's default buttons) are left alone.
class ReturnClicksFocusedButton : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || button->autoDefault() || button->isDefault() || !button->isEnabled()) return false;
    if (!dynamic_cast<Form*>(button->window())) return false;
    button->click();
    return true;
  }
};

void InstallButtonKeys() {
  static ReturnClicksFocusedButton* filter = nullptr;
  if (filter || !qApp) return;
  filter = new ReturnClicksFocusedButton;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

QRect AvailableFor(const QWidget& window) {
  QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
  if (!screen) screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

ClickablePicture::ClickablePicture(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) {
    onClick();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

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
  InstallButtonKeys();
  form->Form_Load();
  // After the window has set its own default size, so the kept layout wins.
  const bool restored = LayoutStore::Restore(form, form->layoutGroup());
  ApplyHouseRules(*form, restored);
  return *form;
}

void ApplyHouseRules(Form& form, bool layoutRestored) {
  // A flat button stands for a label that acts on a click: no focus stop.
  // (A focused button answers Return through the program's key filter.)
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (button->isFlat()) button->setFocusPolicy(Qt::NoFocus);
  }
  if (layoutRestored)
    KeepOnScreen(form);
  else
    CentreOnScreen(form);
}

void ShowForm(Form& form) {
  Registry& r = R();
  if (r.active && r.active != &form) {
    Form* previous = r.active;
    r.active = nullptr;
    if (previous->SavesLayout()) LayoutStore::Save(previous, previous->layoutGroup());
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
    if (form.SavesLayout()) LayoutStore::Save(&form, form.layoutGroup());
    form.Form_Deactivate();
  }
}

Form* ActiveForm() { return R().active; }

void Unload(Form& form) {
  Registry& r = R();
  FormsAccess::setUnloading(form);
  if (r.active == &form) r.active = nullptr;
  form.Form_Unload();
  if (form.SavesLayout()) LayoutStore::Save(&form, form.layoutGroup());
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

void KeepOnScreen(QWidget& window) {
  const QRect screen = AvailableFor(window);
  if (screen.isEmpty()) return;
  QRect g = window.geometry();
  if (g.width() > screen.width() || g.height() > screen.height()) {
    window.resize(std::min(g.width(), screen.width()), std::min(g.height(), screen.height()));
    g = window.geometry();
  }
  const int x = std::clamp(g.x(), screen.left(), screen.right() - g.width() + 1);
  const int y = std::clamp(g.y(), screen.top(), screen.bottom() - g.height() + 1);
  if (x != g.x() || y != g.y()) window.move(x, y);
}

void CentreOnScreen(QWidget& window) {
  const QRect screen = AvailableFor(window);
  if (screen.isEmpty()) return;
  QRect g = window.geometry();
  g.moveCenter(screen.center());
  window.move(g.topLeft());
  KeepOnScreen(window);
}

std::vector<Form*> LoadOrder() { return R().order; }

const std::vector<QString>& LoadHistory() { return R().history; }

void SetCloseBoxHandler(std::function<void()> handler) { R().closeBox = std::move(handler); }

}  // namespace Forms
