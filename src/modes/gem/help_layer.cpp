// The mine's help: one picture over the whole screen with the hint below; a tap anywhere closes it.
#include "app/panel_kit.h"
#include "engine/node.h"
#include "i18n/language_manager.h"
#include "modes/gem/play_gem.h"

void PlayGem::createLaHelp() {
  if (getChildByName(gemnames::kHelp)) return;  // already open
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName(gemnames::kHelp);
  addChild(layer, 999);
  auto page = kit::addBackdrop(*this, *layer, "img/help/h5.jpg", kGemClose);
  page->setName(gemnames::kHelp);
  kit::addLabel(*layer, {.text = lang_->getStringForKey("gem1h"),
                         .size = 35,
                         .color = eng::colors::yellow,
                         .position = {0.5f * w, 0.15f * h},
                         .fitWidth = 0.85f * w,
                         .z = 1});
}
