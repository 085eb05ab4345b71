/*
 * Lets the player pick free gems from a grid and turns them into a new gem. open() resets the
 * picks and builds the layer from the stored gem lists; addGrid() fills the list and addForge()
 * adds the button that starts the combination. A press on a grid gem goes through buttonPressed()
 * to pickCombineGem(), which lowers the count label and adds a marker to pickList_.
 * combinePickedGems() reads the pictures back from those markers, has the DAO make the gem at
 * once, and two seconds later openNewGem() shows it. Button and label names link these steps, so
 * their format must stay in step.
 */
#include "hub/gem_combine.h"

#include <algorithm>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "data/gem_dao.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/gem_grid.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::format;

namespace {

constexpr int kMaxPicks = 5;

// Where the picks go, in picking order: one on top, two below, two at the bottom.
eng::Vec2 pickSpot(int pick, eng::Size v) {
  // Shares of the visible size, so the index must lie in 0 to kMaxPicks - 1. Pick 0 on a 1000 by
  // 500 screen lands at (250, 450).
  constexpr eng::Vec2 kSpots[kMaxPicks] = {
      {0.25f, 0.9f}, {0.175f, 0.725f}, {0.325f, 0.725f}, {0.125f, 0.525f}, {0.375f, 0.525f}};
  return {kSpots[pick].x * v.width, kSpots[pick].y * v.height};
}

// The part of a grid button's name after the '|': "lb" + the gem's picture.
std::string pictureKey(const std::string& buttonName) {
  // A button named "7|lbA.png" gives "lbA.png", which is exactly the name of its count label. Ids
  // come from a list split at '|', so the first bar is the separator.
  auto bar = buttonName.find('|');
  return bar == std::string::npos ? std::string() : buttonName.substr(bar + 1);
}

}  // namespace

// Both the DAO and the choice are held by reference, so they must outlive this panel.
GemCombine::GemCombine(HubPanelHost& host, eng::Store& store, HubPanel& choice)
    : LayerPanel(host, store), gems_(*GemDAO::getInstance()), choice_(choice) {}

bool GemCombine::handles(const eng::Button& button) const {
  return button.getTag() == kTagCombine || button.getTag() == kTagCombinePick;
}

void GemCombine::buttonPressed(eng::Button& button) {
  // Whatever is not the combine button is taken as a pick, so callers have to ask handles() first.
  if (button.getTag() == kTagCombine) combinePickedGems(button);
  else pickCombineGem(button);
}

bool GemCombine::owns(const eng::Node& node) const {
  // The new gem's panel is a separate layer that the base class does not hold. Once it is gone the
  // weak pointer locks to null, which matches no node.
  return LayerPanel::owns(node) || newGem_.lock().get() == &node;
}

void GemCombine::open() {
  const float w = visible().width, h = visible().height;
  // An earlier visit may have been closed with gems still picked; without this reset its picks
  // would count towards the new panel.
  pickCount_ = 0;
  pickList_.clear();
  auto layer = kit::makePopLayer("laCombineGem", visible(), 0.001f, 0.25f);
  addLayer(layer, 999);

  auto backdrop = kit::addBackdrop(host_.scene(), *layer, "img/bg/bg00.png", -1, 2);
  backdrop->setAnchorPoint({0, 1});
  backdrop->setPosition(5, h - 5);
  auto shelf = kit::addBackdrop(host_.scene(), *layer, "img/bg/bgshelf.jpg", -1, 2);
  shelf->setAnchorPoint({0.5f, 0.5f});
  shelf->setPosition(0.5f * w, 0.5f * h);

  kit::addBackCaption(*layer,
                      *kit::addBackButton(host_.scene(), *layer, 0.1f, kTagCloseByName,
                                          "laCombineGem", 5),
                      15, 6);

  std::vector<std::string> ids = codec::splitString(store_.getString(keys::kListGemID, ""), '|');
  const std::vector<std::string> socketed =
      codec::splitString(store_.getString(keys::klAddedGem, ""), '|');
  std::vector<GemGroup> groups = groupFreeGems(gems_, ids, socketed);

  if (groups.empty()) {
    // Inside the list's frame, where the gems would be (the frame is the right half).
    kit::addLabel(*layer, {.text = lang_.getStringForKey("noGem"),
                           .size = 30,
                           .position = {0.75f * w, 0.65f * h},
                           .fitWidth = 0.4f * w,
                           .name = "lbNoGem",
                           .z = 5});
  } else {
    // Gets the full id list as well as the groups, because the content height depends on both.
    addGrid(*layer, ids, groups);
  }
  // The forge is built even when no gem is free; its button then stays disabled, as there is
  // nothing to pick.
  addForge(*layer);
}

void GemCombine::addGrid(eng::Node& layer, const std::vector<std::string>& ids,
                         const std::vector<GemGroup>& groups) {
  const float w = visible().width, h = visible().height;
  // Four gems a row. The content is 0.8 H tall, r a row for every four ids when that is more,
  // and taller still when the rows of many different gems would run off its bottom.
  const float r = 0.85f * 0.13f * h, c = 0.85f * 0.085f * w, rowStep = 1.585f * r;
  // Rounds up, so a partly filled row counts: 5 groups give (5 + 3) / 4 = 2 rows.
  const size_t rows = (groups.size() + 3) / 4;
  float contentH = std::max(0.8f * h, r * static_cast<float>(ids.size() / 4));
  // Row n sits n steps below the top, so the extra half step keeps room under the last one. With h
  // = 1000, rowStep is about 175: 20 groups make 5 rows and need about 963, more than the 800
  // minimum.
  contentH = std::max(contentH, rowStep * (static_cast<float>(rows) + 0.5f));

  auto list = eng::ScrollView::create({0.5f * w, 0.85f * h});
  list->setName("svGem");
  list->setAnchorPoint({0.5f, 0.5f});
  list->setPosition(0.75f * w, 0.5f * h);
  list->setBounceEnabled(true);
  list->setTouchEnabled(true);
  list->setInnerContainerSize({0.5f * w, contentH});
  layer.addChild(list, 3);
  eng::Node& content = *list->innerContainer();
  // The view keeps its content at least as tall as itself: rows hang from the real top.
  contentH = content.getContentSize().height;

  int column = 0, row = 1;
  for (const GemGroup& g : groups) {
    // The fourth column starts at about 0.41 of the screen's width, still inside the list's 0.5.
    // The name joins the id and the count label's name, which pictureKey() later cuts out.
    auto gem = kit::addButton(host_.scene(), content,
                              {.picture = g.picture,
                               .position = {0.08f * w + 1.525f * c * static_cast<float>(column),
                                            contentH - rowStep * static_cast<float>(row)},
                               .width = c,
                               .name = g.firstId + "|lb" + g.picture,
                               .z = 2,
                               .tag = kTagCombinePick});
    // The count on the gem's top-right corner; its tag holds the gems of that picture left.
    auto count = kit::addLabel(content, {.text = format("x%d", g.count),
                                         .size = 20,
                                         .position = kit::pointOf(*gem, {1, 1}),
                                         .name = "lb" + g.picture,
                                         .z = 3});
    count->setTag(g.count);

    if (++column == 4) {
      column = 0;
      ++row;
    }
  }
}

void GemCombine::addForge(eng::Node& layer) {
  const float w = visible().width, h = visible().height;
  const eng::Vec2 forge{0.25f * w, 0.17f * h};
  auto flame = eng::ParticleSystem::create("img/effect/flame.plist");
  flame->setPosition(forge);
  flame->setScale(0.2f);
  layer.addChild(flame, 9);

  auto combine = kit::addButton(host_.scene(), layer,
                                {.picture = "img/icon/btCraftF.png",
                                 .anchor = {0.5f, 0.2f},
                                 .position = forge,
                                 .width = 0.25f * w,
                                 .name = "btCraftF",
                                 .z = 2,
                                 .tag = kTagCombine});
  // pickCombineGem() enables it at the second pick.
  combine->setEnabled(false);
}

void GemCombine::pickCombineGem(eng::Button& gem) {
  const float w = visible().width, h = visible().height;
  // Stops a sixth pick before pickCount_ is used as an index into the five spots.
  if (pickCount_ >= kMaxPicks) {
    kit::showPopup(host_.scene(), lang_.getStringForKey("maxSlot"), {0.5f * w, 0.58f * h},
                   0.85f * w);
    return;
  }
  auto layer = this->layer();
  if (!layer) return;
  auto list = eng::childAs<eng::ScrollView>(*layer, "svGem");
  if (!list) return;
  auto count = eng::childAs<eng::Label>(*list->innerContainer(), pictureKey(gem.getName()));
  if (!count) return;
  // The label's tag, not its text, is the working count of gems left for this picture.
  const int left = count->getTag();
  if (left < 1) return;

  // The marker is a smaller copy of the pressed gem. It takes no touches, and it carries the gem's
  // name so that combinePickedGems() can tell which picture was picked.
  auto marker = eng::Button::create(gem.getNormalPath());
  marker->setScale(0.8f * gem.getScaleX(), 0.8f * gem.getScaleY());
  marker->setPosition(pickSpot(pickCount_, visible()));
  marker->setTouchEnabled(false);
  marker->setName(gem.getName());
  layer->addChild(marker, 6);
  pickList_.push_back(marker);

  count->setTag(left - 1);
  count->setString(format("x %d", left - 1));
  // The last free gem of that picture is picked.
  if (left == 1) gem.setEnabled(false);

  // The count goes up only after pickSpot() has used the old value, so the first pick takes spot
  // 0.
  if (++pickCount_ >= 2) {
    if (auto combine = eng::childAs<eng::Button>(*layer, "btCraftF")) combine->setEnabled(true);
  }
}

void GemCombine::combinePickedGems(eng::Button& combine) {
  combine.setEnabled(false);  // the combination runs once
  // A combination consumes at least two gems; anything less would make a gem from nothing.
  if (pickList_.size() < 2) return;
  auto layer = this->layer();

  // One entry per pick, so three gems of one picture give three equal names.
  std::vector<std::string> names;
  for (const eng::NodePtr& marker : pickList_) {
    names.push_back(pictureKey(marker->getName()));
    // Markers and combine button share the same parent, so the button's position can be used
    // directly as the target. The move takes one second, half the time the panel stays up.
    marker->runAction(eng::moveTo(1, combine.getPosition()));
  }
  // The gem is made here, before the animation ends; the delayed calls below only change what is
  // on screen.
  const std::string newId = gems_.combineGems(names);

  // The grid now shows what is left; no more picks while the panel winds down.
  if (layer) {
    if (auto list = eng::childAs<eng::ScrollView>(*layer, "svGem")) {
      // The content holds count labels as well as buttons, so the cast picks out the buttons.
      for (const eng::NodePtr& child : list->innerContainer()->getChildren())
        if (auto b = std::dynamic_pointer_cast<eng::Button>(child)) b->setTouchEnabled(false);
    }
  }

  // The choice below and this panel go as the new gem shows.
  host_.scene().scheduleOnce([this, newId](float) { openNewGem(newId); }, 2, "newGem");
  // This callback and the one before it capture `this`, so the object must still exist two seconds
  // later.
  host_.scene().scheduleOnce([this](float) { choice_.close(); }, 2, "combined");
  if (layer) {
    // A raw pointer keeps the pending callback from sharing ownership of the panel.
    eng::Node* panel = layer.get();
    panel->scheduleOnce([panel](float) { panel->removeFromParent(); }, 2, "combined");
    auto sun = eng::ParticleSystem::create("img/effect/sun.plist");
    sun->setPosition(combine.getPosition());
    sun->setScale(0.3f);
    panel->addChild(sun, 999);
  }

  pickCount_ = 0;
  // Drops the references only; the markers stay on the layer and finish their move.
  pickList_.clear();
}

void GemCombine::openNewGem(const std::string& gemId) {
  const float w = visible().width, h = visible().height;
  auto layer = kit::makePopLayer("laNewGem", visible(), 0.001f, 0.1f);
  host_.scene().addChild(layer, 999);
  // Lets owns() recognise this layer, while the scene keeps it alive.
  newGem_ = layer;

  kit::addSprite(*layer,
                 {.picture = "img/bg/bgB80.png", .anchor = {0, 0}, .width = w, .height = h});
  kit::addLabel(*layer, {.text = lang_.getStringForKey("gemcb"),
                         .size = 23,
                         .anchor = {0.5f, 1},
                         .position = {0.5f * w, 0.9f * h},
                         .fitWidth = 0.9f * w,  // long translations stay on the screen
                         .name = "lbGemcb",
                         .z = 5});

  const GemFace gem = describeGem(gems_, gemId);
  kit::addSprite(*layer, {.picture = gem.picture,
                          .anchor = {0, 1},
                          .position = {0.1f * w, 0.58f * h},
                          .width = 0.15f * w,
                          .name = "spNewGem",
                          .z = 2});
  kit::addLabel(*layer, {.text = gem.text,
                         .size = 23,
                         .anchor = {0, 1},
                         .position = {0.35f * w, 0.58f * h},
                         .fitWidth = 0.6f * w,  // within the screen's right edge
                         .name = "lbNewGem",
                         .z = 5});

  // Bears the same name as the layer it closes, as the back button of the combining panel does.
  auto confirm = kit::addButton(host_.scene(), *layer,
                                {.picture = "img/icon/btBt1.png",
                                 .position = {0.5f * w, 0.15f * h},
                                 .height = 0.12f * h,
                                 .name = "laNewGem",
                                 .z = 2,
                                 .tag = kTagCloseByName});
  kit::addCaption(*layer, *confirm, lang_.getStringForKey("confirm"), 25, eng::colors::white,
                  0.85f);
}

}  // namespace hub
