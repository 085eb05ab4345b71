// The gem choice panel (browse from the bag, socket from a katana's gem slot), the gem detail and
// socketing a gem into the selected katana.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/gem_dao.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/gem_grid.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using kit::displayedSize;
using kit::format;

namespace hub {

std::vector<GemGroup> groupFreeGems(const GemDAO& gems, const std::vector<std::string>& ids,
                                    const std::vector<std::string>& socketed) {
  // One pass over the gems; the socketed ones and the groups so far are looked up by hash.
  const std::unordered_set<std::string> taken(socketed.begin(), socketed.end());
  std::unordered_map<std::string, size_t> groupOf;  // picture -> index in groups
  std::vector<GemGroup> groups;
  for (const std::string& id : ids) {
    const std::vector<std::string> f = gems.fields(id);
    if (f.size() < kGemFieldCount) {
      // The mine and the combiner always write whole records; a damaged one is left out.
      eng::logOnce(eng::LogLevel::Warning, "hub", "\"" + id + "\" holds no gem record");
      continue;
    }
    if (taken.count(f[kGemId])) continue;
    auto [at, fresh] = groupOf.try_emplace(f[kGemPicture], groups.size());
    if (fresh) groups.push_back({id, f[kGemPicture], 1});
    else ++groups[at->second].count;
  }
  return groups;
}

GemFace describeGem(const GemDAO& gems, const std::string& id) {
  std::vector<std::string> f = gems.fields(id);
  const bool whole = f.size() >= kGemFieldCount;
  f.resize(std::max<size_t>(f.size(), kGemFieldCount));
  const int kind = whole ? codec::fieldToInt(f[kGemKind]) : -1;
  const int level = codec::fieldToInt(f[kGemLevel]);
  return {f[kGemPicture],
          format("%s\n%s", gems.getGemName(kind, level).c_str(), gems.getGemString(kind, level).c_str())};
}

}  // namespace hub

void MainMenu::createlaChoseGem(const std::string& /*unused*/) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Node& panel = *laChoseGem_;
  if (panel.getName() != "111") panel.removeAllChildren();
  panel.setVisible(true);
  panel.setName("laChoseGem");
  const bool browse = selectedKata_.empty();

  // Opened from a katana's details, it lies over them: the hub's own room under its veil hides
  // them, so the panel looks as it does over the hub.
  if (!browse) coverPanelsBelow(panel);
  kit::addBackdrop(*this, panel);
  auto back = kit::addBackButton(*this, panel, 0.12f, hub::kTagHide, "laChoseGem");
  kit::addBackCaption(panel, *back);

  auto title = kit::addLabel(panel, {.text = lang_->getStringForKey("addGem"),
                                     .size = 30,
                                     .position = {0.5f * w, 0.9f * h},
                                     .name = "lbGemTitle",
                                     .z = 5});
  if (browse) {
    auto combine = kit::addButton(*this, panel, {.picture = "img/icon/btCombine.png",
                                                 .name = "btCombine",
                                                 // Its lower half reaches over the top of the gem
                                                 // list: above the list, so it can be pressed.
                                                 .z = 4,
                                                 .tag = hub::kTagCombinePanel});
    combine->setScale(back->getScale());
    const eng::Size cs = displayedSize(*combine);
    combine->setPosition(0.985f * w - cs.width, h - 5 - cs.height);
    combine->runAction(eng::repeatForever(eng::rotateBy(2, 360)));
    title->setString(lang_->getStringForKey("gem"));
  }
  kit::fitWidth(*title, 0.45f * w);

  std::vector<std::string> ids = codec::splitString(store_->getString(keys::kListGemID, ""), '|');
  addedGems_ = codec::splitString(store_->getString(keys::klAddedGem, ""), '|');
  std::vector<hub::GemGroup> groups = hub::groupFreeGems(*gem_, ids, addedGems_);

  if (!groups.empty()) {
    // Five gems a row; the list grows by 0.13 H for every five ids, and further when the rows
    // of many different gems would otherwise run off its bottom.
    const float c = 0.085f * w, rowStep = 1.825f * 0.13f * h;
    const size_t rows = (groups.size() + 4) / 5;
    float contentH = 0.8f * h + 0.13f * h * static_cast<float>(ids.size() / 5);
    contentH = std::max(contentH, rowStep * (static_cast<float>(rows) + 0.5f));

    auto list = eng::ScrollView::create({w, 0.75f * h});
    list->setName("svGem");
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(0.5f * w, 0.5f * h);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setInnerContainerSize({w, contentH});
    panel.addChild(list, 3);
    eng::Node& content = *list->innerContainer();
    contentH = content.getContentSize().height;

    int column = 0, row = 1;
    for (const hub::GemGroup& g : groups) {
      auto gem = kit::addButton(*this, content,
                                {.picture = g.picture,
                                 .position = {0.15f * w + 1.825f * c * static_cast<float>(column),
                                              contentH - rowStep * static_cast<float>(row)},
                                 .width = c,
                                 .name = g.firstId,
                                 .z = 2,
                                 .tag = hub::kTagGem});
      // The count on the gem's top-right corner; its tag holds the count too.
      auto count = kit::addLabel(content, {.text = format("x%d", g.count),
                                           .size = 25,
                                           .position = kit::pointOf(*gem, {1, 1}),
                                           .name = g.picture,
                                           .z = 3});
      count->setTag(g.count);

      if (++column == 5) {
        column = 0;
        ++row;
      }
    }
    return;
  }

  // Nothing free to show: send the player to the mine.
  kit::addLabel(panel, {.text = lang_->getStringForKey("gMineTFG"),
                        .size = 30,
                        .position = {0.5f * w, 0.65f * h},
                        .fitWidth = 0.85f * w,
                        .name = "lbNoGem",
                        .z = 3});
  kit::addButton(*this, panel,
                 {.picture = "img/icon/btGem.png",
                  .anchor = {0.5f, 1},
                  .position = {0.5f * w, 0.5f * h},
                  .height = 0.158f * h,
                  .name = "MMM",
                  .z = 2,
                  .tag = hub::kTagGemMining});
}

void MainMenu::createlaAddGemDetail(const std::string& kataKey, const std::string& gemId) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = kit::makePopLayer("laGemDetail", visibleSize_, 0.01f, 0.1f);
  addChild(layer, 111);

  // Always over the gem choice (and in socket mode over the details too).
  coverPanelsBelow(*layer);
  kit::addBackdrop(*this, *layer);
  kit::addBackCaption(*layer, *kit::addBackButton(*this, *layer, 0.12f, hub::kTagCloseByName, "laGemDetail"));

  const hub::GemFace gem = hub::describeGem(*gem_, gemId);
  kit::addPlainButton(*layer, {.picture = gem.picture,
                               .anchor = {0.5f, 1},
                               .position = {0.5f * w, 0.85f * h},
                               .height = 0.185f * h,
                               .name = "btGemPic",
                               .z = 2});
  kit::addLabel(*layer, {.text = gem.text,
                         .size = 25,
                         .anchor = {0.5f, 1},
                         .position = {0.5f * w, 0.65f * h},
                         .fitWidth = 0.85f * w,
                         .name = "lbGemInfo",
                         .z = 3});

  // Browsing from the bag shows the gem only; from a katana's slot it offers the socket.
  if (kataKey.empty()) return;
  auto socket = kit::addButton(*this, *layer,
                               {.picture = "img/icon/btBt1.png",
                                .position = {0.5f * w, 0.185f * h},
                                .height = 0.185f * h,
                                .name = gemId,
                                .z = 2,
                                .tag = hub::kTagSocket});
  kit::addCaption(*layer, *socket, lang_->getStringForKey("addGem"), 21, eng::colors::white, 0.9f)->setName("lbAddGem");
}

void MainMenu::socketGem(const std::string& gemId) {
  if (selectedKata_.empty()) return;
  const std::string key = selectedKata_;
  if (!kata_->socketGem(key, gemId)) return;
  if (std::find(addedGems_.begin(), addedGems_.end(), gemId) == addedGems_.end()) addedGems_.push_back(gemId);

  createKataTray();
  kit::closeByName(*this, "laGemDetail");
  laChoseGem_->setVisible(false);
  createlaDetails(key);
}
