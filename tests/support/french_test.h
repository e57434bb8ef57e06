#pragma once
// A test without a display whose texts are the French ones as written (the
// keys of the translation tables), in a throw-away home.

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings_language.h"
#include "support/temp_home.h"

namespace testsupport {

class FrenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
  }
  void TearDown() override { Loc::testing::Reset(); }

  TempHome home_;
};

}  // namespace testsupport
