// The katana choice panel both battles open with: the owned katanas on shelf planks, a frame
// on the chosen one, its name, HP and damage, and "go".
#include "app/panel_kit.h"
#include "common/codec.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/battle/battle_layer.h"

namespace {

// The probe in createChoseKata measures this picture and each row draws it, so its proportions set
// the height of a row.
constexpr const char* kPlank = "img/icon/btKataShelf.png";

}  // namespace

// Builds the panel from back to front: backdrop, "go", the scrolling list, the frame, then the
// details label. With no katana owned there is no frame, chosenKey_ is left as it was and the
// details stay blank.
void BattleLayer::createChoseKata() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  choicePanel_ = eng::Node::create();
  choicePanel_->setName(kChoicePanel);
  addChild(choicePanel_, rules_.choiceZ);
  // The level label would sit over "go"; it shows when the battle starts.
  if (lbLevel_) lbLevel_->setVisible(false);
  eng::Node& panel = *choicePanel_;
  kit::addBackdrop(*this, panel);

  auto go = kit::addButton(*this, panel, {.picture = "img/icon/btBack.png",
                                          .anchor = {0.5f, 1},
                                          .height = 0.12f * h,
                                          .name = kGoButton,
                                          .z = 10,
                                          .tag = kTagGo});
  go->setFlippedX(true);
  // Placed only now because the width follows from the height given above. The anchor is the top
  // centre, so half the width plus 5 leaves a gap of 5 to the right edge.
  go->setPosition(w - 0.5f * kit::displayedSize(*go).width - 5, h - 5);
  kit::addCaption(panel, *go, lang_->getStringForKey("go"), 15, eng::colors::black, 0.95f, 13);

  auto list = eng::ScrollView::create({0.5f * w, 0.8f * h});
  list->setName(kKataList);
  list->setAnchorPoint({0, 0});
  list->setPosition(5, 3);
  list->setBounceEnabled(true);
  panel.addChild(list, 3);

  const auto ids = codec::splitString(store_->getString(keys::kListID, ""), '|');
  auto probe = eng::Button::create(kPlank);
  const float plankW = probe->getContentSize().width;
  // Scales a plank to half the screen width: at w = 400 an 800 x 200 plank gets 0.25, so a row is
  // 50 high. A picture without width keeps scale 1 instead of dividing by zero.
  const float rowScale = plankW > 0 ? 0.5f * w / plankW : 1;
  const float q = probe->getContentSize().height * rowScale;
  // Up to four rows share a fixed height; from the fifth on the container grows by q a row.
  const float inner = ids.size() > 4 ? q * static_cast<float>(ids.size()) : 0.96f * h;
  list->setInnerContainerSize({0.5f * w, inner});
  eng::Node& rows = *list->innerContainer();

  // Rows are made as they come into view: a long list costs what its visible rows cost.
  auto centreOf = [w, inner, q](size_t i) { return eng::Vec2{0.25f * w, inner - 0.5f * q - q * static_cast<float>(i)}; };
  // Rows count down from the container's top: with inner = 1000 and q = 200, row 0 is centred at
  // 900 and row 4 at 100. ids and centreOf are captured by copy, since rows can be made after this
  // method has returned.
  list->setRows(ids.size(), q, [this, ids, w, centreOf, &rows](size_t i) {
    const std::string& key = ids[i];
    const eng::Vec2 centre = centreOf(i);
    std::vector<eng::NodePtr> made;
    // Plank and picture carry the same key, tag and centre, so a press on either chooses the same
    // katana.
    made.push_back(kit::addButton(*this, rows, {.picture = kPlank, .position = centre, .width = 0.5f * w,
                                                .name = key, .z = 2, .tag = kTagChoose}));
    const auto record = codec::splitString(store_->getString(key, ""), '|');
    if (!record.empty()) {
      auto picture = kit::addButton(*this, rows, {.picture = record.size() > kKataPicture ? record[kKataPicture] : "",
                                                  .position = centre,
                                                  .width = 0.45f * w,
                                                  .name = key,
                                                  .z = 2,
                                                  .tag = kTagChoose});
      // The size test must come before the index: a short record, an empty field or "0" means no
      // effect is attached.
      if (KataDAO::hasGem(record) && record.size() > kKataGemEffect && record[kKataGemEffect] != "0" &&
          !record[kKataGemEffect].empty())
        kit::attachGemEffect(*picture, record[kKataGemEffect]);
      made.push_back(picture);
    }
    return made;
  });
  // The frame stays whatever rows come and go; it starts on the first katana.
  if (!ids.empty()) {
    // A child of the rows' container, so it scrolls with them, but left out of the nodes a row
    // returns.
    selectFrame_ = kit::addSprite(rows, {.picture = "img/icon/btSelect.png", .position = centreOf(0),
                                         .name = kSelectFrame, .z = 5});
    selectFrame_->setScale(rowScale);
    // Matches the frame's starting place, so "go" has a katana even if no row was pressed.
    chosenKey_ = ids.front();
  }

  lbKata_ = kit::addLabel(panel, {.text = " ", .size = 23, .anchor = {0, 0.5f}, .position = {0.55f * w, 0.5f * h},
                                  .name = kKataDetails, .z = 3});
  // Must follow the creation of lbKata_, which showKataDetails writes to.
  if (!ids.empty()) showKataDetails(ids.front());
}

void BattleLayer::showKataDetails(const std::string& key) {
  const auto f = codec::splitString(store_->getString(key, ""), '|');
  // A field beyond the end of a short record reads as empty text.
  auto at = [&f](size_t i) { return i < f.size() ? f[i] : std::string(); };
  // Back to full size first, as an earlier, longer text may have left the label shrunk.
  lbKata_->setScale(1);
  lbKata_->setString(kit::format("%s:%s\n%s: %s \n%s: %s", lang_->getStringForKey("Name").c_str(),
                                 at(kKataName).c_str(), lang_->getStringForKey("Hp").c_str(), at(kKataHp).c_str(),
                                 lang_->getStringForKey("Dame").c_str(), at(kKataDamage).c_str()));
  // The label starts at 0.55 w, so this limit ends it at 0.985 w.
  kit::fitWidth(*lbKata_, 0.435f * visibleSize_.width);
}

void BattleLayer::chooseKata(const std::string& key, const eng::Node& row) {
  // The row's position is in the container's coordinates, the same ones the frame uses.
  if (selectFrame_) selectFrame_->setPosition(row.getPosition());
  showKataDetails(key);
  chosenKey_ = key;
}
