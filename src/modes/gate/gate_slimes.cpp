// Gate defence's actors besides the katana: the slimes (spawning and their hops, each next hop
// a delayed call of the layer under the slime's key so that its end can cancel it) and the gem's
// splash skill.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/mons_dao.h"
#include "data/records.h"
#include "engine/actions.h"
#include "engine/random.h"
#include "modes/battle/slime_stats.h"
#include "modes/gate/play_out.h"

namespace {

// The splash's tint by the gem's kind.
constexpr std::array<eng::Color3, 5> kSplashTints = {{{230, 20, 16}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}, {22, 0, 39}}};

float distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void PlayOut::spamCreep(float) {
  if (!fighting()) return;
  // One slime, then more while the level's extra-spawn roll succeeds (at most 50 % each time).
  do {
    spawnOne();
  } while (fast_->getranDom(static_cast<float>(std::min(level_ / 10, 50))));
}

void PlayOut::spawnOne() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  const bool winged = eng::randomInt(1, 10) == 5;
  const battle::SlimeStats stats = battle::gateSlime(level_, spawned_, winged);
  MonsDAO* mons = MonsDAO::getInstance();
  eng::SpritePtr slime = winged ? mons->getRdESlime(level_) : mons->getRdSlime(level_);
  const float y = static_cast<float>(eng::randomReal(0.15 * h, 0.85 * h));
  slime->setAnchorPoint({0.5f, 0.5f});
  slime->setPosition(1.1f * w, y);
  slime->setTag(stats.tag);
  slime->setName(kit::format("%d|%d|%d|%d", nextKey_, stats.power, stats.maxHp, stats.maxHp));
  kit::scaleToWidth(*slime, stats.widthShare * w);
  addChild(slime, 33);
  ++spawned_;
  ++nextKey_;
  giveCircleBody(*slime);
  if (stats.boss) bossMove(*slime);
  else creepMove(*slime);
}

void PlayOut::creepMove(eng::Node& slime) {
  if (slime.getName() == kDead) return;
  const float w = visibleSize_.width;
  const float d = static_cast<float>(eng::randomReal(0.1 * w, 0.3 * w));
  const eng::Vec2 from = slime.getPosition();
  const eng::Vec2 to{from.x - d, from.y};
  const float t = distance(from, to) / 100;
  slime.runAction(eng::jumpTo(t, to, 35, std::max(static_cast<int>(2 * t), 1)));
  scheduleStep(slime, t + static_cast<float>(eng::randomReal(0.1, 2.1)), false);
}

void PlayOut::bossMove(eng::Node& slime) {
  if (slime.getName() == kDead) return;
  const eng::Vec2 from = slime.getPosition();
  const eng::Vec2 to = katana_ ? katana_->getPosition() : from;
  const float t = distance(from, to) / 100;
  slime.runAction(eng::jumpTo(t, to, 35, std::max(static_cast<int>(2 * t), 1)));
  scheduleStep(slime, t + static_cast<float>(eng::randomReal(0.1, 0.3)), true);
}

void PlayOut::scheduleStep(eng::Node& slime, float delay, bool boss) {
  const auto fields = codec::splitString(slime.getName(), '|');
  if (fields.empty()) return;
  // The step holds the slime weakly: a slime removed before it runs is simply gone.
  std::weak_ptr<eng::Node> weak = slime.shared_from_this();
  auto step = eng::sequence(eng::delayTime(delay), eng::callFunc([this, weak, boss] {
                              auto node = weak.lock();
                              if (!node || !node->getParent()) return;
                              if (boss) bossMove(*node);
                              else creepMove(*node);
                            }));
  step->setTag(codec::fieldToInt(fields[kMonsKey]));
  runAction(step);
}

void PlayOut::cancelStep(const std::vector<std::string>& fields) {
  if (!fields.empty()) stopAllActionsByTag(codec::fieldToInt(fields[kMonsKey]));
}

void PlayOut::releaseSplash(eng::Vec2 worldPoint) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  const float power = static_cast<float>(skillPower_);
  auto splash = eng::Button::create("img/icon/btSplash.png");
  splash->setTouchEnabled(false);
  splash->setName(kSplashName);
  splash->setTag(kBladeTag);
  splash->setAnchorPoint({0.5f, 0.5f});
  kit::scaleToHeight(*splash, 0.125f * h * power * 0.2f);
  const bool knownKind = skillColour_ >= 0 && skillColour_ < static_cast<int>(kSplashTints.size());
  splash->setColor(knownKind ? kSplashTints[static_cast<size_t>(skillColour_)] : eng::colors::white);
  giveBoxBody(*splash, 0.45f, 0.95f);
  splash->setPosition(-w, -h);
  addChild(splash, 55);
  const float seconds = power * 0.58f * 0.2f;
  splash->runAction(eng::sequence(eng::jumpTo(0.0001f, convertToNodeSpace(worldPoint), 0, 1),
                                  eng::moveBy(seconds, {0.05f * w * power, 0}), eng::removeSelf()));
  splash->runAction(eng::fadeOut(seconds));
}
