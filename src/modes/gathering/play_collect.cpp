// The gathering screen: background, back button, help button (forest), level label and hint,
// the first-visit help and the two timers; the buttons' dispatch; the level label; leaving.
#include "modes/gathering/play_collect.h"

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scenes.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/store_values.h"

namespace {

constexpr const char* kSpawnTimer = "createMate";
constexpr const char* kBonusTimer = "showAdBt";

}  // namespace

eng::ScenePtr PlayCollect::createScene() {
  eng::ScenePtr scene = wrapInScene(create());
  // With keys or a pad the ring goes to the first material that pops up (and after each pick to
  // the nearest left), until the player moves it elsewhere.
  eng::focus().waitForGroup(scene, MaterialPops::kMaterialGroup);
  return scene;
}

std::shared_ptr<PlayCollect> PlayCollect::create() { return std::make_shared<PlayCollect>(); }

std::string PlayCollect::backgroundPath() const {
  // Read here as well as in firstCreate: the skeleton asks for the picture before building.
  const bool forest = gathering::groundFromMode(eng::store().getInt(keys::CollectMode, 1)) ==
                      gathering::Ground::Forest;
  return forest ? "img/bg/bg3.png" : "img/bg/bg4.png";
}

void PlayCollect::firstCreate() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;
  LanguageManager* lang = LanguageManager::getInstance();

  ground_ = gathering::groundFromMode(st.getInt(keys::CollectMode, 1));
  mates_.setGround(ground_);

  auto back = kit::addBackButton(*this, *this, 0.12f, kTagBack, kBackButton, 0);
  kit::addBackCaption(*this, *back, 15, 13);

  if (ground_ == gathering::Ground::Forest)
    kit::addHelpButton(*this, *this, kTagHelp, kHelpButton, 0);

  lbLevel_ = kit::addLabel(*this, {.text = levelText(),
                                   .size = 30,
                                   .color = eng::colors::yellow,
                                   .position = {0.5f * w, 0.93f * h},
                                   .fitWidth = 0.35f * w,
                                   .name = kLevelLabel});

  auto hint = kit::addLabel(*this, {.text = lang->getStringForKey("SearchPop"),
                                    .size = 20,
                                    .color = eng::colors::yellow,
                                    .anchor = {0.5f, 0},
                                    .position = {0.5f * w, 0.01f * h},
                                    .name = kHint,
                                    .z = 5});
  kit::scaleToWidth(*hint, 0.9f * w);

  bonusCount_ = 0;
  pickCount_ = 0;

  if (st.getInt(keys::kfirstH1, 0) == 0) {
    createLaHelp();
    st.setInt(keys::kfirstH1, 1);
  }

  restartSpawnTimer(gathering::drawSpawnInterval(ground_, rules::gameValues(), rules::gameDice()));
  const int bonusEvery = eng::randomInt(30, 50);
  schedule([this](float dt) { showAdBt(dt); }, static_cast<float>(bonusEvery), kBonusTimer);
}

void PlayCollect::restartSpawnTimer(float seconds) {
  // Scheduling the same key again replaces the timer, also from inside its own call.
  schedule([this](float dt) { createMate(dt); }, seconds, kSpawnTimer);
}

void PlayCollect::createMate(float) {
  mates_.spawn(*this, kTagMate);
  if (bonusCount_ >= 1) {
    --bonusCount_;  // the burst goes on at its 0.5 s
    return;
  }
  restartSpawnTimer(gathering::drawSpawnInterval(ground_, rules::gameValues(), rules::gameDice()));
}

void PlayCollect::showAdBt(float) {
  MaterialPops::popUp(*this, "img/icon/btBonus.png", kTagBonus, kBonusButton,
                      0.08f * visibleSize_.width);
}

void PlayCollect::startBonus(eng::Button& bonus) {
  // Hidden, it takes no more touches; its own timing still removes it.
  if (!bonus.isVisible()) return;
  // The reward does not wait for the advert.
  FastCode::getInstance()->showRVideoAds();
  bonus.setVisible(false);
  // The forest level feeds the burst in both grounds. A second bonus sets the count anew.
  bonusCount_ = gathering::bonusBurst(rules::gameValues(), rules::gameDice());
  restartSpawnTimer(kBurstInterval);
}

void PlayCollect::createLaHelp() { gatherhelp::open(*this, kTagHelpPicture); }

std::string PlayCollect::levelText() const {
  const gathering::Skill s = gathering::readSkill(rules::gameValues(), ground_);
  return kit::format("%s: %d (%d/%lld)",
                     LanguageManager::getInstance()->getStringForKey("level").c_str(), s.level,
                     s.exp, static_cast<long long>(s.need));
}

void PlayCollect::updateLB() {
  if (pickCount_ == 2) removeChildByName(kHint);
  ++pickCount_;
  if (!lbLevel_) return;
  lbLevel_->setString(levelText());
  // Fitted afresh, as when built: a shorter text is not left at a longer one's scale.
  lbLevel_->setScale(1);
  kit::fitWidth(*lbLevel_, 0.35f * visibleSize_.width);
}

void PlayCollect::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  auto* button = dynamic_cast<eng::Button*>(sender);
  if (!button || type != eng::TouchEventType::Ended) return;
  // The branches below may remove the button; keep it alive until they are done.
  auto keep = button->shared_from_this();
  switch (button->getTag()) {
    case kTagBack: goBack(); break;
    case kTagMate:
      if (mates_.pick(*this, *button,
                      {getChildByName(kBackButton).get(), lbLevel_.get(),
                       getChildByName(kHelpButton).get()}))
        updateLB();
      break;
    case kTagBonus: startBonus(*button); break;
    case kTagHelpPicture: gatherhelp::close(*this); break;
    case kTagHelp: createLaHelp(); break;
    default: break;
  }
}

void PlayCollect::onKeyReleased(int keyCode) {
  if (keyCode == eng::kKeyBack) goBack();
}

void PlayCollect::goBack() {
  // Everything picked is in the store already.
  scenes::go(scenes::Id::Hub, eng::Transition::slideInRight(1));
}
