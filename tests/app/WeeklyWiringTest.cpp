/*
 * Checks that the main menu's weekly window is the single frmWeekly form, and that building the
 * time lists fills that form's lstTime box as expected.
 */
#include "app/ProgramUniqueRoutines.h"
#include "app/RoutineWindows.h"
#include "scheduling/frmWeekly.h"
#include "tests/support/ProgramTest.h"

#include <QComboBox>

namespace {

using WeeklyWiringTest = ProgramTest;

TEST_F(WeeklyWiringTest, TheMainMenuOpensTheViewAsRoutineOneWithItsTimeListBuilt) {
  Form& w = RoutineWindows::Window(RoutineWindows::Weekly);
  EXPECT_EQ(w.formName(), QStringLiteral("frmWeekly"));
  EXPECT_EQ(&w, &Forms::Get<frmWeekly>());
  ProgramUniqueRoutines::BuildTimeLists();
  QComboBox& times = *Forms::Get<frmWeekly>().lstTime;
  // BuildTimeLists sets both the count of 44 and the preselected 08:00am entry, so a change to
  // that list shows up here.
  ASSERT_EQ(times.count(), 44);
  EXPECT_EQ(times.itemText(0), QStringLiteral("07:00am"));
  EXPECT_EQ(times.currentText(), QStringLiteral("08:00am"));
}

}  // namespace
