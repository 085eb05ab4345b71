#include "app/amount_tips.h"

#include <algorithm>
#include <vector>

#include "app/panel_kit.h"
#include "engine/director.h"
#include "engine/input.h"

namespace kit {

namespace {

constexpr float kDelay =
    0.35f;  // seconds the pointer rests before the number shows, as the hub's names
constexpr int kTipZ = 1 << 20;  // over every panel of the scene

struct Entry {
  std::weak_ptr<eng::Label> label;
  std::string shown, exact;
};
// The labels that carry a tip, in every scene (one scene runs at a time; a dead label is dropped).
std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

void prune() {
  auto& list = entries();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const Entry& e) { return e.label.expired(); }),
             list.end());
}

// The label's drawn rectangle on the screen, through every parent's transform.
eng::Rect screenBox(const eng::Node& n) {
  const eng::Size s = n.getContentSize();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (eng::Vec2 c : {eng::Vec2{0, 0}, eng::Vec2{s.width, 0}, eng::Vec2{0, s.height},
                      eng::Vec2{s.width, s.height}}) {
    const eng::Vec2 p = n.convertToWorldSpace(c);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// The tipped label of `scene` under the pointer that nothing covers there: it is among what is
// shown at that point (not hidden, not scrolled out of its view), and whatever a press there
// would reach is drawn below it.
std::shared_ptr<eng::Label> labelUnder(eng::Scene& scene, eng::Vec2 at, const Entry*& entry) {
  std::vector<eng::NodePtr> order;  // made once a label is under the pointer
  for (const Entry& e : entries()) {
    auto label = e.label.lock();
    if (!label || label->getScene() != &scene || label->getString() != e.shown) continue;
    if (!screenBox(*label).contains(at)) continue;
    if (order.empty()) order = eng::nodesTopMostFirst(scene, at);
    auto mine = std::find(order.begin(), order.end(), label);
    if (mine == order.end()) continue;
    eng::NodePtr target = eng::input().touchTargetAt(at);
    if (target && std::find(order.begin(), mine, target) != mine) continue;  // drawn over the label
    entry = &e;
    return label;
  }
  return nullptr;
}

// One scene's watch: which label the pointer rests on, for how long, and its tip once shown.
struct Watch {
  std::weak_ptr<eng::Label> label;
  float rest = 0;
  eng::NodePtr tip;

  void hide() {
    if (tip) tip->removeFromParent();
    tip.reset();
  }
  void update(eng::Scene& scene, float dt) {
    const std::optional<eng::Vec2> at = eng::input().pointer();
    const Entry* entry = nullptr;
    std::shared_ptr<eng::Label> under = at ? labelUnder(scene, *at, entry) : nullptr;
    if (under != label.lock()) {
      label = under;
      rest = 0;
      hide();
    }
    if (!under || tip) return;
    rest += dt;
    if (rest < kDelay) return;
    tip = makeTip(entry->exact, "laAmountTip", "lbAmountTip");
    scene.addChild(tip, kTipZ);
    placeTip(*tip, screenBox(*under), eng::director().getVisibleSize());
  }
};

}  // namespace

void setAmountTip(eng::Label& label, const LanguageManager::NumberTexts& texts) {
  prune();
  auto self = std::static_pointer_cast<eng::Label>(label.shared_from_this());
  auto& list = entries();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Entry& e) { return e.label.lock() == self; });
  if (texts.exact == texts.shown) {
    if (it != list.end()) list.erase(it);
    return;
  }
  if (it == list.end()) list.push_back({self, texts.shown, texts.exact});
  else *it = {self, texts.shown, texts.exact};
}

void setAmountText(eng::Label& label, const LanguageManager::NumberTexts& texts) {
  label.setString(texts.shown);
  setAmountTip(label, texts);
}

void watchAmountTips(eng::Scene& scene) {
  auto watch = std::make_shared<Watch>();
  scene.schedule([watch, &scene](float dt) { watch->update(scene, dt); }, 0, "amountTips");
}

}  // namespace kit
