#pragma once

#include <QString>
#include <functional>

class Form;

// What the customer window hands on, and to whom. The delivery window lives
// in a room above this one, and the dialer is reached the same way so that
// tests can stand in for both; the hub fills these hand-over points at
// start-up.

// The chosen customer as the delivery window takes it: the texts of the
// customer window's boxes, not the file's fields.
struct CustomerHandover {
  QString AcctNo;
  QString Customer;
  QString Street;
  QString Address2;
  QString Address3;
  QString State;
  QString Address4;
  QString Tel;
};

namespace CustomerTargets {

// Delivery entry: takes the customer (loading its window when needed) and
// names the window that shows it.
using DeliveryEntry = std::function<Form&(const CustomerHandover&)>;
void SetDeliveryEntry(DeliveryEntry target);
Form& HandToDeliveryEntry(const CustomerHandover& customer);

// The dialer: shows the name and number and runs modal; returns when the
// operator closes it.
using Dialer = std::function<void(const QString& name, const QString& number)>;
void SetDialer(Dialer target);
void RunDialer(const QString& name, const QString& number);

}  // namespace CustomerTargets
