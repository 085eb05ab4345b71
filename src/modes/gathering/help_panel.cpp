/*
 * Covers the screen with one picture button and a two-line text, both held by a single named node,
 * so closing the help means removing that node by name. The tap is not handled here: the picture
 * carries the caller's tag, and PlayCollect::buttonPressed calls close when a button with that tag
 * is released.
 */
#include "modes/gathering/help_panel.h"

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "i18n/language_manager.h"

namespace gatherhelp {

void open(SceneLayer& layer, int closeTag) {
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  LanguageManager* lang = LanguageManager::getInstance();

  auto panel = eng::Node::create();
  panel->setName(kPanel);
  layer.addChild(panel, 999);

  auto picture = layer.makeButton("img/help/h2.jpg", closeTag);
  // The same picture for every state: a tap closes the help without a zoom.
  picture->loadTexturePressed("img/help/h2.jpg");
  picture->loadTextureDisabled("img/help/h2.jpg");
  kit::stretchOver(*picture, layer.visibleSize());
  // Below the label's z of 3, or the picture would hide the text.
  panel->addChild(picture, 2);

  kit::addLabel(*panel, {.text = kit::format("%s\n%s", lang->getStringForKey("collect1h").c_str(),
                                             lang->getStringForKey("collect2h").c_str()),
                         .size = 35,
                         .color = eng::colors::yellow,
                         .position = {0.5f * w, 0.65f * h},
                         .fitWidth = 0.85f * w,
                         .z = 3});
}

void close(SceneLayer& layer) { layer.removeChildByName(kPanel); }

}  // namespace gatherhelp
