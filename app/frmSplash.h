#pragma once

#include "platform/Forms.h"

class ClickablePicture;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The first window the operator sees: the program's name, a short progress
// animation, Continue (the main menu once the set-up files exist, otherwise a
// welcome frame that explains the set-up), and the logo that opens the
// set-up window.
class frmSplash : public Form {
 public:
  frmSplash();

  void Form_Load() override;
  void Form_Activate() override;

  void Timer1_Timer();
  void cmdContinue_Click();
  void Image1_Click(int index);

  QLabel* lblProductName[4] = {};
  QLabel* lblVersion = nullptr;
  QLabel* lblNotice = nullptr;
  QLabel* lblRunning[3] = {};
  ClickablePicture* Image1[2] = {};
  QPushButton* cmdContinue = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QTimer* Timer1 = nullptr;
  QGroupBox* fraWelcome = nullptr;
};
