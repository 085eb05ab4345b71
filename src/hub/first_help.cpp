#include "hub/first_help.h"

#include <algorithm>

#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

void FirstHelp::open() {
  const float w = visible().width, h = visible().height;
  auto layer = eng::Node::create();
  layer->setName("laHelp");
  addLayer(layer, 9999);

  kit::addBackdrop(host_.scene(), *layer, "img/help/h1.jpg", kTagCloseByName, 2)->setName("laHelp");
  kit::addSprite(
      *layer, {.picture = "img/bg/bgW30.png", .anchor = {0, 0}, .width = w, .height = h, .z = 3});
  auto words = kit::addLabel(*layer, {.text = lang_.getStringForKey("1h") + "\n" +
                                              lang_.getStringForKey("2h") + "\n" +
                                              lang_.getStringForKey("3h"),
                                      .size = 55,
                                      .color = eng::colors::red,
                                      .anchor = {0, 0},
                                      .position = {0.1f * w, 0.1f * h},
                                      .fitWidth = 0.58f * w,
                                      .name = "lbFirstHelp",
                                      .z = 4});
  // Red on the picture's dark floor under the pale veil: a dark rim keeps it readable. The
  // label is shrunk to fit, so the rim is widened to stay about two units on the screen.
  words->setOutline(FastCode::kMessageOutlineColor, 2 / std::max(0.05f, words->getScaleX()));
}

}  // namespace hub
