/*
 * Tests of the main menu and the splash window, run through the same forms the program shows. The
 * fixture swaps the URL opener for a recorder, and ProgramTest supplies scripted message answers.
 * Each UI test writes data files, shows a form with Forms::ShowForm, clicks its controls, then
 * checks which form is visible, the menu choice stored in the master module and the files written.
 * Other tests call the link and set-up file routines directly to check how Links.ini entries are
 * read, created and opened.
 */
#include "tests/support/ProgramTest.h"

#include "app/ProgramUniqueRoutines.h"
#include "app/frmSplash.h"
#include "app/frmStartup.h"
#include "core/entry/ApplicationRoutines.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "masterdata/frmServices.h"
#include "masterdata/frmVehicle.h"
#include "platform/Forms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include "core/settings/SetupSettings.h"
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include "platform/UrlOpener.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

namespace M = OmbrelDeliveryMasterModule;

namespace {

class MainMenuTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The handler records each URL and reports success, so tests can count what would have opened
    // without any browser starting.
    UrlOpener::SetHandler([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it is cleared before the fixture goes away, and a
    // later open cannot write into a dead vector.
    UrlOpener::SetHandler({});
    ProgramTest::TearDown();
  }
  frmStartup& menu() { return Forms::Get<frmStartup>(); }
  // Returns the name of the first visible form in load order, or an empty string when none is
  // visible. frmSetup loads first, so it wins if it is shown.
  QString shownRoutine() {
    for (Form* f : Forms::LoadOrder())
      if (f->isVisible()) return f->formName();
    return QString();
  }
  std::vector<QUrl> opened;
};

TEST_F(MainMenuTest, FirstRunLeadsToAProductThenAVehicleThenTheCustomers) {
  messages.expect(MsgAnswer::Ok);
  Forms::ShowForm(menu());
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Create at least One Deliverable Product Now"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("OmbrelDeliveryScheduler"));
  EXPECT_FALSE(menu().isVisible());
  EXPECT_EQ(shownRoutine(), QStringLiteral("frmServices"));
  // 6 is the index of frmServices in the routine table of the next test.
  EXPECT_EQ(M::MenuChoice, 6);

  // The first product, made in the items window.
  frmServices& items = Forms::Get<frmServices>();
  ASSERT_EQ(Forms::ActiveForm(), &items);
  items.cmdServices[8]->click();
  items.txtDescription[1]->setText(QStringLiteral("Widget"));
  items.cmdServices[24]->click();
  items.cmdServices[13]->click();
  // After one saved product the item file holds 104 bytes. Later tests write files of this size to
  // stand for an existing product.
  EXPECT_EQ(readFile("/OMInventoriedItems.txt").size(), 104);
  messages.expect(MsgAnswer::Ok);
  items.cmdServices[0]->click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Create at least One Delivery Vehicle Now"));
  EXPECT_EQ(shownRoutine(), QStringLiteral("frmVehicle"));

  // The vehicle window opened on an Add New of its own.
  frmVehicle& vehicles = Forms::Get<frmVehicle>();
  ASSERT_EQ(Forms::ActiveForm(), &vehicles);
  vehicles.txtDescription->setText(QStringLiteral("Van"));
  vehicles.ckMixed->click();
  vehicles.cmdServices[13]->click();
  vehicles.cmdServices[0]->click();
  EXPECT_EQ(readFile("/Vehicles.txt").size(), 137);
  EXPECT_TRUE(menu().isVisible());
  EXPECT_TRUE(menu().fraNoCustomerFound->isVisible());
  // With products and vehicles but no customers, only routine 2 (frmCustomer) and the reports at 7
  // to 9 are enabled. The no-customer frame is shown.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(menu().lblSub[i]->isEnabled(), i == 2 || i >= 7) << i;

  menu().cmdCancel_Click();
  EXPECT_FALSE(menu().fraNoCustomerFound->isVisible());
  // Cancelling the frame also enables 4 (frmVehicle) and 6 (frmServices). The other routines stay
  // off until a customer exists.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(menu().lblSub[i]->isEnabled(), i == 2 || i == 4 || i == 6 || i >= 7) << i;

  messages.expect(MsgAnswer::Ok);  // the customer window's first-customer note
  menu().cmdGoto_Click();
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Create Customers"));
  EXPECT_EQ(shownRoutine(), QStringLiteral("frmCustomer"));
  // 2 is the customer routine's index, the same one lblSub[2] records.
  EXPECT_EQ(M::MenuChoice, 2);
}

TEST_F(MainMenuTest, WithEveryFileTheRoutinesAreEnabledAndOpenTheirWindows) {
  // With all three data files present and non-empty, the menu treats products, vehicles and
  // customers as existing, so every routine is enabled and the no-customer frame stays hidden.
  writeFile("/OMInventoriedItems.txt", QByteArray(104, ' '));
  writeFile("/Vehicles.txt", QByteArray(137, ' '));
  writeFile("/CustomerData.txt", QByteArray(328, ' '));
  Forms::ShowForm(menu());
  EXPECT_FALSE(menu().fraNoCustomerFound->isVisible());
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(menu().lblSub[i]->isEnabled()) << i;

  // Index i of this table is the form lblSub[i] opens, and MenuChoice is set to i. frmCustomer
  // appears twice, at 2 and 5.
  const char* const windows[10] = {"frmPrintSchedules", "frmWeekly",  "frmCustomer", "frmHolidays",    "frmVehicle",
                                   "frmCustomer",       "frmServices", "frmTaxForm",  "frmSalesReport", "frmInvoiceReport"};
  for (int i = 0; i < 10; ++i) {
    Forms::ShowForm(menu());
    menu().lblSub[i]->click();
    EXPECT_EQ(shownRoutine(), QLatin1String(windows[i])) << i;
    EXPECT_EQ(M::MenuChoice, i);
    EXPECT_FALSE(menu().isVisible());
    // The opened form is hidden again so that the next pass starts from the menu alone.
    Forms::HideForm(*Forms::ActiveForm());
  }
  Forms::ShowForm(menu());
  menu().lblReschedule->click();  // "(Reschedule and Delete)"
  EXPECT_EQ(shownRoutine(), QStringLiteral("frmWeekly"));
  // This label opens the same window as lblSub[1] and records the same choice.
  EXPECT_EQ(M::MenuChoice, 1);
  Forms::HideForm(*Forms::ActiveForm());

  Forms::ShowForm(menu());
  // A non-zero tab is set first, so the check below shows that mnuCreate resets it to 0 when it
  // opens frmSetup.
  LiveSettings().tabInfo = 2;
  menu().mnuCreate->trigger();
  EXPECT_EQ(shownRoutine(), QStringLiteral("frmSetup"));
  EXPECT_EQ(LiveSettings().tabInfo, 0);
  EXPECT_FALSE(menu().isVisible());
}

TEST_F(MainMenuTest, OrderFormsAskFirstAndOpenOnlyAddressesTheBusinessSet) {
  // Each entry covers one case: two web addresses, a script scheme that is not a web address, and
  // an absolute path outside the program's folders. Address has no entry at all.
  writeFile("/Links.ini",
            "[Links]\nPlainPaper=https://paper.example.com/copy-paper\nChecks=https://forms.example.com/checks\n"
            "ShippingLabels=javascript:alert(1)\nUserManual=/etc/passwd\n");
  // Loading the menu without showing it is enough: its actions work while the window is hidden.
  Forms::Get<frmStartup>();
  // Answering No opens nothing, but the question's text and title are still recorded.
  messages.expect(MsgAnswer::No);
  menu().mnuPPaper->trigger();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(messages.prompts.back().text,
            QStringLiteral("Use Plain Paper for Reports (etc)\nClick Yes to connect to a Supplier"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Order Paper"));
  messages.expect(MsgAnswer::Yes);
  menu().mnuPPaper->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString(), QStringLiteral("https://paper.example.com/copy-paper"));

  menu().mnuDeluxe->trigger();  // no question for the checks
  EXPECT_EQ(opened.size(), 2u);
  messages.expect(MsgAnswer::Yes);
  menu().mnuLabels->trigger();  // not a web address: nothing opens
  messages.expect(MsgAnswer::Yes);
  menu().mnuAddress->trigger();  // no address set: nothing opens
  menu().mnuHelp->trigger();     // a file outside the program's folders: nothing opens
  EXPECT_EQ(opened.size(), 2u);
  // The address order asks last, so the second-to-last prompt is the labels question. Neither
  // answer of Yes opened anything.
  EXPECT_EQ(messages.prompts[messages.prompts.size() - 2].title, QStringLiteral("Order Labels"));

  // A manual kept in the data folder opens.
  writeFile("/Manual.pdf", "%PDF");
  // The new file uses CRLF line endings and the absolute path of a file inside the data folder.
  // That path is accepted and opens as a local file.
  writeFile("/Links.ini", "[Links]\r\nUserManual=" + path("/Manual.pdf").toUtf8() + "\r\n");
  menu().mnuHelp->trigger();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_TRUE(opened[2].isLocalFile());
}

// Files, Order Forms and Help open from the keyboard, each by an Alt letter
// of its own, and F10 opens the menu bar on its first menu.
TEST_F(MainMenuTest, TheMenusOpenFromTheKeyboard) {
  writeFile("/OMInventoriedItems.txt", QByteArray(104, ' '));
  writeFile("/Vehicles.txt", QByteArray(137, ' '));
  writeFile("/CustomerData.txt", QByteArray(328, ' '));
  frmStartup& w = menu();
  Forms::ShowForm(w);
  // Key clicks go to the focused widget, so the window must be active before any are sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const QList<QAction*> bar = w.menuBar->actions();
  // The three menus are Files, Order Forms and Help.
  ASSERT_EQ(bar.size(), 3);
  // Escape closes the menu, a second Escape leaves the menu bar.
  auto closeMenus = [&] {
    while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    if (w.menuBar->activeAction()) QTest::keyClick(w.menuBar, Qt::Key_Escape);
    // The offscreen screen hands the activation back to no window by itself.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  };
  // Alt+F and F10 must both open the first menu, and Alt+O the second.
  const std::pair<QKeyCombination, QMenu*> opens[] = {
      {Qt::AltModifier | Qt::Key_F, bar[0]->menu()},
      {Qt::AltModifier | Qt::Key_O, bar[1]->menu()},
      {QKeyCombination(Qt::Key_F10), bar[0]->menu()},
  };
  for (const auto& [key, expected] : opens) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, key.key(), key.keyboardModifiers());
    (void)QTest::qWaitFor([&] { return QApplication::activePopupWidget() == expected; }, 1000);
    EXPECT_EQ(QApplication::activePopupWidget(), expected) << QKeySequence(key).toString().toStdString();
    closeMenus();
  }
  // Alt+E fires the help action directly instead of opening a popup. The spy counts that signal,
  // and the menu must stay the active form.
  QSignalSpy help(w.mnuHelp, &QAction::triggered);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_E, Qt::AltModifier);
  (void)QTest::qWaitFor([&] { return help.count() == 1; }, 1000);
  EXPECT_EQ(help.count(), 1);
  EXPECT_EQ(Forms::ActiveForm(), &w);
}

TEST_F(MainMenuTest, AddressesAreTakenAsTheyStand) {
  writeFile("/Links.ini",
            "[Links]\r\nPlainPaper = https://paper.example.com/find?size=8.5,11;type=copy\r\n"
            "PerfedPaper=\"https://paper.example.com/order forms\"\r\n; a note\r\nUserManual=Run.sh\r\n");
  writeFile("/Run.sh", "#!/bin/sh\n");
  QFile::setPermissions(path("/Run.sh"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  using ApplicationRoutines::Link;
  EXPECT_EQ(ApplicationRoutines::LinkAddress(Link::PlainPaper),
            QStringLiteral("https://paper.example.com/find?size=8.5,11;type=copy"));
  // Reading PlainPaper above kept the comma and semicolons, so the full query survives to the
  // opener.
  EXPECT_TRUE(ApplicationRoutines::OpenURL(ApplicationRoutines::LinkAddress(Link::PlainPaper)));
  EXPECT_TRUE(ApplicationRoutines::OpenURL(ApplicationRoutines::LinkAddress(Link::PerfedPaper)));
  ASSERT_EQ(opened.size(), 2u);
  // The quotes are removed, and the space still leaves a valid URL with its host.
  EXPECT_EQ(opened[1].host(), QStringLiteral("paper.example.com"));
  EXPECT_TRUE(opened[1].isValid());
  // Nothing that runs is opened, even inside the data folder.
  EXPECT_FALSE(ApplicationRoutines::OpenURL(ApplicationRoutines::LinkAddress(Link::UserManual)));
  // An https address with no host is refused as well.
  EXPECT_FALSE(ApplicationRoutines::OpenURL(QStringLiteral("https://")));
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(MainMenuTest, AMissingLinksFileIsMadeWithEmptyEntries) {
  // When Links.ini is missing, the lookup returns an empty string and writes the file with a
  // [Links] section and an empty CRLF-ended key for each link.
  EXPECT_EQ(ApplicationRoutines::LinkAddress(ApplicationRoutines::Link::Graytex), QString());
  const QByteArray made = readFile("/Links.ini");
  EXPECT_TRUE(made.startsWith("[Links]\r\n"));
  EXPECT_TRUE(made.contains("Graytex=\r\n"));
  EXPECT_TRUE(made.contains("UserManual=\r\n"));
}

TEST_F(MainMenuTest, SetupFilesExistLooksForTheThreeFilesRestoringCopies) {
  // The result stays false until all three set-up files exist. A missing DeliverySettings.txt
  // counts as present when a copy sits in Backup, and that copy is restored to the data folder.
  EXPECT_FALSE(ApplicationRoutines::SetupFilesExist());
  writeFile("/MyBusinessData.txt", "x");
  writeFile("/Settings.txt", "x");
  EXPECT_FALSE(ApplicationRoutines::SetupFilesExist());
  writeFile("/Backup/DeliverySettings.txt", "copy");
  EXPECT_TRUE(ApplicationRoutines::SetupFilesExist());
  EXPECT_EQ(readFile("/DeliverySettings.txt"), QByteArray("copy"));
}

using SplashTest = MainMenuTest;

// The first Continue, with no data files, shows the welcome frame and keeps the splash loaded.
// Once all six files exist, Continue unloads the splash and shows the menu.
TEST_F(SplashTest, ContinueShowsTheWelcomeFrameUntilTheSetUpFilesExist) {
  frmSplash& splash = Forms::Get<frmSplash>();
  Forms::ShowForm(splash);
  EXPECT_EQ(splash.windowTitle(), QStringLiteral("OmbrelDeliveryScheduler - by Ombrelware"));
  EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 1.0.0"));
  EXPECT_EQ(splash.fraWelcome->title(), QStringLiteral("Welcome to OmbrelDeliveryScheduler"));
  EXPECT_FALSE(splash.fraWelcome->isVisible());
  splash.cmdContinue->click();
  EXPECT_TRUE(splash.fraWelcome->isVisible());
  EXPECT_TRUE(Forms::IsLoaded<frmSplash>());

  for (const char* f : {"/MyBusinessData.txt", "/Settings.txt", "/DeliverySettings.txt", "/OMInventoriedItems.txt",
                        "/Vehicles.txt", "/CustomerData.txt"})
    writeFile(f, "x");
  splash.cmdContinue->click();
  EXPECT_FALSE(Forms::IsLoaded<frmSplash>());
  EXPECT_TRUE(menu().isVisible());
}

TEST_F(SplashTest, TheLogoInTheWelcomeFrameOpensTheSetUpWindow) {
  frmSplash& splash = Forms::Get<frmSplash>();
  Forms::ShowForm(splash);
  splash.cmdContinue_Click();
  // Clicking the logo unloads the splash and opens frmSetup in place of the menu.
  splash.Image1[1]->onClick();
  EXPECT_FALSE(Forms::IsLoaded<frmSplash>());
  EXPECT_EQ(shownRoutine(), QStringLiteral("frmSetup"));
}

TEST_F(SplashTest, TheProgressBarGoesAfterTheFifthTick) {
  frmSplash& splash = Forms::Get<frmSplash>();
  Forms::ShowForm(splash);
  EXPECT_EQ(splash.ProgressBar1->value(), 0);
  EXPECT_TRUE(splash.Timer1->isActive());
  // Each of the first four ticks adds 10, so the bar reads 40 after the fourth tick.
  for (int tick = 1; tick <= 4; ++tick) {
    splash.Timer1_Timer();
    EXPECT_EQ(splash.ProgressBar1->value(), tick * 10);
    EXPECT_TRUE(splash.ProgressBar1->isVisible());
  }
  // The fifth tick sets 100, hides the bar and stops the timer.
  splash.Timer1_Timer();
  EXPECT_EQ(splash.ProgressBar1->value(), 100);
  EXPECT_FALSE(splash.ProgressBar1->isVisible());
  EXPECT_FALSE(splash.Timer1->isActive());
}

TEST_F(SplashTest, StartUpShowsTheSplashAndLoadsTheMenuHidden) {
  // Main returns true, leaves the splash visible and loads the menu hidden.
  ASSERT_TRUE(ProgramUniqueRoutines::Main());
  ASSERT_TRUE(Forms::IsLoaded<frmSplash>());
  EXPECT_TRUE(Forms::Get<frmSplash>().isVisible());
  EXPECT_TRUE(Forms::IsLoaded<frmStartup>());
  EXPECT_FALSE(menu().isVisible());
  // The set-up window loads first, so that it is the last one unloaded at exit.
  ASSERT_GE(Forms::LoadHistory().size(), 3u);
  EXPECT_EQ(Forms::LoadHistory()[0], QStringLiteral("frmSetup"));
  EXPECT_EQ(Forms::LoadHistory()[1], QStringLiteral("frmSplash"));
  EXPECT_FALSE(frmStartup::SetupWindow().isVisible());
  EXPECT_EQ(Forms::LoadOrder().front()->formName(), QStringLiteral("frmSetup"));
}

}  // namespace
