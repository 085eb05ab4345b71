// Pause (the board stands still under a panel offering return or continue) and the help page
// (over a board that goes on).
#include "app/panel_kit.h"
#include "i18n/language_manager.h"
#include "modes/forge/play_craft.h"

using namespace forge;

void PlayCraft::pauseForge() {
  if (ended_ || pausePanel_->isVisible()) return;
  createPauseLA();
  freezeBoard(true);
}

void PlayCraft::continueForge() {
  freezeBoard(false);
  pausePanel_->setVisible(false);
}

void PlayCraft::createPauseLA() {
  eng::Node& panel = *pausePanel_;
  if (panel.getName() == names::kPauseUnfilled) {
    const float w = visibleSize_.width, h = visibleSize_.height;
    LanguageManager* lang = LanguageManager::getInstance();
    panel.setName(names::kPause);
    kit::addBackdrop(*this, panel);
    kit::addLabel(panel, {.text = lang->getStringForKey("Pause"),
                          .size = 30,
                          .color = eng::colors::yellow,
                          .anchor = {0.5f, 1},
                          .position = {0.5f * w, 0.85f * h},
                          .name = names::kPauseTitle});
    kit::addLabel(panel, {.text = lang->getStringForKey("returnW"),
                          .size = 23,
                          .color = eng::colors::yellow,
                          .anchor = {0.5f, 1},
                          .position = {0.5f * w, 0.7f * h},
                          .fitWidth = 0.9f * w,
                          .name = names::kPauseWarning});
    addPanelButton(panel, kTagReturn, 0.2f * w, lang->getStringForKey("return"));
    addPanelButton(panel, kTagContinue, 0.7f * w, lang->getStringForKey("continue"));
  }
  panel.setVisible(true);
}

void PlayCraft::createLaHelp() {
  if (getChildByName(names::kHelp)) return;
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto panel = eng::Node::create();
  panel->setName(names::kHelp);
  addChild(panel, 999);
  auto picture = kit::addButton(*this, *panel, {.picture = "img/help/h3.jpg",
                                                .anchor = {0, 0},
                                                .position = {0, 0},
                                                .width = w,
                                                .height = h,
                                                .name = names::kHelp,
                                                .z = 2,
                                                .tag = kTagHelpPicture});
  picture->setPressedZoom(1);  // the whole screen: a zoom would only shake it
  kit::addLabel(*panel, {.text = kit::format("%s", LanguageManager::getInstance()->getStringForKey("tapSHow").c_str()),
                         .size = 35,
                         .color = eng::colors::yellow,
                         .anchor = {0, 0.5f},
                         .position = {0.05f * w, 0.65f * h},
                         .fitWidth = 0.55f * w,
                         .z = 3});
}
