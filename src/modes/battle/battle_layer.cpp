// The battle scene: the top bar and the panels it owns, "go", the buttons and the back key, one
// exchange with its kill or hit, the pause / end panel and its settlements, and leaving.
#include "modes/battle/battle_layer.h"

#include <cmath>

#include "app/panel_kit.h"
#include "app/scenes.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "common/labels.h"
#include "common/numbers.h"
#include "data/purse.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/gamepad.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/store_values.h"

namespace {

constexpr const char* kLog = "battle";
// The attacker's node name decides in applyExchange whether the blow counts as a splash.
constexpr const char* kSplashName = "ssSkill";

// The loading overlay of an advert, in the middle of the screen.
void showAdOverlay(eng::Node& layer, FastCode& fast, eng::Size v) {
  auto overlay = fast.showloadAdsLa();
  overlay->setPosition(0.5f * v.width, 0.5f * v.height);
  // Added to the scene when there is one, so the overlay is not bound to this layer.
  if (eng::Scene* scene = layer.getScene()) scene->addChild(overlay, 9999);
  else layer.addChild(overlay, 9999);
}

}  // namespace

// The earnings start first, because the bar is built with the level they hold. The critical values
// are read here once and then used for every exchange.
void BattleLayer::buildTopBar() {
  earnings_.start();
  critChance_ = battle::criticalChance(store_->getInt(keys::kUpCrit, 0));
  critBonus_ = battle::criticalBonus(store_->getInt(keys::kUpCritDame, 0));
  topBar_.build(*this, kTagBack, rules_.backZ, earnings_.level());
  endPanel_.attach(*this, rules_.endZ);
}

void BattleLayer::createChoseKata() {
  // The level label would sit over "go"; it shows when the battle starts.
  topBar_.setLevelVisible(false);
  choice_.open(*this, rules_.choiceZ, kTagChoose, kTagGo);
}

// Asks the battle's copy, so a broken blade's HP must be written there before createEndGame looks.
bool BattleLayer::battleLost() const { return katana_.broken(); }

void BattleLayer::goBattle() {
  const std::string& key = choice_.chosenKey();
  const auto record = codec::splitString(store_->getString(key, ""), '|');
  // The maximum HP is read by index, so a record whose size equals that index is still one field
  // short and is refused.
  if (key.empty() || record.size() <= kKataMaxHp) {
    // Nothing that can fight: the choice stays open.
    eng::logInfo(kLog, "no katana that can fight (\"" + key + "\" holds " +
                           std::to_string(record.size()) + " fields); the choice stays open");
    return;
  }
  // Closing hides the choice but not its result: the settlements still ask it for the chosen key,
  // and fitHp for its details.
  choice_.close();
  // The order matters from here: make reads the loaded copy, and the scene's own start comes last,
  // when the blade and the HP display are in place.
  katana_.load(record);
  started_ = true;
  katana_.make(*this, arena(), katanaPlacement());
  topBar_.showHp(katana_);
  topBar_.showFight();
  topBar_.fitHp(choice_.details());
  startBattle();
}

void BattleLayer::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  auto* button = dynamic_cast<eng::Button*>(sender);
  if (!button || type != eng::TouchEventType::Ended || leaving_) return;
  // Closing a panel may drop its buttons, so the pressed one is held until its handler is done.
  auto keep = button->shared_from_this();
  const bool choosing = choice_.isOpen();
  const bool panelOpen = endPanel_.isOpen();
  // The tag says which button it was; the state read above decides whether the press still counts.
  switch (button->getTag()) {
    case kTagChoose:
      if (choosing) choice_.choose(button->getName(), *button);
      break;
    case kTagGo:
      if (choosing && !started_) goBattle();
      break;
    // Back leaves while a katana is being chosen, but in a running battle it opens the pause
    // panel; with that panel open it does nothing.
    case kTagBack:
      if (choosing) leaveToHub();
      else if (fighting()) createEndGame();
      break;
    // Return belongs to the pause panel, sell and repair to the end panel, so a press in the other
    // mode is ignored.
    case kTagReturn:
      if (panelOpen && !endPanel_.endMode()) settleReturn(button->getName() == kAd);
      break;
    case kTagSell:
      if (panelOpen && endPanel_.endMode()) settleSell();
      break;
    case kTagRepair:
      if (panelOpen && endPanel_.endMode()) settleRepair();
      break;
    case kTagContinue:
      // Only the kNoAd name continues without an advert; return above works the other way round
      // and needs the kAd name.
      if (panelOpen) continueBattle(button->getName() != kNoAd);
      break;
    default: sceneButton(button->getTag(), *button); break;
  }
}

// The back key leaves from whatever state the battle is in, without the pause panel the back
// button opens first.
void BattleLayer::onKeyReleased(int keyCode) {
  if (keyCode == eng::kKeyBack) {
    leaveToHub();
  } else if (keyCode == eng::kKeyPause) {
    // Start (or Pause) opens the pause panel, and from it goes on; a lost battle's panel stays.
    if (endPanel_.isOpen() && !endPanel_.endMode()) continueBattle(false);
    else if (fighting()) createEndGame();
  }
}

void BattleLayer::leaveToHub() {
  if (leaving_) return;
  // Set before the slide starts: presses, exchanges and a second call during that second all stop
  // at this flag.
  leaving_ = true;
  pauseBattle();
  scenes::go(scenes::Id::Hub, eng::Transition::slideInRight(1));
}

// The layer and the blade are paused by separate calls, and resumeBattle has to undo both.
void BattleLayer::pauseBattle() {
  pause();
  katana_.pause();
}

void BattleLayer::resumeBattle() {
  resume();
  katana_.resume();
}

// --- the exchange ---

void BattleLayer::applyExchange(eng::Node& attacker, eng::Node& slime, eng::Vec2 worldPoint) {
  // Contacts before "go", under an open panel or during the leaving slide end here.
  if (!fighting()) return;
  const auto fields = battleslime::record(slime);
  if (fields.size() < kMonsFieldCount) return;  // a dead slime, or not a slime
  // Keeps both nodes alive until the exchange is over, whatever the kill or a scene's hook removes
  // from the tree.
  auto keepAttacker = attacker.shared_from_this();
  auto keepSlime = slime.shared_from_this();
  eng::Node& ground = arena();
  FastCode* fast = FastCode::getInstance();

  auto slash = eng::ParticleSystem::create("img/effect/Slash.plist");
  slash->setPosition(ground.convertToNodeSpace(worldPoint));
  slash->setScale(0.2f);
  ground.addChild(slash, 999);

  const float multiplier = battle::criticalMultiplier(fast->getranDom(critChance_), critBonus_);
  // A tenth of the blade as displayed, with abs for a mirrored one: 300 wide at scale -0.4 gives
  // 12.
  const float tenth = 0.1f * attacker.getContentSize().width * std::abs(attacker.getScaleX());
  const eng::Vec2 anchor = attacker.getParent()
                               ? attacker.getParent()->convertToWorldSpace(attacker.getPosition())
                               : attacker.getPosition();
  // Both points are in world space here. Offsets of 9 and 12 give a distance of 15, or 1.25 tenths
  // when a tenth is 12; bandFor picks the band from the two.
  const float g = std::hypot(worldPoint.x - anchor.x, worldPoint.y - anchor.y);

  battle::ExchangeIn in;
  in.bladeDamage = katana_.fieldNumber(kKataDamage);
  in.bladeHp = katana_.fieldNumber(kKataHp);
  in.slimePower = codec::fieldToInt64(fields[kMonsPower]);
  in.slimeHp = codec::fieldToInt64(fields[kMonsHp]);
  in.multiplier = multiplier;
  in.splash = attacker.getName() == kSplashName;
  in.skillPower = skillPower_;
  in.band = battle::bandFor(g, tenth, rules_.tipBand);
  // The outcome is worked out in full before either side changes, so blade and slime both strike
  // with the HP they had at contact.
  const battle::ExchangeOut out = battle::exchange(in);

  if (out.kill) killSlime(slime, fields);
  else hitSlime(slime, fields, out.damage, out.slimeHp, multiplier > 1);

  katana_.setHp(codec::formatInt(out.bladeHp));
  topBar_.showHp(katana_);
  fast->PlaySoundEffec("sound/owww.wav");

  if (out.bladeHp <= 0) {
    // The blow may have taken HP below zero; it is put at "0" before createEndGame, which chooses
    // end mode from this copy and shows its HP.
    katana_.setHp("0");
    topBar_.showBroken(katana_);
    fast->PlaySoundEffec("sound/level-completed.wav");
    createEndGame();
  } else {
    // Reached only while the blade holds, so a scene's follow-up never runs on a battle that has
    // just ended.
    afterExchange(attacker, worldPoint);
  }
  topBar_.fitHp(choice_.details());
  showWear(out.wear);  // under the HP label as it now stands
}

void BattleLayer::showWear(int64_t wear) {
  FastCode* fast = FastCode::getInstance();
  const eng::Label& hp = topBar_.hp();
  const eng::Vec2 hpAt = hp.getPosition();
  auto label = fast->fastLB("-" + LanguageManager::getInstance()->numberText(wear), 16);
  label->setName(kWearLabel);
  // Its top at the HP label's foot, so the figure never covers the HP it changes.
  label->setPosition(hpAt.x, hpAt.y - kit::displayedSize(hp).height -
                                 0.5f * kit::displayedSize(*label).height);
  addChild(label, 60);
  // Exchanges in one moment (a boss, the splash through a crowd) line their wear up downwards.
  const eng::Vec2 moved = labels::unstack(*label, {kWearLabel},
                                          {0, -kit::displayedSize(*label).height}, risingLabels_);
  // Added after unstack, so the label is not measured against itself.
  risingLabels_.push_back(label);
  // The goal shifts with the start, keeping the distance between stacked labels: from an HP label
  // at y 600 and a shift of -20 it moves to 530.
  label->runAction(fast->LBup({hpAt.x, hpAt.y - 50 + moved.y}));
}

void BattleLayer::killSlime(eng::Node& slime, const std::vector<std::string>& fields) {
  // The tag is read first, while the slime is still untouched by the kill.
  const bool boss = slime.getTag() == rules_.bossTag;
  battleslime::kill(slime, timeFactor(), rules_.deadLinger);

  const eng::Vec2 at = slime.getPosition();
  const double coins = battle::coinReward(codec::fieldToInt64(fields[kMonsPower]),
                                          rules_.coinFactor, store_->getInt(keys::KupCoinDrop, 0));
  earnings_.addCoins(coins);
  // The label shows the coins of this kill alone, the top bar the battle's total, which already
  // includes them.
  riseLabel("+" + LanguageManager::getInstance()->numberText(BattleEarnings::killCoins(coins)), 15,
            eng::colors::yellow, at, {at.x, at.y + 50}, kCoinUpLabel);
  topBar_.showCoins(earnings_.coins());

  // A roll of 0 means no cash: no label appears, but the kill is still recorded below.
  const int32_t cash = battle::cashRoll(cashChance(fields), rules::gameDice());
  if (cash > 0)
    riseLabel(kit::format(rules_.cashText, cash), 20, eng::colors::yellow, {at.x, at.y + 30},
              {at.x, at.y + 80}, kCashUpLabel);
  // Recorded before the level is shown, since showLevel takes its figure from the earnings.
  earnings_.recordKill(cash, boss);
  if (boss) topBar_.showLevel(earnings_.level(), true);
  // The hook gets the fields split before the kill, because the slime's name no longer holds them.
  onSlimeKilled(slime, fields);
}

void BattleLayer::hitSlime(eng::Node& slime, const std::vector<std::string>& fields, int64_t damage,
                           int64_t newHp, bool critical) {
  battleslime::flash(slime, fields, newHp, timeFactor());
  const eng::Vec2 at = slime.getPosition();
  riseLabel("-" + LanguageManager::getInstance()->numberText(damage), 15,
            critical ? eng::colors::red : eng::colors::white, at, {at.x, at.y + 50}, kDamageLabel,
            critical ? 1.35f : 1.0f);
}

eng::LabelPtr BattleLayer::riseLabel(const std::string& text, float size, eng::Color3 color,
                                     eng::Vec2 from, eng::Vec2 to, const std::string& name,
                                     float scale) {
  FastCode* fast = FastCode::getInstance();
  auto label = fast->fastLB(text, size);
  label->setColor(color);
  // Scale and position are set before unstack, which has to see the label at the size and place it
  // will have; a critical hit's label is 1.35 times as large.
  label->setScale(scale);
  label->setPosition(from);
  label->setName(name);
  arena().addChild(label, 60);
  // Labels born on one slime in one moment (the blade's cut and the splash's, a kill's coins)
  // stack upwards as they rise.
  const eng::Vec2 moved = labels::unstack(*label, {kDamageLabel, kCoinUpLabel, kCashUpLabel},
                                          {0, kit::displayedSize(*label).height}, risingLabels_);
  risingLabels_.push_back(label);
  // The end point moves by the same shift as the start, so stacked labels rise side by side
  // without closing up.
  label->runAction(fast->LBup({to.x + moved.x, to.y + moved.y}));
  return label;
}

// --- the pause / end panel ---

void BattleLayer::createEndGame() {
  // Without a katana made by "go" there is nothing to settle, and once leaving the panel must not
  // open over the slide.
  if (leaving_ || !started_) return;
  pauseBattle();
  // Taken once, so the panel's mode, the repair offer and the saved level agree with each other.
  const bool endMode = battleLost();
  const int64_t kcoin = Purse::get().coins();
  EndPanel::Content content{
      .endMode = endMode,
      .coinsEarned = earnings_.coins(),
      .repair = endMode ? repairTerms(kcoin) : battle::RepairTerms{},
      .sale = earnings_.saleValue(katana_.fieldNumber(kKataDamage), katana_.fieldNumber(kKataHp)),
      .picture = katana_.field(kKataPicture),
      .hp = katana_.fieldNumber(kKataHp),
      .damage = katana_.fieldNumber(kKataDamage),
      .online = FastCode::getInstance()->IsInternetConnect(),
  };
  topBar_.showCoins(kcoin);  // first: the title is fitted beside the coin it shows
  content.titleEnd = topBar_.rightColumnLeft();
  endPanel_.open(*this, {kTagReturn, kTagSell, kTagRepair, kTagContinue}, content);
  // A broken blade is disabled here, and continueBattle enables it again; only a lost battle saves
  // its level at this point.
  if (endMode) {
    katana_.node()->setEnabled(false);
    earnings_.saveLevel();
  }
}

void BattleLayer::settleReturn(bool afterAd) {
  // Settled before the video is asked for, so the payout does not wait on it.
  earnings_.settleReturn(choice_.chosenKey(), katana_.field(kKataHp), afterAd);
  if (afterAd && rules_.adReturnVideo) {
    FastCode* fast = FastCode::getInstance();
    fast->showRVideoAds();
    showAdOverlay(*this, *fast, visibleSize_);
  }
  leaveToHub();
}

void BattleLayer::settleSell() {
  earnings_.settleSell(choice_.chosenKey(), katana_.field(kKataHp));
  leaveToHub();
}

void BattleLayer::settleRepair() {
  // The terms are worked out again from the present balance rather than taken from what the panel
  // showed.
  const battle::RepairTerms repair = repairTerms(Purse::get().coins());
  // The button is disabled then; a repair never takes the balance below what it can pay.
  if (!repair.affordable) return;
  // A repair that fails is only logged; the scene leaves either way.
  if (!earnings_.settleRepair(choice_.chosenKey(), repair))
    eng::logWarn(kLog,
                 "the repair could not be paid; the coins are banked, the katana stays as it is");
  leaveToHub();
}

void BattleLayer::continueBattle(bool afterAd) {
  // Without an advert the battle goes on with the HP it had. With one, the copy's HP returns to
  // its maximum, while the stored record is not touched here.
  if (afterAd) {
    FastCode* fast = FastCode::getInstance();
    fast->showRVideoAds();
    if (rules_.adContinueOverlay) showAdOverlay(*this, *fast, visibleSize_);
    katana_.setHp(katana_.field(kKataMaxHp));
    topBar_.showHp(katana_);
    topBar_.fitHp(choice_.details());
    onContinueAfterAd();
  }
  katana_.node()->setEnabled(true);
  resumeBattle();
  // fighting() stays false while the panel is open, so exchanges count again only from here.
  endPanel_.close();
  // The counter showed the balance while the panel was open; the battle's coins again now.
  topBar_.showCoins(earnings_.coins());
}
