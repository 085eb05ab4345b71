// The forge's board (pause and help buttons, anvil, bar, pointer, mark, status) and its opening:
// the units flying into the bar under the sun, the bar showing at 2 s, the pointer, mark and
// status at 2.35 s, and the first sweep at 2.5058 s.
#include "app/panel_kit.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "i18n/language_manager.h"
#include "modes/forge/play_craft.h"

using namespace forge;

namespace {

// The moment the units land: flyIn waits 1 s and moves for 1 s. Change these together, or the bar
// appears before or after its material arrives.
constexpr float kBarShows = 2.0f;
constexpr float kPointerShows = 2.35f;
// Later than kPointerShows by 0.1558 s, so the pointer is already on screen when it starts to
// move.
constexpr float kFirstSweep = 2.5058f;
constexpr int kBoardZ = 12;  // the pause button under its caption (z 13)

}  // namespace

// Creates every node of the board at once, with the bar, pointer, mark, status and pause panel
// hidden. It has to run before the callbacks of scheduleReveal fire, since they use those members
// without a null check.
void PlayCraft::buildBoard() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  LanguageManager* lang = LanguageManager::getInstance();

  auto pause = kit::addBackButton(*this, *this, 0.12f, kTagPause, names::kPauseButton, kBoardZ);
  kit::addBackCaption(*this, *pause, 15, 13);
  kit::addButton(*this, *this, {.picture = "img/icon/bthow.png",
                                .anchor = {1, 1},
                                .position = {0.985f * w, 0.985f * h},
                                .width = 0.1f * w,
                                .name = names::kHelpButton,
                                .z = 100,
                                .tag = kTagHelp});
  kit::addSprite(*this, {.picture = "img/icon/anvil.png",
                         .anchor = {0.5f, 0},
                         .position = {0.5f * w, 0},
                         .width = 0.7f * w,
                         .height = 0.3f * h,
                         .name = names::kAnvil});

  // Made hidden but at its final place, so that the reveal only has to switch its visibility.
  bar_ = kit::addButton(*this, *this, {.picture = "img/icon/bthotS.png",
                                       .anchor = {0.5f, 0},
                                       .position = {0.5f * w, 0.25f * h},
                                       .width = 0.3f * w,
                                       .height = 0.23f * h,
                                       .name = names::kBar,
                                       .tag = kTagBar});
  bar_->setVisible(false);

  // Anchored at its bottom edge on 0.55 h, while the mark is anchored at its top edge on the same
  // height, so the two meet on that line.
  pointer_ = kit::addSprite(*this, {.picture = "img/icon/btPoint.png",
                                    .anchor = {0.5f, 0},
                                    .position = {barRight(), 0.55f * h},
                                    .width = 0.08f * w,
                                    .name = names::kPointer});
  pointer_->setVisible(false);
  // The mark hangs from the pointer's line at the pointer's scale.
  mark_ = kit::addSprite(*this, {.picture = "img/icon/btPoint2.png",
                                 .anchor = {0.5f, 1},
                                 .position = {0.5f * w, 0.55f * h},
                                 .name = names::kMark});
  // The pointer gets its scale from its width of 0.08 w, so it must exist first; the mark is given
  // no width of its own.
  mark_->setScale(pointer_->getScaleX());
  mark_->setVisible(false);

  // Centred and at most 0.8 w wide, the text keeps 0.1 w free on both sides in every language.
  status_ = kit::addLabel(*this, {.text = lang->getStringForKey("tapS"),
                                  .size = 25,
                                  .color = eng::colors::yellow,
                                  .anchor = {0.5f, 0},
                                  .position = {0.5f * w, 0.8f * h},
                                  .fitWidth = 0.8f * w,
                                  .name = names::kStatus});
  status_->setVisible(false);

  // Starts as an empty node whose name marks it as not yet filled. At z 99 it lies above the board
  // but below the help button at 100.
  pausePanel_ = eng::Node::create();
  pausePanel_->setName(names::kPauseUnfilled);
  pausePanel_->setVisible(false);
  addChild(pausePanel_, 99);
}

// Units start side by side near the top: position 0 is centred at 0.3 w, position 4 at 0.7 w. The
// step of 0.1 w against a width of 0.08 w leaves a small gap between neighbours.
void PlayCraft::flyIn(const Material& unit, int position) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto sprite = kit::addSprite(*this, {.picture = materialPicture(unit),
                                       .anchor = {0.5f, 0},
                                       .position = {(0.3f + 0.1f * static_cast<float>(position)) * w, 0.85f * h},
                                       .width = 0.08f * w,
                                       .name = names::kFlyingUnit,
                                       .z = 5});
  // The sprite removes itself on reaching the bar's centre, so nothing has to keep track of it.
  sprite->runAction(eng::sequence(eng::delayTime(1), eng::moveTo(1, barCentre()), eng::removeSelf()));
}

// Starts the sun at once and sets three timers, all counted from this call; the units must be sent
// off at the same time for the landing to match.
void PlayCraft::scheduleReveal() {
  auto sun = eng::ParticleSystem::create("img/effect/sun.plist");
  sun->setName(names::kSun);
  sun->setPosition(barCentre());
  sun->setScale(0.58f);
  // Emits until the bar shows, then the system removes itself when it has finished.
  sun->setDuration(2);
  sun->setAutoRemoveOnFinish(true);
  addChild(sun, 999);

  scheduleOnce([this](float) { bar_->setVisible(true); }, kBarShows, "showBar");
  scheduleOnce(
      [this](float) {
        pointer_->setVisible(true);
        mark_->setVisible(true);
        status_->setVisible(true);
      },
      kPointerShows, "showPointer");
  scheduleOnce([this](float dt) { StartMove(dt); }, kFirstSweep, "firstSweep");
}
