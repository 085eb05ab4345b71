// The tower's fight: one slime at a time bouncing on its spot, the katana's attack patterns, and
// what a kill starts (the next slime after f seconds, the katana home in f seconds).
#include <array>

#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "data/mons_dao.h"
#include "engine/actions.h"
#include "engine/random.h"
#include "modes/battle/slime_stats.h"
#include "modes/tower/play_tower.h"

namespace {

// A turn of the sweeping patterns: an absolute angle (degrees clockwise) reached in seconds.
struct Turn {
  float degrees;
  float seconds;
};
using Sweep = std::array<Turn, 6>;
// actKataAtt (pattern 1, and pattern 3 the same), actKataAtt2, actKataAtt4.
constexpr Sweep kWideSweep = {{{90, 0.5f}, {240, 0.6f}, {0, 0.6f}, {180, 0.5f}, {360, 0.5f}, {180, 0.5f}}};
constexpr Sweep kDoubleSweep = {{{90, 0.5f}, {240, 0.6f}, {180, 0.3f}, {90, 0.5f}, {240, 0.6f}, {180, 0.3f}}};
constexpr Sweep kQuickSweep = {{{270, 0.3f}, {0, 0.3f}, {180, 0.3f}, {270, 0.3f}, {0, 0.3f}, {180, 0.3f}}};
constexpr float kLeap = 1.2f;  // to the slime and back home

}  // namespace

std::vector<eng::NodePtr> PlayTower::liveSlimes() const {
  std::vector<eng::NodePtr> out;
  for (const auto& weak : live_)
    if (auto node = weak.lock())
      if (node->getParent() == arena_.get() && node->getName() != kDead) out.push_back(node);
  return out;
}

void PlayTower::pruneLive() {
  std::erase_if(live_, [this](const std::weak_ptr<eng::Node>& weak) {
    auto node = weak.lock();
    return !node || node->getParent() != arena_.get() || node->getName() == kDead;
  });
}

void PlayTower::spamCreep(float) {
  if (leaving()) return;
  const float w = visibleSize_.width, h = visibleSize_.height;
  const battle::SlimeStats stats = battle::towerSlime(level_, spawned_);
  MonsDAO* mons = MonsDAO::getInstance();
  eng::SpritePtr slime = stats.winged ? mons->getRdESlime(level_) : mons->getRdSlime(level_);
  const eng::Vec2 spot{0.75f * w, 0.5f * h};
  slime->setAnchorPoint({0.5f, 0.5f});
  slime->setPosition(spot);
  slime->setTag(stats.tag);
  slime->setName(kit::format("cr%d|%d|%d|%d", spawned_, stats.power, stats.maxHp, stats.maxHp));
  kit::scaleToWidth(*slime, stats.widthShare * w);
  arena_->addChild(slime, 33);
  live_.push_back(slime);
  ++spawned_;
  giveCircleBody(*slime);
  slime->runAction(eng::repeatForever(eng::jumpTo(1, spot, 0.35f * kit::displayedSize(*slime).height, 1)));
}

void PlayTower::KataAttc(float) {
  if (!fighting() || !katana_) return;
  pruneLive();
  if (live_.empty() || katana_->getNumberOfRunningActions() > 0) return;
  auto target = live_.front().lock();
  if (!target) return;
  const eng::Size slimeSize = kit::displayedSize(*target);
  const eng::Size bladeSize = kit::displayedSize(*katana_);
  const eng::Vec2 strike{target->getPositionX() - 0.5f * slimeSize.width - 0.5f * bladeSize.width,
                         target->getPositionY()};
  const int r = eng::randomInt(1, 4);
  const int pattern = fast_->getranDom(10) ? 5 : r;
  katana_->runAction(actKataAtt(pattern, strike));
}

eng::ActionPtr PlayTower::actKataAtt(int pattern, eng::Vec2 strike) {
  const float f = timeFactor_;
  std::vector<eng::ActionPtr> steps{eng::moveTo(kLeap * f, strike)};
  if (pattern == 5) {
    // Three thrusts: pull back and strike again, a little higher or lower each time.
    for (int i = 0; i < 3; ++i) {
      const int j = eng::randomInt(-30, 30);
      steps.push_back(eng::moveTo(0.2f * f, {strike.x - 50, strike.y - static_cast<float>(j)}));
      steps.push_back(eng::moveTo((i == 0 ? 0.2f : 0.3f) * f, strike));
    }
  } else {
    const Sweep& sweep = pattern == 2 ? kDoubleSweep : pattern == 4 ? kQuickSweep : kWideSweep;
    for (const Turn& turn : sweep) steps.push_back(eng::rotateTo(turn.seconds * f, turn.degrees));
  }
  steps.push_back(eng::moveTo(kLeap * f, home()));
  return eng::sequence(steps);
}

void PlayTower::onSlimeKilled(eng::Node& slime, const std::vector<std::string>&) {
  // Out of the live list first, so nothing later in this frame can aim at it.
  std::erase_if(live_, [&slime](const std::weak_ptr<eng::Node>& weak) { return weak.lock().get() == &slime; });
  const float f = timeFactor_;
  scheduleOnce([this](float dt) { spamCreep(dt); }, f, "spamCreep");
  katana_->stopAllActions();
  katana_->runAction(eng::spawn(eng::rotateTo(f, 180), eng::moveTo(f, home())));
}
