/*
 * Shows the advert offer as one named layer on the scene, and that layer's presence is the only
 * state: open adds it, isOpen looks it up, take removes it. Nothing is granted here; take's result
 * tells the caller whether there was still an offer to act on.
 */
#include "modes/gem/ad_offer.h"

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "engine/node.h"
#include "i18n/language_manager.h"
#include "modes/gem/gem_names.h"

namespace adoffer {

void open(SceneLayer& scene) {
  // The offer is found and removed by name, which works only while there is one at a time.
  if (isOpen(scene)) return;
  const float w = scene.visibleSize().width, h = scene.visibleSize().height;
  LanguageManager* lang = LanguageManager::getInstance();
  auto layer = eng::Node::create();
  layer->setName(gemnames::kAdOffer);
  scene.addChild(layer, 15);
  kit::addBackdrop(scene, *layer);

  auto back = kit::addBackButton(scene, *layer, 0.12f, kGemClose, gemnames::kAdOffer);
  kit::addBackCaption(*layer, *back, 25);

  auto message = kit::addLabel(*layer, {.text = lang->getStringForKey("adFullE"),
                                        .size = 30,
                                        .position = {0.5f * w, 0.58f * h},
                                        .fitWidth = 0.8f * w,
                                        .z = 1});
  // Measured after the text was fitted to its width, so the button keeps its distance however the
  // translation runs: a message 40 high puts it 80 lower than the message.
  const float messageHeight = kit::displayedSize(*message).height;
  auto confirm = kit::addButton(scene, *layer,
                                {.picture = "img/icon/btBt1.png",
                                 .position = {0.5f * w, 0.58f * h - 2 * messageHeight},
                                 .height = 0.12f * h,
                                 .name = gemnames::kAdOffer,
                                 .z = 1,
                                 .tag = kGemAdConfirm});
  kit::addCaption(*layer, *confirm, lang->getStringForKey("confirm"), 25, eng::colors::white, 0.8f);
}

bool isOpen(const SceneLayer& scene) { return scene.getChildByName(gemnames::kAdOffer) != nullptr; }

bool take(SceneLayer& scene) {
  if (!isOpen(scene)) return false;
  scene.removeChildByName(gemnames::kAdOffer);
  return true;
}

}  // namespace adoffer
