/*
 * Checks the wiring around frmDelivery: both customer routines open the one frmCustomer, a
 * handed-over customer reaches the delivery window's fields and, once the window is shown, its
 * labels and ship-to box, the start-up time list fills that window without showing it, and the
 * dialer runs modal until hung up.
 */
#include "app/ProgramUniqueRoutines.h"
#include "app/RoutineWindows.h"
#include "core/files/DataFolders.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/frmCustomer.h"
#include "masterdata/frmDialer.h"
#include "scheduling/frmDelivery.h"
#include "tests/support/ProgramTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

class DeliveryWiringTest : public ProgramTest {};

TEST_F(DeliveryWiringTest, BothCustomerRoutinesOpenTheCustomerWindow) {
  EXPECT_EQ(&RoutineWindows::Window(RoutineWindows::ScheduleDelivery), &Forms::Get<frmCustomer>());
  EXPECT_EQ(&RoutineWindows::Window(RoutineWindows::Customers), &Forms::Get<frmCustomer>());
}

TEST_F(DeliveryWiringTest, TheCustomerHandedOverReachesTheDeliveryWindow) {
  // An empty list from CreateDataFolders is what this test takes as success; any entry stops it
  // here.
  ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  CustomerHandover h;
  h.AcctNo = QStringLiteral("A1");
  h.Customer = QStringLiteral("Ms Ann  Lee");
  h.Street = QStringLiteral("1 Elm St");
  h.Tel = QStringLiteral("309-555-0001");
  Form& shown = CustomerTargets::HandToDeliveryEntry(h);
  auto& delivery = dynamic_cast<frmDelivery&>(shown);
  EXPECT_EQ(delivery.windowTitle(), QStringLiteral("Delivery Creation"));
  // Before the window is shown, the customer is checked only in the window's own fields. The
  // labels and the ship-to box are checked after ShowForm.
  EXPECT_EQ(delivery.Customer, QStringLiteral("Ms Ann  Lee"));
  EXPECT_EQ(delivery.Tel, QStringLiteral("309-555-0001"));
  EXPECT_FALSE(delivery.isVisible());  // taking a customer does not show it
  Forms::ShowForm(delivery);
  EXPECT_EQ(delivery.lblAcctNo->text(), QStringLiteral("A1"));
  EXPECT_EQ(delivery.lblCustomer[6]->text(), QStringLiteral("Ms Ann  Lee"));
  EXPECT_EQ(delivery.txtShipto[1]->text(), QStringLiteral("1 Elm St"));
}

TEST_F(DeliveryWiringTest, TheStartUpFillsTheDeliveryWindowsTimeList) {
  ProgramUniqueRoutines::BuildTimeLists();
  ASSERT_TRUE(Forms::IsLoaded<frmDelivery>());
  const QListWidget& list = *Forms::Get<frmDelivery>().lstTime;
  // ASSERT rather than EXPECT, so that item(0) and currentItem() are never read from a list of the
  // wrong size.
  ASSERT_EQ(list.count(), 44);
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("07:00am"));
  // The current entry is not the first one, so the list both holds its entries and has one of them
  // selected.
  EXPECT_EQ(list.currentItem()->text(), QStringLiteral("08:00am"));
  EXPECT_FALSE(Forms::Get<frmDelivery>().isVisible());
}

TEST_F(DeliveryWiringTest, TheCustomerWindowsDialerIsTheModemDialerRunModal) {
  QString name, number;
  bool modal = false;
  // As in the customer test, the lambda runs while RunDialer waits on the modal dialer, and its
  // hang-up click is what ends the wait.
  QTimer::singleShot(0, [&] {
    frmDialer& dialer = Forms::Get<frmDialer>();
    modal = dialer.isVisible() && dialer.windowModality() == Qt::ApplicationModal;
    name = dialer.lblName->text();
    number = dialer.lblNumber->text();
    dialer.cmdHangup->click();
  });
  CustomerTargets::RunDialer(QStringLiteral("Acme Ltd"), QString());
  EXPECT_TRUE(modal);
  EXPECT_EQ(name, QStringLiteral("Acme Ltd"));
  EXPECT_EQ(number, QString());
  EXPECT_FALSE(Forms::IsLoaded<frmDialer>());
}

}  // namespace
