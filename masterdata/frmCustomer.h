#pragma once

#include "masterdata/CustomerRecords.h"
#include "platform/Forms.h"

#include <QSet>

class DataGrid;
class TextReader;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class SortedListModel;

// "Customer Selection": one customer of CustomerData.txt at a time, entered,
// changed, added and deleted here; the chosen one goes on to delivery entry
// or the dialer. Loaded hidden at start-up; every activation re-reads the
// customer file.
class frmCustomer : public Form {
 public:
  frmCustomer();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload() override;

  // The address style every customer address follows (the set-up's caption).
  static bool USAStyle() { return CustomerRecords::USAStyle(); }
  // The name shown for the customer on screen.
  QString CurrentCustomer;

  void SaveCustomer();
  void DisplayCustomerRecord();
  void SetAccountType(const QString& type);
  void ClearCustomerFields();
  void StartFirstCustomer();
  bool AddNewCustomer();
  void LoadStatesList();
  // Fills the states box with the first 50 entries of a list.
  void FillStatesList(TextReader& in);
  void EnableNavButtons(bool on);
  void EnableFindButtons(bool on);
  void LoadCustomerLists();
  void AddCityToList(const QString& city);
  // The account list's entry of record `recordNo` as the record now reads.
  void SetAccountEntry(int recordNo, const CustomerRecord& record);
  // Shows record n: how every move to another customer ends.
  void ShowCustomer(int recordNo);

  void mnuAdd_Click();
  void mnuDelete_Click();
  void mnuPrint_Click();
  void mnuAux_Click();
  void cmdNew_Click();
  void cmdAcctType_Click();
  void cmdCustomer_Click(int index);
  void Image1_Click(int index);
  void txtCustomer_GotFocus(int index);
  void txtCustomer_LostFocus(int index);

  // Navigation, auto-advance, the account list and the search.
  void cmdNav_Click(int index);
  void Timer1_Timer();
  void Slider1_Change();
  void Label2_Click(int index);
  void Command1_Click(int index);
  void cboAccounts_Change();
  void cboAccounts_KeyDown(int keyCode);
  void cboAccounts_Click(int index);
  void cboAccounts_LostFocus();
  void HideSearchFrame();
  void cmdHideSearch_Click();
  void cmdClearSearch_Click();
  void optSearch_Click(int index);
  void cmdStartSearch_Click();
  // The hit count after the search.
  int SearchCustomers(int field, const QString& text, bool listMode, int hitCount);
  void cmdRetry_Click();
  // Button 2 is the right button; row is the grid row clicked (0 the heading,
  // -1 none); the pop-up menu opens at `at` on the screen.
  void fgCustomersFound_MouseUp(int button, int row, const QPoint& at);
  void mnuSelect_Click();
  void ShowCustomerList();
  void cmdPrintCustomers_Click();

  // The auxiliary data screen.
  void SetAuxAccountLabel();
  void LoadAuxHeadings();
  void LoadAuxData();
  bool SaveAuxData();
  void ClearAuxBoxes();
  void ReloadAuxAccount();
  void cmdSaveAux_Click(int index);
  void txtAux_DblClick(int index);
  void txtHeading_DblClick(int index);

  // The customer on screen and the customers in the file.
  int RecPointer() const { return recPointer_; }
  int RecCount() const { return recCount_; }
  bool SaveOK() const { return saveOK_; }

  // Entry part. txtCustomer(4) does not exist.
  QLineEdit* txtCustomer[12] = {};
  QComboBox* cboTitle = nullptr;
  QComboBox* cboCity = nullptr;
  QComboBox* cboStates = nullptr;
  QComboBox* cboAccounts = nullptr;
  QLineEdit* txtAdd3 = nullptr;
  QLineEdit* txtAdd4 = nullptr;
  QGroupBox* fraUSAddress = nullptr;
  QGroupBox* fraIntAddress = nullptr;
  QLabel* lbLType = nullptr;
  QLabel* Label2[41] = {};
  QPushButton* cmdAcctType = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* cmdCustomer[14] = {};  // 0 Menu, 1 Select, 13 Cancel Add New
  ClickablePicture* Image1[2] = {};   // 1: call the customer
  QPushButton* cmdNav[10] = {};       // 0 to 6 and 9
  QPushButton* Command1[4] = {};
  QTimer* Timer1 = nullptr;
  QSlider* Slider1 = nullptr;
  QGroupBox* fraSearch = nullptr;
  QRadioButton* optSearch[9] = {};
  QLineEdit* txtSearchfor = nullptr;
  QPushButton *cmdStartSearch = nullptr, *cmdClearSearch = nullptr, *cmdHideSearch = nullptr;
  QLabel* Label5[3] = {};
  QGroupBox* fraCustomersFound = nullptr;
  DataGrid* fgCustomersFound = nullptr;
  QPushButton *cmdRetry = nullptr, *cmdPrintCustomers = nullptr;
  QLabel* Label4[3] = {};
  QMenu* mnupopup = nullptr;
  QAction* mnuSelect = nullptr;
  // The auxiliary data screen.
  QGroupBox* fraAux = nullptr;
  QLabel* lblAccount = nullptr;
  QLineEdit* txtHeading[6] = {};
  QPlainTextEdit* txtAux[6] = {};
  QLabel* lblClear[6] = {};
  QLabel* Label3[16] = {};
  QCheckBox* ckSaveAux = nullptr;
  QPushButton* cmdSaveAux[9] = {};  // 0, 2 to 8
  QGroupBox* fraBig = nullptr;
  QPlainTextEdit* txtBig = nullptr;
  QLabel* lblEditing = nullptr;
  QMenuBar* menuBar = nullptr;
  QAction *mnuAdd = nullptr, *mnuDelete = nullptr, *mnuPrint = nullptr, *mnuAux = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WriteCustomerRecord();
  void EnterEmptyFileState();
  // A change of the customer files waits for the next start: the window
  // shows what it shows but writes nothing by record number until then.
  // Makes the window write nothing for the run; `why` ends a refused save's message.
  void HoldUntilNextStart(const QString& why);
  void CancelAddNew();
  void PrefillFromBusiness();
  CustomerRecords::CustomerBoxes Boxes() const;
  void SetComboText(QComboBox* box, const QString& text);

  void AutoAdvanceOff();
  void HookCustomerGrid();
  void ShowNormalView();
  void SetAuxCaption(const QString& caption);
  void BuildNavigation();
  void BuildSearch();
  void BuildAuxScreen();
  // Shows a customer chosen from the list or the grid: a number that is no
  // longer a record of the file shows nothing; a new customer not yet written is dropped.
  void ShowChosen(int recordNo);
  void DropPendingNew();
  // Asks whether a duplicate account number is to be replaced: true when the
  // operator chose to, and the box was emptied.
  bool AskDuplicateAccount();

  int recPointer_ = 1;
  int recCount_ = 0;
  bool saveOK_ = false;
  bool held_ = false;
  QString heldWhy_;
  // A customer started by Add New waits at recCount_ + 1 until its first save.
  bool addPending_ = false;
  // The operator has typed or chosen something since the record was shown or started.
  bool touched_ = false;
  // The customer as shown (or as started by Add New); the fields a save does
  // not set come from it.
  CustomerRecord shown_;
  ContractRecord contractRec_;
  CycleRecord cycleRec_;
  // The file ("The Contract File") whose record of the shown customer could
  // not be read: the customer is not saved from what is shown until it is
  // shown again from a file that can be read.
  QString unreadRecords_;
  // The account number could not be checked against the other customers
  // (the customer file could not be read): checked again before a save.
  bool accountUnchecked_ = false;
  SortedListModel* cityModel_ = nullptr;
  SortedListModel* accountModel_ = nullptr;
  QSet<QString> cities_;
  // Delete or Backspace in the account list: the next change is not completed.
  bool noCompletion_ = false;
  int bigBoxIndex_ = 0;
};
