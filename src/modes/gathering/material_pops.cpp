#include "modes/gathering/material_pops.h"

#include <algorithm>

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/fast_code.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "i18n/language_manager.h"
#include "modes/store_values.h"

namespace {

constexpr const char* kPickSound = "sound/Pickup_Coin26.wav";
constexpr const char* kPickEffect = "img/effect/colected.plist";

}  // namespace

void MaterialPops::setGround(gathering::Ground ground) {
  ground_ = ground;
  kinds_ = gathering::kindsOf(ground);
}

eng::ButtonPtr MaterialPops::popUp(SceneLayer& layer, const std::string& picture, int tag,
                                   const std::string& name, float width) {
  const eng::Size v = layer.visibleSize();
  const int x = eng::randomInt(50, static_cast<int>(v.width) - 50);
  const int y = eng::randomInt(50, static_cast<int>(v.height) - 50);
  auto button = kit::addButton(layer, layer,
                               {.picture = picture,
                                .anchor = {0, 1},
                                .position = {static_cast<float>(x), static_cast<float>(y)},
                                .name = name,
                                .tag = tag});
  const float cw = button->getContentSize().width;
  const float full = cw > 0 ? width / cw : 1;
  button->setScale(0.01f);
  const int stay = eng::randomInt(1, 3);
  button->runAction(eng::sequence(eng::scaleTo(0.5f, full),
                                  eng::delayTime(static_cast<float>(stay)), eng::removeSelf()));
  return button;
}

void MaterialPops::spawn(SceneLayer& layer, int tag) {
  if (kinds_.empty()) return;
  const int index = gathering::drawKind(ground_, static_cast<int>(kinds_.size()),
                                        rules::gameValues(), rules::gameDice());
  const Material& kind = *kinds_[static_cast<size_t>(index)];
  // The keys' focus walks from one material to the nearest other as they are picked.
  popUp(layer, materialPicture(kind), tag, kind.name, 0.085f * layer.visibleSize().width)
      ->setFocusGroup(kMaterialGroup);
}

namespace {

// The highest a rising label's foot may go from `fromY` to `toY` and stay clear of the nodes over
// its column.
float riseEnd(const eng::Node& label, float toY, const std::vector<const eng::Node*>& overhead) {
  const eng::Rect box = label.getBoundingBox();
  float end = toY;
  for (const eng::Node* n : overhead) {
    if (!n || !n->isVisible()) continue;
    const eng::Rect above = n->getBoundingBox();
    if (above.maxX() <= box.minX() || box.maxX() <= above.minX()) continue;  // not over its column
    end = std::min(end, above.minY() - box.size.height - 2);
  }
  return end;
}

}  // namespace

bool MaterialPops::pick(SceneLayer& layer, eng::Button& mate,
                        const std::vector<const eng::Node*>& overhead) {
  // A material pays once: from now on touches pass through it while it shrinks away.
  if (!mate.isTouchEnabled()) return false;
  mate.setTouchEnabled(false);

  FastCode* fast = FastCode::getInstance();
  fast->PlaySoundEffec(kPickSound);

  const std::string name = mate.getName();
  const eng::Vec2 at = mate.getPosition();
  const std::string shownName = LanguageManager::getInstance()->getStringForKey(name);
  auto plus = kit::addLabel(layer, {.text = kit::format("%s +1", shownName.c_str()),
                                    .size = 18,
                                    .color = eng::colors::yellow,
                                    .anchor = {0.5f, 0},
                                    .position = {at.x, at.y + 10},
                                    .name = kPickLabel});
  // A material high on the screen would send its label through the level label and the top
  // buttons: it stops (or starts) just under them.
  const float end = riseEnd(*plus, plus->getPositionY() + 100, overhead);
  if (plus->getPositionY() > end) plus->setPositionY(end);
  plus->runAction(fast->LBup({plus->getPositionX(), end}));

  // Rank = place in this ground's list; a kind not in it would give no experience.
  int rank = 0;
  for (size_t i = 0; i < kinds_.size(); ++i)
    if (name == kinds_[i]->name) rank = static_cast<int>(i) + 1;
  gathering::recordPick(rules::gameValues(), ground_, name, rank);

  auto effect = eng::ParticleSystem::create(kPickEffect);
  effect->setPosition(at);
  effect->setScale(0.8f);
  layer.addChild(effect, 999);

  // The pop-up's own timing would remove it mid-shrink; the shrink takes over.
  mate.stopAllActions();
  mate.runAction(eng::sequence(eng::scaleTo(0.2f, 0.001f), eng::removeSelf()));
  return true;
}
