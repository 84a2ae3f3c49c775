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

void DeliveryStandIn::TakeCustomer(const CustomerHandover& c) {
  customer = c;
  lblAcctNo->setText(c.AcctNo);
  lblCustomer->setText(c.Customer);
}

void DeliveryStandIn::cmdMenu_Click() { MainMenu::ReturnFrom(*this); }

DialerStandIn::DialerStandIn(const QString& name, const QString& number) {
  setWindowTitle(QStringLiteral("Dialer"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  lblName = new QLabel(name, this);
  lblName->setObjectName(QStringLiteral("lblName"));
  lblNumber = new QLabel(number, this);
  lblNumber->setObjectName(QStringLiteral("lblNumber"));
  layout->addWidget(lblName);
  layout->addWidget(lblNumber);
  layout->addWidget(new QLabel(QStringLiteral("Dialing is not available yet."), this));
  cmdClose = new QPushButton(QStringLiteral("&Close"), this);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(cmdClose);
}

namespace CustomerStandIns {

Form& TakeForDelivery(const CustomerHandover& customer) {
  DeliveryStandIn& window = Forms::Get<DeliveryStandIn>();
  window.TakeCustomer(customer);
  return window;
}

void RunDialer(const QString& name, const QString& number) {
  DialerStandIn dialer(name, number);
  dialer.exec();
}

}  // namespace CustomerStandIns
