#include "modes/forge/forge_rules.h"

#include <algorithm>
#include <cmath>

#include "common/codec.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/log.h"
#include "engine/store.h"

namespace forge {

namespace {

constexpr const char* kLog = "forge";
// What a forge takes when no choice was ever handed over: one pine and one oak.
constexpr const char* kDefaultChoice = "0|1";

constexpr JudgementRule kPerfectRule{1.1f, 0.92f, 13, true, "perfect"};
constexpr JudgementRule kGoodRule{1.05f, 0.96f, 8, true, "good"};
constexpr JudgementRule kMissRule{1.0f, 1.0f, 0, false, "miss"};

}  // namespace

const Material* materialFromEntry(const std::string& entry) {
  if (entry.empty()) return nullptr;
  for (char c : entry)
    if (c < '0' || c > '9') return nullptr;
  return materialAt(codec::fieldToInt(entry));
}

ForgeStart startFor(const std::vector<int>& units) {
  ForgeStart start;
  start.units = units;
  int64_t indexSum = 0;
  for (int index : units) {
    const Material* m = materialAt(index);
    if (!m) continue;
    start.power += static_cast<float>(m->forgePower);
    if (m->index >= kFirstMineral) start.metal = true;
    indexSum += m->index;
  }
  start.rarity = start.power / 123456.0f;
  start.speed = saturateToInt32(100.0 + 5.0 * static_cast<double>(indexSum));
  return start;
}

ForgeStart consumeMaterials() {
  eng::Store& st = eng::store();
  std::vector<int> units;
  st.batch([&] {
    const std::string list = st.getString(keys::klistCraftMate, kDefaultChoice);
    st.setString(keys::klistCraftMate, "");
    for (const std::string& entry : codec::splitString(list, '|')) {
      const Material* m = materialFromEntry(entry);
      if (!m) {
        eng::logWarn(kLog, "\"" + entry + "\" in the chosen materials is no material; skipped");
        continue;
      }
      const int32_t stock = st.getInt(m->name, 1);
      st.setInt(m->name, stock > 0 ? stock - 1 : 0);
      units.push_back(m->index);
    }
  });
  return startFor(units);
}

Judgement judge(float pointerX, float markX, float markHalfWidth) {
  if (markX - 0.3f * markHalfWidth <= pointerX && pointerX <= markX + 0.3f * markHalfWidth)
    return Judgement::Perfect;
  if (markX - markHalfWidth <= pointerX && pointerX <= markX + markHalfWidth) return Judgement::Good;
  return Judgement::Miss;
}

const JudgementRule& ruleFor(Judgement j) {
  switch (j) {
    case Judgement::Perfect: return kPerfectRule;
    case Judgement::Good: return kGoodRule;
    case Judgement::Miss: break;
  }
  return kMissRule;
}

int speedAfterMiss(int speed) { return speed > 50 ? speed - 15 : speed; }

float finalPower(float power, int perfect, int good, int miss) {
  const double p = power;
  return static_cast<float>(p * (1 + 0.35 * perfect) * (1 + 0.15 * good) - 0.35 * miss * p);
}

int katanaPower(float finalPower) {
  if (!(finalPower > 0)) return 0;  // NaN too
  return saturateToInt32(finalPower);
}

}  // namespace forge
