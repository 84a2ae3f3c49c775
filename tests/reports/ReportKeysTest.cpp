#include "core/files/DataFolders.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Forms.h"
#include "reports/frmInvoiceReport.h"
#include "reports/frmTaxForm.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using ReportKeysTest = ProgramTest;

// The operator types a range into the two pickers, then presses Alt+L: the
// grid loads for that range, as the caption "&Load Grid" offers, and no
// preset takes the range away.
TEST_F(ReportKeysTest, AltLAfterTypingARangeLoadsTheGrid) {
  Clock::SetToday(QDate(2026, 6, 10));
  ProgramUniqueRoutines::CreateDataFolders();
  const std::function<ReportWindow&()> windows[] = {
      [] () -> ReportWindow& { return Forms::Get<frmInvoiceReport>(); },
      [] () -> ReportWindow& { return Forms::Get<frmTaxForm>(); },
  };
  for (const auto& get : windows) {
    ReportWindow& w = get();
    Forms::ShowForm(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    SCOPED_TRACE(w.formName().toStdString());
    const QDate start(2026, 3, 2), end(2026, 4, 15);
    for (int i : {0, 1}) {
      w.DTPicker1[i]->setFocus();
      w.DTPicker1[i]->setDate(i == 0 ? start : end);
      QTest::keyClick(w.DTPicker1[i], Qt::Key_Return);
    }
    const int loads = w.GridLoads();
    QTest::keyClick(w.DTPicker1[1], Qt::Key_L, Qt::AltModifier);
    QTest::qWait(300);  // a button pressed by its letter is let go a moment later
    EXPECT_EQ(w.GridLoads(), loads + 1);
    EXPECT_EQ(w.DTPicker1[0]->Value(), start);
    EXPECT_EQ(w.DTPicker1[1]->Value(), end);
    Forms::Unload(w);
    ProcessDeletes();
  }
}

}  // namespace
