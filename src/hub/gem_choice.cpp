/*
 * Lets the player look through the gems not yet set in a katana and, when a katana is selected,
 * set one into it. Each open rebuilds the slot from the stored gem lists and shows either a grid
 * of grouped gems or a pointer to the mine. Whether the host has a selected katana decides between
 * browsing and socketing. A press on a gem goes to the hub, which calls openDetail with the
 * selected key and the gem id; the socket button there returns to this class through
 * buttonPressed. After a successful socketing the shelf is rebuilt, both gem views are put away
 * and the katana's details open again.
 */
#include "hub/gem_choice.h"

#include <algorithm>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "data/gem_dao.h"
#include "data/kata_dao.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/gem_grid.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::format;

GemChoice::GemChoice(HubPanelHost& host, eng::Store& store)
    : SlotPanel(host, store), gems_(*GemDAO::getInstance()) {}

// Gem buttons carry kTagGem and are not claimed here: the hub handles them, because it holds the
// selected katana that openDetail needs.
bool GemChoice::handles(const eng::Button& button) const { return button.getTag() == kTagSocket; }

void GemChoice::buttonPressed(eng::Button& button) { socketGem(button.getName()); }

// The detail layer is a child of the scene and not of the slot, so it is compared separately; an
// expired pointer gives null and matches nothing.
bool GemChoice::owns(const eng::Node& node) const {
  return SlotPanel::owns(node) || detail_.lock().get() == &node;
}

void GemChoice::open() {
  eng::Node& panel = slot();
  // Empty a filled slot first, or the new grid would be added over the old one, whose gems and
  // mode may no longer apply.
  if (!unfilled()) panel.removeAllChildren();
  panel.setVisible(true);
  panel.setName("laChoseGem");
  // The hub clears the selection before opening from the gem bag and keeps it when opening from a
  // gem slot, so an empty key means browsing.
  addTop(host_.selectedKata().empty());

  std::vector<std::string> ids = codec::splitString(store_.getString(keys::kListGemID, ""), '|');
  const std::vector<std::string> socketed =
      codec::splitString(store_.getString(keys::klAddedGem, ""), '|');
  std::vector<GemGroup> groups = groupFreeGems(gems_, ids, socketed);
  if (groups.empty()) addNoGem();
  else addGrid(ids, groups);
}

void GemChoice::addTop(bool browse) {
  const float w = visible().width, h = visible().height;
  eng::Node& panel = slot();
  // Opened from a katana's details, it lies over them: the hub's own room under its veil hides
  // them, so the panel looks as it does over the hub.
  if (!browse) host_.coverRoom(panel);
  kit::addBackdrop(host_.scene(), panel);
  auto back = kit::addBackButton(host_.scene(), panel, 0.12f, kTagHide, "laChoseGem");
  kit::addBackCaption(panel, *back);

  auto title = kit::addLabel(panel, {.text = lang_.getStringForKey("addGem"),
                                     .size = 30,
                                     .position = {0.5f * w, 0.9f * h},
                                     .name = "lbGemTitle",
                                     .z = 5});
  if (browse) {
    auto combine = kit::addButton(host_.scene(), panel,
                                  {.picture = "img/icon/btCombine.png",
                                   .name = "btCombine",
                                   // Its lower half reaches over the top of the
                                   // gem list: above the list, so it can be pressed.
                                   .z = 4,
                                   .tag = kTagCombinePanel});
    // Scale before measuring: the position below is worked out from the displayed size.
    combine->setScale(back->getScale());
    const eng::Size cs = displayedSize(*combine);
    combine->setPosition(0.985f * w - cs.width, h - 5 - cs.height);
    combine->runAction(eng::repeatForever(eng::rotateBy(2, 360)));
    title->setString(lang_.getStringForKey("gem"));
  }
  // Done last because browsing replaces the title's text, and the width has to fit the text that
  // stays.
  kit::fitWidth(*title, 0.45f * w);
}

void GemChoice::addGrid(const std::vector<std::string>& ids, const std::vector<GemGroup>& groups) {
  const float w = visible().width, h = visible().height;
  // Five gems a row; the list grows by 0.13 H for every five ids, and further when the rows
  // of many different gems would otherwise run off its bottom.
  const float c = 0.085f * w, rowStep = 1.825f * 0.13f * h;
  // Rounds up: 11 groups give (11 + 4) / 5 = 3 rows.
  const size_t rows = (groups.size() + 4) / 5;
  // The division drops the remainder: 12 ids add two steps, 0.8 h + 0.26 h = 1.06 h. The ids are
  // counted one by one here, not by group.
  float contentH = 0.8f * h + 0.13f * h * static_cast<float>(ids.size() / 5);
  // Matters for many different gems: 35 ids in 35 groups give 1.71 h above, but seven rows need
  // 0.23725 h * 7.5, about 1.78 h. The extra half step leaves room under the last row.
  contentH = std::max(contentH, rowStep * (static_cast<float>(rows) + 0.5f));

  auto list = eng::ScrollView::create({w, 0.75f * h});
  list->setName("svGem");
  list->setAnchorPoint({0.5f, 0.5f});
  list->setPosition(0.5f * w, 0.5f * h);
  list->setBounceEnabled(true);
  list->setTouchEnabled(true);
  list->setInnerContainerSize({w, contentH});
  slot().addChild(list, 3);
  eng::Node& content = *list->innerContainer();
  // Gems are placed downwards from the top of the content, so use the height the container really
  // has, which need not be the one asked for.
  contentH = content.getContentSize().height;

  // Rows count from 1, which puts the first row one step below the top edge. The seventh gem has
  // column 1 and row 2: about 0.305 w across and 0.4745 h below the top.
  int column = 0, row = 1;
  for (const GemGroup& g : groups) {
    // One button stands for the whole group; its name is the id the hub passes to openDetail, so
    // the group's first gem is the one that gets socketed.
    auto gem = kit::addButton(host_.scene(), content,
                              {.picture = g.picture,
                               .position = {0.15f * w + 1.825f * c * static_cast<float>(column),
                                            contentH - rowStep * static_cast<float>(row)},
                               .width = c,
                               .name = g.firstId,
                               .z = 2,
                               .tag = kTagGem});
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
}

void GemChoice::addNoGem() {
  const float w = visible().width, h = visible().height;
  // Nothing free to show: send the player to the mine.
  kit::addLabel(slot(), {.text = lang_.getStringForKey("gMineTFG"),
                         .size = 30,
                         .position = {0.5f * w, 0.65f * h},
                         .fitWidth = 0.85f * w,
                         .name = "lbNoGem",
                         .z = 3});
  // The tag leads through the hub's door to gem mining, so the level lock there still applies: a
  // player below the needed level gets its message instead.
  kit::addButton(host_.scene(), slot(),
                 {.picture = "img/icon/btGem.png",
                  .anchor = {0.5f, 1},
                  .position = {0.5f * w, 0.5f * h},
                  .height = 0.158f * h,
                  .name = "MMM",
                  .z = 2,
                  .tag = kTagGemMining});
}

void GemChoice::openDetail(const std::string& kataKey, const std::string& gemId) {
  const float w = visible().width, h = visible().height;
  auto layer = kit::makePopLayer("laGemDetail", visible(), 0.01f, 0.1f);
  host_.scene().addChild(layer, 111);
  // Remembered so that owns() recognises the layer; the weak pointer does not keep it alive after
  // it is closed.
  detail_ = layer;

  // Always over the gem choice (and in socket mode over the details too).
  host_.coverRoom(*layer);
  kit::addBackdrop(host_.scene(), *layer);
  // The back button has the layer's name because kTagCloseByName closes the node named like the
  // pressed button.
  kit::addBackCaption(*layer, *kit::addBackButton(host_.scene(), *layer, 0.12f, kTagCloseByName,
                                                  "laGemDetail"));

  const GemFace gem = describeGem(gems_, gemId);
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
  // The name carries the gem id to socketGem; the katana is not stored on the button but read
  // again from the host.
  auto socket = kit::addButton(host_.scene(), *layer,
                               {.picture = "img/icon/btBt1.png",
                                .position = {0.5f * w, 0.185f * h},
                                .height = 0.185f * h,
                                .name = gemId,
                                .z = 2,
                                .tag = kTagSocket});
  kit::addCaption(*layer, *socket, lang_.getStringForKey("addGem"), 21, eng::colors::white, 0.9f)
      ->setName("lbAddGem");
}

void GemChoice::socketGem(const std::string& gemId) {
  // A local copy, so the key for openDetails at the end does not depend on what the host calls in
  // between do to the selection.
  const std::string key = host_.selectedKata();
  if (key.empty()) return;
  // When the gem is not accepted, nothing is rebuilt or closed and the player stays on the detail.
  if (!KataDAO::getInstance()->socketGem(key, gemId)) return;

  // This follows the successful change, so the shelf and the details are made again with the gem
  // already set. The choice is just hidden, as its next open empties it anyway.
  host_.rebuildShelf();
  kit::closeByName(host_.scene(), "laGemDetail");
  slot().setVisible(false);
  host_.openDetails(key);
}

}  // namespace hub
