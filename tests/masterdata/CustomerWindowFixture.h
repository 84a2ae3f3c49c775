#pragma once

#include "core/hub/MainMenu.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "masterdata/CustomerFiles.h"
#include "masterdata/CustomerHandover.h"
#include "masterdata/frmCustomer.h"
#include "platform/Forms.h"
#include "platform/KeyFilter.h"
#include "tests/masterdata/CustomerTestData.h"
#include "tests/support/ProgramTest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace CustomerWindowTesting {

namespace M = OmbrelDeliveryMasterModule;
using namespace CustomerTestData;

// The customer window opened from the main menu on a data folder of its own.

// Delivery entry as the customer window sees it: a window that takes the customer.
class TakingWindow : public Form {
 public:
  TakingWindow() : Form(QStringLiteral("frmDelivery"), QStringLiteral("OmbrelDelivery")) {}
  CustomerHandover customer;
  int taken = 0;
};

const QString kEmptyText = QStringLiteral("Your Customer File is Empty\nCreate your First Customer Now");

class CustomerWindowTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetupSettings& s = LiveSettings();
    s.BusinessCity = QStringLiteral("Peoria");
    s.BusinessState = QStringLiteral("IL");
    s.BusinessZip = QStringLiteral("61602");
    s.BusinessPhone = QStringLiteral("309-555-1234");
    // Products and vehicles exist, so the main menu shows without sending the operator on.
    writeFile("/OMInventoriedItems.txt", QByteArray(104, ' '));
    writeFile("/Vehicles.txt", QByteArray(137, ' '));
    CustomerTargets::SetDeliveryEntry([](const CustomerHandover& h) -> Form& {
      TakingWindow& w = Forms::Get<TakingWindow>();
      w.customer = h;
      ++w.taken;
      return w;
    });
    CustomerTargets::SetDialer([this](const QString& name, const QString& number) {
      dialed.push_back({name, number});
    });
  }

  frmCustomer& window() { return Forms::Get<frmCustomer>(); }
  // Opens the window from the main menu as routine `choice` does.
  frmCustomer& open(int choice = 2) {
    M::MenuChoice = static_cast<qint16>(choice);
    Forms::ShowForm(window());
    return window();
  }
  // Opens the window on a missing customer file, answering its note.
  frmCustomer& openEmpty() {
    messages.expect(MsgAnswer::Ok);
    return open();
  }
  void typeIndividual(const QString& acct, const QString& first, const QString& last,
                      const QString& phone = QStringLiteral("309-555-0001")) {
    frmCustomer& w = window();
    if (w.lbLType->text() != QLatin1String("Individual")) w.cmdAcctType_Click();
    w.txtCustomer[0]->setText(acct);
    w.txtCustomer[8]->setText(first);
    w.txtCustomer[10]->setText(last);
    w.txtCustomer[6]->setText(phone);
  }
  CustomerRecord record(int n) {
    CustomerRecord r;
    CustomerRecords::CustomerLayout().decode(readFile("/CustomerData.txt").mid((n - 1) * 328, 328), r);
    return r;
  }
  QString shownWindow() {
    Form* active = Forms::ActiveForm();
    return active && active->isVisible() ? active->formName() : QString();
  }
  void writeFour() {
    writeFile("/CustomerData.txt", Customers({Person("A1", "Ann", "One"), Person("A2", "Bob", "Two"),
                                              Person("A3", "Cy", "Three"), Person("A4", "Di", "Four")}));
    writeFile("/ContractInfo.txt", Contracts(4));
    writeFile("/CycleInfo.txt", Cycles(4));
  }
  std::vector<std::pair<QString, QString>> dialed;
};

}  // namespace CustomerWindowTesting
