// One material: which kind pops up, where and for how long, and what a pick of it pays.

#include "app/layout.h"
#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "common/store_add.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/gathering/play_collect.h"

namespace {

constexpr const char* kPickSound = "sound/Pickup_Coin26.wav";
constexpr const char* kPickEffect = "img/effect/colected.plist";

}  // namespace

// Grows a button from almost nothing, lets it stand, then has it remove itself, so the caller need
// not clean up a pop-up nobody taps. With 0.5 s of growth and a stay of 1 to 3 s, it lives 1.5 to
// 3.5 s.
eng::ButtonPtr PlayCollect::popUp(const std::string& picture, int tag, const std::string& name, float width) {
  const eng::Size v = visibleSize_;
  const int x = eng::randomInt(50, static_cast<int>(v.width) - 50);
  const int y = eng::randomInt(50, static_cast<int>(v.height) - 50);
  auto button = kit::addButton(*this, *this, {.picture = picture,
                                              .anchor = {0, 1},
                                              .position = {static_cast<float>(x), static_cast<float>(y)},
                                              .name = name,
                                              .tag = tag});
  // The final scale comes from the picture's own width: 85 wanted from a 170 wide picture gives
  // 0.5. A picture without width falls back to 1 instead of dividing by zero.
  const float cw = button->getContentSize().width;
  const float full = cw > 0 ? width / cw : 1;
  button->setScale(0.01f);
  const int stay = eng::randomInt(1, 3);
  button->runAction(eng::sequence(eng::scaleTo(0.5f, full), eng::delayTime(static_cast<float>(stay)),
                                  eng::removeSelf()));
  return button;
}

// True in about `percent` of 100 calls: 25 succeeds one time in four, 0 or less never.
bool PlayCollect::getranDom(float percent) { return eng::randomReal(0, 100) < percent; }

// Tries the kinds from the end of the list towards the front, each with its own draw, and the
// first success wins. With four kinds the order is index 3, 2, 1, and index 0 is what remains when
// all fail. A later kind's real chance is therefore smaller than its rarityChance: after a first
// chance of 10, a second of 20 comes up in 0.9 * 20 = 18 percent of spawns.
int PlayCollect::getRandomMate() {
  const int n = static_cast<int>(mates_.size());
  if (n < 2) return 0;
  const int32_t upgrade = store_->getInt(keys::KupMateC, 0);
  const int32_t level = store_->getInt(gathering::levelKey(ground_), 0);
  for (int i = 1; i < n; ++i)
    if (getranDom(gathering::rarityChance(ground_, i, upgrade, level))) return n - i;
  return 0;
}

// Runs on the spawn timer. While a burst lasts, it returns before setting a new interval, so the
// timer keeps repeating at the burst's pace. With bonusCount_ at 2, two calls only count down and
// the third draws a normal interval again.
void PlayCollect::createMate(float dt) {
  (void)dt;
  // getRandomMate answers 0 for an empty list too, so the index is valid only behind this check.
  if (!mates_.empty()) {
    const Material& kind = *mates_[static_cast<size_t>(getRandomMate())];
    popUp(materialPicture(kind), kTagMate, kind.name, 0.085f * visibleSize_.width);
  }
  if (bonusCount_ >= 1) {
    --bonusCount_;  // the burst goes on at its 0.5 s
    return;
  }
  restartSpawnTimer(gathering::drawSpawnInterval(ground_, *store_));
}

void PlayCollect::pickMate(eng::Button& mate) {
  // A material pays once: from now on touches pass through it while it shrinks away.
  if (!mate.isTouchEnabled()) return;
  mate.setTouchEnabled(false);

  FastCode* fast = FastCode::getInstance();
  fast->PlaySoundEffec(kPickSound);

  // The button's name is the kind's name, and it serves three times: as the text key for the
  // label, as the match for the rank and as the store key of the stock.
  const std::string name = mate.getName();
  const eng::Vec2 at = mate.getPosition();
  const std::string shownName = LanguageManager::getInstance()->getStringForKey(name);
  auto plus = kit::addLabel(*this, {.text = kit::format("%s +1", shownName.c_str()),
                                    .size = 18,
                                    .color = eng::colors::yellow,
                                    .anchor = {0.5f, 0},
                                    .position = {at.x, at.y + 10},
                                    .name = kPickLabel});
  plus->runAction(fast->LBup({plus->getPositionX(), plus->getPositionY() + 100}));

  // Rank = place in this ground's list; a kind not in it would give no experience.
  int rank = 0;
  // Ranks count from 1, so that 0 can mean "not found": the third kind in the list has rank 3.
  for (size_t i = 0; i < mates_.size(); ++i)
    if (name == mates_[i]->name) rank = static_cast<int>(i) + 1;

  eng::Store& st = *store_;
  st.batch([&] {
    addToStoreInt(name, int64_t{1});
    if (rank > 0) {
      const gathering::Skill before = gathering::readSkill(st, ground_);
      // The new level and experience are worked out from the values read just before. Experience
      // is written on each ranked pick, the level only when it changed.
      const gathering::Skill after = gathering::afterPick(ground_, before, rank);
      if (after.level != before.level) st.setInt(gathering::levelKey(ground_), after.level);
      st.setInt(gathering::expKey(ground_), after.exp);
    }
    addToStoreInt(keys::qTotalMaterial, int64_t{1});
  });

  auto effect = eng::ParticleSystem::create(kPickEffect);
  effect->setPosition(at);
  effect->setScale(0.8f);
  // Added to the screen, not to the button, so the effect neither shrinks nor vanishes with it.
  addChild(effect, 999);

  // Comes after the batch because the level label is built from the stored skill.
  updateLB();

  // The pop-up's own timing would remove it mid-shrink; the shrink takes over.
  mate.stopAllActions();
  mate.runAction(eng::sequence(eng::scaleTo(0.2f, 0.001f), eng::removeSelf()));
}
