#include "hub/languages.h"

#include <cstdlib>

#include "app/panel_kit.h"
#include "app/scenes.h"
#include "engine/director.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::format;

namespace {

// The language ids the list offers, in its order.
constexpr int kLanguageOrder[] = {0, 7, 5, 9, 4, 20, 21, 2};

}  // namespace

bool Languages::handles(const eng::Button& button) const { return button.getTag() == kTagLanguage; }

void Languages::buttonPressed(eng::Button& button) { switchLanguage(button); }

void Languages::open() {
  eng::Node& panel = slot();
  if (!unfilled()) {
    panel.setVisible(true);
    return;
  }
  panel.setName("LaLang");
  panel.setVisible(true);
  const float w = visible().width, h = visible().height;

  // A tap outside the list closes it.
  auto outside = kit::addBackdrop(host_.scene(), panel, "img/bg/bg00.png", kTagHide);
  outside->setAnchorPoint({0.5f, 0.5f});
  outside->setPosition(0.5f * w, 0.5f * h);
  outside->setName("btLangOutside");

  // The list hangs below the settings' language button, the current language left out.
  const int current = lang_.currentLanguage();  // this run's (--lang) or the stored one
  int k = 2;
  for (int id : kLanguageOrder) {
    if (id == current) continue;
    auto flag = kit::addButton(host_.scene(), panel,
                               {.picture = lang_.getImgLanguage(id),
                                .anchor = {0, 0.5f},
                                .width = kFlagWidth * w,
                                .height = kFlagHeight * h,
                                .name = format("%d", id),
                                .z = 5,
                                .tag = kTagLanguage});
    flag->setPosition(kFlagLeft * w,
                      kFlagTop * h - static_cast<float>(k) * displayedSize(*flag).height);
    ++k;
  }
}

void Languages::switchLanguage(const eng::Button& button) {
  char* end = nullptr;
  long id = std::strtol(button.getName().c_str(), &end, 10);
  // Only the list's own buttons come here, named by their language id.
  if (end == button.getName().c_str() || *end != '\0') return;
  lang_.setLanguage(static_cast<int>(id));
  // Every text is made again in the new language and font.
  scenes::go(scenes::Id::Hub, eng::Transition::slideInRight(1));
}

}  // namespace hub
