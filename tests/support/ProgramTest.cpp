/*
 * A fixture for tests of the running program. SetUp builds the data folder first, installs the
 * scripted message service and points window layouts into the folder. It records program ends
 * instead of exiting and wires the windows. TearDown undoes this, unloading windows and running
 * their deferred deletes before it puts the shared module switches back to fixed values.
 */
#include "tests/support/ProgramTest.h"

#include "app/Wiring.h"
#include "core/files/CheckedFiles.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"
#include "core/settings/SetupSettings.h"
#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "platform/SingleInstance.h"
#include "scheduling/DeliverySlipRoutines.h"

#include <QCoreApplication>
#include <QEvent>

void ProgramTest::SetUp() {
  // The base runs first, so path() already refers to this test's data folder.
  DataFolderTest::SetUp();
  InstallMessageService(&messages);
  Wiring::UseLayoutFile(path("/WindowLayout.ini"));
  OmbrelDeliveryMasterModule::SetProgramEnd([this] { ++programEnds; });
  Forms::SetCloseBoxHandler(OmbrelDeliveryMasterModule::ExitApplication);
  Wiring::WireWindows();
}

void ProgramTest::TearDown() {
  OmbrelDeliveryMasterModule::SetProgramEnd({});
  Forms::UnloadAll();
  // Unloaded windows are only scheduled for deletion; they are deleted here, while the message
  // service is still installed.
  ProcessDeletes();
  Forms::SetCloseBoxHandler({});
  LayoutStore::SetFile(QString());
  SingleInstance::Release();
  DeliverySlipRoutines::SetPastDeliveryHandler({});
  namespace M = OmbrelDeliveryMasterModule;
  M::ReservedSetting = 8;
  M::WorkDays = 5;
  M::AlarmsOn = true;
  M::PromptsOn = true;
  M::CallerIdOn = false;
  M::MenuChoice = 0;
  LiveSettings() = SetupSettings{};
  // Checked before the service is removed, so a scripted answer that no prompt consumed fails the
  // test.
  EXPECT_EQ(messages.pending(), 0) << "scripted answers left unused";
  InstallMessageService(nullptr);
  DataFolderTest::TearDown();
}

void ProgramTest::ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
