// The advert offer: one point of energy at once for asking for a rewarded video.
#include "app/layout.h"
#include "app/panel_kit.h"
#include "engine/node.h"
#include "i18n/language_manager.h"
#include "modes/gem/play_gem.h"

// The add-energy button reaches this through buttonPressed. Opening the offer grants nothing. The
// layer's name carries its state: the check below stops a second copy, and grantAdEnergy pays only
// while a child of that name exists.
void PlayGem::createLaAdCf() {
  if (getChildByName(gemnames::kAdOffer)) return;  // already open
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName(gemnames::kAdOffer);
  addChild(layer, 15);
  kit::addBackdrop(*this, *layer);

  // Tag and name work together: buttonPressed closes the layer that bears the pressed button's
  // name.
  auto back = kit::addBackButton(*this, *layer, 0.12f, kGemClose, gemnames::kAdOffer);
  kit::addBackCaption(*layer, *back, 25);

  auto message = kit::addLabel(*layer, {.text = lang_->getStringForKey("adFullE"),
                                        .size = 30,
                                        .position = {0.5f * w, 0.58f * h},
                                        .fitWidth = 0.8f * w,
                                        .z = 1});
  // Measured after the fit to 0.8 W, so the button follows the message's real height: with H =
  // 1000 and a message 40 high it stands at 580 - 80 = 500.
  const float messageHeight = kit::displayedSize(*message).height;
  auto confirm = kit::addButton(*this, *layer, {.picture = "img/icon/btBt1.png",
                                                .position = {0.5f * w, 0.58f * h - 2 * messageHeight},
                                                .height = 0.12f * h,
                                                .name = gemnames::kAdOffer,
                                                .z = 1,
                                                .tag = kGemAdConfirm});
  kit::addCaption(*layer, *confirm, lang_->getStringForKey("confirm"), 25, eng::colors::white, 0.8f);
}
