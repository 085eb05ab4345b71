// What the modes' rules are handed: dice over an engine draw exactly what the process-wide
// engine's helpers draw from the same seed (so a seeded game plays the same), and the store seen
// as values reads, writes, adds and batches as the store does.
#include "modes/rules_io.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/percent_roll.h"
#include "engine/random.h"
#include "engine/store.h"
#include "modes/store_values.h"

namespace {

TEST(EngineDice, DrawsWhatTheProcessEngineDrawsFromTheSameSeed) {
  for (uint32_t seed : {1u, 7u, 20261223u}) {
    SCOPED_TRACE(seed);
    std::mt19937 engine(seed);
    rules::EngineDice dice(engine);
    eng::seedRandom(seed);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(dice.between(-30, 30), eng::randomInt(-30, 30));
      ASSERT_EQ(dice.real(0.1, 2.1), eng::randomReal(0.1, 2.1));
      const float chance = static_cast<float>(i % 101);
      ASSERT_EQ(dice.percent(chance), percentRoll(chance));
    }
    // Empty ranges draw nothing, as the helpers do.
    EXPECT_EQ(dice.between(5, 4), 5);
    EXPECT_EQ(dice.real(3, 3), 3);
    EXPECT_EQ(engine(), eng::randomEngine()());
  }
}

TEST(StoreValues, ReadsWritesAndAddsAsTheStoreDoes) {
  eng::Store store;
  store.openInMemory();
  rules::StoreValues values(store);
  EXPECT_EQ(values.getInt("kcoin", 7), 7);
  EXPECT_EQ(values.getString("kListID", "none"), "none");
  values.batch([&] {
    values.setInt("kcoin", std::numeric_limits<int32_t>::max() - 1);
    values.setString("kListID", "Kt1|Kt2");
  });
  EXPECT_EQ(values.add("kcoin", 5), std::numeric_limits<int32_t>::max()) << "saturates";
  EXPECT_EQ(store.getInt("kcoin", 0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.getString("kListID", ""), "Kt1|Kt2");
  EXPECT_EQ(values.add("qTotalKill", -3), -3) << "a key never written starts at the default";
}

}  // namespace
