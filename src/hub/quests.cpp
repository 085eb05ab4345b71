// The quest panel: the ten quests, claimable ones on top, and their claim buttons. Built fresh
// each time it opens and after every claim; closed by its own back button (tag 32).
#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "common/store_add.h"
#include "data/quest_dao.h"
#include "data/store_keys.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using kit::displayedSize;
using kit::format;

void MainMenu::createQuestLa() {
  const float w = visibleSize_.width, h = visibleSize_.height;

  auto layer = eng::Node::create();
  layer->setName("laQuest");
  addChild(layer, 999);

  // As a button the backdrop takes every touch the panel's controls do not, so the hub below
  // stays out of reach while the panel is open.
  auto backdrop = kit::addBackdrop(*this, *layer, "img/bg/bg00.png");
  backdrop->setAnchorPoint({0.5f, 0.5f});
  backdrop->setPosition(0.5f * w, 0.5f * h);
  const float sx = backdrop->getScaleX(), sy = backdrop->getScaleY();

  // Same picture for every state: the frame neither zooms nor greys.
  auto frame = eng::Button::create("img/bg/bgB80.png", "img/bg/bgB80.png", "img/bg/bgB80.png");
  frame->setScale(sx * 0.85f, sy * 0.95f);
  frame->setPosition(0.5f * w, 0.5f * h);
  layer->addChild(frame, 1);

  auto back = kit::addButton(*this, *layer,
                             {.picture = "img/icon/btBack.png",
                              .anchor = {0, 1},
                              .position = {0.2f * w, 0.975f * h},
                              .height = 0.13f * h,
                              .name = "laQuest",
                              .z = 2,
                              .tag = hub::kTagCloseByName});
  kit::addBackCaption(*layer, *back);

  const float W = 0.8f * w, r = 0.2f * h, H = 10 * r;
  auto list = eng::ScrollView::create({W, 0.8f * h});
  list->setName("svSkin");
  list->setBounceEnabled(true);
  list->setTouchEnabled(true);
  list->setAnchorPoint({0.5f, 0});
  list->setPosition(0.5f * w, 0.05f * h);
  list->setInnerContainerSize({W, H});
  layer->addChild(list, 3);
  eng::Node& content = *list->getInnerContainer();

  kit::addLabel(*layer, {.text = lang_->getStringForKey("achv"),
                         .size = 20,
                         .anchor = {0.5f, 1},
                         .position = {0.5f * w, 0.95f * h},
                         .name = "lbQuestTitle",
                         .z = 5});

  auto slotY = [&](int k) { return H - static_cast<float>(k) * r - 0.5f * r; };
  // The row of quest q in slot k; the names count slots from the top.
  std::weak_ptr<eng::Node> self = shared_from_this();
  auto addRow = [&](int q, int k, bool claimable) {
    const float y = slotY(k);
    kit::addLabel(content, {.text = quest_->getCaseString(q),
                            .size = 18,
                            .anchor = {0, 0.5f},
                            .position = {0.035f * W, y},
                            .fitWidth = 0.65f * W,
                            .name = format("lbQuest%d", k),
                            .z = 5});

    // The claim buttons report to onbtPress, not to buttonPressed: their tag is the quest.
    auto claim = eng::Button::create("img/icon/btQbt.png");
    claim->addTouchEventListener([self](eng::Node* sender, eng::TouchEventType type) {
      if (auto hub = std::static_pointer_cast<MainMenu>(self.lock())) hub->onbtPress(sender, type);
    });
    kit::place(*claim, {.anchor = {1, 0.5f}, .position = {W, y}, .height = 0.9f * r, .name = format("btQuest%d", k),
                        .tag = q});
    claim->setEnabled(claimable);
    content.addChild(claim, 2);

    kit::addLabel(content, {.text = format("%d $", quest_->calPrice(q)),
                            .size = 20,
                            .anchor = {0, 0.5f},
                            .position = {claim->getPositionX() - 0.8f * displayedSize(*claim).width, y},
                            .fitWidth = 0.35f * W,
                            .name = format("lbQuestPrice%d", k),
                            .z = 5});
  };

  // Ten plates; the claimable quests fill them from the top, the others follow in order.
  bool placed[QuestDAO::kQuests] = {};
  int next = 0;
  for (int i = 0; i < QuestDAO::kQuests; ++i) {
    auto plate = eng::Button::create("img/icon/btQtray.png", "img/icon/btQtray.png", "img/icon/btQtray.png");
    kit::place(*plate, {.position = {0.5f * W, slotY(i)}, .width = W, .height = r});
    content.addChild(plate, 2);
    if (quest_->checkisFinnshed(i)) {
      addRow(i, next++, true);
      placed[i] = true;
    }
  }
  for (int i = 0; i < QuestDAO::kQuests; ++i)
    if (!placed[i]) addRow(i, next++, false);
}

void MainMenu::onbtPress(eng::Node* sender, eng::TouchEventType type) {
  auto* button = dynamic_cast<eng::Button*>(sender);
  if (!button || type != eng::TouchEventType::Ended) return;
  // The button goes with the panel below; keep it until this call is over.
  auto keep = button->shared_from_this();
  const int q = button->getTag();
  eng::Store& st = *store_;

  const int reward = quest_->calPrice(q);
  // The sum goes through single precision on its way back, as the cash always has.
  int64_t sum = int64_t{st.getInt(keys::kcash, 0)} + reward;
  int cash = saturateToInt32(static_cast<double>(static_cast<float>(sum)));
  // Paid, claimed and counted together: a claim is never paid twice nor lost.
  st.batch([&] {
    st.setInt(keys::kcash, cash);
    quest_->setQuestDone(q);
    // The cash quest counts every quest reward, its own too.
    addToStoreInt(keys::qTotalCash, int64_t{reward});
  });
  cashShown_ = cash;
  setMoneyText(*lbCash_, format("%d $", cash));

  // The button's place in the list, taken as it is for a place on the hub.
  kit::coinRain(*this, button->getPosition(), 9999);

  kit::closeByName(*this, "laQuest");
  createQuestLa();
}
