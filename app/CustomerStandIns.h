#pragma once

#include "masterdata/CustomerHandover.h"
#include "platform/Forms.h"


class QLabel;
class QPushButton;

// Stands in for the delivery window until it is built: it shows what the
// customer window handed over.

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

namespace CustomerStandIns {
Form& TakeForDelivery(const CustomerHandover& customer);
}  // namespace CustomerStandIns
