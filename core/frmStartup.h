#pragma once

#include <Forms.h>

class QMenuBar;

// The main menu, "Delivery Scheduling Main Menu": the hub from which every
// routine window opens. Loaded hidden at start-up.
class frmStartup : public Form {
 public:
  frmStartup();

  void Form_Load() override;

  void mnuExit_Click();

 private:
  QMenuBar* menuBar_ = nullptr;
};
