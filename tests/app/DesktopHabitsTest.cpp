#include "app/frmSplash.h"
#include "platform/Forms.h"
#include "tests/support/ProgramTest.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace {

using DesktopHabitsTest = ProgramTest;

TEST_F(DesktopHabitsTest, ContinueHoldsTheFocusAndAnswersReturnAndSpaceAndTheLogosAreNoFocusStops) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    frmSplash& splash = Forms::Get<frmSplash>();
    Forms::ShowForm(splash);
    EXPECT_EQ(splash.focusWidget(), splash.cmdContinue);
    for (ClickablePicture* logo : splash.Image1) EXPECT_EQ(logo->focusPolicy(), Qt::NoFocus);
    ASSERT_TRUE(splash.fraWelcome->isHidden());
    QTest::keyClick(splash.cmdContinue, key);
    EXPECT_FALSE(splash.fraWelcome->isHidden()) << "key " << key;  // no set-up files yet: the welcome frame
    Forms::Unload(splash);
    ProcessDeletes();
  }
}

}  // namespace
