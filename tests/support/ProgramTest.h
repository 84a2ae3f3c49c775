#pragma once

#include "tests/support/DataFolderTest.h"
#include "tests/support/ScriptedMessages.h"

// A test of the running program: a data folder of its own, scripted prompts,
// window layouts kept in the data folder, and an exit routine whose end is
// recorded instead of ending the test program. Windows left loaded are
// unloaded and the shared switches reset afterwards.
class ProgramTest : public DataFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Deletes the windows that unloads left for the event loop.
  static void ProcessDeletes();

  ScriptedMessages messages;
  int programEnds = 0;
};
