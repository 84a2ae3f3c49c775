/*
 * Builds the main menu window when it loads: a menu bar with one Files menu, whose Exit item ends
 * the program through OmbrelDeliveryMasterModule::ExitApplication.
 */
#include "frmStartup.h"

#include "OmbrelDeliveryMasterModule.h"

#include <QMenuBar>
#include <QVBoxLayout>

frmStartup::frmStartup() : Form(QStringLiteral("frmStartup"), QStringLiteral("Ombrel")) {}

void frmStartup::Form_Load() {
  setWindowTitle(QStringLiteral("Delivery Scheduling Main Menu"));
  auto* layout = new QVBoxLayout(this);
  menuBar_ = new QMenuBar(this);
  // setMenuBar puts the bar above the layout's contents rather than in them.
  layout->setMenuBar(menuBar_);
  QMenu* mnuFiles = menuBar_->addMenu(QStringLiteral(" Files"));
  QAction* mnuExit = mnuFiles->addAction(QStringLiteral("Exit"));
  connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
  resize(640, 480);
}

void frmStartup::mnuExit_Click() { OmbrelDeliveryMasterModule::ExitApplication(); }
