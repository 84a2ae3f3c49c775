#pragma once

#include "platform/Forms.h"

class ClickablePicture;
class PrintCanvas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Ombrel Delivery Setup": the business data and every option of the program.
// Loaded hidden first of all windows at start-up and kept to the end of the
// run; each control shows one member of the live settings and changes it the
// moment it is edited, so every reader sees the change before it is saved.
class frmSetup : public Form {
 public:
  frmSetup();
  ~frmSetup() override;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;

  // Tabs, business data, address style, save and return.
  void Image1_Click(int index);
  void cmdAddress_Click();
  // Derives the style from the stored business data and applies it; the
  // focus moves to the postal code in USA style only when asked.
  void SetAddressStyle(bool moveFocus = true);
  void Image4_Click();
  void Image5_Click();
  void FillCopiesList();
  void cmdQuit_Click();

  // Taxes, caller ID, work week, deliveries.
  void FillTaxLists();
  void optMF_Click();
  void optMS_Click();
  void optSF_Click();
  void optSS_Click();
  void ckCallerID_Click();
  void cmdGraduatedTax_Click(int index);
  void txtDeliveryCharge_LostFocus();

  // Colours, font and logo.
  void cmdChange_Click(int index);
  void ShowTextColorSample();
  void cmdLogo_Click(int index);
  void UpDown3_DownClick();
  void UpDown3_UpClick();
  void UpDown2_UpClick();
  void UpDown2_DownClick();
  void PrintLogoSampleFrame(PrintCanvas& canvas, qint16 page);

  // Shows every live setting in its control (signals blocked).
  void ShowSettings();
  void ShowModemDevice();

  QTabWidget* tabInfo = nullptr;
  QTabWidget* SSTab2 = nullptr;
  ClickablePicture* Image1[2] = {};
  QLineEdit* txtBusiness[9] = {};
  QLabel* lblAddress[7] = {};
  QLabel* lblPostal = nullptr;
  QPushButton* cmdAddress = nullptr;
  ClickablePicture* Image4 = nullptr;
  ClickablePicture* Image5 = nullptr;
  QPushButton* cmdQuit = nullptr;

  QCheckBox* ckColor = nullptr;
  ClickablePicture* txtBorders = nullptr;
  ClickablePicture* txtData = nullptr;
  QLabel* lblFont = nullptr;
  QPushButton* cmdChange[3] = {};
  QComboBox* cboCopies = nullptr;
  QRadioButton* optPlain = nullptr;
  QRadioButton* optReturn = nullptr;

  QComboBox* cboTaxHeading1 = nullptr;
  QComboBox* cboTaxHeading2 = nullptr;
  QComboBox* cboRate1 = nullptr;
  QComboBox* cboRate2 = nullptr;
  QCheckBox* ckApply1stTax = nullptr;
  QCheckBox* ckApply2ndTax = nullptr;
  QCheckBox* ckApplyGraduated = nullptr;
  QPushButton* cmdGraduatedTax[3] = {};
  QGroupBox* fraGraduated = nullptr;
  QLineEdit* txtGradulated[2] = {};

  QCheckBox* ckCallerID = nullptr;
  QLabel* lblCallid = nullptr;
  QCheckBox* ckPhone = nullptr;
  QLineEdit* txtModemPort = nullptr;
  QLabel* lblModemDevice = nullptr;  // the device the COM number stands for

  QRadioButton* optMF = nullptr;
  QRadioButton* optMS = nullptr;
  QRadioButton* optSF = nullptr;
  QRadioButton* optSS = nullptr;
  QCheckBox* ckOnDay = nullptr;

  QCheckBox* ckPopulateInvoices = nullptr;
  QCheckBox* ckDelete = nullptr;
  QCheckBox* ckDeliveryCharge = nullptr;
  QLineEdit* txtDeliveryCharge = nullptr;

  QCheckBox* ckAlarms = nullptr;
  QCheckBox* ckPrompts = nullptr;

  QLabel* Image2 = nullptr;
  QLabel* Image3 = nullptr;
  QPushButton* cmdLogo[7] = {};
  QPushButton* UpDown3[2] = {};  // narrower, wider
  QPushButton* UpDown2[2] = {};  // taller, lower
  QLabel* Label2[4] = {};

  // The picture file "Find" chose and "&Store" has not stored yet.
  const QString& chosenLogo() const { return chosenLogo_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyAddressStyle(bool usa, bool moveFocus);
  void showColor(ClickablePicture* swatch, quint32 bgr);
  void showLogo();
  void stepLogo(float& size, float (*step)(float));
  bool saveStep(bool ok, const QString& file);
  void refuse(const QString& text, const QString& title, QWidget* box, int tab, int subTab);

  QString chosenLogo_;
};
