// The timing game: the pointer's sweep, the mark, a tap and its judgement, and the end.
#include "app/layout.h"
#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "i18n/language_manager.h"
#include "modes/forge/play_craft.h"

using namespace forge;

namespace {

// Lets StartMove find and stop the old sweep, so that two never pull at the pointer together.
constexpr int kSweepTag = 7;  // the pointer's running sweep
constexpr int kMissFlashTag = 8;
const eng::Color3 kMissTint{255, 110, 90};

}  // namespace

float PlayCraft::barWidth() const { return kit::displayedSize(*bar_).width; }
float PlayCraft::barLeft() const { return bar_->getPositionX() - 0.5f * barWidth(); }
float PlayCraft::barRight() const { return bar_->getPositionX() + 0.5f * barWidth(); }
eng::Vec2 PlayCraft::barCentre() const {
  return {bar_->getPositionX(), bar_->getPositionY() + 0.5f * kit::displayedSize(*bar_).height};
}

// Each leg lasts the bar's width divided by the speed: 300 units at 150 a second take 2 s each
// way. The speed must therefore be above zero. The pointer is set to the right end first because
// the first leg is timed for the full width, and both ends are fixed in the actions until the next
// call.
void PlayCraft::StartMove(float) {
  pointer_->stopAllActionsByTag(kSweepTag);
  const float left = barLeft(), right = barRight(), y = pointer_->getPositionY();
  pointer_->setPositionX(right);
  const float t = barWidth() / static_cast<float>(state_.speed);
  auto sweep = eng::repeatForever(eng::sequence(eng::moveTo(t, {left, y}), eng::moveTo(t, {right, y})));
  sweep->setTag(kSweepTag);
  pointer_->runAction(sweep);
}

void PlayCraft::setPointPos() {
  mark_->setPositionX(static_cast<float>(eng::randomReal(barLeft(), barRight())));
}

bool PlayCraft::boardTakesTaps() const {
  // The help page counts as open for as long as the layer has a child named kHelp.
  return !ended_ && !leaving_ && bar_->isVisible() && !pausePanel_->isVisible() &&
         !getChildByName(names::kHelp);
}

void PlayCraft::tapBar() {
  if (!boardTakesTaps()) return;
  auto spark = eng::ParticleSystem::create("img/effect/Tap.plist");
  spark->setPosition(pointer_->getPositionX(), bar_->getPositionY() + 0.8f * kit::displayedSize(*bar_).height);
  spark->setScale(0.8f);
  addChild(spark, 999);
  FastCode::getInstance()->PlaySoundEffec("sound/hitMetal.wav");
  // Comes after the spark, which needs the pointer where it was struck, since a hit sends it back
  // to the right end. It comes before the new mark, which is then drawn from the widened bar.
  checkMiss();
  setPointPos();
}

void PlayCraft::checkMiss() {
  const float halfMark = 0.5f * kit::displayedSize(*mark_).width;
  const Judgement judgement = judge(pointer_->getPositionX(), mark_->getPositionX(), halfMark);
  const JudgementRule& rule = ruleFor(judgement);

  int count = 0;
  switch (judgement) {
    case Judgement::Perfect: count = ++state_.perfect; break;
    case Judgement::Good: count = ++state_.good; break;
    case Judgement::Miss:
      count = ++state_.miss;
      // The running sweep keeps its timing, as a miss returns before StartMove; the new speed
      // counts from the next hit.
      state_.speed = speedAfterMiss(state_.speed);
      break;
  }
  // Refitted from full size each time: a judgement is much shorter than the opening hint.
  status_->setString(kit::format("%s x%d", LanguageManager::getInstance()->getStringForKey(rule.textKey).c_str(), count));
  status_->setScale(1);
  kit::fitWidth(*status_, 0.8f * visibleSize_.width);

  if (!rule.restartsSweep) {
    // A miss only flashes the bar; it keeps its size (see JudgementRule).
    bar_->stopAllActionsByTag(kMissFlashTag);
    bar_->setColor(kMissTint);
    auto flash = eng::tintTo(0.25f, eng::colors::white);
    flash->setTag(kMissFlashTag);
    bar_->runAction(flash);
    return;
  }
  // Widened before StartMove, which reads the ends and the width from the displayed bar.
  bar_->setScale(bar_->getScaleX() * rule.widen, bar_->getScaleY() * rule.flatten);
  // The sweep restarts at the old speed; the raise shows from the next restart.
  StartMove(0);
  state_.speed += rule.speedUp;
  if (barWidth() >= kBarDoneShare * visibleSize_.width) endGame();
}

void PlayCraft::endGame() {
  // Needed because finalPower below overwrites the power it reads: a second pass would work the
  // counts into an already final value.
  if (ended_) return;
  ended_ = true;
  freezeBoard(true);
  FastCode::getInstance()->PlaySoundEffec("sound/level-completed.wav");
  state_.power = finalPower(state_.power, state_.perfect, state_.good, state_.miss);
  createEndLA();
}
