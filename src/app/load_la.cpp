/*
 * Builds the loading picture and hands over to the hub. firstCreate lays out the logo and the icon
 * from the visible size and starts a timer, and the timer calls Gogo, which cancels it before
 * asking for the hub.
 */
#include "app/load_la.h"

#include "app/scenes.h"
#include "engine/actions.h"
#include "engine/button.h"
#include "engine/director.h"

eng::ScenePtr LoadLa::createScene() { return wrapInScene(create()); }

std::shared_ptr<LoadLa> LoadLa::create() { return std::make_shared<LoadLa>(); }

void LoadLa::firstCreate() {
  const float w = visibleSize_.width, h = visibleSize_.height;

  auto logo = eng::Button::create("img/load/logo.png");
  float logoHeight = logo->getContentSize().height;
  // Draws the logo at half the visible height: with h = 320 and a picture 400 high, 320 / 400 *
  // 0.5 = 0.4, so 160 units. A picture without height gets scale 1, which avoids a division by
  // zero.
  float logoScale = logoHeight > 0 ? h / logoHeight * 0.5f : 1.0f;
  logo->setName("logo");
  logo->setScale(logoScale);
  logo->setAnchorPoint({0.5f, 0.5f});
  logo->setPosition(0.5f * w, 0.5f * h);
  logo->setOpacity(0);
  addChild(logo);
  logo->runAction(eng::fadeIn(1.0f));

  // Half the logo's scale; its place follows its own displayed height.
  auto loading = eng::Button::create("img/load/btLoad.png");
  loading->setName("btLoad");
  loading->setScale(logoScale * 0.5f);
  loading->setAnchorPoint({0.5f, 0.5f});
  float s = loading->getContentSize().height * loading->getScale();
  loading->setPosition(w - 0.4f * s, 0.6f * s);
  addChild(loading);
  loading->runAction(eng::rotateBy(3.0f, -720.0f));

  schedule([this](float dt) { Gogo(dt); }, 2.0f, "Gogo");
}

void LoadLa::Gogo(float) {
  // The replacement releases this scene, so the timer acts once.
  unschedule("Gogo");
  scenes::go(scenes::Id::Hub, {.kind = eng::Transition::Kind::Fade, .duration = 0.5f});
}
