/*
 * Lets the player pick the katana to take into battle: a scrolling list of the owned ones on the
 * left, the details of the chosen one on the right. open builds both and starts on the first
 * katana; the scene then passes each pressed row to choose, which moves the frame, rewrites the
 * details and remembers the key. Rows and details are read from the store by katana key, which is
 * also the name of each row's buttons.
 */
#include "modes/battle/kata_choice_panel.h"

#include "app/amount_tips.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/codec.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "i18n/language_manager.h"

namespace {

constexpr const char* kPlank = "img/icon/btKataShelf.png";

}  // namespace

void KataChoicePanel::open(SceneLayer& layer, int z, int chooseTag, int goTag) {
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  visibleWidth_ = w;
  eng::Store& store = eng::store();
  panel_ = eng::Node::create();
  panel_->setName(kPanel);
  layer.addChild(panel_, z);
  eng::Node& panel = *panel_;
  kit::addBackdrop(layer, panel);

  auto go = kit::addButton(layer, panel,
                           {.picture = "img/icon/btBack.png",
                            .anchor = {0.5f, 1},
                            .height = 0.12f * h,
                            .name = kGoButton,
                            .z = 10,
                            .tag = goTag});
  go->setFlippedX(true);
  // Placed only now because the displayed width follows from the height given above; with the
  // anchor in the middle, half that width plus 5 keeps the button inside the right edge.
  go->setPosition(w - 0.5f * kit::displayedSize(*go).width - 5, h - 5);
  kit::addCaption(panel, *go, LanguageManager::getInstance()->getStringForKey("go"), 15,
                  eng::colors::black, 0.95f, 13);

  auto list = eng::ScrollView::create({0.5f * w, 0.8f * h});
  list->setName(kList);
  list->setAnchorPoint({0, 0});
  list->setPosition(5, 3);
  list->setBounceEnabled(true);
  panel.addChild(list, 3);

  const auto ids = codec::splitString(store.getString(keys::kListID, ""), '|');
  // Made only to measure the plank and never added to the panel.
  auto probe = eng::Button::create(kPlank);
  const float plankW = probe->getContentSize().width;
  // Scales a plank to half the visible width; a picture without width falls back to 1 instead of
  // dividing by zero. A 400 x 120 plank with w = 600 gives a scale of 0.75 and a row height q of
  // 90.
  const float rowScale = plankW > 0 ? 0.5f * w / plankW : 1;
  const float q = probe->getContentSize().height * rowScale;
  // Past four katanas the container is exactly as high as its rows; up to four it keeps a fixed
  // height.
  const float inner = ids.size() > 4 ? q * static_cast<float>(ids.size()) : 0.96f * h;
  list->setInnerContainerSize({0.5f * w, inner});
  eng::Node& rows = *list->innerContainer();

  // Rows are made as they come into view: a long list costs what its visible rows cost.
  auto centreOf = [w, inner, q](size_t i) {
    // Counts down from the container's top, since y grows upward. Six rows of 90 make it 540 high:
    // row 0 is centred at 495 and row 5 at 45.
    return eng::Vec2{0.25f * w, inner - 0.5f * q - q * static_cast<float>(i)};
  };
  SceneLayer* scene = &layer;
  // The callback runs after open has returned, so ids and centreOf are captured by value; the
  // scene and the row container are only referred to and have to outlive the list.
  list->setRows(ids.size(), q, [scene, &store, ids, w, centreOf, &rows, chooseTag](size_t i) {
    const std::string& key = ids[i];
    const eng::Vec2 centre = centreOf(i);
    std::vector<eng::NodePtr> made;
    made.push_back(kit::addButton(*scene, rows,
                                  {.picture = kPlank,
                                   .position = centre,
                                   .width = 0.5f * w,
                                   .name = key,
                                   .z = 2,
                                   .tag = chooseTag}));
    const auto record = codec::splitString(store.getString(key, ""), '|');
    if (!record.empty()) {
      // Shares the plank's centre, name and tag, so a press on either picks the same katana and
      // gives choose the same position.
      auto picture =
          kit::addButton(*scene, rows,
                         {.picture = record.size() > kKataPicture ? record[kKataPicture] : "",
                          .position = centre,
                          .width = 0.45f * w,
                          .name = key,
                          .z = 2,
                          .tag = chooseTag});
      // The size is checked before the field is read, as a stored record may be short; "0" or an
      // empty field means no effect to show.
      if (KataDAO::hasGem(record) && record.size() > kKataGemEffect &&
          record[kKataGemEffect] != "0" && !record[kKataGemEffect].empty())
        kit::attachGemEffect(*picture, record[kKataGemEffect]);
      made.push_back(picture);
    }
    return made;
  });
  // The frame stays whatever rows come and go; it starts on the first katana.
  if (!ids.empty()) {
    // A child of the row container, so it scrolls with the rows, and left out of the row
    // callback's result, so it is not tied to any one row.
    selectFrame_ = kit::addSprite(rows, {.picture = "img/icon/btSelect.png",
                                         .position = centreOf(0),
                                         .name = kSelectFrame,
                                         .z = 5});
    selectFrame_->setScale(rowScale);
    chosenKey_ = ids.front();
  }

  details_ = kit::addLabel(panel, {.text = " ",
                                   .size = 23,
                                   .anchor = {0, 0.5f},
                                   .position = {0.55f * w, 0.5f * h},
                                   .name = kDetails,
                                   .z = 3});
  // Has to follow the label's creation, because showDetails writes into details_.
  if (!ids.empty()) showDetails(ids.front());
}

void KataChoicePanel::close() {
  // The panel may never have been opened, hence the check.
  if (panel_) panel_->setVisible(false);
}

void KataChoicePanel::showDetails(const std::string& key) {
  LanguageManager* lang = LanguageManager::getInstance();
  const auto f = codec::splitString(eng::store().getString(key, ""), '|');
  // A field missing from a short or absent record reads as empty text instead of running past the
  // end.
  auto at = [&f](size_t i) { return i < f.size() ? f[i] : std::string(); };
  // Undoes the shrinking an earlier, longer text may have needed, so that the width is fitted
  // afresh below.
  details_->setScale(1);
  kit::setAmountText(*details_, lang->numberTexts([&](const auto& amount) {
    return kit::format("%s: %s\n%s: %s \n%s: %s", lang->getStringForKey("Name").c_str(),
                       at(kKataName).c_str(), lang->getStringForKey("Hp").c_str(),
                       amount(codec::fieldToInt64(at(kKataHp))).c_str(),
                       lang->getStringForKey("Dame").c_str(),
                       amount(codec::fieldToInt64(at(kKataDamage))).c_str());
  }));
  // The label starts at 0.55 of the width, so this limit ends it at 0.985, just inside the right
  // edge.
  kit::fitWidth(*details_, 0.435f * visibleWidth_);
}

void KataChoicePanel::choose(const std::string& key, const eng::Node& row) {
  // There is no frame when the list was empty. The row's position can be used as it is because row
  // and frame share a parent.
  if (selectFrame_) selectFrame_->setPosition(row.getPosition());
  showDetails(key);
  chosenKey_ = key;
}
