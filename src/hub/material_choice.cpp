// The material choice before a forge: the owned kinds in a grid, one unit a tap up to the
// material-slot upgrade, handed to the forge in "klistCraftMate" (the stock is the forge's to
// take).
#include <algorithm>

#include "common/codec.h"
#include "common/fast_code.h"
#include "data/store_keys.h"
#include "engine/label.h"
#include "engine/store.h"
#include "hub/hub_layout.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using hub::displayedSize;
using hub::format;
using hub::scaleToHeight;
using hub::scaleToWidth;

void MainMenu::createChoseMAte() {
  eng::Node& panel = *laChoseMate_;
  if (panel.getName() != "111") {
    panel.setVisible(true);
    return;
  }
  const float w = visibleSize_.width, h = visibleSize_.height;
  const std::string& font = lang_->getFontPath();

  // A list left from a visit that never reached the forge would go to the forge on top of
  // this choice: a new panel starts with nothing chosen, in the store as on its counters.
  if (!store_->getString(keys::klistCraftMate, "").empty()) store_->setString(keys::klistCraftMate, "");

  addBackdrop(panel);
  auto back = addBackButton(panel, 0.15f);
  addBackCaption(panel, *back);
  eng::Size bs = displayedSize(*back);

  auto go = makeButton("img/icon/btBack.png", 4);
  go->setFlippedX(true);
  scaleToHeight(*go, 0.15f * h);
  go->setAnchorPoint({0.5f, 1});
  eng::Size gs = displayedSize(*go);
  go->setPosition(w - 0.5f * gs.width - 5, h - 5);
  panel.addChild(go, 2);
  auto goText = eng::Label::create(lang_->getStringForKey("go"), font, 20, eng::colors::black);
  goText->setAnchorPoint({0.5f, 1});
  goText->setPosition(go->getPositionX(), go->getPositionY() - 8.5f);
  goText->setScale(fast_->scaleText(*goText, 0.95f * gs.width));
  panel.addChild(goText, 3);

  // The title keeps clear of the two buttons beside it, whatever the language.
  auto title = eng::Label::create(lang_->getStringForKey("choseM"), font, 30, eng::colors::yellow);
  title->setName("lbChoseM");
  title->setAnchorPoint({0.5f, 1});
  title->setPosition(0.5f * w, h - 3);
  title->setScale(fast_->scaleText(*title, w - 2 * (std::max(bs.width, gs.width) + 10)));
  panel.addChild(title, 2);

  // Five columns 0.15 W apart, rows 0.25 H apart from 0.65 H down; kinds without stock are left out.
  eng::Vec2 point{0.15f * w, 0.65f * h};
  int placed = 0;
  for (size_t i = 0; i < mateNames_.size(); ++i) {
    if (store_->getInt(mateNames_[i], 0) < 1) continue;
    auto icon = makeButton("img/mate/" + mateNames_[i] + ".png", 9);
    icon->setName(std::to_string(i));
    scaleToWidth(*icon, 0.1f * w);
    icon->setAnchorPoint({0, 0});
    icon->setPosition(point);
    panel.addChild(icon);

    auto counter = eng::Label::create("0", font, 18);
    counter->setName(format("lb%d", static_cast<int>(i)));
    counter->setAnchorPoint({0.5f, 0});
    counter->setPosition(point.x + 0.1f * w, point.y + 0.8f * displayedSize(*icon).height);
    panel.addChild(counter);

    ++placed;
    if (placed % 5 == 0) {
      point = {0.15f * w, point.y - 0.25f * h};
    } else {
      point.x += 0.15f * w;
    }
  }

  panel.setName("laChosemate");
  panel.setVisible(true);
}

void MainMenu::addMateUnit(eng::Button* icon) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  const std::string& name = icon->getName();
  int index = codec::fieldToInt(name);
  if (index < 0 || static_cast<size_t>(index) >= mateNames_.size() || name != std::to_string(index)) return;

  eng::Store& st = *store_;
  auto counter = std::dynamic_pointer_cast<eng::Label>(laChoseMate_->getChildByName(format("lb%d", index)));
  int shown = counter ? codec::fieldToInt(counter->getString()) : 0;
  const eng::Vec2 target{0.5f * w, 0.58f * h};  // messages are fitted so long translations stay on screen

  std::string list = st.getString(keys::klistCraftMate, "");
  bool accepted = false;
  if (list.empty()) {
    st.setString(keys::klistCraftMate, name);
    accepted = true;
  } else if (choseMateCount_ < st.getInt(keys::kMaxMate, 1)) {
    if (shown < st.getInt(mateNames_[static_cast<size_t>(index)], 0)) {
      st.setString(keys::klistCraftMate, format("%s|%s", list.c_str(), name.c_str()));
      accepted = true;
    } else {
      showPopup(lang_->getStringForKey("oos"), target, 0.85f * w);
    }
  } else {
    showPopup(format("%s %d %s!!", lang_->getStringForKey("Max").c_str(), st.getInt(keys::kMaxMate, 1),
                     lang_->getStringForKey("mater").c_str()),
              target, 0.85f * w);
  }
  if (accepted) ++choseMateCount_;
  if (counter) counter->setString(format("%d", shown + (accepted ? 1 : 0)));
}

void MainMenu::goForge() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  if (choseMateCount_ > 0) {
    goToMode(4);
    return;
  }
  showPopup(lang_->getStringForKey("choseMa"), {0.5f * w, 0.58f * h}, 0.85f * w);
}
