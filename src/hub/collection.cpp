/*
 * Shows the katana designs recorded in the store as pictures on a scrolling shelf, and one of them
 * enlarged on request. The first open of an unfilled slot builds the backdrop, the title and the
 * list; later opens just make the slot visible again. The stored entries are matched against a
 * fixed catalogue of picture paths, and that path is the link between the parts: it is the picture
 * of a design's button and also its name, which buttonPressed passes on to openDesign. The
 * enlarged view is a separate layer on the hub scene, tracked through a weak pointer.
 */
#include "hub/collection.h"

#include <algorithm>
#include <unordered_set>

#include "app/panel_kit.h"
#include "common/codec.h"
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
using kit::scaleToWidth;

namespace {

// Pictures are numbered from 1 up to these counts, so a higher count needs the matching files.
// Their sum, 28 + 115 = 143, is the total shown in the title.
constexpr int kWoodDesigns = 28;
constexpr int kMetalDesigns = 115;
constexpr const char* kPlank = "img/icon/btKataShelf.png";

}  // namespace

std::vector<std::string> Collection::libraryCatalogue() {
  std::vector<std::string> paths;
  paths.reserve(kWoodDesigns + kMetalDesigns);
  for (int i = 1; i <= kWoodDesigns; ++i) paths.push_back(format("img/kata/wood/%d.png", i));
  for (int i = 1; i <= kMetalDesigns; ++i) paths.push_back(format("img/kata/normal/%d.png", i));
  return paths;
}

bool Collection::handles(const eng::Button& button) const { return button.getTag() == kTagDesign; }

void Collection::buttonPressed(eng::Button& button) { openDesign(button.getName()); }

// The enlarged view hangs on the scene, not in the slot, so it needs its own comparison. Once that
// layer is gone the lock gives null, which equals no node's address.
bool Collection::owns(const eng::Node& node) const {
  return SlotPanel::owns(node) || design_.lock().get() == &node;
}

void Collection::open() {
  if (unfilled()) build();
  slot().setVisible(true);
}

void Collection::build() {
  eng::Node& panel = slot();
  const float w = visible().width, h = visible().height;

  kit::addBackdrop(host_.scene(), panel);
  auto back = kit::addBackButton(host_.scene(), panel, 0.12f, kTagHide);
  kit::addBackCaption(panel, *back);
  const eng::Size bs = displayedSize(*back);

  std::vector<std::string> unlocked = codec::splitString(store_.getString(keys::kListUnlock, ""),
                                                         '|');
  // Counts the entries as stored, duplicates and unknown paths included, so the title can show a
  // higher number than there are pictures on the shelf.
  const int n = static_cast<int>(unlocked.size());

  // Centred between the back button and its mirror image, so a long translation stays clear of it.
  kit::addLabel(panel, {.text = format("%s (%d/%d)", lang_.getStringForKey("Collection").c_str(), n,
                                       kWoodDesigns + kMetalDesigns),
                        .size = 35,
                        .color = eng::colors::yellow,
                        .anchor = {0.5f, 1},
                        .position = {0.5f * w, h - 3},
                        .fitWidth = w - 2 * (bs.width + 10),
                        .name = "lbLibary",
                        .z = 2});
  addList(unlocked);
  panel.setName("laLibary");
}

void Collection::addList(const std::vector<std::string>& unlocked) {
  const float w = visible().width, h = visible().height;
  const int n = static_cast<int>(unlocked.size());
  const eng::Size viewport{0.95f * w, 0.8f * h};
  // Half of the viewport width, 0.95 w / 2: the width of one of the two columns.
  const float c = 0.475f * w;
  // Made just to measure how high a plank becomes at column width; it is not added to the panel.
  auto probe = eng::Button::create(kPlank);
  scaleToWidth(*probe, c);
  const float m = displayedSize(*probe).height;
  // Half a plank height per entry plus one half: 11 entries give 6 m, exactly their six rows, and
  // 12 give 6.5 m, six rows with half a row to spare. Up to ten entries the height is fixed at
  // 0.96 h, a little more than the 0.8 h viewport.
  const float contentH = n >= 11 ? m * static_cast<float>(n + 1) * 0.5f : 0.96f * h;

  auto list = eng::ScrollView::create(viewport);
  list->setName("svLibary");
  list->setAnchorPoint({0.5f, 0});
  list->setPosition(0.5f * w, 0);
  list->setBounceEnabled(true);
  list->setTouchEnabled(true);
  list->setInnerContainerSize({viewport.width, contentH});
  slot().addChild(list, 3);
  eng::Node& content = *list->innerContainer();

  // Designs in catalogue order whatever their order in the store, each once; entries that are no
  // catalogue path count in the title only.
  std::unordered_set<std::string> have(unlocked.begin(), unlocked.end());
  std::vector<std::string> shown;
  for (const std::string& path : libraryCatalogue())
    if (have.count(path)) shown.push_back(path);

  // Two planks a row, at least ten; the designs on them in order, the rest empty. Rows are made
  // as they come into view.
  SceneLayer& hub = host_.scene();
  // Each design shown matches a different stored entry, so there are at least as many planks as
  // designs.
  const int slots = std::max(n, 10);
  // The builder runs after addList has returned, so it holds its own copy of the shown designs.
  // The row count rounds up: 11 slots make (11 + 1) / 2 = 6 rows, and the last one gets a single
  // plank.
  list->setRows(static_cast<size_t>(slots + 1) / 2, m,
                [&hub, shown, slots, c, m, contentH, &content](size_t row) {
                  std::vector<eng::NodePtr> nodes;
                  for (int j = 2 * static_cast<int>(row);
                       j < std::min(slots, 2 * static_cast<int>(row) + 2); ++j) {
                    // Even j is the left column, odd the right, and j / 2 drops the remainder to
                    // give the row. For j = 3 the centre is at 1.5 c across and contentH - 1.5 m
                    // up, since heights count from the bottom.
                    const eng::Vec2 centre{(j % 2 == 0 ? 0.5f : 1.5f) * c,
                                           contentH - 0.5f * m - m * static_cast<float>(j / 2)};
                    nodes.push_back(kit::addPlainButton(
                        content, {.picture = kPlank, .position = centre, .width = c, .z = 2}));
                    if (static_cast<size_t>(j) >= shown.size()) continue;
                    const std::string& design = shown[static_cast<size_t>(j)];
                    // The name carries the path to buttonPressed, and the tag is what handles()
                    // looks for.
                    nodes.push_back(kit::addButton(hub, content,
                                                   {.picture = design,
                                                    .position = centre,
                                                    .width = 0.9f * c,
                                                    .name = design,
                                                    .z = 2,
                                                    .tag = kTagDesign}));
                  }
                  return nodes;
                });
}

// The path is used as the picture directly, without a check against the catalogue or the unlocked
// list.
void Collection::openDesign(const std::string& path) {
  const float w = visible().width, h = visible().height;
  // The layer covers the screen with its anchor at the centre, so it zooms in from the middle.
  auto layer = kit::makePopLayer("laShow", visible(), 0.0001f, 0.1f);
  layer->setCascadeOpacityEnabled(true);
  host_.scene().addChild(layer, 1111);
  design_ = layer;

  // A tap anywhere closes it.
  auto backdrop = kit::addBackdrop(host_.scene(), *layer, "img/bg/bg00.png", kTagCloseByName);
  // The hub closes whatever node has the pressed button's name, so the backdrop must bear the same
  // name as the layer.
  backdrop->setName("laShow");
  backdrop->setAnchorPoint({0.5f, 0.5f});
  backdrop->setPosition(0.5f * w, 0.5f * h);

  // The plank keeps its picture when pressed: it neither zooms nor greys.
  auto plank = eng::Button::create(kPlank, kPlank, kPlank);
  kit::place(*plank, {.position = {0.5f * w, 0.5f * h}, .width = 0.95f * w});
  layer->addChild(plank, 1);

  kit::addPlainButton(*layer, {.picture = path,
                               .position = {0.5f * w, 0.5f * h},
                               .width = 0.8f * w,
                               .name = "btShowKata",
                               .z = 1});
}

}  // namespace hub
