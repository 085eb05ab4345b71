/*
 * Fills one panel node lazily and then reuses it. attach puts the node, empty and hidden, into the
 * layer; the first open gives it its backdrop, labels and buttons, and later calls to open and
 * close just switch its visibility. attach has to run first, since both of them dereference the
 * node.
 */
#include "modes/forge/pause_panel.h"

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "i18n/language_manager.h"
#include "modes/forge/forge_names.h"

using namespace forge;

void ForgePausePanel::attach(eng::Node& layer) {
  panel_ = eng::Node::create();
  panel_->setName(names::kPauseUnfilled);
  panel_->setVisible(false);
  layer.addChild(panel_, 99);
}

void ForgePausePanel::close() { panel_->setVisible(false); }

void ForgePausePanel::open(SceneLayer& layer, int returnTag, int continueTag,
                           const ButtonMaker& addButton) {
  eng::Node& panel = *panel_;
  // The node's name doubles as the filled flag: kPauseUnfilled until this block renames it to
  // kPause. Later openings skip the block, so the tags, captions and buttons of the first opening
  // stay in force whatever arguments are passed then.
  if (panel.getName() == names::kPauseUnfilled) {
    const float w = layer.visibleSize().width, h = layer.visibleSize().height;
    LanguageManager* lang = LanguageManager::getInstance();
    panel.setName(names::kPause);
    kit::addBackdrop(layer, panel);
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
    addButton(panel, returnTag, 0.2f * w, lang->getStringForKey("return"));
    // The ring opens on going on: a press of Enter or A never throws the materials away.
    addButton(panel, continueTag, 0.7f * w, lang->getStringForKey("continue"))
        ->setFocusRole(eng::FocusRole::Default);
  }
  panel.setVisible(true);
}
