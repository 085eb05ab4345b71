/*
 * Shows a full-screen help picture that itself acts as the close button, reporting `closeTag` when
 * pressed. No state is kept here: the help counts as open while the layer has a child of the
 * panel's name, which open, isOpen and close all go by.
 */
#include "modes/forge/help_panel.h"

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "i18n/language_manager.h"
#include "modes/forge/forge_names.h"

using namespace forge;

namespace forgehelp {

void open(SceneLayer& layer, int closeTag) {
  // A second call while the help is up does nothing, so panels don't stack.
  if (isOpen(layer)) return;
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  auto panel = eng::Node::create();
  panel->setName(names::kHelp);
  layer.addChild(panel, 999);
  auto picture = kit::addButton(layer, *panel,
                                {.picture = "img/help/h3.jpg",
                                 .anchor = {0, 0},
                                 .position = {0, 0},
                                 .width = w,
                                 .height = h,
                                 .name = names::kHelp,
                                 .z = 2,
                                 .tag = closeTag});
  picture->setPressedZoom(1);  // the whole screen: a zoom would only shake it
  // The translation goes in as an argument to "%s", so a percent sign in it is shown as plain
  // text.
  kit::addLabel(*panel,
                {.text = kit::format(
                     "%s", LanguageManager::getInstance()->getStringForKey("tapSHow").c_str()),
                 .size = 35,
                 .color = eng::colors::yellow,
                 .anchor = {0, 0.5f},
                 .position = {0.05f * w, 0.65f * h},
                 .fitWidth = 0.55f * w,
                 .z = 3});
}

bool isOpen(const SceneLayer& layer) { return layer.getChildByName(names::kHelp) != nullptr; }

void close(SceneLayer& layer) { kit::closeByName(layer, names::kHelp); }

}  // namespace forgehelp
