#include "hub/help_pages.h"

#include "app/panel_kit.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

namespace {
constexpr int kPages = 5;
}  // namespace

bool HelpPages::handles(const eng::Button& button) const { return button.getTag() == kTagHelpPage; }

void HelpPages::buttonPressed(eng::Button& button) { nextHelpPage(button); }

void HelpPages::open() {
  const float w = visible().width, h = visible().height;
  auto layer = eng::Node::create();
  layer->setName("laHelp");
  addLayer(layer, 999);
  helpPage_ = 1;

  kit::addBackdrop(host_.scene(), *layer, "img/help/h1.jpg", kTagHelpPage, 2)->setName("btHelpPage");
  kit::addLabel(*layer, {.text = lang_.getStringForKey("HTP") + "\n" + lang_.getStringForKey("TTN"),
                         .size = 35,
                         .color = eng::colors::yellow,
                         .anchor = {0.5f, 0},
                         .position = {0.5f * w, 0.05f * h},
                         .fitWidth = 0.95f * w,  // kept on the screen whatever the language's wording
                         .name = "lbHelp",
                         .z = 3});
}

void HelpPages::nextHelpPage(eng::Button& page) {
  if (helpPage_ >= kPages) {
    kit::closeByName(host_.scene(), "laHelp");
    return;
  }
  ++helpPage_;
  page.loadTextureNormal(kit::format("img/help/h%d.jpg", helpPage_));
  kit::stretchOver(page, visible());
}

}  // namespace hub
