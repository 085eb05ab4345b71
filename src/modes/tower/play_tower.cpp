// The tower's field: the still dungeon, the double-speed button, the arena that holds the katana
// and the slimes, the attack clock, the contact rule, what a kill starts, and the tower's
// settlement terms.
#include "modes/tower/play_tower.h"

#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/store.h"
#include "modes/store_values.h"
#include "modes/tower/tower_attack.h"
#include "modes/tower/tower_rules.h"

namespace {

const BattleRules kTowerRules{.levelKey = keys::lvTower,
                              .bossTag = PlayTower::kBossTag,
                              .coinFactor = 1.135,
                              .tipBand = false,
                              .cashText = "+%d",
                              .deadLinger = 0,
                              .backZ = 10,
                              .choiceZ = 9,
                              .endZ = 99,
                              .adReturnVideo = false,
                              .adContinueOverlay = false};

}  // namespace

eng::ScenePtr PlayTower::createScene() { return wrapInScene(create()); }

std::shared_ptr<PlayTower> PlayTower::create() { return std::make_shared<PlayTower>(); }

// arena_ is declared before slimes_, so it exists by the time slimes_ is handed the node; swapping
// the two members would break this.
PlayTower::PlayTower() : BattleLayer(kTowerRules), arena_(eng::Node::create()), slimes_(*arena_) {}

eng::Vec2 PlayTower::home() const {
  return {0.25f * visibleSize_.width, 0.5f * visibleSize_.height};
}

void PlayTower::firstCreate() {
  const float h = visibleSize_.height;
  arena_->setName(kArenaName);
  addChild(arena_, 5);
  buildTopBar();

  auto x2 = kit::addButton(*this, *this,
                           {.picture = "img/icon/btX2.png",
                            .anchor = {0, 1},
                            .position = {5, 0.8f * h},
                            .height = 0.12f * h,
                            .name = kDoubleSpeedName,
                            .z = 2,
                            .tag = kTagDoubleSpeed});
  doubleSpeed_ = store_->getBool(keys::KisX2Speed, false);
  // Per the formula in the header, a stored speed of 2 gives 0.8, or 0.4 with double speed.
  timeFactor_ = tower::timeFactorFor(store_->getDouble(keys::KKataSpeed, 0), doubleSpeed_);
  if (doubleSpeed_) x2->setVisible(false);
  createChoseKata();
}

void PlayTower::sceneButton(int tag, eng::Button& button) {
  if (tag == kTagDoubleSpeed) buyDoubleSpeed(button);
}

void PlayTower::buyDoubleSpeed(eng::Button& button) {
  // A second press would halve the factor again, say from 0.4 to 0.2.
  if (doubleSpeed_) return;
  FastCode::getInstance()->showRVideoAds();
  // The flag and its start time land together, so the flag is not stored without the time that
  // goes with it.
  store_->batch([&] {
    store_->setBool(keys::KisX2Speed, true);
    store_->setDouble(keys::KX2SpeedTime, static_cast<double>(eng::wallClockNow()));
  });
  doubleSpeed_ = true;
  timeFactor_ *= 0.5f;
  button.setVisible(false);
}

bool PlayTower::onTouchBegan(const eng::Touch&) { return true; }

BattleKatana::Placement PlayTower::katanaPlacement() const {
  return {.width = 0.23f,
          .anchor = {0.85f, 0.5f},
          .position = home(),
          .tag = kKatanaTag,
          .rotation = 180};
}

void PlayTower::startBattle() {
  schedule([this](float dt) { KataAttc(dt); }, kAttackInterval, "KataAttc");
  scheduleOnce([this](float dt) { spamCreep(dt); }, kFirstSpawn, "spamCreep");
}

void PlayTower::spamCreep(float) {
  if (leaving()) return;
  slimes_.spawn(earnings_.level(), visibleSize_);
}

void PlayTower::KataAttc(float) {
  eng::Button* blade = katana();
  if (!fighting() || !blade) return;
  auto target = slimes_.first();
  // An attack and the return after a kill both run as actions on the blade, so a tick during
  // either is skipped and attacks do not overlap.
  if (!target || blade->getNumberOfRunningActions() > 0) return;
  const eng::Size slimeSize = kit::displayedSize(*target);
  const eng::Size bladeSize = kit::displayedSize(*blade);
  // The strike point lies half of both widths left of the slime's position: slime at x 300 and 60
  // wide, blade 100 wide, gives 300 - 30 - 50 = 220.
  const eng::Vec2 strike{target->getPositionX() - 0.5f * slimeSize.width - 0.5f * bladeSize.width,
                         target->getPositionY()};
  // The pattern is drawn after the checks, so a skipped tick uses up no random number.
  blade->runAction(actKataAtt(tower::drawPattern(rules::gameDice()), strike));
}

eng::ActionPtr PlayTower::actKataAtt(int pattern, eng::Vec2 strike) {
  return towerattack::attack(pattern, strike, home(), timeFactor_);
}

bool PlayTower::onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) {
  auto isSlime = [](int tag) { return tag == kSlimeTag || tag == kBossTag; };
  if (a.getTag() == kKatanaTag && isSlime(b.getTag())) applyExchange(a, b, point);
  else if (b.getTag() == kKatanaTag && isSlime(a.getTag())) applyExchange(b, a, point);
  return true;
}

double PlayTower::cashChance(const std::vector<std::string>& slime) const {
  // A record too short to hold the field counts as 0 max HP instead of being read past its end.
  const int64_t maxHp = slime.size() > kMonsMaxHp ? codec::fieldToInt64(slime[kMonsMaxHp]) : 0;
  return tower::cashChance(maxHp, store_->getInt(keys::KupCashDrop, 0));
}

void PlayTower::onSlimeKilled(eng::Node& slime, const std::vector<std::string>&) {
  // Taken off the live list first, so the next attack tick cannot aim at the dead slime.
  slimes_.forget(slime);
  const float f = timeFactor_;
  scheduleOnce([this](float dt) { spamCreep(dt); }, f, "spamCreep");
  // Cuts the attack short, then turns and moves home in the same f seconds after which the next
  // slime comes: 0.8 s at factor 0.8. Until then the blade counts as busy for KataAttc.
  katana()->stopAllActions();
  katana()->runAction(eng::spawn(eng::rotateTo(f, 180), eng::moveTo(f, home())));
}

battle::RepairTerms PlayTower::repairTerms(int64_t kcoin) const {
  return tower::repairTerms(earnings_.coins(), katana_.fieldNumber(kKataMaxHp), kcoin);
}
