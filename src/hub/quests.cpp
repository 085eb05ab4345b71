#include "hub/quests.h"

#include <algorithm>

#include "app/panel_kit.h"
#include "common/numbers.h"
#include "common/store_add.h"
#include "data/purse.h"
#include "data/quest_dao.h"
#include "data/store_keys.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::format;

Quests::Quests(HubPanelHost& host, eng::Store& store)
    : LayerPanel(host, store), quests_(*QuestDAO::getInstance()) {}

void Quests::refresh() {
  close();
  open();
}

void Quests::open() {
  const float w = visible().width, h = visible().height;
  SceneLayer& hub = host_.scene();
  auto layer = eng::Node::create();
  layer->setName("laQuest");
  addLayer(layer, 999);

  // As a button the backdrop takes every touch the panel's controls do not, so the hub below
  // stays out of reach while the panel is open.
  auto backdrop = kit::addBackdrop(hub, *layer, "img/bg/bg00.png");
  backdrop->setAnchorPoint({0.5f, 0.5f});
  backdrop->setPosition(0.5f * w, 0.5f * h);
  const float sx = backdrop->getScaleX(), sy = backdrop->getScaleY();
  // The hub beside the frame cannot be used while the panel is open: a veil over the backdrop's
  // light one says so, near as dark as every other panel's, so its buttons there look asleep.
  auto dim = kit::addSprite(*layer, {.picture = "img/bg/bgB80.png",
                                     .anchor = {0.5f, 0.5f},
                                     .position = {0.5f * w, 0.5f * h},
                                     .width = w,
                                     .height = h,
                                     .name = "spQuestVeil"});
  dim->setOpacity(150);

  // Same picture for every state: the frame neither zooms nor greys.
  auto frame = eng::Button::create("img/bg/bgB80.png", "img/bg/bgB80.png", "img/bg/bgB80.png");
  frame->setScale(sx * 0.85f, sy * 0.95f);
  frame->setPosition(0.5f * w, 0.5f * h);
  layer->addChild(frame, 1);

  auto back = kit::addButton(hub, *layer,
                             {.picture = "img/icon/btBack.png",
                              .anchor = {0, 1},
                              .position = {0.2f * w, 0.975f * h},
                              .height = 0.13f * h,
                              .name = "laQuest",
                              .z = 2,
                              .tag = kTagCloseByName});
  kit::addBackCaption(*layer, *back);

  const float W = 0.8f * w, r = 0.2f * h;
  auto list = eng::ScrollView::create({W, 0.8f * h});
  list->setName("svSkin");
  list->setBounceEnabled(true);
  list->setTouchEnabled(true);
  list->setAnchorPoint({0.5f, 0});
  list->setPosition(0.5f * w, 0.05f * h);
  list->setInnerContainerSize({W, 10 * r});
  layer->addChild(list, 3);

  kit::addLabel(*layer, {.text = lang_.getStringForKey("achv"),
                         .size = 20,
                         .anchor = {0.5f, 1},
                         .position = {0.5f * w, 0.95f * h},
                         .name = "lbQuestTitle",
                         .z = 5});
  addRows(*list->getInnerContainer(), W, r);
}

void Quests::addRows(eng::Node& content, float W, float r) {
  const float H = 10 * r;
  auto slotY = [&](int k) { return H - static_cast<float>(k) * r - 0.5f * r; };
  // The row of quest q in slot k; the names count slots from the top.
  std::weak_ptr<eng::Node> hub = host_.scene().shared_from_this();
  auto addRow = [&](int q, int k, bool claimable) {
    const float y = slotY(k);
    // The claim button first: the text is fitted to end before the reward over its left part.
    auto claim = eng::Button::create("img/icon/btQbt.png");
    kit::place(*claim, {.anchor = {1, 0.5f},
                        .position = {W, y},
                        .height = 0.9f * r,
                        .name = format("btQuest%d", k),
                        .tag = q});
    const float rewardX = claim->getPositionX() - 0.8f * displayedSize(*claim).width;
    const auto caseText = quests_.getCaseTexts(q);
    kit::addLabel(content, {.text = caseText.shown,
                            .size = 18,
                            .anchor = {0, 0.5f},
                            .position = {0.035f * W, y},
                            .fitWidth = std::min(0.65f * W, rewardX - 0.035f * W - 3),
                            .name = format("lbQuest%d", k),
                            .z = 5,
                            .exactText = caseText.exact});

    // The panel lives as long as the hub that owns it.
    claim->addTouchEventListener([hub, this](eng::Node* sender, eng::TouchEventType type) {
      if (hub.lock()) onbtPress(sender, type);
    });
    claim->setEnabled(claimable);
    content.addChild(claim, 2);

    const auto reward = lang_.numberTexts(
        [&](const auto& amount) { return amount(quests_.calPrice(q)) + " $"; });
    kit::addLabel(content, {.text = reward.shown,
                            .size = 20,
                            .anchor = {0, 0.5f},
                            .position = {rewardX, y},
                            .fitWidth = 0.35f * W,
                            .name = format("lbQuestPrice%d", k),
                            .z = 5,
                            .exactText = reward.exact});
  };

  // Ten plates; the claimable quests fill them from the top, the others follow in order.
  bool placed[QuestDAO::kQuests] = {};
  int next = 0;
  for (int i = 0; i < QuestDAO::kQuests; ++i) {
    auto plate = eng::Button::create("img/icon/btQtray.png", "img/icon/btQtray.png",
                                     "img/icon/btQtray.png");
    kit::place(*plate, {.position = {0.5f * W, slotY(i)}, .width = W, .height = r});
    content.addChild(plate, 2);
    if (quests_.checkisFinnshed(i)) {
      addRow(i, next++, true);
      placed[i] = true;
    }
  }
  for (int i = 0; i < QuestDAO::kQuests; ++i)
    if (!placed[i]) addRow(i, next++, false);
}

void Quests::onbtPress(eng::Node* sender, eng::TouchEventType type) {
  auto* button = dynamic_cast<eng::Button*>(sender);
  if (!button || type != eng::TouchEventType::Ended) return;
  // The button goes with the panel below; keep it until this call is over.
  auto keep = button->shared_from_this();
  payReward(button->getTag());
  host_.refreshMoney();

  // The button's place in the list, taken as it is for a place on the hub.
  kit::coinRain(host_.scene(), button->getPosition(), 9999);
  refresh();
}

void Quests::payReward(int q) {
  eng::Store& st = store_;
  const int64_t reward = quests_.calPrice(q);
  // Paid, claimed and counted together: a claim is never paid twice nor lost. The cash quest
  // counts every quest reward, its own too.
  st.batch([&] {
    Purse::get().earn(Currency::Cash, reward, EarnReason::Quest);
    quests_.setQuestDone(q);
  });
}

}  // namespace hub
