#pragma once

#include "platform/Forms.h"


class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;

// The main menu, "Delivery Scheduling Main Menu": the hub from which every
// routine window opens. Each activation enables the routines whose data files
// exist and leads a new business through creating a product, then a vehicle,
// then its customers. Loaded hidden at start-up.
class frmStartup : public Form {
 public:
  frmStartup();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;

  void lblSub_Click(int index);
  void Label1_Click(int index);
  void cmdGoto_Click();
  void cmdCancel_Click();
  void mnuCreate_Click();
  void mnuExit_Click();
  void mnuDeluxe_Click();
  void mnuDepositSlips_Click();
  void mnuPPaper_Click();
  void mnuPPPaper_Click();
  void mnuGraytex_Click();
  void mnuAddress_Click();
  void mnuLabels_Click();
  void mnuHelp_Click();

  // The window each routine label opens, shown after the menu hides itself.
  static Form& RoutineWindow(int index);
  // The set-up window.
  static Form& SetupWindow();

  QPushButton* lblSub[10] = {};
  QLabel* Label1[6] = {};
  QPushButton* lblReschedule = nullptr;  // heading 6, "(Reschedule and Delete)"
  QGroupBox* fraNoCustomerFound = nullptr;
  QLabel* Label2[3] = {};
  QPushButton* cmdGoto = nullptr;
  QPushButton* cmdCancel = nullptr;
  QMenuBar* menuBar = nullptr;
  QAction *mnuCreate = nullptr, *mnuExit = nullptr, *mnuDeluxe = nullptr, *mnuDepositSlips = nullptr,
          *mnuPPaper = nullptr, *mnuPPPaper = nullptr, *mnuGraytex = nullptr, *mnuAddress = nullptr,
          *mnuLabels = nullptr, *mnuHelp = nullptr;

 private:
  void enableRoutines(int first, int last, bool on);
  void orderFrom(const QStringList& lines, const QString& title, int link);
};
