#include "hub/tooltips.h"

#include <optional>

#include "app/panel_kit.h"
#include "engine/director.h"
#include "engine/input.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

namespace {

constexpr float kDelay = 0.35f;  // seconds the pointer rests before the name shows
constexpr int kTipZ = 500;       // over the parent's buttons (the hub's: under every panel)

}  // namespace

std::vector<Tooltips::Tip> Tooltips::hubTips() {
  return {
      {kTagForest, "tipForest"},   {kTagMine, "tipMine"},        {kTagGemMining, "tipGem"},
      {kTagForge, "tipCraft"},     {kTagGate, "tipGate"},        {kTagTower, "tipTower"},
      {kTagUpgrades, "tipUpdate"}, {kTagLibrary, "tipLibary"},   {kTagGemBag, "tipBag"},
      {kTagQuests, "tipQuest"},    {kTagSettings, "tipSetting"},
  };
}

const char* Tooltips::tipKeyOf(const eng::Node& button) const {
  for (const Tip& t : tips_)
    if (t.tag == button.getTag()) return t.key;
  return nullptr;
}

Tooltips::~Tooltips() { parent_.unschedule("tooltips"); }

void Tooltips::start() {
  parent_.schedule([this](float dt) { update(dt); }, 0, "tooltips");
}

void Tooltips::update(float dt) {
  std::optional<eng::Vec2> at = eng::input().pointer();
  // What a click there would reach, enabled or not (a shut gate tells its name too); only the
  // parent's own buttons (another panel's button of the same tag is none of them).
  eng::NodePtr under = at ? eng::input().touchTargetAt(*at) : nullptr;
  if (under && (under->getParent() != &parent_ || !tipKeyOf(*under))) under = nullptr;
  if (under != tipButton_.lock()) {
    tipButton_ = under;
    tipRest_ = 0;
    if (tip_) {
      tip_->removeFromParent();
      tip_.reset();
    }
  }
  if (!under || tip_) return;
  tipRest_ += dt;
  if (tipRest_ >= kDelay) show(*under);
}

void Tooltips::show(const eng::Node& button) {
  tip_ = kit::makeTip(LanguageManager::getInstance()->getStringForKey(tipKeyOf(button)), "laTip",
                      "lbTip");
  parent_.addChild(tip_, kTipZ);
  // Under the button, or over it for the buttons at the bottom of the screen; kept on screen.
  const eng::Vec2 low = kit::pointOf(button, {0, 0}), high = kit::pointOf(button, {1, 1});
  kit::placeTip(*tip_, {low, {high.x - low.x, high.y - low.y}}, eng::director().getVisibleSize());
}

}  // namespace hub
