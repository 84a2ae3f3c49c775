#pragma once

#include "core/values/Money.h"
#include "masterdata/CustomerHandover.h"
#include "platform/Forms.h"
#include "scheduling/DeliveryEntry.h"

#include <QPoint>
#include <QStringList>
#include <array>
#include <vector>

class DataGrid;
class DatePicker;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

// "Delivery Creation": one delivery slip for the customer the customer window
// handed over: deliver-to address, date, time, frequency and vehicle, the
// item lines checked against the vehicle's load, perhaps from a template, and
// Store, which writes the delivery file and its items file under the slip
// number. Loaded at start-up and only hidden afterwards; every activation
// starts a new, empty slip.
class frmDelivery : public Form {
 public:
  frmDelivery();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload() override;

  // The customer hand-over: copies the customer into the public strings.
  static Form& TakeCustomer(const CustomerHandover& customer);

  QString AcctNo, Customer, Street, Address2, Address3, State, Address4, Tel;
  QString DeliveryFrequency;
  int LineCount = 0;
  Money Total;
  bool Recurring() const { return recurring_; }
  Money VehicleCapacity() const { return vehicleCapacity_; }

  // The lists other routines fill: sales items with their prices (same
  // order), non-priced items, vehicles (shown sorted, the first selected).
  void TakeItemLists(const QStringList& inventoriedNames, const QStringList& priceTexts,
                     const QStringList& nonInventoriedNames);
  void TakeVehicleList(const QStringList& names);

  // Set-up frame.
  void InitDeliveryLists();
  void PrepareNewDelivery();
  void EnableWorkDayChecks();
  void ShowCustomer();
  void ClearCustomerDisplay();
  void cmdShipToAddress_Click(int index);
  void DTShip_Change();
  void optRecurring_Click(int index);
  void lstFrequency_Click();
  void cmdInvoice_Click(int index);
  void txtReference_LostFocus();
  void cmdRedo_Click();
  void cmdExit_Click();
  void mnuSetup_Click();
  void mnuAccount_Click();
  void mnuItems_Click();
  void mnuNonInvoiced_Click();
  void HideAllFrames();
  bool Continue();

  // Items.
  void ClearInvoice();
  void RecalcTotal();
  void LoadVehicleCapacity();
  void cmdPost_Click(int index);
  void lstItems_Click();
  void cboNonPricedDescription_Click();
  void txtUnits_LostFocus(QLineEdit* box);
  void lstVehicles_Click();
  // True when the pop-up menu is shown.
  bool fgDelivery_MouseUp(bool rightButton, const QPoint& globalPos = QPoint());
  void mnuDeleteItem_Click();
  void fgDelivery_KeyPress(int code);

  // Slip number, templates, Store.
  void ReloadDeliveryNo();
  void txtDeliveryNo_LostFocus();
  void UpdateTemplateControls();
  void flstDeliveryTemplates_Click();
  void cmdTemplate_Click(int index);
  void LoadTemplate();
  void cmdStore_Click();
  BasicDiskRoutines::ChangeOutcome StoreDelivery();

  // Controls.
  QMenuBar* menuBar = nullptr;
  QAction *mnuAccount = nullptr, *mnuSetup = nullptr, *mnuItems = nullptr, *mnuNonInvoiced = nullptr,
          *mnuDeleteItem = nullptr;
  QMenu* mnupopup = nullptr;
  QGroupBox *fraSetup = nullptr, *fraItems = nullptr, *fraNonPriced = nullptr, *fraCustomer = nullptr,
            *fraMulti = nullptr, *fraTemplates = nullptr;
  QLineEdit* txtDeliveryNo = nullptr;
  QLabel* lblInvoiceNo = nullptr;
  QPushButton* cmdInvoice[5] = {};
  QLabel* lblAcctNo = nullptr;
  QLabel* lblAcct = nullptr;
  QLabel* lblCustomer[12] = {};
  QLineEdit* txtShipto[7] = {};
  QPushButton* cmdShipToAddress[2] = {};
  DatePicker* DTShip = nullptr;
  QLabel* lblShipping[2] = {};
  QListWidget* lstTime = nullptr;
  QRadioButton* optRecurring[2] = {};
  QListWidget* lstFrequency = nullptr;
  QListWidget* lstVehicles = nullptr;
  QCheckBox* ckCapacity = nullptr;
  QCheckBox* ckProduct = nullptr;
  QLineEdit* txtReference = nullptr;
  QCheckBox* ckMulti[8] = {};  // 1 Sunday to 7 Saturday
  QLabel* Label2[54] = {};
  QLabel* Label3[11] = {};
  QLabel* Label4[13] = {};
  QListWidget* lstItems = nullptr;
  QListWidget* lstPrice = nullptr;
  QLineEdit* txtUnits = nullptr;
  QComboBox* cboNonPricedDescription = nullptr;
  QLineEdit* txtNonPriced = nullptr;
  QPushButton* cmdPost[3] = {};
  QListWidget* flstDeliveryTemplates = nullptr;
  QPushButton* cmdTemplate[3] = {};
  QPushButton* cmdRedo = nullptr;
  QPushButton* cmdExit = nullptr;
  QPushButton* cmdStore = nullptr;
  DataGrid* fgDelivery = nullptr;
  QLineEdit* txtTotal = nullptr;

  // Where the capacity check reads the vehicles from.
  static std::vector<DeliveryEntry::VehicleLoad> ReadVehicleLoads();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSetupFrame();
  void BuildItemFrames();
  void BuildTemplateFrame();
  void FillItemLists();
  void CommonPostEnd();
  bool CheckSlipForStore();
  bool ValidateDeliveryNo();
  bool ValidateCustomer();
  void SetLine(int row, const QString& units, const QString& description, const QString& price,
               const QString& amount);
  std::array<bool, 7> TickedDays() const;
  void SelectVehicle(int row);

  bool recurring_ = false;
  Money vehicleCapacity_;
  bool slipFull_ = false;
};
