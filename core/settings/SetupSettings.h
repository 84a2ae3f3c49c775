#pragma once

#include "core/values/Money.h"

#include <QImage>
#include <QString>
#include <QtGlobal>
#include <functional>

// The live settings of the business: what the set-up window shows and edits.
// They exist from start-up to the end of the run, hold their values whether or
// not the set-up window is open, and every reader takes the value at the
// moment it needs it, so a change takes effect before it is saved. The set-up
// window binds its controls to these members; they carry its controls' names.
struct SetupSettings {
  // Business data (MyBusinessData.txt), shown in txtBusiness(0) to txtBusiness(8).
  QString BusinessName, BusinessAddress1, BusinessAddress2, BusinessCity, BusinessState, BusinessZip,
      BusinessPhone, BusinessContact, BusinessTaxId;
  QString txtBusiness[9];

  // Print colours (PrintColors.txt). Colours are 0x00BBGGRR, 0 is black.
  quint32 txtBorders = 0;  // border and frame colour
  quint32 txtData = 0;     // heading and total text colour
  quint32 BorderColor = 0;  // the colour last chosen for printing
  QString lblFont = QStringLiteral("Arial");
  bool PrintInColor = true;  // line 4 of PrintColors.txt, kept as read
  quint8 PrintCopies = 3;
  QString cboCopies = QStringLiteral("3");

  // Taxes (TaxSettings.txt).
  QString cboTaxHeading1 = QStringLiteral("Sales Tax");
  QString cboTaxHeading2 = QStringLiteral("Tax");
  QString cboRate1 = QStringLiteral("4.0");
  QString cboRate2 = QStringLiteral("4.0");
  quint8 ckApply1stTax = 0;
  quint8 ckApply2ndTax = 0;

  // Delivery settings (DeliverySettings.txt). Check boxes are 1 ticked, 0 not.
  quint8 ckColor = 0;  // headings and totals printed in colour
  quint8 ckDelete = 1;  // one-time deliveries dated before today are deleted
  quint8 ckApplyGraduated = 0;
  quint8 ckOnDay = 1;  // recurring monthly-or-longer deliveries keep their weekday
  quint8 ckPopulateInvoices = 0;
  quint8 ckDeliveryCharge = 0;
  bool optPlain = true;
  bool optReturn = false;  // invoices on perforated paper with a remittance slip
  QString txtGradulated[2] = {Money().toCurrencyText(), Money().toCurrencyText()};
  QString txtDeliveryCharge = Money().toCurrencyText();

  // Prompts (Prompts.txt) as the set-up window's check boxes show them.
  quint8 ckPrompts = 1;
  quint8 ckAlarms = 1;

  // Work week (WorkDays.txt) as the set-up window's option buttons show it.
  bool optMF = true, optMS = false, optSF = false, optSS = false;

  // Company logo (CompanyLogo.txt, LogoSettings.txt).
  QString LogoPath;
  QImage Image2;           // the logo as loaded from disk
  QImage Image3;           // the logo at its print size ...
  float Image3Width = 1440;   // ... in twips
  float Image3Height = 1440;

  // Address style of the business and its customers.
  QString cmdAddress = QStringLiteral("USA Style Address");

  // Modem (Phone.txt).
  bool PhoneDaisyChained = false;
  quint8 ckPhone = 0;
  qint16 ModemPort = 0;
  QString txtModemPort = QStringLiteral("0");

  int tabInfo = 0;
};

// The one set of live settings of the run.
SetupSettings& LiveSettings();

// Loading and saving the set-up files. Every loader gives the default for a
// missing file and for each value that is missing or of the wrong kind; every
// saver replaces its file in one step, then deals with the copy under "/Backup".
// A file that cannot be looked at or read when it is loaded is shown with the
// defaults too, but is not missing: its saver then writes nothing and fails
// (NotReadWhenLoaded), until a load reads it.
namespace SetupFiles {

// The set-up files whose savers copy a control's value into the variable it
// stands for before writing.
enum class Owner { BusinessData, Prompts, PrintColors, DeliverySettings, WorkDays, Phone };

// Commits the controls of one file's saver to their variables:
//   BusinessData      txtBusiness(0..8)       -> the nine business strings
//   Prompts           ckAlarms, ckPrompts     -> AlarmsOn, PromptsOn
//   PrintColors       cboCopies               -> PrintCopies (a whole number 1 to 5; other text keeps
//                                                PrintCopies and the box shows it again)
//                     txtBorders              -> BorderColor
//   DeliverySettings  optReturn               -> optPlain (the other button of the pair)
//   WorkDays          optMF/optMS/optSF/optSS -> WorkDays
//   Phone             ckPhone                 -> PhoneDaisyChained
// Each saver calls it for its own file; the set-up window's save calls
// CommitAllControls() first, so Settings.txt and the set-up files receive the
// same values.
void CommitControls(Owner owner);
void CommitAllControls();

void LoadBusinessData();
void ShowBusinessData();  // txtBusiness(i) := business field i + 1
bool SaveBusinessData();  // business field i + 1 := txtBusiness(i), then the file
void LoadPrompts();
bool SavePrompts();
void LoadPrintColors();
bool SavePrintColors();
void LoadTaxSettings();
bool SaveTaxSettings();
void LoadLogo();
// Stores a logo: its print size (LogoSettings.txt), then its file name
// (CompanyLogo.txt). False when either could not be written, `failedFile`
// then naming it; the size is then taken back, so the logo stored before
// stays the one in use.
bool SaveLogoFile(const QString& fileName, QString* failedFile = nullptr);
void LoadLogoSettings();
bool SaveLogoSettings();
void LoadDeliverySettings();
bool SaveAppSettings();
void LoadWorkDays();
bool SaveWorkDay();
void SelectWorkWeek(int code);  // the option buttons and WorkDays
void LoadPhoneSettings();
bool SavePhoneSettings();

// Every set-up file in the order the set-up window loads them at start-up.
void LoadSetupFiles();

// Called after a loader changed live settings that a window shows (the
// business data, the delivery settings' read-back after a save): the set-up
// window shows them again.
void SetReloadedHook(std::function<void()> hook);

// Whether the set-up file ("Prompts.txt") could not be looked at or read when
// it was last loaded: its saver leaves it as it is.
bool NotReadWhenLoaded(const QString& file);

}  // namespace SetupFiles

// The logo's print size as the set-up window's arrows change it, in twips,
// 50 at a step. The width stays within 360 to 1800 and wraps at both ends;
// the height wraps at the same ends but can reach one step beyond them.
namespace LogoSize {
inline constexpr float kStep = 50, kSmallest = 360, kLargest = 1800;
float Narrower(float width);
float Wider(float width);
float Lower(float height);
float Taller(float height);

}  // namespace SetupFiles
