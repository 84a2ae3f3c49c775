#include "platform/KeyFilter.h"

#include "platform/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Watches one entry box: each typed character goes through the filter before
// the box sees it, and every way of pasting is replaced by a paste that feeds
// the filter one character at a time. Text set by the program is left alone.
class KeyFilterWatcher : public QObject {
 public:
  KeyFilterWatcher(QLineEdit* box, KeyFilterFunction filter) : QObject(box), box_(box), filter_(std::move(filter)) {
    box->setAcceptDrops(false);
    box->installEventFilter(this);
    // The box of a list that takes typing: the keys arrive at the list, which
    // hands them to its box directly, past the box's watchers.
    if (auto* list = qobject_cast<QComboBox*>(box->parentWidget()); list && list->lineEdit() == box)
      list->installEventFilter(this);
  }

  void paste(const QString& text) {
    if (box_->isReadOnly() || text.isEmpty()) return;
    // The characters go in where the selection or cursor is, each judged
    // against the text as it would stand before it: the selection already
    // gone, as a typed character replacing it would find the box.
    const QString head = textBeforeSelection();
    const QString tail = textAfterSelection();
    QString accepted;
    bool unprintable = false;
    for (QChar c : text) {
      if (c == u'\r' || c == u'\n') continue;
      // Half of a surrogate pair, a format or control character: no box of
      // ours can show or store it, and no filter is asked about it.
      if (!c.isPrint()) {
        unprintable = true;
        continue;
      }
      const int code = filter_(c.unicode(), head + accepted + tail);
      if (code != 0) accepted += QChar(static_cast<char16_t>(code));
    }
    if (unprintable) Beep();
    if (!accepted.isEmpty()) box_->insert(accepted);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent*>(event));
      case QEvent::InputMethod: {
        // Text composed through an input method goes in as a paste does.
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (im->commitString().isEmpty() || !im->preeditString().isEmpty()) return false;
        paste(im->commitString());
        return true;
      }
      case QEvent::ContextMenu: return contextMenu(static_cast<QContextMenuEvent*>(event));
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::MiddleButton) return false;
        paste(QApplication::clipboard()->text(QClipboard::Selection));
        return true;
      }
      default: return false;
    }
  }

 private:
  bool keyPress(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
      paste(QApplication::clipboard()->text());
      return true;
    }
    if (e->key() == Qt::Key_Backspace) return filter_(8, box_->text()) == 0;
    const QString t = e->text();
    // Arrows, Delete, Tab, Return, Escape and Ctrl+letter are the box's own keys.
    if (t.isEmpty() || (t.size() == 1 && (t[0].unicode() < 0x20 || t[0].unicode() == 0x7F))) return false;
    // Shortcuts (Ctrl, Ctrl+Shift) insert nothing; any other key with a
    // printable character does, AltGr and Option characters included.
    const auto mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (t.size() == 1 && t[0].isPrint() &&
        (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)))
      return false;
    // A key that brings several units (a surrogate pair, a composed sequence)
    // or a character that is not printable goes in as a paste does: one unit
    // at a time through the filter, the unprintable ones refused.
    if (t.size() != 1 || !t[0].isPrint()) {
      paste(t);
      return true;
    }
    // A typed character replaces the selection: it is judged against the text
    // without it ("5.5" selected, a "." is a first point, not a second).
    const int code = filter_(t[0].unicode(), textBeforeSelection() + textAfterSelection());
    if (code == 0) return true;
    if (code == t[0].unicode()) return false;
    box_->insert(QString(QChar(static_cast<char16_t>(code))));  // the filter entered another character
    return true;
  }

  bool contextMenu(QContextMenuEvent* e) {
    QMenu* menu = box_->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
      if (action->objectName() != u"edit-paste") continue;
      action->disconnect();
      connect(action, &QAction::triggered, this, [this] { paste(QApplication::clipboard()->text()); });
    }
    menu->exec(e->globalPos());
    delete menu;
    return true;
  }

  QString textBeforeSelection() const {
    const int at = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
    return box_->text().left(at);
  }
  QString textAfterSelection() const {
    const int end = box_->hasSelectedText() ? box_->selectionEnd() : box_->cursorPosition();
    return box_->text().mid(end);
  }

  QLineEdit* box_;
  KeyFilterFunction filter_;
};

}  // namespace

void InstallKeyFilter(QLineEdit* box, KeyFilterFunction filter) { new KeyFilterWatcher(box, std::move(filter)); }

void PasteThroughKeyFilter(QLineEdit* box, const QString& text) {
  for (QObject* child : box->children()) {
    if (auto* watcher = dynamic_cast<KeyFilterWatcher*>(child)) {
      watcher->paste(text);
      return;
    }
  }
  box->insert(text);
}
