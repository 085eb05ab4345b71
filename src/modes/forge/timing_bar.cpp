/*
 * Runs the timing game around the bar's displayed size, from which the sweep's ends, the mark's
 * range and the finish are measured. build has to come first, then the show calls and startSweep;
 * from there a timer on the pointer moves it by elapsed time. A tap works out the pointer's place
 * at that moment, drops a spark there and passes the same place to judge, which counts the result
 * in the caller's state and either flashes the bar or widens it and restarts the sweep.
 */
#include "modes/forge/timing_bar.h"

#include <algorithm>

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/fast_code.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "i18n/language_manager.h"
#include "modes/forge/forge_names.h"

using namespace forge;

namespace {

constexpr const char* kSweepKey = "sweep";  // the pointer's running sweep, a step a frame
constexpr int kMissFlashTag = 8;
const eng::Color3 kMissTint{255, 110, 90};

}  // namespace

void TimingBar::build(SceneLayer& layer, int barTag) {
  layer_ = &layer;
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  bar_ = kit::addButton(layer, layer,
                        {.picture = "img/icon/bthotS.png",
                         .anchor = {0.5f, 0},
                         .position = {0.5f * w, 0.25f * h},
                         .width = 0.3f * w,
                         .height = 0.23f * h,
                         .name = names::kBar,
                         .tag = barTag});
  bar_->setVisible(false);

  // right() reads bar_, so the bar has to be made before the pointer is placed at its end.
  pointer_ = kit::addSprite(layer, {.picture = "img/icon/btPoint.png",
                                    .anchor = {0.5f, 0},
                                    .position = {right(), 0.55f * h},
                                    .width = 0.08f * w,
                                    .name = names::kPointer});
  pointer_->setVisible(false);
  // The mark hangs from the pointer's line at the pointer's scale.
  mark_ = kit::addSprite(layer, {.picture = "img/icon/btPoint2.png",
                                 .anchor = {0.5f, 1},
                                 .position = {0.5f * w, 0.55f * h},
                                 .name = names::kMark});
  // Sharing the pointer's scale also settles the judging: judge takes half the mark's displayed
  // width as its tolerance.
  mark_->setScale(pointer_->getScaleX());
  mark_->setVisible(false);

  status_ = kit::addLabel(layer, {.text = LanguageManager::getInstance()->getStringForKey("tapS"),
                                  .size = 25,
                                  .color = eng::colors::yellow,
                                  .anchor = {0.5f, 0},
                                  .position = {0.5f * w, 0.8f * h},
                                  .fitWidth = 0.8f * w,
                                  .name = names::kStatus});
  status_->setVisible(false);
}

void TimingBar::showBar() { bar_->setVisible(true); }

void TimingBar::showPointer() {
  pointer_->setVisible(true);
  mark_->setVisible(true);
  status_->setVisible(true);
}

// Measured as displayed, so the ends follow each widening in judge. A bar shown 300 wide about x =
// 500 runs from 350 to 650.
float TimingBar::width() const { return kit::displayedSize(*bar_).width; }
float TimingBar::left() const { return bar_->getPositionX() - 0.5f * width(); }
float TimingBar::right() const { return bar_->getPositionX() + 0.5f * width(); }
eng::Vec2 TimingBar::centre() const {
  return {bar_->getPositionX(), bar_->getPositionY() + 0.5f * kit::displayedSize(*bar_).height};
}

void TimingBar::startSweep(int speed) { restartSweep(speed, 0); }

void TimingBar::restartSweep(int speed, float sinceFrame) {
  // The ends and speed are copied here, so a later change of the bar or of the state's speed does
  // not reach the running sweep until the next restart. With a tap 0.010 s after the frame, the
  // time starts at -0.010 and a next step of 0.016 brings it to 0.006.
  sweep_ = {.left = left(), .right = right(), .speed = speed};
  // Started at the tap's moment: the coming frame's step carries it on from there.
  sweepTime_ = -static_cast<double>(sinceFrame);
  pointer_->setPositionX(sweep_.right);
  if (!sweeping_) {
    // On the pointer, so that freezing the board (pause, the end) stops it with the pointer.
    pointer_->schedule([this](float dt) { stepSweep(dt); }, 0, kSweepKey);
    sweeping_ = true;
  }
}

void TimingBar::stepSweep(float dt) {
  sweepTime_ += dt;
  pointer_->setPositionX(pointerAt(sweep_, sweepTime_));
}

// Adds the sweep's movement since the last frame to the drawn position, which leaves the drawn
// place as the base even just after a restart, when the sweep time may be negative. Before the
// first sweep the ends are not set yet, so the drawn position is returned as it is. A sum past an
// end is held there: 654 becomes 650 on a bar from 350 to 650.
float TimingBar::pointerX(float sinceFrame) const {
  const float drawn = pointer_->getPositionX();
  if (!sweeping_ || !(sinceFrame > 0)) return drawn;
  const float moved = pointerAt(sweep_, sweepTime_ + sinceFrame) - pointerAt(sweep_, sweepTime_);
  return std::clamp(drawn + moved, sweep_.left, sweep_.right);
}

void TimingBar::newMark() {
  mark_->setPositionX(static_cast<float>(eng::randomReal(left(), right())));
}

bool TimingBar::tap(ForgeState& state, float sinceFrame) {
  // Taken before judge runs, because a hit restarts the sweep and puts the pointer back at the
  // right end.
  const float struck = pointerX(sinceFrame);
  auto spark = eng::ParticleSystem::create("img/effect/Tap.plist");
  spark->setName(names::kSpark);
  spark->setPosition(struck, bar_->getPositionY() + 0.8f * kit::displayedSize(*bar_).height);
  spark->setScale(0.8f);
  layer_->addChild(spark, 999);
  FastCode::getInstance()->PlaySoundEffec("sound/hitMetal.wav");
  return judge(state, struck, sinceFrame);
}

bool TimingBar::judge(ForgeState& state, float struck, float sinceFrame) {
  const float halfMark = 0.5f * kit::displayedSize(*mark_).width;
  const Judgement judgement = forge::judge(struck, mark_->getPositionX(), halfMark);
  const JudgementRule& rule = ruleFor(judgement);

  int count = 0;
  switch (judgement) {
    case Judgement::Perfect: count = ++state.perfect; break;
    case Judgement::Good: count = ++state.good; break;
    case Judgement::Miss:
      count = ++state.miss;
      // This changes the stored speed only: a miss returns below without a restart, so the pointer
      // keeps its present pace until the next hit.
      state.speed = speedAfterMiss(state.speed);
      break;
  }
  // Refitted from full size each time: a judgement is much shorter than the opening hint.
  status_->setString(
      kit::format("%s x%d", LanguageManager::getInstance()->getStringForKey(rule.textKey).c_str(),
                  count));
  status_->setScale(1);
  kit::fitWidth(*status_, 0.8f * layer_->visibleSize().width);

  if (!rule.restartsSweep) {
    // A miss only flashes the bar; it keeps its size (see JudgementRule).
    bar_->stopAllActionsByTag(kMissFlashTag);
    bar_->setColor(kMissTint);
    auto flash = eng::tintTo(0.25f, eng::colors::white);
    flash->setTag(kMissFlashTag);
    bar_->runAction(flash);
    return false;
  }
  // The factors multiply the current scale, so hits compound: a widen of 1.1 would take 300 to
  // 330, then 363. This has to precede the restart, which copies the bar's new ends.
  bar_->setScale(bar_->getScaleX() * rule.widen, bar_->getScaleY() * rule.flatten);
  // The sweep restarts at the old speed; the raise shows from the next restart.
  restartSweep(state.speed, sinceFrame);
  state.speed += rule.speedUp;
  return width() >= kBarDoneShare * layer_->visibleSize().width;
}
