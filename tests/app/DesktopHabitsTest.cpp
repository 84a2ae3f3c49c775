/*
 * Drives the splash form through the Forms registry. Each pass gets the form, shows it, works it
 * by key clicks or by calling its handlers directly, then unloads it and calls ProcessDeletes
 * before the next pass gets it again. The tests check three things: the focus stays on Continue,
 * the welcome frame hands over to the set-up form from the keyboard through its logo, and the
 * splash comes back at the size it first had. Settle pumps the event queue so that layout has run
 * before any size is read.
 */
#include "app/frmSplash.h"
#include "core/settings/frmSetup.h"
#include "platform/Forms.h"
#include "tests/support/ProgramTest.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using DesktopHabitsTest = ProgramTest;

TEST_F(DesktopHabitsTest, ContinueHoldsTheFocusAndAnswersReturnAndSpaceAndTheLogosAreNoFocusStops) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    frmSplash& splash = Forms::Get<frmSplash>();
    Forms::ShowForm(splash);
    EXPECT_EQ(splash.focusWidget(), splash.cmdContinue);
    // With a NoFocus policy the Tab key never stops on a logo.
    for (ClickablePicture* logo : splash.Image1) EXPECT_EQ(logo->focusPolicy(), Qt::NoFocus);
    ASSERT_TRUE(splash.fraWelcome->isHidden());
    QTest::keyClick(splash.cmdContinue, key);
    EXPECT_FALSE(splash.fraWelcome->isHidden()) << "key " << key;  // no set-up files yet: the welcome frame
    // The form is unloaded inside the loop so the second key starts from a splash whose welcome
    // frame is hidden again.
    Forms::Unload(splash);
    ProcessDeletes();
  }
}

// Four passes of processEvents also handle events posted while earlier ones were being handled,
// such as resizes that trigger further layout.
void Settle() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

TEST_F(DesktopHabitsTest, TheFirstRunFrameIsPassedFromTheKeyboard) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    frmSplash& splash = Forms::Get<frmSplash>();
    Forms::ShowForm(splash);
    // Return always opens the frame; the key under test is only used on the logo.
    QTest::keyClick(splash.cmdContinue, Qt::Key_Return);
    ASSERT_FALSE(splash.fraWelcome->isHidden());
    // The logo of the frame takes the focus (it is still no stop of the Tab key).
    EXPECT_EQ(splash.focusWidget(), splash.Image1[1]) << "key " << key;
    EXPECT_EQ(splash.Image1[1]->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(splash.Image1[1], key);
    // The splash is gone after the logo click, and the set-up form is the one active.
    EXPECT_FALSE(Forms::IsLoaded<frmSplash>()) << "key " << key;
    ASSERT_TRUE(Forms::IsLoaded<frmSetup>());
    EXPECT_EQ(Forms::ActiveForm(), &Forms::Get<frmSetup>()) << "key " << key;
    ProcessDeletes();
    Forms::Unload(Forms::Get<frmSetup>());
    ProcessDeletes();
  }
}

TEST_F(DesktopHabitsTest, TheSplashComesBackAtItsOwnSizeAndTheLogoCaptionStandsClearOfTheText) {
  QSize own;
  for (const bool closeBox : {false, true}) {
    frmSplash& splash = Forms::Get<frmSplash>();
    Forms::ShowForm(splash);
    Settle();
    // Only the first pass records the size, so the second pass must show the splash at that same
    // size.
    if (own.isEmpty()) own = splash.size();
    EXPECT_EQ(splash.size(), own) << "close box " << closeBox;
    splash.cmdContinue_Click();
    Settle();
    ASSERT_FALSE(splash.fraWelcome->isHidden());
    EXPECT_GT(splash.height(), own.height());
    // "The program will start..." begins below the logo of the frame, at the
    // window's size and at its least size.
    const QLabel* start = nullptr;
    for (const QLabel* l : splash.fraWelcome->findChildren<QLabel*>())
      if (l->text().startsWith(QLatin1String("The program will start."))) start = l;
    ASSERT_NE(start, nullptr);
    // The logo and the text are checked both at the grown size and at the least size the window
    // allows.
    for (const QSize size : {splash.size(), splash.minimumSize()}) {
      splash.resize(size);
      Settle();
      // Both rectangles are mapped into the splash's own coordinates so that they can be compared.
      const QRect logo(splash.Image1[1]->mapTo(&splash, QPoint(0, 0)), splash.Image1[1]->size());
      const QRect text(start->mapTo(&splash, QPoint(0, 0)), start->size());
      EXPECT_FALSE(logo.intersects(text)) << size.width() << "x" << size.height();
    }
    if (closeBox) {
      Forms::UnloadAll();  // the program's exit
    } else {
      splash.Image1_Click(1);
      Forms::Unload(Forms::Get<frmSetup>());
    }
    ProcessDeletes();
  }
  // After both ways out, the program's exit and going on to set-up, a new splash must open at the
  // first size.
  frmSplash& again = Forms::Get<frmSplash>();
  Forms::ShowForm(again);
  Settle();
  EXPECT_EQ(again.size(), own);
}

}  // namespace
