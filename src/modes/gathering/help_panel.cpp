// The help over the whole screen: the picture closes it when tapped. The timers run on beneath.
#include "app/layout.h"
#include "app/panel_kit.h"
#include "i18n/language_manager.h"
#include "modes/gathering/play_collect.h"

void PlayCollect::createLaHelp() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  LanguageManager* lang = LanguageManager::getInstance();

  auto panel = eng::Node::create();
  panel->setName(kHelpPanel);
  addChild(panel, 999);

  auto picture = makeButton("img/help/h2.jpg", kTagHelpPicture);
  // The same picture for every state: a tap closes the help without a zoom.
  picture->loadTexturePressed("img/help/h2.jpg");
  picture->loadTextureDisabled("img/help/h2.jpg");
  kit::stretchOver(*picture, visibleSize_);
  panel->addChild(picture, 2);

  kit::addLabel(*panel, {.text = kit::format("%s\n%s", lang->getStringForKey("collect1h").c_str(),
                                             lang->getStringForKey("collect2h").c_str()),
                         .size = 35,
                         .color = eng::colors::yellow,
                         .position = {0.5f * w, 0.65f * h},
                         .fitWidth = 0.85f * w,
                         .z = 3});
}
