#pragma once

#include "masterdata/DialExchange.h"
#include "masterdata/SpeedNumbers.h"
#include "platform/Forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Call ...............": telephones a customer through the modem and hands
// the call to the telephone behind it, with ten speed-dial slots kept in
// SpeedNumbers.txt. The customer window shows it modal with the name and
// number set; hanging up closes the line and unloads the window.
class frmDialer : public Form {
 public:
  frmDialer();

  // Shows the dialer modal for the party and returns once it is unloaded.
  static void CallParty(const QString& name, const QString& number);

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;

  void ResetDialer();
  void LoadSpeedNumbers();
  // Writes the slots; false, with the operator told and the slots as the file
  // holds them, when the file could not be written.
  bool SaveSpeedNumbers();
  void ckDial1_Click();
  void cmdDialer_Click(int index);
  void cmdNewDial_Click();
  void cmdCancel_Click();
  void CancelDialing();
  void cmdHangup_Click();
  void cmdSpeedDialer_Click(int index);
  void cmdHelp_Click();

  // The exchange of the call being placed (tests shorten its wait).
  DialExchange& exchange() { return exchange_; }

  QLabel* lblName = nullptr;
  QLabel* lblNumber = nullptr;
  QCheckBox* ckDial1 = nullptr;
  QPushButton* cmdNewDial = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHangup = nullptr;
  QPushButton* cmdDialer[10] = {};
  QPushButton* cmdSpeedDialer[5] = {};
  QGroupBox* fraSpeedDial = nullptr;
  QLineEdit* txtDialer[2] = {};
  QPushButton* cmdHelp = nullptr;
  QGroupBox* fraHelp = nullptr;
  QLabel* Label2[4] = {};
  QLineEdit* Text1 = nullptr;

  QString SpeedDialName[SpeedNumbers::kSlots];
  QString SpeedDialNumber[SpeedNumbers::kSlots];
  quint8 SelectedSlot = 0;
  QString SavedName, SavedNumber;
  QString ModemReply;
  bool CancelDial = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The speed-dial file could not be read when the buttons were last filled
  // from it: they are not the file's, and are never saved over it.
  bool numbersUnread_ = false;
  void dialFinished(DialExchange::Outcome outcome, const QString& code);
  void showLineFailure();
  bool openLine();
  int portNumber() const;

  DialExchange exchange_;
};
