/*
 * Takes the store's pending notice and, unless it is empty, lays it over the hub on a full-screen
 * backdrop.
 */
#include "hub/store_notice.h"

#include "app/panel_kit.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"

namespace hub {

void StoreNotice::open() {
  const std::string notice = store_.takeStartupNotice();
  if (notice.empty()) return;
  const float w = visible().width, h = visible().height;
  auto layer = eng::Node::create();
  layer->setName("laNotice");
  // Above the update bonus, whose layer sits at 999.
  addLayer(layer, 10000);
  // The backdrop carries the layer's own name, since kTagCloseByName picks what to close by it.
  kit::addBackdrop(host_.scene(), *layer, "img/bg/bgB80.png", kTagCloseByName)->setName("laNotice");
  kit::addLabel(*layer, {.text = notice,
                         .size = 18,
                         .color = eng::colors::yellow,
                         .position = {0.5f * w, 0.5f * h},
                         .fitWidth = 0.9f * w,
                         .name = "lbNotice",
                         .z = 1});
}

}  // namespace hub
