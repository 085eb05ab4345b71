/*
 * Turns stored levels and upgrades into the numbers gathering runs on, keeping no state between
 * calls. readSkill loads a Skill and afterPick returns the advanced copy, which the caller must
 * store itself. For the spawn timer, intervalDraw gives the range, drawSpawnInterval draws from it
 * and spawnInterval does the arithmetic without any randomness.
 */
#include "modes/gathering/gathering_rules.h"

#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/random.h"
#include "engine/store.h"

namespace gathering {

Ground groundFromMode(int32_t collectMode) { return collectMode == 0 ? Ground::Mine : Ground::Forest; }

// Table order carries meaning: pickMate pays by place in this list, and getRandomMate treats the
// last entry as the rarest.
std::vector<const Material*> kindsOf(Ground ground) {
  const MaterialGroup group = ground == Ground::Forest ? MaterialGroup::Wood : MaterialGroup::Mineral;
  std::vector<const Material*> kinds;
  for (const Material& m : kMaterials)
    if (m.group == group) kinds.push_back(&m);
  return kinds;
}

const char* levelKey(Ground ground) { return ground == Ground::Forest ? keys::lvWood : keys::lvMine; }
const char* expKey(Ground ground) { return ground == Ground::Forest ? keys::lvWoodExp : keys::lvMineExp; }

int64_t expNeeded(Ground ground, int32_t level) {
  return (ground == Ground::Forest ? 5 : 8) * int64_t{level};
}

Skill readSkill(const eng::Store& store, Ground ground) {
  Skill s;
  s.level = store.getInt(levelKey(ground), 1);
  s.exp = store.getInt(expKey(ground), 0);
  s.need = expNeeded(ground, s.level);
  return s;
}

// In the forest at level 2 with 8 experience, rank 4 makes 12, past the need of 10: level 3,
// experience 0, need 15. One pick raises at most one level.
Skill afterPick(Ground ground, Skill skill, int rank) {
  Skill next = skill;
  next.exp = saturatingAdd(skill.exp, rank);
  if (next.exp >= skill.need) {
    next.level = saturatingAdd(skill.level, 1);
    next.exp = 0;
  }
  next.need = expNeeded(ground, next.level);
  return next;
}

DrawRange intervalDraw(Ground ground) {
  return ground == Ground::Forest ? DrawRange{1.2, 5.5} : DrawRange{2.0, 5.5};
}

// A forest draw of 3.0 at level 20 with rateLevel 2 gives (3.0 - 1.0) x 0.9 = 1.8 s; the mine
// makes it 2.7 s.
float spawnInterval(Ground ground, double draw, int32_t level, int32_t rateLevel) {
  double base = draw - 0.05 * level;
  if (ground == Ground::Mine) base *= 1.5;
  const double seconds = base * (1 - 0.05 * rateLevel);
  // The comparison is written so that a NaN would also land on the floor.
  return seconds > kMinSpawnInterval ? static_cast<float>(seconds) : kMinSpawnInterval;
}

float drawSpawnInterval(Ground ground, const eng::Store& store) {
  const DrawRange range = intervalDraw(ground);
  const double draw = eng::randomReal(range.lo, range.hi);
  return spawnInterval(ground, draw, store.getInt(levelKey(ground), 1), store.getInt(keys::KupMateRate, 0));
}

float rarityChance(Ground ground, int test, int32_t mateUpgrade, int32_t storedLevel) {
  const double step = (ground == Ground::Forest ? 0.5 : 0.1) * storedLevel;
  return static_cast<float>(0.1 * mateUpgrade + step * test);
}

}  // namespace gathering
