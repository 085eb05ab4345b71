// The forge scene: its opening, the one handler of its buttons, the keys, pause and the end of
// the timing game, and the way out.
#include "modes/forge/play_craft.h"

#include "app/panel_kit.h"
#include "app/scenes.h"
#include "common/fast_code.h"
#include "engine/director.h"
#include "engine/gamepad.h"
#include "engine/input.h"
#include "engine/log.h"
#include "modes/forge/forge_board.h"
#include "modes/forge/help_panel.h"
#include "modes/store_values.h"

using namespace forge;

namespace {

constexpr const char* kLog = "forge";
constexpr float kBarShows = 2.0f;
constexpr float kPointerShows = 2.35f;
constexpr float kFirstSweep = 2.5058f;

}  // namespace

eng::ScenePtr PlayCraft::createScene() { return wrapInScene(create()); }

std::shared_ptr<PlayCraft> PlayCraft::create() { return std::make_shared<PlayCraft>(); }

void PlayCraft::firstCreate() {
  ForgeBoard::build(*this, kTagPause, kTagHelp);
  bar_.build(*this, kTagBar);
  pausePanel_.attach(*this);

  const Taken taken = consumeMaterials(rules::gameValues());
  for (const std::string& entry : taken.skipped)
    eng::logWarn(kLog, "\"" + entry + "\" in the chosen materials is no material; skipped");
  const ForgeStart& start = taken.start;
  state_.power = start.power;
  state_.rarity = start.rarity;
  state_.metal = start.metal;
  state_.speed = start.speed;
  for (size_t k = 0; k < start.units.size(); ++k)
    if (const Material* unit = materialAt(start.units[k]))
      ForgeBoard::flyIn(*this, *unit, static_cast<int>(k), bar_.centre());
  scheduleReveal();
  bar_.newMark();
}

void PlayCraft::scheduleReveal() {
  ForgeBoard::lightSun(*this, bar_.centre());
  scheduleOnce([this](float) { bar_.showBar(); }, kBarShows, "showBar");
  scheduleOnce([this](float) { bar_.showPointer(); }, kPointerShows, "showPointer");
  scheduleOnce([this](float) { bar_.startSweep(state_.speed); }, kFirstSweep, "firstSweep");
}

void PlayCraft::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  if (!sender || type != eng::TouchEventType::Began || leaving_) return;
  // Keep the button alive through whatever its branch removes.
  auto keep = sender->shared_from_this();
  const bool paused = pausePanel_.isOpen();
  switch (sender->getTag()) {
    case kTagReturn:
      if (paused) goHub();
      break;
    case kTagBar: tapBar(); break;
    case kTagPause: pauseForge(); break;
    case kTagKeep:
      if (result_.armed()) goHub();
      break;
    case kTagSell:
      if (result_.sell(*this, false)) goHub();
      break;
    case kTagSellX2:
      if (result_.sell(*this, true)) goHub();
      break;
    case kTagContinue:
      if (paused) continueForge();
      break;
    case kTagHelp: forgehelp::open(*this, kTagHelpPicture); break;
    case kTagHelpPicture: forgehelp::close(*this); break;
    default: break;
  }
}

void PlayCraft::onKeyReleased(int keyCode) {
  // Start (or Pause) does what the pause button does (not over the help, which covers it), and
  // on the pause panel goes on.
  if (keyCode != eng::kKeyPause || leaving_) return;
  if (pausePanel_.isOpen()) continueForge();
  else if (!forgehelp::isOpen(*this)) pauseForge();
}

void PlayCraft::onKeyPressed(int keyCode) {
  if (keyCode == eng::kKeySpace || keyCode == eng::kKeyEnter) tapBar();
}

bool PlayCraft::boardTakesTaps() const {
  return !ended_ && !leaving_ && bar_.shown() && !pausePanel_.isOpen() && !forgehelp::isOpen(*this);
}

void PlayCraft::tapBar() {
  if (!boardTakesTaps()) return;
  // Judged at the moment of the touch or key, not at the frame that follows it.
  if (bar_.tap(state_, eng::input().eventTime())) endGame();
  bar_.newMark();
}

void PlayCraft::endGame() {
  if (ended_) return;
  ended_ = true;
  freezeBoard(true);
  FastCode::getInstance()->PlaySoundEffec("sound/level-completed.wav");
  state_.power = finalPower(state_.power, state_.perfect, state_.good, state_.miss);
  result_.open(*this, state_, {kTagKeep, kTagSell, kTagSellX2},
               [this](eng::Node& panel, int tag, float x, const std::string& text) {
                 return addPanelButton(panel, tag, x, text);
               });
}

void PlayCraft::pauseForge() {
  if (ended_ || pausePanel_.isOpen()) return;
  pausePanel_.open(*this, kTagReturn, kTagContinue,
                   [this](eng::Node& panel, int tag, float x, const std::string& text) {
                     return addPanelButton(panel, tag, x, text);
                   });
  freezeBoard(true);
}

void PlayCraft::continueForge() {
  freezeBoard(false);
  pausePanel_.close();
}

void PlayCraft::freezeBoard(bool frozen) {
  auto apply = [frozen](eng::Node& n) { frozen ? n.pause() : n.resume(); };
  apply(*this);
  for (const eng::NodePtr& child : getChildren()) {
    if (child.get() == pausePanel_.node() || child->getName() == names::kHelp ||
        child->getName() == names::kResult)
      continue;
    apply(*child);
    // What the board keeps above the panels (the help button, the sparks and the glow of the
    // bar) would stand bright over their veil, stopped in mid-air, and the last judgement would
    // sit under the panel's title: out of sight while they wait.
    const std::string& name = child->getName();
    const bool coveredBadly = name == names::kHelpButton || name == names::kSun ||
                              name == names::kSpark || name == names::kStatus;
    if (frozen && coveredBadly && child->isVisible()) {
      child->setVisible(false);
      hiddenWhileFrozen_.push_back(child);
    }
  }
  if (frozen) return;
  for (const std::weak_ptr<eng::Node>& n : hiddenWhileFrozen_)
    if (eng::NodePtr node = n.lock()) node->setVisible(true);
  hiddenWhileFrozen_.clear();
}

eng::ButtonPtr PlayCraft::addPanelButton(eng::Node& panel, int tag, float x,
                                         const std::string& text) {
  const float h = visibleSize_.height;
  auto button = kit::addButton(*this, panel,
                               {.picture = "img/icon/btBt1.png",
                                .anchor = {0.5f, 0},
                                .position = {x, 0.2f * h},
                                .height = 0.12f * h,
                                .z = 2,
                                .tag = tag});
  // Centred on the button: a caption standing on the button's bottom edge hangs below it in
  // fonts with tall line boxes (Japanese, Hindi).
  kit::addCaption(panel, *button, text, 20, eng::colors::white, 0.95f);
  return button;
}

void PlayCraft::goHub() {
  if (leaving_) return;
  leaving_ = true;
  scenes::go(scenes::Id::Hub, eng::Transition::slideInLeft(1));
}
