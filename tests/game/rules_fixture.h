// Shared by the play modes' rules tests: the rules are handed the real in-memory store and dice
// over a Mersenne Twister of the test's own seed, as the scenes hand them the game's.
#pragma once

#include <random>

#include <gtest/gtest.h>

#include "engine/store.h"
#include "modes/rules_io.h"
#include "modes/store_values.h"

namespace rulestest {

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::store().openInMemory(); }

  rules::StoreValues values{eng::store()};
  std::mt19937 engine{20261223};
  rules::EngineDice dice{engine};
};

}  // namespace rulestest
