// The katana shelf: a plank and a picture for every katana owned, made as they come into view;
// a tap opens the katana's details.
#include "app/panel_kit.h"
#include "common/codec.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"

void MainMenu::createKataTray() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::ScrollView& shelf = *kataShelf_;
  eng::Node& content = *shelf.innerContainer();
  if (shelf.getName() != "111") content.removeAllChildren();
  shelf.setName("123");

  std::vector<std::string> keysList = codec::splitString(store_->getString(keys::kListID, ""), '|');
  if (keysList.empty()) {
    // The two fighting modes need a katana.
    for (const char* name : {"btPLay", "btTower"})
      if (auto b = eng::childAs<eng::Button>(*this, name)) b->setEnabled(false);
  }

  const eng::Size viewport{0.45f * w, 0.65f * h};
  // The row height: the plank's height when it is as wide as the view.
  const eng::Size plank = eng::Button::create("img/icon/btKataShelf.png")->getContentSize();
  const float m = plank.width > 0 ? plank.height * viewport.width / plank.width : 0;
  const float contentH = keysList.size() > 4 ? m * static_cast<float>(keysList.size())
                                             : 1.2f * 0.65f * h;

  shelf.setContentSize(viewport);
  shelf.setAnchorPoint({0, 0});
  shelf.setPosition(0.3f * w, 3);
  shelf.setBounceEnabled(true);
  shelf.setTouchEnabled(true);
  shelf.setInnerContainerSize({viewport.width, contentH});

  // Rows are made as they come into view: a long shelf costs what its visible rows cost.
  KataDAO* katas = KataDAO::getInstance();
  shelf.setRows(
      keysList.size(), m, [this, katas, keysList, viewport, contentH, m, &content](size_t i) {
        const std::string& key = keysList[i];
        const eng::Vec2 centre{viewport.width / 2, contentH - m / 2 - m * static_cast<float>(i)};
        std::vector<eng::NodePtr> row;
        row.push_back(kit::addButton(*this, content,
                                     {.picture = "img/icon/btKataShelf.png",
                                      .position = centre,
                                      .width = viewport.width,
                                      .name = key,
                                      .z = 2,
                                      .tag = hub::kTagKatana}));
        const std::vector<std::string> f = katas->fields(key);
        if (f.size() <= kKataPicture) return row;
        auto picture = kit::addButton(*this, content,
                                      {.picture = f[kKataPicture],
                                       .position = centre,
                                       .width = 0.9f * viewport.width,
                                       .name = key,
                                       .z = 2,
                                       .tag = hub::kTagKatana});
        if (KataDAO::hasGem(f) && f.size() > kKataGemEffect)
          kit::attachGemEffect(*picture, f[kKataGemEffect]);
        row.push_back(picture);
        return row;
      });
}
