#pragma once

#include "masterdata/CustomerHandover.h"
#include "platform/Forms.h"

#include <QDialog>

class QLabel;
class QPushButton;

// Stand in for the delivery window and the dialer until they are built: each
// shows what the customer window handed over.

// "Delivery Creation": the account number and name of the chosen customer,
// and Menu back to the main menu.
class DeliveryStandIn : public Form {
 public:
  DeliveryStandIn();
  void Form_Load() override;
  void TakeCustomer(const CustomerHandover& customer);
  void cmdMenu_Click();

  CustomerHandover customer;
  QLabel* lblAcctNo = nullptr;
  QLabel* lblCustomer = nullptr;
  QPushButton* cmdMenu = nullptr;
};

// The dialer: the name and number it was given, and Close. Run modal.
class DialerStandIn : public QDialog {
 public:
  DialerStandIn(const QString& name, const QString& number);
  QLabel* lblName = nullptr;
  QLabel* lblNumber = nullptr;
  QPushButton* cmdClose = nullptr;
};

namespace CustomerStandIns {
Form& TakeForDelivery(const CustomerHandover& customer);
void RunDialer(const QString& name, const QString& number);
}  // namespace CustomerStandIns
