// The gem choice panel (browse from the bag, socket from a katana's gem slot), the gem detail and
// socketing a gem into the selected katana.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/codec.h"
#include "common/fast_code.h"
#include "data/gem_dao.h"
#include "data/kata_dao.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/gem_grid.h"
#include "hub/hub_layout.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using hub::displayedSize;
using hub::format;
using hub::scaleToHeight;
using hub::scaleToWidth;

namespace hub {

std::vector<GemGroup> groupFreeGems(const eng::Store& store, const std::vector<std::string>& ids,
                                    const std::vector<std::string>& socketed) {
  std::vector<GemGroup> groups;
  for (const std::string& id : ids) {
    std::vector<std::string> f = codec::splitString(store.getString(id, ""), '|');
    if (f.size() < 6) {
      // The mine and the combiner always write whole records; a damaged one is left out.
      eng::logOnce(eng::LogLevel::Warning, "hub", "\"" + id + "\" holds no gem record");
      continue;
    }
    if (std::find(socketed.begin(), socketed.end(), f[0]) != socketed.end()) continue;
    auto same = std::find_if(groups.begin(), groups.end(),
                             [&](const GemGroup& g) { return g.picture == f[1]; });
    if (same != groups.end()) {
      ++same->count;
    } else {
      groups.push_back({id, f[1], 1});
    }
  }
  return groups;
}

GemFace describeGem(const eng::Store& store, const GemDAO& gems, const std::string& id) {
  std::vector<std::string> f = codec::splitString(store.getString(id, ""), '|');
  const bool whole = f.size() >= 6;
  f.resize(std::max<size_t>(f.size(), 6));
  const int kind = whole ? codec::fieldToInt(f[5]) : -1;
  const int level = codec::fieldToInt(f[2]);
  return {f[1], format("%s\n%s", gems.getGemName(kind, level).c_str(), gems.getGemString(kind, level).c_str())};
}

}  // namespace hub

void MainMenu::createlaChoseGem(const std::string& /*unused*/) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Node& panel = *laChoseGem_;
  if (panel.getName() != "111") panel.removeAllChildren();
  panel.setVisible(true);
  panel.setName("laChoseGem");
  const std::string& font = lang_->getFontPath();
  const bool browse = selectedKata_.empty();

  addBackdrop(panel);
  auto back = addBackButton(panel, 0.12f, 10, "laChoseGem");

  auto title = eng::Label::create(lang_->getStringForKey("addGem"), font, 30);
  title->setPosition(0.5f * w, 0.9f * h);
  title->setName("lbGemTitle");
  panel.addChild(title, 5);

  if (browse) {
    auto combine = makeButton("img/icon/btCombine.png", 36);
    combine->setScale(back->getScale());
    eng::Size cs = displayedSize(*combine);
    combine->setPosition(0.985f * w - cs.width, h - 5 - cs.height);
    combine->setName("btCombine");
    combine->runAction(eng::repeatForever(eng::rotateBy(2, 360)));
    // Its lower half reaches over the top of the gem list: above the list, so it can be pressed.
    panel.addChild(combine, 4);
    title->setString(lang_->getStringForKey("gem"));
  }
  title->setScale(fast_->scaleText(*title, 0.45f * w));

  std::vector<std::string> ids = codec::splitString(store_->getString(keys::kListGemID, ""), '|');
  addedGems_ = codec::splitString(store_->getString(keys::klAddedGem, ""), '|');
  std::vector<hub::GemGroup> groups = hub::groupFreeGems(*store_, ids, addedGems_);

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
      auto gem = makeButton(g.picture, 34);
      gem->setName(g.firstId);
      scaleToWidth(*gem, c);
      gem->setPosition(0.15f * w + 1.825f * c * static_cast<float>(column),
                       contentH - rowStep * static_cast<float>(row));
      content.addChild(gem, 2);

      auto count = eng::Label::create(format("x%d", g.count), font, 25);
      eng::Size gs = displayedSize(*gem);
      count->setPosition(gem->getPositionX() + 0.5f * gs.width, gem->getPositionY() + 0.5f * gs.height);
      count->setTag(g.count);
      count->setName(g.picture);
      content.addChild(count, 3);

      if (++column == 5) {
        column = 0;
        ++row;
      }
    }
    return;
  }

  // Nothing free to show: send the player to the mine.
  auto invite = eng::Label::create(lang_->getStringForKey("gMineTFG"), font, 30);
  invite->setPosition(0.5f * w, 0.65f * h);
  invite->setName("lbNoGem");
  invite->setScale(fast_->scaleText(*invite, 0.85f * w));
  panel.addChild(invite, 3);

  auto mine = makeButton("img/icon/btGem.png", 2);
  scaleToHeight(*mine, 0.158f * h);
  mine->setAnchorPoint({0.5f, 1});
  mine->setPosition(0.5f * w, 0.5f * h);
  mine->setName("MMM");
  panel.addChild(mine, 2);
}

void MainMenu::createlaAddGemDetail(const std::string& kataKey, const std::string& gemId) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  const std::string& font = lang_->getFontPath();
  auto layer = hub::makePopLayer("laGemDetail", visibleSize_, 0.01f, 0.1f);
  addChild(layer, 111);

  addBackdrop(*layer);
  addBackButton(*layer, 0.12f, 32, "laGemDetail");

  const hub::GemFace gem = hub::describeGem(*store_, *gem_, gemId);
  auto picture = eng::Button::create(gem.picture);
  scaleToHeight(*picture, 0.185f * h);
  picture->setAnchorPoint({0.5f, 1});
  picture->setPosition(0.5f * w, 0.85f * h);
  picture->setName("btGemPic");
  layer->addChild(picture, 2);

  auto info = eng::Label::create(gem.text, font, 25);
  info->setAnchorPoint({0.5f, 1});
  info->setPosition(0.5f * w, 0.65f * h);
  info->setName("lbGemInfo");
  info->setScale(fast_->scaleText(*info, 0.85f * w));
  layer->addChild(info, 3);

  if (kataKey.empty()) return;
  auto socket = makeButton("img/icon/btBt1.png", 35);
  scaleToHeight(*socket, 0.185f * h);
  socket->setPosition(0.5f * w, 0.185f * h);
  socket->setName(gemId);
  layer->addChild(socket, 2);
  addCaption(*layer, *socket, lang_->getStringForKey("addGem"), 21, eng::colors::white, 0.9f)->setName("lbAddGem");
}

void MainMenu::socketGem(const std::string& gemId) {
  if (selectedKata_.empty()) return;
  const std::string key = selectedKata_;
  if (codec::splitString(store_->getString(key, ""), '|').size() < 4) {
    eng::logOnce(eng::LogLevel::Warning, "hub", "\"" + key + "\" holds no katana record");
    return;
  }

  kata_->addGemToKata(key, gemId);
  if (std::find(addedGems_.begin(), addedGems_.end(), gemId) == addedGems_.end()) addedGems_.push_back(gemId);
  // Each socketed gem is listed once: it stays hidden for ever, whatever happens to the katana.
  std::vector<std::string> stored = codec::splitString(store_->getString(keys::klAddedGem, ""), '|');
  if (std::find(stored.begin(), stored.end(), gemId) == stored.end()) fast_->savelistData(keys::klAddedGem, gemId);

  std::vector<std::string> f = codec::splitString(store_->getString(key, ""), '|');
  const int64_t d = codec::fieldToInt(f[3]);
  const int64_t raised = d + d * gem_->getBonusGem(gemId) / 100;
  const int64_t low = std::numeric_limits<int32_t>::min(), top = std::numeric_limits<int32_t>::max();
  kata_->EditKAta(key, codec::formatInt(std::clamp(raised, low, top)), 3);
  kata_->addGemEffectToKata(key, gem_->getGemEffectSrc(gemId));

  createKataTray();
  removeChildByName("laGemDetail");
  laChoseGem_->setVisible(false);
  createlaDetails(key);
}
