// The forge scene: its making, the one handler of its buttons, the keys, and the way out.
#include "modes/forge/play_craft.h"

#include "app/panel_kit.h"
#include "app/scenes.h"
#include "engine/director.h"
#include "engine/input.h"

using namespace forge;

eng::ScenePtr PlayCraft::createScene() { return wrapInScene(create()); }

std::shared_ptr<PlayCraft> PlayCraft::create() { return std::make_shared<PlayCraft>(); }

void PlayCraft::firstCreate() {
  buildBoard();
  const ForgeStart start = consumeMaterials();
  state_.power = start.power;
  state_.rarity = start.rarity;
  state_.metal = start.metal;
  state_.speed = start.speed;
  for (size_t k = 0; k < start.units.size(); ++k)
    if (const Material* unit = materialAt(start.units[k])) flyIn(*unit, static_cast<int>(k));
  scheduleReveal();
  setPointPos();
}

void PlayCraft::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  if (!sender || type != eng::TouchEventType::Began || leaving_) return;
  // Keep the button alive through whatever its branch removes.
  auto keep = sender->shared_from_this();
  const bool paused = pausePanel_->isVisible();
  switch (sender->getTag()) {
    case kTagReturn:
      if (paused) goHub();
      break;
    case kTagBar: tapBar(); break;
    case kTagPause: pauseForge(); break;
    case kTagKeep:
      if (resultArmed_) goHub();
      break;
    case kTagSell: sellKatana(false); break;
    case kTagSellX2: sellKatana(true); break;
    case kTagContinue:
      if (paused) continueForge();
      break;
    case kTagHelp: createLaHelp(); break;
    case kTagHelpPicture: kit::closeByName(*this, names::kHelp); break;
    default: break;
  }
}

void PlayCraft::onKeyPressed(int keyCode) {
  if (keyCode == eng::kKeySpace || keyCode == eng::kKeyEnter) tapBar();
}

void PlayCraft::freezeBoard(bool frozen) {
  auto apply = [frozen](eng::Node& n) { frozen ? n.pause() : n.resume(); };
  apply(*this);
  for (const eng::NodePtr& child : getChildren()) {
    if (child == pausePanel_ || child->getName() == names::kHelp || child->getName() == names::kResult)
      continue;
    apply(*child);
  }
}

eng::ButtonPtr PlayCraft::addPanelButton(eng::Node& panel, int tag, float x, const std::string& text) {
  const float h = visibleSize_.height;
  auto button = kit::addButton(*this, panel, {.picture = "img/icon/btBt1.png",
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
