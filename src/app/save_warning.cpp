/*
 * Carries a failed write from the store to one banner on screen. The store's handler only records
 * the cause and marks it pending; attach builds the banner, called either by the running scene's
 * scheduled callback or by showPending on a newly built layer. Whichever comes first clears the
 * pending mark, so the other does nothing. Later failures are ignored until reset.
 */
#include "app/save_warning.h"

#include "common/fast_code.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/store.h"

namespace savewarning {
namespace {
constexpr float kShownSeconds = 6;
constexpr int kOnTop = 100000;  // above every panel of every scene

// The two flags are never true together: a failure sets pending only when both are false, and
// attach swaps pending for told.
struct State {
  bool pending = false;
  bool told = false;
  std::string why;
};
State& state() {
  static State s;
  return s;
}

void attach(eng::Node& parent) {
  State& s = state();
  if (!s.pending || s.told) return;
  s.pending = false;
  s.told = true;
  const eng::Size v = eng::director().getVisibleSize();
  auto banner = eng::Node::create();
  banner->setName(kBannerName);
  banner->setCascadeOpacityEnabled(true);
  auto strip = eng::Sprite::create("img/bg/bgB80.png");
  eng::Size ss = strip->getContentSize();
  const float height = 0.16f * v.height;
  strip->setAnchorPoint({0, 1});
  strip->setPosition(0, v.height);
  // Skipped for a picture without a size, which would divide by zero. On a 480 x 320 area the
  // strip is 51.2 tall and the text's centre sits at y 294.4.
  if (ss.width > 0 && ss.height > 0) strip->setScale(v.width / ss.width, height / ss.height);
  banner->addChild(strip);
  FastCode* fast = FastCode::getInstance();
  auto text = fast->fastLB(bannerText(s.why), 18);
  text->setName(kTextName);
  text->setColor(eng::colors::yellow);
  text->setPosition(0.5f * v.width, v.height - 0.5f * height);
  text->setScale(fast->scaleText(*text, 0.94f * v.width));
  banner->addChild(text, 1);
  parent.addChild(banner, kOnTop);
  // Waits 5.5 s and fades for 0.5 s, 6 s in all. The fade runs on the banner alone and reaches the
  // strip and text through its cascading opacity.
  banner->runAction(
      eng::sequence(eng::delayTime(kShownSeconds - 0.5f), eng::fadeOut(0.5f), eng::removeSelf()));
}
}  // namespace

void install(eng::Store& store) {
  store.setWriteFailureHandler([](const std::string& why) {
    State& s = state();
    if (s.told || s.pending) return;
    s.pending = true;
    s.why = why;
    // Shown from the next frame, on whatever scene runs then: a failure met while a new scene
    // is being built is shown by that scene (showPending) instead of the one it replaces.
    if (auto scene = eng::director().runningScene()) {
      // With no running scene nothing is scheduled, and the failure stays pending until a layer
      // calls showPending.
      scene->scheduleOnce(
          [](float) {
            if (auto running = eng::director().runningScene()) attach(*running);
          },
          0, "saveWarning");
    }
  });
}

void showPending(eng::Node& layer) { attach(layer); }

std::string bannerText(const std::string& why) {
  return "Progress is not being saved: " + why +
         ".\nFree some disk space or check the save folder; the game keeps trying.";
}

void reset() { state() = {}; }

}  // namespace savewarning
