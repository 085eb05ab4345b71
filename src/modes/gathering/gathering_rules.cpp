/*
 * Decides what gathering spawns, when it spawns and what a pick earns, working only on the values
 * and dice passed in. The ground selects the material group, the stored keys and the constants.
 * For a spawn, drawSpawnInterval gives the wait and drawKind an index into the list from kindsOf.
 * A pick goes through readSkill and afterPick, and recordPick is the one function here that
 * writes.
 */
#include "modes/gathering/gathering_rules.h"

#include "common/numbers.h"
#include "data/store_keys.h"

namespace gathering {

Ground groundFromMode(int32_t collectMode) {
  return collectMode == 0 ? Ground::Mine : Ground::Forest;
}

std::vector<const Material*> kindsOf(Ground ground) {
  const MaterialGroup group = ground == Ground::Forest ? MaterialGroup::Wood
                                                       : MaterialGroup::Mineral;
  std::vector<const Material*> kinds;
  // The pointers lead into kMaterials itself. Its order matters: drawKind treats the last entry of
  // a group as the rarest.
  for (const Material& m : kMaterials)
    if (m.group == group) kinds.push_back(&m);
  return kinds;
}

const char* levelKey(Ground ground) {
  return ground == Ground::Forest ? keys::lvWood : keys::lvMine;
}
const char* expKey(Ground ground) {
  return ground == Ground::Forest ? keys::lvWoodExp : keys::lvMineExp;
}

int64_t expNeeded(Ground ground, int32_t level) {
  // The level is widened before the product, so a level near the int32 top cannot overflow.
  return (ground == Ground::Forest ? 5 : 8) * int64_t{level};
}

Skill readSkill(const rules::Values& values, Ground ground) {
  Skill s;
  s.level = values.getInt(levelKey(ground), 1);
  s.exp = values.getInt(expKey(ground), 0);
  s.need = expNeeded(ground, s.level);
  return s;
}

// Relies on skill.need being filled in, as readSkill does. In the forest at level 3 the need is
// 15: 14 experience plus rank 4 makes 18, giving level 4, experience 0 and need 20. One pick
// raises the level by one at most.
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

void recordPick(rules::Values& values, Ground ground, const std::string& kind, int rank) {
  values.batch([&] {
    values.add(kind, 1);
    if (rank > 0) {
      const Skill before = readSkill(values, ground);
      const Skill after = afterPick(ground, before, rank);
      // An unchanged level is not written, so before the first level-up the key can stay unset.
      // That matters because readSkill defaults it to 1, but drawKind and bonusBurst to 0.
      if (after.level != before.level) values.setInt(levelKey(ground), after.level);
      values.setInt(expKey(ground), after.exp);
    }
    values.add(keys::qTotalMaterial, 1);
  });
}

DrawRange intervalDraw(Ground ground) {
  return ground == Ground::Forest ? DrawRange{1.2, 5.5} : DrawRange{2.0, 5.5};
}

float spawnInterval(Ground ground, double draw, int32_t level, int32_t rateLevel) {
  // In the mine, a draw of 4.0 at level 20 with rate level 4 gives (4 - 1) x 1.5 x 0.8 = 3.6 s.
  double base = draw - 0.05 * level;
  if (ground == Ground::Mine) base *= 1.5;
  const double seconds = base * (1 - 0.05 * rateLevel);
  // The comparison is written so that a NaN would also land on the floor.
  return seconds > kMinSpawnInterval ? static_cast<float>(seconds) : kMinSpawnInterval;
}

float drawSpawnInterval(Ground ground, const rules::Values& values, rules::Dice& dice) {
  const DrawRange range = intervalDraw(ground);
  const double draw = dice.real(range.lo, range.hi);
  return spawnInterval(ground, draw, values.getInt(levelKey(ground), 1),
                       values.getInt(keys::KupMateRate, 0));
}

float rarityChance(Ground ground, int test, int32_t mateUpgrade, int32_t storedLevel) {
  // Forest level 10 with upgrade 20 has a step of 5: test 1 wins at 2 + 5 = 7 percent, test 4 at
  // 22.
  const double step = (ground == Ground::Forest ? 0.5 : 0.1) * storedLevel;
  return static_cast<float>(0.1 * mateUpgrade + step * test);
}

bool rarityWins(float percent, rules::Dice& dice) { return dice.real(0, 100) < percent; }

int drawKind(Ground ground, int kinds, const rules::Values& values, rules::Dice& dice) {
  // An empty list also yields 0, so the caller must make sure there is a kind to index.
  if (kinds < 2) return 0;
  const int32_t upgrade = values.getInt(keys::KupMateC, 0);
  const int32_t level = values.getInt(levelKey(ground), 0);
  // Each test runs only if the rarer ones lost. With five kinds, tests 1 to 4 stand for indices 4
  // to 1; if test 1 has 7 percent and test 2 has 12, index 3 comes up in 0.93 x 12, about 11
  // percent.
  for (int i = 1; i < kinds; ++i)
    if (rarityWins(rarityChance(ground, i, upgrade, level), dice)) return kinds - i;
  return 0;
}

// Forest level 7 gives 10 to 15 spawns.
int32_t bonusBurst(const rules::Values& values, rules::Dice& dice) {
  return saturatingAdd(dice.between(3, 8), values.getInt(keys::lvWood, 0));
}

}  // namespace gathering
