/*
 * Opens the help as a node above the scene holding a full-screen picture that acts as the close
 * button, with the hint text and its plate on top.
 */
#include "modes/gem/help_panel.h"

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "engine/node.h"
#include "i18n/language_manager.h"
#include "modes/gem/gem_names.h"

namespace gemhelp {

void open(SceneLayer& scene) {
  if (scene.getChildByName(gemnames::kHelp)) return;  // already open
  const float w = scene.visibleSize().width, h = scene.visibleSize().height;
  auto layer = eng::Node::create();
  layer->setName(gemnames::kHelp);
  scene.addChild(layer, 999);
  auto page = kit::addBackdrop(scene, *layer, "img/help/h5.jpg", kGemClose);
  // The page carries its layer's name because the scene's kGemClose handler closes whatever bears
  // the pressed button's name; with a different name the tap would not find this layer.
  page->setName(gemnames::kHelp);
  auto words = kit::addLabel(*layer,
                             {.text = LanguageManager::getInstance()->getStringForKey("gem1h"),
                              .size = 35,
                              .color = eng::colors::yellow,
                              .position = {0.5f * w, 0.15f * h},
                              .fitWidth = 0.85f * w,
                              .name = gemnames::kHelpWords,
                              .z = 1});
  // They lie on the picture's cave floor, among the gems: a dark ground of their own.
  kit::addPlate(*words, gemnames::kHelpPlate);
}

}  // namespace gemhelp
