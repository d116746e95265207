/*
** A GoogleTest fixture for tests that use the stand-in host: each test
** starts with every entry answered, no events, recording on, guarded
** strings with the guard behind, and leaves the host so, with its strings
** released.
*/
#ifndef KEL_TESTS_HOST_FIXTURE_H
#define KEL_TESTS_HOST_FIXTURE_H

#include <gtest/gtest.h>

#include "host/stand_in_host.h"

inline void ResetStandInHost() {
  HostSetLean(false);
  HostSetGuardSide(kHostGuardBehind);
  HostResetEntries();
  HostClearEvents();
  HostSetRecording(true);
}

class StandInHostTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStandInHost(); }
  void TearDown() override {
    HostReleaseStrings();
    ResetStandInHost();
  }
};

#endif
