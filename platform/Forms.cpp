#include "platform/Forms.h"

#include "platform/LayoutStore.h"
#include "platform/MessageService.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextEdit>
#include <QTimer>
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

// A box, list or grid: a control whose keys enter text or pick by letter.
bool TakesTypedKeys(const QObject* control) {
  return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
         qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
         qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractItemView*>(control);
}

// A letter (or any character) typed with Alt is a shortcut: the window's
// controls had their turn at it before it reached the focused control, so one
// that reaches a box, list or grid is a letter no control answers. It enters
// nothing and beeps. AltGr characters ("@", "€") are typed: AltGr comes
// as Alt with Ctrl, or with the group switch.
class AltKeysTypeNothing : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::GroupSwitchModifier))) return false;
    const QString text = key->text();
    if (text.isEmpty() || !text[0].isPrint() || !TakesTypedKeys(watched)) return false;
    Beep();
    return true;
  }
};

// The keyboard habits every window of the program shares, set once for the
// whole program (message boxes and dialogs included).
void InstallProgramKeys() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  auto* buttons = new ReturnClicksFocusedButton;
  buttons->setParent(qApp);
  qApp->installEventFilter(buttons);
  auto* alt = new AltKeysTypeNothing;
  alt->setParent(qApp);
  qApp->installEventFilter(alt);
}

// The keys of a menu bar that F10 has opened, for every entry, those with no
// menu of their own included: Left and Right go from entry to entry (a menu
// on the way opens), Return, Enter and Space use an entry (Down and Up open
// its menu), Escape or F10 again leaves the bar. Leaving it, or using or
// closing one of its menus, gives the keys back to the control that had them.
class MenuBarKeys : public QObject {
 public:
  static void Toggle(QMenuBar* bar) {
    MenuBarKeys* keys = nullptr;
    for (QObject* child : bar->children())
      if (auto* own = dynamic_cast<MenuBarKeys*>(child)) keys = own;
    if (!keys) keys = new MenuBarKeys(bar);
    if (keys->open_)
      keys->leave();
    else
      keys->open();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!open_) return false;
    if (event->type() == QEvent::FocusOut) {
      // The operator has gone elsewhere (a click); a menu of the bar opening is no leaving.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) {
        open_ = false;
        previous_ = nullptr;
        if (!QApplication::activePopupWidget()) clearHighlight();
      }
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    switch (key->key()) {
      case Qt::Key_Left: move(-1); return true;
      case Qt::Key_Right: move(1); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space: use(true); return true;
      case Qt::Key_Down:
      case Qt::Key_Up: use(false); return true;
      case Qt::Key_Escape: leave(); return true;
      default: return false;
    }
  }

 private:
  explicit MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

  QList<QAction*> entries() const {
    QList<QAction*> out;
    for (QAction* a : bar_->actions())
      if (a->isVisible() && a->isEnabled() && !a->isSeparator()) out << a;
    return out;
  }

  void open() {
    const QList<QAction*> list = entries();
    if (list.isEmpty()) return;
    for (QAction* a : list) {
      QMenu* menu = a->menu();
      if (!menu || watched_.contains(menu)) continue;
      watched_ << menu;
      connect(menu, &QMenu::aboutToHide, this, [this] {
        // Once the menu is gone: a used entry or a closed menu leaves nothing
        // highlighted, and the keys go back.
        QTimer::singleShot(0, this, [this] {
          if (open_ && !QApplication::activePopupWidget() && !bar_->activeAction()) leave();
        });
      });
    }
    QWidget* focus = QApplication::focusWidget();
    previous_ = focus != bar_ ? focus : nullptr;
    open_ = true;
    bar_->setFocus(Qt::MenuBarFocusReason);
    bar_->setActiveAction(list.constFirst());
  }

  void move(int step) {
    const QList<QAction*> list = entries();
    if (list.isEmpty()) return leave();
    const int at = static_cast<int>(list.indexOf(bar_->activeAction()));
    const int n = static_cast<int>(list.size());
    bar_->setActiveAction(list[((at < 0 ? 0 : at + step) % n + n) % n]);
  }

  // The highlighted entry's menu opens; an entry with no menu is used when
  // `trigger`.
  void use(bool trigger) {
    QAction* entry = bar_->activeAction();
    if (!entry) return leave();
    if (entry->menu()) {
      bar_->setActiveAction(entry);
      return;
    }
    if (!trigger) return;
    leave();
    entry->trigger();
  }

  // The bar's own Escape takes the highlight off (it has no call that does).
  void clearHighlight() {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(bar_, &escape);
  }

  void leave() {
    open_ = false;
    clearHighlight();
    if (previous_ && previous_->isVisible() && previous_->isEnabled())
      previous_->setFocus(Qt::MenuBarFocusReason);
    else if (bar_->hasFocus())
      bar_->clearFocus();
    previous_ = nullptr;
  }

  QMenuBar* bar_;
  QPointer<QWidget> previous_;  // the control that had the keys before F10
  QList<QPointer<QMenu>> watched_;
  bool open_ = false;
};

QRect AvailableFor(const QWidget& window) {
  QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
  if (!screen) screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The title bar and borders a desktop puts around a window: as the shown
// window has them, and no less than a usual desktop's while it is not shown.
QMargins Decorations(const QWidget& window) {
  QMargins m(4, 30, 4, 4);
  if (window.isVisible()) {
    const QRect f = window.frameGeometry(), g = window.geometry();
    m = QMargins(std::max(m.left(), g.left() - f.left()), std::max(m.top(), g.top() - f.top()),
                 std::max(m.right(), f.right() - g.right()), std::max(m.bottom(), f.bottom() - g.bottom()));
  }
  return m;
}

QSize Less(QSize size, const QMargins& m) {
  return QSize(size.width() - m.left() - m.right(), size.height() - m.top() - m.bottom());
}

// The scroll area a window's content stands in. While the content fits the
// largest size the window may ask for, the area asks for the whole content
// and the window looks as if it had none; beyond that it asks for no more and
// the content scrolls. When a frame opens, the window grows as far as its
// screen allows; when frames close, it shrinks back to the size it had before
// they opened, unless the operator has sized it since.
class FittingArea : public QScrollArea {
 public:
  FittingArea(Form& form, QWidget* content) : QScrollArea(&form), form_(form) {
    setObjectName(QStringLiteral("FittingArea"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the controls inside take the focus, never the area
    setWidgetResizable(true);
    setWidget(content);
    // The control that takes the focus is scrolled into view, with its frame
    // when the frame fits.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (!now || !widget()->isAncestorOf(now)) return;
      opened_ = nullptr;
      QMetaObject::invokeMethod(this, [this] { ShowFocus(); }, Qt::QueuedConnection);
    });
  }

  QSize minimumSizeHint() const override { return Fit(Need(true)); }
  QSize sizeHint() const override { return Fit(Need(false)); }

  QSize RestingSize() const { return grown_ ? before_ : form_.size(); }

  // Applies a change of the content at once (the window is about to be left).
  void Settle() {
    if (widget()->layout()) widget()->layout()->activate();
    Refit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool handled = QScrollArea::eventFilter(watched, event);
    // The content's layout has taken the change in by now.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) Refit();
    // A frame just opened that grows as it fills is kept in view.
    if (opened_ && watched == opened_ && event->type() == QEvent::Resize)
      QMetaObject::invokeMethod(this, [this] { ShowOpenedFrame(); }, Qt::QueuedConnection);
    return handled;
  }

 private:
  // What the window holds beside the area: its menu bar.
  QSize Chrome() const {
    const QWidget* bar = form_.layout() ? form_.layout()->menuBar() : nullptr;
    return QSize(0, bar && !bar->isHidden() ? bar->sizeHint().height() : 0);
  }

  // The content's size (its least size when `least`), with the height its
  // wrapping texts take at the width they have.
  QSize Need(bool least) const {
    QWidget* content = widget();
    QSize s = (least ? content->minimumSizeHint() : content->sizeHint()).expandedTo(content->minimumSize());
    const QLayout* layout = content->layout();
    if (layout && layout->hasHeightForWidth()) {
      const int width = std::max(s.width(), isVisible() ? viewport()->width() : content->sizeHint().width());
      s.setHeight(std::max(s.height(), content->heightForWidth(width)));
    }
    return s;
  }

  QSize Fit(QSize s) const {
    const QSize limit = Forms::LargestClientSize(form_) - Chrome();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (s.width() > limit.width()) s.rheight() += bar;
    if (s.height() > limit.height()) s.rwidth() += bar;
    return s.boundedTo(limit);
  }

  void Refit() {
    if (!form_.isVisible() || !form_.layout()) return;
    const QSize was = form_.size();
    if (grown_ && was != grownTo_) grown_ = false;  // the operator has sized the window since: it stays so
    updateGeometry();
    form_.layout()->activate();  // the window's least size follows the content's
    const QSize room = Less(AvailableFor(form_).size(), Decorations(form_));
    const QSize least = (Need(true) + Chrome()).boundedTo(room);
    const QSize base = grown_ ? before_ : was;
    // Content that no longer fits takes the room it would like, as far as the
    // screen goes; content that fits again leaves the window as it was.
    QSize target = base;
    if (least.width() > base.width() || least.height() > base.height())
      target = base.expandedTo((Need(false) + Chrome()).boundedTo(room)).expandedTo(least);
    if (!grown_ && target != was) {
      grown_ = true;
      before_ = was;
    }
    if (target != form_.size()) form_.resize(target);
    if (form_.size() != was) Forms::KeepOnScreen(form_);
    grownTo_ = form_.size();
    if (grown_ && grownTo_ == before_) grown_ = false;
    if (!ShowOpenedFrame()) ShowFocus();
  }

  // A frame that has opened since the last look is scrolled into view, whole
  // when it fits, else from its top, so that its buttons are not left below
  // what the window shows; it stays in view as its content settles, until
  // the focus moves. True when a frame was shown.
  bool ShowOpenedFrame() {
    QList<QPointer<QGroupBox>> open;
    for (QGroupBox* frame : widget()->findChildren<QGroupBox*>()) {
      if (!frame->isVisibleTo(widget())) continue;
      open << frame;
      if (looked_ && !open_.contains(frame) && !opened_) {
        opened_ = frame;
        frame->installEventFilter(this);  // its later growth is followed
      }
    }
    open_ = open;
    looked_ = true;
    if (!opened_ || !opened_->isVisibleTo(widget())) {
      opened_ = nullptr;
      return false;
    }
    if (opened_->height() <= viewport()->height()) {
      ensureWidgetVisible(opened_, 0, 0);
    } else {
      const QPoint top = opened_->mapTo(widget(), QPoint(0, 0));
      ensureVisible(top.x(), top.y(), 0, 0);
    }
    return true;
  }

  void ShowFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !widget()->isAncestorOf(focus) || !focus->isVisible()) return;
    QWidget* frame = focus->parentWidget();
    while (frame && frame != widget() && !qobject_cast<QGroupBox*>(frame)) frame = frame->parentWidget();
    if (frame && frame != widget() && frame->height() <= viewport()->height()) ensureWidgetVisible(frame, 0, 0);
    ensureWidgetVisible(focus);
  }

  Form& form_;
  bool grown_ = false;
  QSize before_;   // the window's size before frames made it grow
  QSize grownTo_;  // the size the growth gave it
  QList<QPointer<QGroupBox>> open_;  // the frames open at the last look
  bool looked_ = false;
  QPointer<QGroupBox> opened_;  // the frame opened last, kept in view until the focus moves
};

FittingArea* AreaOf(const Form& form) { return form.findChild<FittingArea*>(QStringLiteral("FittingArea"), Qt::FindDirectChildrenOnly); }

// Puts the content the window's load laid out into a fitting area; the menu
// bar stays at the top of the window.
void FitToDesktop(Form& form) {
  QLayout* layout = form.layout();
  if (!layout || AreaOf(form)) return;
  QWidget* menuBar = layout->menuBar();
  layout->setMenuBar(nullptr);
  // Created inside the window, so that moving the controls keeps their Tab order.
  auto* content = new QWidget(&form);
  auto* area = new FittingArea(form, content);
  content->setLayout(layout);
  auto* outer = new QVBoxLayout(&form);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->setMenuBar(menuBar);
  outer->addWidget(area);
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

void ClickablePicture::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && onClick &&
      !(event->modifiers() & ~Qt::KeypadModifier)) {
    onClick();
    return;
  }
  QLabel::keyPressEvent(event);
}

void ClickablePicture::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  focus.state |= QStyle::State_KeyboardFocusChange;
  focus.rect = rect().adjusted(1, 1, -1, -1);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

Form::Form(const QString& name, const QString& layoutKey) : name_(name), layoutKey_(layoutKey) {
  setObjectName(name);
  // F10 opens the window's menu bar on its first entry, as on the desktop,
  // and the keys then work the bar.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this, [this] {
    if (auto* bar = findChild<QMenuBar*>()) MenuBarKeys::Toggle(bar);
  });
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
  InstallProgramKeys();
  form->Form_Load();
  FitToDesktop(*form);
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
  // Tab in a box of several lines moves to the next control, as in every
  // other box; it types no tab into the text.
  for (QPlainTextEdit* box : form.findChildren<QPlainTextEdit*>()) box->setTabChangesFocus(true);
  for (QTextEdit* box : form.findChildren<QTextEdit*>()) box->setTabChangesFocus(true);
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
    SaveLayout(*previous);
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
    SaveLayout(form);
    form.Form_Deactivate();
  }
}

Form* ActiveForm() { return R().active; }

void Unload(Form& form) {
  Registry& r = R();
  FormsAccess::setUnloading(form);
  if (r.active == &form) r.active = nullptr;
  form.Form_Unload();
  SaveLayout(form);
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
  const QMargins m = Decorations(window);
  const QSize room = Less(screen.size(), m);
  const QSize size = window.size();
  if (size.width() > room.width() || size.height() > room.height()) window.resize(size.boundedTo(room));
  // The frame's place: the window's position is its frame's.
  const QRect frame(window.pos(), window.size().grownBy(m));
  const int x = std::clamp(frame.x(), screen.left(), std::max(screen.left(), screen.right() - frame.width() + 1));
  const int y = std::clamp(frame.y(), screen.top(), std::max(screen.top(), screen.bottom() - frame.height() + 1));
  if (x != frame.x() || y != frame.y()) window.move(x, y);
}

QSize LargestClientSize(const QWidget& window) {
  QSize desktop = kSmallestDesktop;
  const QRect screen = AvailableFor(window);
  if (!screen.isEmpty()) desktop = desktop.boundedTo(screen.size());
  // A window not shown yet asks as one with a usual desktop's title bar would.
  return Less(desktop, Decorations(window));
}

QSize RestingSize(const Form& form) {
  const FittingArea* area = AreaOf(form);
  return area ? area->RestingSize() : form.size();
}

void SaveLayout(Form& form) {
  if (!form.SavesLayout()) return;
  if (FittingArea* area = AreaOf(form)) area->Settle();
  LayoutStore::Save(&form, form.layoutGroup(), RestingSize(form));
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
