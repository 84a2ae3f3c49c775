/*
 * Builds the main menu: ten routine labels in three columns, a reschedule link, a menu bar with
 * set-up, exit, supply links and help, and a frame shown when the customer file is missing.
 * Form_Activate enables the routines only once the product, vehicle and customer files are
 * present, and opens the window that creates the first missing one. A click on a routine hides the
 * menu, records the choice in MenuChoice and shows that routine's window from RoutineWindows,
 * which the wiring fills at start-up.
 */
#include "app/frmStartup.h"

#include "app/RoutineWindows.h"
#include "core/entry/ApplicationRoutines.h"
#include "core/entry/FlexGrid.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "platform/MessageService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using ApplicationRoutines::Link;

namespace {

// Caption i labels routine i of RoutineWindows (0 Print through 9 Invoice Report), because
// lblSub_Click passes the index straight to RoutineWindow. Reordering these strings would open the
// wrong windows. The & letter gives each caption its Alt key.
const char* const kRoutineCaptions[10] = {
    "&Print Delivery Schedules / Invoices", "View &Scheduled Deliveries", "Create/Modify C&ustomer Data",
    "Create a &Holidays List",              "Create Delivery &Vehicles",  "S&chedule a Delivery",
    "Create/Modify &Deliverable Products",  "&Taxes Collected Report",    "&Item Sales Report",
    "Invoice &Report"};

// Heading 5 repeats heading 0 and is placed at the foot of the window, below the no-customer
// frame.
const char* const kHeadings[6] = {"Delivery Scheduling Routines", "Delivery Routines", "Data File Routines",
                                  "Reports",                      "Click on a Routine to Run it",
                                  "Delivery Scheduling Routines"};

// A flat button drawn like a left-aligned link with a hand cursor. A routine can then be clicked,
// tabbed to and reached by its Alt letter.
QPushButton* RoutineLabel(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setFlat(true);
  b->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

frmStartup::frmStartup() : Form(QStringLiteral("frmStartup"), QStringLiteral("OmbrelDelivery")) {}

Form& frmStartup::RoutineWindow(int index) { return RoutineWindows::Window(index); }

Form& frmStartup::SetupWindow() { return RoutineWindows::Window(RoutineWindows::Setup); }

void frmStartup::Form_Load() {
  setWindowTitle(QStringLiteral("Delivery Scheduling Main Menu"));
  auto* layout = new QVBoxLayout(this);

  menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);
  // Each menu answers an Alt letter that no routine of the window uses.
  QMenu* mnuFiles = menuBar->addMenu(QStringLiteral(" &Files"));
  mnuCreate = mnuFiles->addAction(QStringLiteral("Create/Modify"));
  mnuExit = mnuFiles->addAction(QStringLiteral("Exit"));
  QMenu* mnuOrder = menuBar->addMenu(QStringLiteral("&Order Forms"));
  QMenu* mnuDeluxeForms = mnuOrder->addMenu(QStringLiteral("Deluxe Business Forms"));
  mnuDeluxe = mnuDeluxeForms->addAction(QStringLiteral("Checks, Envelopes"));
  mnuDepositSlips = mnuDeluxeForms->addAction(QStringLiteral("Deposit Slips"));
  mnuPPaper = mnuOrder->addAction(QStringLiteral("Plain Paper"));
  mnuPPPaper = mnuOrder->addAction(QStringLiteral("Perfed Paper"));
  mnuGraytex = mnuOrder->addAction(QStringLiteral("Proposal Sets"));
  mnuAddress = mnuOrder->addAction(QStringLiteral("Mailing Labels"));
  mnuLabels = mnuOrder->addAction(QStringLiteral("Shipping Labels"));
  mnuHelp = menuBar->addAction(QStringLiteral("H&elp"));
  // Each action is paired with its handler here and bound in the loop below, where the lambda
  // keeps the member pointer.
  const std::pair<QAction*, void (frmStartup::*)()> actions[] = {
      {mnuCreate, &frmStartup::mnuCreate_Click},     {mnuExit, &frmStartup::mnuExit_Click},
      {mnuDeluxe, &frmStartup::mnuDeluxe_Click},     {mnuDepositSlips, &frmStartup::mnuDepositSlips_Click},
      {mnuPPaper, &frmStartup::mnuPPaper_Click},     {mnuPPPaper, &frmStartup::mnuPPPaper_Click},
      {mnuGraytex, &frmStartup::mnuGraytex_Click},   {mnuAddress, &frmStartup::mnuAddress_Click},
      {mnuLabels, &frmStartup::mnuLabels_Click},     {mnuHelp, &frmStartup::mnuHelp_Click}};
  for (const auto& [action, handler] : actions)
    connect(action, &QAction::triggered, this, [this, h = handler] { (this->*h)(); });

  for (int i = 0; i < 6; ++i) {
    Label1[i] = new QLabel(QLatin1String(kHeadings[i]), this);
    Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
  }
  for (int i = 0; i < 10; ++i) {
    lblSub[i] = RoutineLabel(QLatin1String(kRoutineCaptions[i]), this);
    lblSub[i]->setObjectName(QStringLiteral("lblSub_%1").arg(i));
    connect(lblSub[i], &QPushButton::clicked, this, [this, i] { lblSub_Click(i); });
  }
  // Its object name continues the Label1 headings as number 6, the one index that Label1_Click
  // answers.
  lblReschedule = RoutineLabel(QStringLiteral("(Reschedule and Delete)"), this);
  lblReschedule->setObjectName(QStringLiteral("Label1_6"));
  connect(lblReschedule, &QPushButton::clicked, this, [this] { Label1_Click(6); });

  QFont heading = Label1[0]->font();
  heading.setBold(true);
  heading.setPointSizeF(heading.pointSizeF() * 1.3);
  Label1[0]->setFont(heading);
  Label1[0]->setAlignment(Qt::AlignCenter);
  Label1[4]->setAlignment(Qt::AlignCenter);
  layout->addWidget(Label1[0]);
  layout->addWidget(Label1[4]);

  auto* columns = new QGridLayout;
  // Puts a bold heading in row 0 of a column and the given widgets in the rows below, in the order
  // given.
  auto addColumn = [&](int col, QLabel* title, std::initializer_list<QWidget*> items) {
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    columns->addWidget(title, 0, col);
    int row = 1;
    for (QWidget* w : items) columns->addWidget(w, row++, col);
  };
  // Delivery column: Schedule, View, Reschedule, Print. Data files column: Customers, Products,
  // Vehicles, Holidays. Reports column: Taxes, Item Sales, Invoice.
  addColumn(0, Label1[1], {lblSub[5], lblSub[1], lblReschedule, lblSub[0]});
  addColumn(1, Label1[2], {lblSub[2], lblSub[6], lblSub[4], lblSub[3]});
  addColumn(2, Label1[3], {lblSub[7], lblSub[8], lblSub[9]});
  // Row 5 lies below the longest column of four items, so extra height gathers under the labels.
  columns->setRowStretch(5, 1);
  layout->addLayout(columns);
  Label1[5]->setAlignment(Qt::AlignCenter);

  fraNoCustomerFound = new QGroupBox(QStringLiteral("No Customers Found"), this);
  auto* frame = new QGridLayout(fraNoCustomerFound);
  const char* const notes[3] = {"Click Goto and create Customer Records", "Your Customer file  was not Found",
                                "This is Normal the 1st time you use the Program"};
  for (int i = 0; i < 3; ++i) Label2[i] = new QLabel(QLatin1String(notes[i]), fraNoCustomerFound);
  // The notes are placed out of their array order: not found first, then normal the first time,
  // then the Goto advice.
  frame->addWidget(Label2[1], 0, 0, 1, 2);
  frame->addWidget(Label2[2], 1, 0, 1, 2);
  frame->addWidget(Label2[0], 2, 0, 1, 2);
  cmdGoto = new QPushButton(QStringLiteral("Goto"), fraNoCustomerFound);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), fraNoCustomerFound);
  frame->addWidget(cmdGoto, 3, 0);
  frame->addWidget(cmdCancel, 3, 1);
  connect(cmdGoto, &QPushButton::clicked, this, [this] { cmdGoto_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  layout->addWidget(fraNoCustomerFound);
  fraNoCustomerFound->hide();
  layout->addWidget(Label1[5]);

  resize(720, 420);
}

// Enables or disables lblSub first through last. The reschedule link follows routine 1, View
// Scheduled Deliveries, whenever 1 is in the range.
void frmStartup::enableRoutines(int first, int last, bool on) {
  for (int i = first; i <= last; ++i) lblSub[i]->setEnabled(on);
  if (first <= 1 && last >= 1) lblReschedule->setEnabled(on);
}

void frmStartup::Form_Activate() {
  // Only a file that is really missing asks for the first product, vehicle or
  // customer: one that cannot be looked at now (logged) is read, checked, by
  // the window that uses it.
  const auto missing = [](const QString& name) {
    return BasicDiskRoutines::LookUp(name) == BasicDiskRoutines::Presence::Missing;
  };
  // Routines 0 to 6 all start disabled, and only the first missing file's routine is enabled
  // again, checked in the order products, vehicles, customers; reports 7 to 9 are not touched. For
  // example, with no OMInventoriedItems.txt only Products is enabled, and its window opens at
  // once, hiding the menu.
  enableRoutines(0, 6, false);
  if (missing(QStringLiteral("/OMInventoriedItems.txt"))) {
    lblSub[6]->setEnabled(true);
    MsgBox(QStringLiteral("Create at least One Deliverable Product Now"));
    lblSub_Click(6);
    return;
  }
  if (missing(QStringLiteral("/Vehicles.txt"))) {
    lblSub[4]->setEnabled(true);
    MsgBox(QStringLiteral("Create at least One Delivery Vehicle Now"));
    lblSub_Click(4);
    return;
  }
  if (missing(QStringLiteral("/CustomerData.txt"))) {
    // A missing customer file opens no window by itself. The frame offers Goto (the customer
    // window) or Cancel, and only Customers is enabled.
    fraNoCustomerFound->show();
    lblSub[2]->setEnabled(true);
    return;
  }
  fraNoCustomerFound->hide();
  enableRoutines(0, 6, true);
}

void frmStartup::Form_Deactivate() { FlexGrid::UnhookGrid(); }

// Hides the menu before the routine's window shows. MenuChoice is set first, so it already holds
// the index by the time that window appears.
void frmStartup::lblSub_Click(int index) {
  Forms::HideForm(*this);
  OmbrelDeliveryMasterModule::MenuChoice = static_cast<qint16>(index);
  Forms::ShowForm(RoutineWindow(index));
}

void frmStartup::Label1_Click(int index) {
  // Only the reschedule link (6) acts, and it opens View Scheduled Deliveries, routine 1.
  if (index == 6) lblSub_Click(1);
}

void frmStartup::cmdGoto_Click() { lblSub_Click(2); }

// Cancel leaves the customer file missing but frees Products and Vehicles as well as Customers.
void frmStartup::cmdCancel_Click() {
  fraNoCustomerFound->hide();
  lblSub[4]->setEnabled(true);
  lblSub[6]->setEnabled(true);
}

void frmStartup::mnuCreate_Click() {
  LiveSettings().tabInfo = 0;
  Form& setup = SetupWindow();
  // The set-up window is shown before the menu hides, so the menu is never hidden with nothing
  // else on screen.
  Forms::ShowForm(setup);
  Forms::HideForm(*this);
}

void frmStartup::mnuExit_Click() { OmbrelDeliveryMasterModule::ExitApplication(); }

void frmStartup::orderFrom(const QStringList& lines, const QString& title, int link) {
  // With no lines, the link opens without a question. With lines, No in the Yes/No box stops it
  // and any other answer opens it.
  if (!lines.isEmpty() && MsgBox(lines.join(u'\n'), MsgButtons::YesNo, title) == MsgAnswer::No) return;
  ApplicationRoutines::OpenURL(ApplicationRoutines::LinkAddress(static_cast<Link>(link)));
}

// The forms and help items pass no lines, so they open their address straight away.
void frmStartup::mnuDeluxe_Click() { orderFrom({}, {}, static_cast<int>(Link::Checks)); }

void frmStartup::mnuDepositSlips_Click() { orderFrom({}, {}, static_cast<int>(Link::DepositSlips)); }

void frmStartup::mnuPPaper_Click() {
  orderFrom({QStringLiteral("Use Plain Paper for Reports (etc)"), QStringLiteral("Click Yes to connect to a Supplier")},
            QStringLiteral("Order Paper"), static_cast<int>(Link::PlainPaper));
}

void frmStartup::mnuPPPaper_Click() {
  orderFrom({QStringLiteral("Perforated Response Paper is used to create"),
             QStringLiteral("Invoices with a remittance Slip"), QStringLiteral("Click Yes to connect to a Supplier")},
            QStringLiteral("Order Paper"), static_cast<int>(Link::PerfedPaper));
}

void frmStartup::mnuGraytex_Click() {
  orderFrom({QStringLiteral("Graytex offers 2 and 3 part carbonless paper"),
             QStringLiteral("Suitable for creating a Proposal Form on which"),
             QStringLiteral("information can be hand written as well as printed"),
             QStringLiteral("Connect to Graytex Now")},
            QStringLiteral("Order Graytex Forms"), static_cast<int>(Link::Graytex));
}

void frmStartup::mnuAddress_Click() {
  orderFrom({QStringLiteral("30 to a Page Mailing Labels"), QStringLiteral("Click Yes to connect to a Supplier")},
            QStringLiteral("Order Paper"), static_cast<int>(Link::AddressLabels));
}

void frmStartup::mnuLabels_Click() {
  orderFrom({QStringLiteral("2 X 4 Shipping Labels"), QStringLiteral("Click YES to Connect to a Supplier")},
            QStringLiteral("Order Labels"), static_cast<int>(Link::ShippingLabels));
}

void frmStartup::mnuHelp_Click() { orderFrom({}, {}, static_cast<int>(Link::UserManual)); }
