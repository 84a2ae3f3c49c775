#include "app/RoutineWindows.h"
#include "app/frmSplash.h"
#include "app/frmStartup.h"
#include "core/files/DataFolders.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/VehicleFiles.h"
#include "masterdata/VehicleLists.h"
#include "masterdata/frmCustomer.h"
#include "masterdata/frmDialer.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "scheduling/DeliveryTemplates.h"
#include "scheduling/frmDelivery.h"
#include "tests/masterdata/CustomerTestData.h"
#include "tests/masterdata/ListsTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace M = OmbrelDeliveryMasterModule;

namespace {

// The desktop every window must fit: a 1280x720 screen (the tests of this file
// run on an offscreen screen of that size).
const QSize kDesktop(1280, 720);

void Settle() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// Where a widget stands in its window's coordinates, or where it can be
// brought by scrolling the scroll areas around it: an empty rectangle when no
// scrolling shows it whole.
QRect ReachableRect(QWidget* widget) {
  QWidget* window = widget->window();
  QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
  for (QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (!area || !area->widget()) continue;
    area->ensureWidgetVisible(widget, 0, 0);
    Settle();
    const QRect inViewport(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    if (!area->viewport()->rect().contains(inViewport)) return {};
    r = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
  }
  return r;
}

// What keeps a window from fitting the desktop in its present state: its
// minimum size, its place on the screen, and every button that stands
// outside it, is squeezed below its size, or cannot be scrolled to.
QStringList Faults(Form& w, const QString& state) {
  Settle();
  // A picture of each state for a look at them: OMBREL_TEST_SHOTS names a folder.
  if (!qEnvironmentVariableIsEmpty("OMBREL_TEST_SHOTS"))
    w.grab().save(qEnvironmentVariable("OMBREL_TEST_SHOTS") + u'/' + w.formName() + u'_' +
                  QString(state).replace(u'/', u'-') + QStringLiteral(".png"));
  QStringList faults;
  const QString where = w.formName() + QStringLiteral(" [") + state + QStringLiteral("]: ");
  const QSize frame = w.frameGeometry().size() - w.geometry().size();
  const QSize least = w.minimumSize().expandedTo(w.minimumSizeHint()) + frame;
  if (least.width() > kDesktop.width() || least.height() > kDesktop.height())
    faults << where + QStringLiteral("minimum size %1x%2").arg(least.width()).arg(least.height());
  const QRect screen = w.screen()->availableGeometry();
  if (!screen.contains(w.frameGeometry()))
    faults << where + QStringLiteral("window at %1,%2 %3x%4 leaves the screen")
                          .arg(w.frameGeometry().x())
                          .arg(w.frameGeometry().y())
                          .arg(w.frameGeometry().width())
                          .arg(w.frameGeometry().height());
  const QSize shown = w.size();
  for (const QSize size : {shown, w.minimumSize(), shown}) {
    if (size != w.size()) {
      w.resize(size);
      Settle();
    }
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
      if (!b->isVisibleTo(&w) || b->text().isEmpty()) continue;
      // Buttons inside lists and grids (their own scrolling) are not the window's.
      if (qobject_cast<QAbstractItemView*>(b->parentWidget()) || qobject_cast<QAbstractItemView*>(b->parent()->parent()))
        continue;
      const QString name = QStringLiteral("\"%1\" at %2x%3").arg(b->text()).arg(w.width()).arg(w.height());
      const QSize hint = b->minimumSizeHint();
      if (b->width() < hint.width() || b->height() < hint.height())
        faults << where + name + QStringLiteral(" squeezed to %1x%2").arg(b->width()).arg(b->height());
      const QRect r = ReachableRect(b);
      if (r.isEmpty() || !w.rect().contains(r)) faults << where + name + QStringLiteral(" out of reach");
    }
  }
  return faults;
}

// The window's tab pages, one after the other (a page holding a tab widget of
// its own goes through that one's pages as well).
void EachTab(QTabWidget* tabs, const std::function<void(const QString&)>& check) {
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    const QList<QTabWidget*> inner = tabs->widget(i)->findChildren<QTabWidget*>();
    if (inner.isEmpty()) check(tabs->tabText(i));
    for (QTabWidget* sub : inner)
      EachTab(sub, [&](const QString& name) { check(tabs->tabText(i) + u'/' + name); });
  }
}

class DesktopFitTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    messages.allowUnscripted(true);
    Clock::SetToday(QDate(2026, 6, 10));
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
    using namespace CustomerTestData;
    writeFile("/CustomerData.txt", Customers({Company(QStringLiteral("A1"), QStringLiteral("Acme Fuel")),
                                              Person(QStringLiteral("B2"), QStringLiteral("Ann"),
                                                     QStringLiteral("Lee"))}));
    InventoriedItemRecord gravel;
    gravel.Description = QStringLiteral("Gravel");
    gravel.SellPrice = Money::FromCents(1250);
    ASSERT_EQ(ItemFiles::WriteInventoriedRecord(1, gravel), ItemFiles::ItemSave::Saved);
    NonInventoriedItemRecord pallet;
    pallet.Description = QStringLiteral("Pallet");
    ASSERT_EQ(ItemFiles::WriteNonInventoriedRecord(1, pallet), ItemFiles::ItemSave::Saved);
    ASSERT_TRUE(VehicleFiles::WriteVehicles(
        {{QStringLiteral("Truck"), QStringLiteral("10"), false, QStringLiteral("Gallons"), QStringLiteral("Oil")}}));
    HandOutVehicleList({QStringLiteral("Truck")});
    DeliveryTemplateRecord line;
    line.Units = QStringLiteral("2");
    line.Description = QStringLiteral("Gravel");
    ASSERT_TRUE(DeliveryTemplates::SaveTemplate(QStringLiteral("Weekly gravel"), {line}));
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kDesktop) << "run with the 1280x720 offscreen screen";
  }

  // The window in the state it opens with, then each tab page, each hidden
  // frame shown on its own, and every frame shown at once.
  QStringList Sweep(Form& w) {
    QStringList faults = Faults(w, QStringLiteral("as opened"));
    const QList<QTabWidget*> tabs = w.findChildren<QTabWidget*>();
    for (QTabWidget* t : tabs) {
      if (t->parentWidget() && t->parentWidget()->parentWidget() &&
          qobject_cast<QTabWidget*>(t->parentWidget()->parentWidget()->parentWidget()))
        continue;  // gone through with its outer tab widget
      EachTab(t, [&](const QString& page) { faults << Faults(w, QStringLiteral("tab ") + page); });
    }
    QList<QGroupBox*> hidden;
    for (QGroupBox* f : w.findChildren<QGroupBox*>())
      if (f->isHidden()) hidden << f;
    for (QGroupBox* f : hidden) {
      f->show();
      faults << Faults(w, (f->objectName().isEmpty() ? f->title() : f->objectName()) + QStringLiteral(" shown"));
      f->hide();
    }
    for (QGroupBox* f : hidden) f->show();
    faults << Faults(w, QStringLiteral("every frame shown"));
    for (QGroupBox* f : hidden) f->hide();
    return faults;
  }
};

TEST_F(DesktopFitTest, EveryRoutineWindowFitsTheDesktopInEveryStateOfItsFrames) {
  QStringList faults;
  for (int routine = 0; routine <= RoutineWindows::Setup; ++routine) {
    M::MenuChoice = static_cast<qint16>(routine);
    Form& w = RoutineWindows::Window(routine);
    Forms::ShowForm(w);
    faults << Sweep(w);
    Forms::HideForm(w);
  }
  Form& splash = Forms::Get<frmSplash>();
  Forms::ShowForm(splash);
  faults << Sweep(splash);
  Forms::Unload(splash);
  Form& menu = Forms::Get<frmStartup>();
  Forms::ShowForm(menu);
  faults << Sweep(menu);
  CustomerHandover customer;
  customer.AcctNo = QStringLiteral("A1");
  customer.Customer = QStringLiteral("Acme Fuel");
  Form& delivery = frmDelivery::TakeCustomer(customer);
  Forms::ShowForm(delivery);
  faults << Sweep(delivery);
  Form& dialer = Forms::Get<frmDialer>();
  Forms::ShowForm(dialer);
  faults << Sweep(dialer);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// True when the window's content is wider than the window shows: the operator
// would have to scroll sideways.
bool ScrollsSideways(Form& w) {
  Settle();
  const auto* area = w.findChild<QScrollArea*>(QStringLiteral("FittingArea"));
  return area && area->horizontalScrollBar()->isVisible();
}

// The states the operator puts the customer and delivery windows in, through
// their own menus and buttons: each fits, none needs scrolling sideways.
TEST_F(DesktopFitTest, TheCustomerAndDeliveryWindowsFitInTheStatesTheOperatorGivesThem) {
  QStringList faults;
  auto check = [&](Form& w, const QString& state) {
    faults << Faults(w, state);
    if (ScrollsSideways(w)) faults << w.formName() + QStringLiteral(" [") + state + QStringLiteral("] scrolls sideways");
  };
  M::MenuChoice = 2;
  frmCustomer& c = Forms::Get<frmCustomer>();
  Forms::ShowForm(c);
  check(c, QStringLiteral("opened"));
  c.mnuAux_Click();
  check(c, QStringLiteral("data screen"));
  c.txtAux_DblClick(2);
  check(c, QStringLiteral("data screen and large box"));
  c.Command1_Click(0);
  check(c, QStringLiteral("search and data screen"));
  c.cmdSaveAux_Click(4);
  c.cmdSaveAux_Click(2);
  check(c, QStringLiteral("search"));
  c.ShowCustomerList();
  check(c, QStringLiteral("customer list"));
  c.mnuAux_Click();
  check(c, QStringLiteral("customer list and data screen"));
  Forms::HideForm(c);

  CustomerHandover customer;
  customer.AcctNo = QStringLiteral("A1");
  customer.Customer = QStringLiteral("Acme Fuel");
  frmDelivery& d = static_cast<frmDelivery&>(frmDelivery::TakeCustomer(customer));
  Forms::ShowForm(d);
  check(d, QStringLiteral("set-up"));
  d.optRecurring_Click(0);
  d.lstFrequency->setCurrentRow(7);
  check(d, QStringLiteral("set-up with the week days"));
  d.mnuAccount_Click();
  check(d, QStringLiteral("account"));
  d.mnuItems_Click();
  check(d, QStringLiteral("sales items"));
  d.mnuNonInvoiced_Click();
  check(d, QStringLiteral("non-priced item"));
  d.mnuAccount_Click();
  check(d, QStringLiteral("non-priced item and account"));
  d.mnuSetup_Click();
  check(d, QStringLiteral("set-up again"));
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The Alt letters a window offers in its present state, each with the
// controls that claim it: visible buttons, check boxes, labels that lead to a
// control, checkable frames, tab pages and the menu bar's menus.
QMap<QString, QStringList> AltLetters(Form& w) {
  QMap<QString, QStringList> letters;
  auto claim = [&](const QString& text, const QString& what) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (!key.isEmpty()) letters[key.toString()] << what + QStringLiteral(" \"") + text + u'"';
  };
  for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
    if (b->isVisibleTo(&w)) claim(b->text(), QStringLiteral("button"));
  for (QLabel* l : w.findChildren<QLabel*>())
    if (l->isVisibleTo(&w) && l->buddy()) claim(l->text(), QStringLiteral("label"));
  for (QGroupBox* g : w.findChildren<QGroupBox*>())
    if (g->isVisibleTo(&w) && g->isCheckable()) claim(g->title(), QStringLiteral("frame"));
  for (QTabBar* t : w.findChildren<QTabBar*>())
    if (t->isVisibleTo(&w))
      for (int i = 0; i < t->count(); ++i) claim(t->tabText(i), QStringLiteral("tab"));
  for (QMenuBar* bar : w.findChildren<QMenuBar*>())
    if (bar->isVisibleTo(&w))
      for (QAction* a : bar->actions())
        if (a->isVisible()) claim(a->text(), QStringLiteral("menu"));
  return letters;
}

// Letters claimed twice in the window's present state: Alt and that letter
// would only move the focus between the two.
QStringList SharedLetters(Form& w, const QString& state) {
  Settle();
  QStringList faults;
  const QMap<QString, QStringList> letters = AltLetters(w);
  for (auto it = letters.begin(); it != letters.end(); ++it)
    if (it.value().size() > 1)
      faults << w.formName() + QStringLiteral(" [") + state + QStringLiteral("] ") + it.key() + QStringLiteral(": ") +
                    it.value().join(QStringLiteral(", "));
  return faults;
}

// Every window, as it opens, on each tab page and with each of its frames
// shown: no Alt letter belongs to two controls.
TEST_F(DesktopFitTest, NoTwoControlsOfAWindowShareAnAltLetter) {
  QStringList faults;
  auto sweep = [&](Form& w) {
    faults << SharedLetters(w, QStringLiteral("as opened"));
    for (QTabWidget* t : w.findChildren<QTabWidget*>())
      EachTab(t, [&](const QString& page) { faults << SharedLetters(w, QStringLiteral("tab ") + page); });
    QList<QGroupBox*> hidden;
    for (QGroupBox* f : w.findChildren<QGroupBox*>())
      if (f->isHidden()) hidden << f;
    for (QGroupBox* f : hidden) {
      f->show();
      faults << SharedLetters(w, (f->objectName().isEmpty() ? f->title() : f->objectName()) + QStringLiteral(" shown"));
      f->hide();
    }
  };
  for (int routine = 0; routine <= RoutineWindows::Setup; ++routine) {
    M::MenuChoice = static_cast<qint16>(routine);
    Form& w = RoutineWindows::Window(routine);
    Forms::ShowForm(w);
    sweep(w);
    Forms::HideForm(w);
  }
  Form& splash = Forms::Get<frmSplash>();
  Forms::ShowForm(splash);
  sweep(splash);
  Forms::Unload(splash);
  Form& menu = Forms::Get<frmStartup>();
  Forms::ShowForm(menu);
  sweep(menu);
  CustomerHandover customer;
  customer.AcctNo = QStringLiteral("A1");
  customer.Customer = QStringLiteral("Acme Fuel");
  Form& delivery = frmDelivery::TakeCustomer(customer);
  Forms::ShowForm(delivery);
  sweep(delivery);
  Form& dialer = Forms::Get<frmDialer>();
  Forms::ShowForm(dialer);
  sweep(dialer);
  // The customer window with its data screen and its customer list open together.
  M::MenuChoice = 2;
  frmCustomer& c = Forms::Get<frmCustomer>();
  Forms::ShowForm(c);
  c.mnuAux_Click();
  c.mnuPrint_Click();
  faults << SharedLetters(c, QStringLiteral("data screen and customer list shown"));
  faults.removeDuplicates();
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// F10 opens the menu bar of any window that has one on its first menu, as on
// the desktop, wherever the focus stands in it.
TEST_F(DesktopFitTest, FTenOpensTheMenuBarOfEveryWindowThatHasOne) {
  int withMenus = 0;
  for (int routine = 0; routine <= RoutineWindows::Setup; ++routine) {
    M::MenuChoice = static_cast<qint16>(routine);
    Form& w = RoutineWindows::Window(routine);
    Forms::ShowForm(w);
    w.activateWindow();
    Settle();
    auto* bar = w.findChild<QMenuBar*>();
    if (bar && !bar->actions().isEmpty() && bar->actions().constFirst()->menu()) {
      ++withMenus;
      SCOPED_TRACE(w.formName().toStdString());
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F10);
      (void)QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, 1000);
      EXPECT_EQ(QApplication::activePopupWidget(), bar->actions().constFirst()->menu());
      while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
      if (bar->activeAction()) QTest::keyClick(bar, Qt::Key_Escape);
    }
    Forms::HideForm(w);
  }
  EXPECT_GE(withMenus, 3);
}

// A frame opened below what the window shows is scrolled into view with its
// buttons, without the operator scrolling.
TEST_F(DesktopFitTest, AFrameThatOpensIsScrolledIntoView) {
  M::MenuChoice = 2;
  frmCustomer& c = Forms::Get<frmCustomer>();
  Forms::ShowForm(c);
  c.mnuAux_Click();  // the data screen takes room above the list
  Settle();
  c.txtCustomer[0]->setFocus();
  Settle();
  c.mnuPrint_Click();
  Settle();
  auto* area = c.findChild<QScrollArea*>(QStringLiteral("FittingArea"));
  ASSERT_NE(area, nullptr);
  for (QWidget* shown : std::initializer_list<QWidget*>{c.fraCustomersFound, c.cmdPrintCustomers}) {
    const QRect r(shown->mapTo(area->viewport(), QPoint(0, 0)), shown->size());
    EXPECT_TRUE(area->viewport()->rect().intersects(r)) << shown->objectName().toStdString();
  }
  const QRect button(c.cmdPrintCustomers->mapTo(area->viewport(), QPoint(0, 0)), c.cmdPrintCustomers->size());
  EXPECT_TRUE(area->viewport()->rect().contains(button));
}

TEST_F(DesktopFitTest, ClosingAFrameGivesTheRoomItTookBack) {
  M::MenuChoice = 2;
  frmCustomer& customers = Forms::Get<frmCustomer>();
  Forms::ShowForm(customers);
  Settle();
  const QSize before = customers.size();
  customers.mnuAux_Click();
  Settle();
  EXPECT_GT(customers.width(), before.width());
  EXPECT_TRUE(customers.screen()->availableGeometry().contains(customers.frameGeometry()));
  EXPECT_EQ(Forms::RestingSize(customers), before);
  customers.cmdSaveAux_Click(2);  // Close Window
  Settle();
  EXPECT_TRUE(customers.fraAux->isHidden());
  EXPECT_EQ(customers.size(), before);

}

}  // namespace
