/*
 * Checks the hand-offs of the customer window: both customer routines resolve to the one
 * frmCustomer, a customer handed to delivery entry fills the delivery window's labels without
 * showing it, that window's menu button returns to frmStartup, and the dialer runs
 * application-modal until it is hung up.
 */
#include "app/CustomerStandIns.h"
#include "app/RoutineWindows.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/frmCustomer.h"
#include "masterdata/frmDialer.h"
#include "tests/support/ProgramTest.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class CustomerStandInsTest : public ProgramTest {};

// Both routines must yield the very window Forms::Get hands out, compared by address, not merely a
// window of the same type.
TEST_F(CustomerStandInsTest, BothCustomerRoutinesOpenTheCustomerWindow) {
  EXPECT_EQ(&RoutineWindows::Window(RoutineWindows::ScheduleDelivery), &Forms::Get<frmCustomer>());
  EXPECT_EQ(&RoutineWindows::Window(RoutineWindows::Customers), &Forms::Get<frmCustomer>());
}

TEST_F(CustomerStandInsTest, DeliveryCreationShowsTheCustomerTakenAndLeadsBackToTheMenu) {
  CustomerHandover h;
  h.AcctNo = QStringLiteral("A1");
  h.Customer = QStringLiteral("Ms Ann  Lee");
  Form& shown = CustomerTargets::HandToDeliveryEntry(h);
  auto& delivery = dynamic_cast<DeliveryStandIn&>(shown);
  EXPECT_EQ(delivery.windowTitle(), QStringLiteral("Delivery Creation"));
  EXPECT_EQ(delivery.lblAcctNo->text(), QStringLiteral("A1"));
  EXPECT_EQ(delivery.lblCustomer->text(), QStringLiteral("Ms Ann  Lee"));
  EXPECT_FALSE(delivery.isVisible());  // taking a customer does not show it
  writeFile("/OMInventoriedItems.txt", QByteArray(104, ' '));
  writeFile("/Vehicles.txt", QByteArray(137, ' '));
  writeFile("/CustomerData.txt", QByteArray(328, ' '));
  Forms::ShowForm(delivery);
  // Clicking the menu button must hide the delivery window and leave frmStartup as the active
  // form.
  delivery.cmdMenu->click();
  EXPECT_FALSE(delivery.isVisible());
  EXPECT_EQ(Forms::ActiveForm()->formName(), QStringLiteral("frmStartup"));
}

TEST_F(CustomerStandInsTest, TheCustomerWindowsDialerIsTheModemDialerRunModal) {
  QString name, number;
  bool modal = false;
  // The zero-delay timer is set before the call, so its lambda runs while RunDialer waits on the
  // open dialer. It records the dialer's state and clicks hang-up, which must let RunDialer
  // return.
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
  // Hanging up must unload the dialer, not merely hide it.
  EXPECT_FALSE(Forms::IsLoaded<frmDialer>());
}

}  // namespace
