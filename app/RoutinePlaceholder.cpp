#include "app/RoutinePlaceholder.h"

#include "core/hub/MainMenu.h"
#include "platform/Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct Entry {
  const char* window;
  const char* routine;
};
// Indexed by the Placeholders ids, so the rows must keep that enum's order, from PrintSchedules at
// 0 through InvoiceReport at 7.
const Entry kEntries[] = {
    {"frmPrintSchedules", "Print Delivery Schedules / Invoices"},
    {"frmWeekly", "View Scheduled Deliveries"},
    {"frmHolidays", "Create a Holidays List"},
    {"frmVehicle", "Create Delivery Vehicles"},
    {"frmServices", "Create/Modify Deliverable Products"},
    {"frmTaxForm", "Taxes Collected Report"},
    {"frmSalesReport", "Item Sales Report"},
    {"frmInvoiceReport", "Invoice Report"},
};
}  // namespace

RoutinePlaceholder::RoutinePlaceholder(const QString& windowName, const QString& routine)
    : Form(windowName, QStringLiteral("OmbrelDelivery")), routine_(routine) {}

void RoutinePlaceholder::Form_Load() {
  setWindowTitle(routine_);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(routine_ + QStringLiteral(" is not available yet."), this);
  text->setObjectName(QStringLiteral("lblNotYet"));
  auto* cmdMenu = new QPushButton(QStringLiteral("&Menu"), this);
  cmdMenu->setObjectName(QStringLiteral("cmdMenu"));
  layout->addWidget(text);
  layout->addWidget(cmdMenu);
  connect(cmdMenu, &QPushButton::clicked, this, [this] { cmdMenu_Click(); });
  resize(420, 140);
}

void RoutinePlaceholder::cmdMenu_Click() {
  MainMenu::ReturnFrom(*this);
}

// Only the eight ids instantiated below are defined, and each reads its own row of kEntries.
template <int Id>
Placeholder<Id>::Placeholder()
    : RoutinePlaceholder(QLatin1String(kEntries[Id].window), QLatin1String(kEntries[Id].routine)) {}

template class Placeholder<Placeholders::PrintSchedules>;
template class Placeholder<Placeholders::Weekly>;
template class Placeholder<Placeholders::Holidays>;
template class Placeholder<Placeholders::Vehicle>;
template class Placeholder<Placeholders::Services>;
template class Placeholder<Placeholders::TaxForm>;
template class Placeholder<Placeholders::SalesReport>;
template class Placeholder<Placeholders::InvoiceReport>;
