#pragma once

#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <typeindex>
#include <vector>

// A window of the program. Each window class has one instance for the run,
// created through Forms::Get on first use; its Form_Load runs once then. The
// program's own navigation (Forms::ShowForm / HideForm) runs Form_Activate and
// Form_Deactivate, never Qt's activation events, which also fire after every
// message box and on every switch to another application.
class Form : public QWidget {
 public:
  // `name` is the window's name ("frmDelivery"); its layout is kept under
  // `layoutKey` joined with the name, as several windows share one key.
  Form(const QString& name, const QString& layoutKey);

  const QString& formName() const { return name_; }
  QString layoutGroup() const { return layoutKey_ + u'/' + name_; }

  // Whether the window's layout is kept when it is left or unloaded (some
  // windows only restore theirs).
  void SetLayoutSaving(bool on) { savesLayout_ = on; }
  bool SavesLayout() const { return savesLayout_; }

  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Unload() {}

 protected:
  // The close box: the program ends through the installed close-box handler.
  void closeEvent(QCloseEvent* event) override;

 private:
  friend struct FormsAccess;
  QString name_;
  QString layoutKey_;
  bool unloading_ = false;
  bool savesLayout_ = true;
};

// A picture (or label) that acts on a click. It is no stop of the Tab key;
// where its window gives it the focus, it shows so and answers Return, Enter
// and Space as a click.
class ClickablePicture : public QLabel {
 public:
  explicit ClickablePicture(QWidget* parent = nullptr);
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// House rules that every window follows, applied when a window loads: a
// focused button answers Return as well as Space; a window opens centred on
// the screen the first time and keeps a stored layout on the visible screen.
namespace Forms {

// The window of type F, loaded (created, layout restored, Form_Load run) when
// it is not loaded yet. Loading does not show it. Every window loads with the
// desktop's habits: a focused button answers Return, Enter and Space; a
// clickable picture or label (a flat button) is no focus stop; Tab in a box
// of several lines moves to the next control; the first
// time it opens, the window stands centred on the screen, and a stored
// layout that would leave it off the visible screen is moved back onto it.
template <class F>
F& Get();

template <class F>
bool IsLoaded();

// Shows a window and runs its Form_Activate; the window that was active
// before runs its Form_Deactivate.
void ShowForm(Form& form);
// Hides a window; when it was the active one, its Form_Deactivate runs.
void HideForm(Form& form);
Form* ActiveForm();

// Unloads one window: Form_Unload, layout saved, window gone (it loads anew
// on its next use).
void Unload(Form& form);
// Unloads every loaded window, the most recently loaded first.
void UnloadAll();

// The loaded windows in the order in which they were loaded.
std::vector<Form*> LoadOrder();
// The names of the windows loaded during the run, in order, unloaded ones included.
const std::vector<QString>& LoadHistory();

// Applies those habits to a window (done by the load; for windows whose
// buttons are made later).
void ApplyHouseRules(Form& form, bool layoutRestored);

// What the close box of any window does (the program's exit routine).
void SetCloseBoxHandler(std::function<void()> handler);

// Moves and, when larger than the screen, shrinks a window so that it lies,
// title bar and borders included, wholly on the visible part of the screen it
// is mostly on.
void KeepOnScreen(QWidget& window);

// The smallest desktop the program is used on. Every window, in every state of
// its frames, fits it: the load puts a window's content in a scroll area, so
// that the window never asks for more room than such a desktop (or its own
// screen, when smaller) has; content larger than that scrolls. A frame that
// opens widens the window as far as its screen allows (moving it back onto
// the screen), and closing the frame gives the room back.
inline constexpr QSize kSmallestDesktop(1280, 720);
// The largest size a window's inside may ask for on its screen: the smaller of
// that screen and the smallest desktop, less the title bar and borders.
QSize LargestClientSize(const QWidget& window);
// The size the window has with the room its open frames took given back: the
// size its layout is kept at, as every window loads with its frames closed.
QSize RestingSize(const Form& form);
// Keeps the window's layout under its layout group (at its resting size).
void SaveLayout(Form& form);
// Centres a window on its screen.
void CentreOnScreen(QWidget& window);

// Internal: registration used by Get.
Form* Find(std::type_index type);
Form& Load(std::type_index type, const std::function<Form*()>& create);

template <class F>
F& Get() {
  if (Form* f = Find(typeid(F))) return static_cast<F&>(*f);
  return static_cast<F&>(Load(typeid(F), [] { return new F(); }));
}

template <class F>
bool IsLoaded() {
  return Find(typeid(F)) != nullptr;
}

}  // namespace Forms
