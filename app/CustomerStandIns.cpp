/*
 * Shows, in a window titled Delivery Creation, the account number and name of a customer handed
 * over, with Menu leading back to the main menu. TakeForDelivery fetches the window through
 * Forms::Get and passes the hand-over to TakeCustomer. TakeCustomer keeps a copy in customer and
 * writes it into the two labels that Form_Load made.
 */
#include "app/CustomerStandIns.h"

#include "core/hub/MainMenu.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DeliveryStandIn::DeliveryStandIn() : Form(QStringLiteral("frmDelivery"), QStringLiteral("OmbrelDelivery")) {}

void DeliveryStandIn::Form_Load() {
  setWindowTitle(QStringLiteral("Delivery Creation"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  lblAcctNo = new QLabel(this);
  lblAcctNo->setObjectName(QStringLiteral("lblAcctNo"));
  lblCustomer = new QLabel(this);
  lblCustomer->setObjectName(QStringLiteral("lblCustomer"));
  fields->addRow(QStringLiteral("Account No"), lblAcctNo);
  fields->addRow(QStringLiteral("Customer"), lblCustomer);
  layout->addLayout(fields);
  layout->addWidget(new QLabel(QStringLiteral("Delivery entry is not available yet."), this));
  cmdMenu = new QPushButton(QStringLiteral("&Menu"), this);
  cmdMenu->setObjectName(QStringLiteral("cmdMenu"));
  connect(cmdMenu, &QPushButton::clicked, this, [this] { cmdMenu_Click(); });
  layout->addWidget(cmdMenu);
  resize(420, 160);
}

// Writes into labels that Form_Load creates, so it needs a loaded window. A second hand-over
// replaces the first in both the copy and the labels.
void DeliveryStandIn::TakeCustomer(const CustomerHandover& c) {
  customer = c;
  lblAcctNo->setText(c.AcctNo);
  lblCustomer->setText(c.Customer);
}

void DeliveryStandIn::cmdMenu_Click() { MainMenu::ReturnFrom(*this); }

namespace CustomerStandIns {

Form& TakeForDelivery(const CustomerHandover& customer) {
  DeliveryStandIn& window = Forms::Get<DeliveryStandIn>();
  window.TakeCustomer(customer);
  return window;
}

}  // namespace CustomerStandIns
