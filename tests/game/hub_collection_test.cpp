// The collection on a real hub: designs in catalogue order two to a row whatever the stored
// order, the title's count, the planks and the content height, built once a visit, and the
// full-size view that opens and closes.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

#include "engine/scroll_view.h"
#include "hub/collection.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

class CollectionTest : public HubTest {
 protected:
  // Builds a hub on this unlocked list and opens the collection with its own button.
  void open(const std::string& unlocked) {
    if (!unlocked.empty()) st().setString(keys::kListUnlock, unlocked);
    buildHub();
    auto button = withTag(*hub, 16);
    ASSERT_FALSE(button.empty());
    tap(*button.front());
    ASSERT_TRUE(panel()) << "the collection is named once it is built";
    list = std::dynamic_pointer_cast<eng::ScrollView>(find(*panel(), "svLibary"));
    ASSERT_TRUE(list);
    content = list->innerContainer();
  }

  eng::NodePtr panel() const { return hub->getChildByName("laLibary"); }

  std::vector<eng::NodePtr> planks() const {
    std::vector<eng::NodePtr> out;
    for (const auto& n : content->getChildren()) {
      auto* b = dynamic_cast<eng::Button*>(n.get());
      if (b && b->getNormalPath() == "img/icon/btKataShelf.png") out.push_back(n);
    }
    return out;
  }
  std::vector<eng::NodePtr> designs() const { return withTag(*content, 14); }
  float rowHeight() const { return shown(*planks().front()).height; }

  // The plank slot a node is centred on: two per row, left then right, rows from the top.
  int slotOf(const eng::Node& n) const {
    const float c = 0.475f * W, m = rowHeight();
    float contentH = list->getInnerContainerSize().height;
    int row = static_cast<int>(std::lround((contentH - 0.5f * m - n.getPositionY()) / m));
    int column = n.getPositionX() > c ? 1 : 0;
    return 2 * row + column;
  }

  eng::ScrollViewPtr list;
  eng::NodePtr content;
};

struct OrderCase {
  const char* stored;
  std::vector<std::string> shown;  // slot by slot from the top left
  int count;                       // the title's count
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << "stored '" << c.stored << "'"; }

class CollectionOrder : public CollectionTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CollectionOrder, DesignsFillTheSlotsInCatalogueOrder) {
  const OrderCase& c = GetParam();
  open(c.stored);
  EXPECT_EQ(label(*panel(), "lbLibary")->getString(),
            "Collection (" + std::to_string(c.count) + "/143)");
  auto found = designs();
  ASSERT_EQ(found.size(), c.shown.size());
  std::vector<std::string> bySlot(found.size());
  for (const auto& d : found) {
    int slot = slotOf(*d);
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, static_cast<int>(bySlot.size())) << d->getName() << " is past the filled slots";
    EXPECT_TRUE(bySlot[static_cast<size_t>(slot)].empty()) << "two designs on slot " << slot;
    bySlot[static_cast<size_t>(slot)] = d->getName();
    EXPECT_EQ(static_cast<eng::Button*>(d.get())->getNormalPath(), d->getName());
  }
  EXPECT_EQ(bySlot, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, CollectionOrder,
    ::testing::Values(
        OrderCase{"img/kata/normal/10.png|img/kata/normal/9.png|img/kata/wood/3.png",
                  {"img/kata/wood/3.png", "img/kata/normal/9.png", "img/kata/normal/10.png"}, 3},
        // Numbers in order, not as text (115 after 11 after 2).
        OrderCase{"img/kata/normal/115.png|img/kata/normal/11.png|img/kata/normal/2.png",
                  {"img/kata/normal/2.png", "img/kata/normal/11.png", "img/kata/normal/115.png"}, 3},
        // The wood family, even its last design, comes before the first metal one.
        OrderCase{"img/kata/normal/1.png|img/kata/wood/28.png",
                  {"img/kata/wood/28.png", "img/kata/normal/1.png"}, 2},
        // An empty entry, a repeat and a path outside the catalogue count but are not shown twice
        // or at all.
        OrderCase{"img/kata/wood/5.png||img/kata/wood/5.png|img/kata/stone/1.png",
                  {"img/kata/wood/5.png"}, 4},
        OrderCase{"", {}, 0}));

struct HeightCase {
  int collected;
  float rows;  // content height in rows, 0 for the fixed 0.96 H
  int planks;
};
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.collected << " collected"; }

class CollectionHeight : public CollectionTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(CollectionHeight, ContentAndPlanksFollowTheCount) {
  const HeightCase& c = GetParam();
  std::vector<std::string> catalogue = hub::Collection::libraryCatalogue();
  // Stored newest first, the way it never is shown.
  std::string stored;
  for (int i = c.collected - 1; i >= 0; --i)
    stored += (stored.empty() ? "" : "|") + catalogue[static_cast<size_t>(i)];
  open(stored);

  const float m = rowHeight();
  const float expected = c.rows > 0 ? c.rows * m : 0.96f * H;
  EXPECT_NEAR(list->getInnerContainerSize().height, expected, 0.01f);
  EXPECT_NEAR(list->getContentSize().width, 0.95f * W, 0.01f);
  EXPECT_NEAR(list->getContentSize().height, 0.8f * H, 0.01f);
  EXPECT_NEAR(shown(*planks().front()).width, 0.475f * W, 0.01f);

  // The first row touches the top.
  float top = 0;
  for (const auto& p : planks()) top = std::max(top, p->getPositionY() + 0.5f * m);
  EXPECT_NEAR(top, list->getInnerContainerSize().height, 0.01f);

  // Rows are made as they come into view: scrolled from the top to the bottom a row at a time,
  // every slot shows up with its plank, each on a slot of its own, and its design.
  std::map<int, int> planksBySlot;
  std::map<int, std::string> designsBySlot;
  const float lowest = list->getContentSize().height - list->getInnerContainerSize().height;
  for (float y = lowest;; y = std::min(0.0f, y + m)) {
    list->setInnerContainerPosition({0, y});
    std::map<int, int> here;
    for (const auto& p : planks()) ++here[slotOf(*p)];
    for (const auto& [slot, count] : here) {
      EXPECT_EQ(count, 1) << "two planks on slot " << slot;
      planksBySlot[slot] = 1;
    }
    for (const auto& d : designs()) designsBySlot[slotOf(*d)] = d->getName();
    if (y == 0) break;
  }
  ASSERT_EQ(static_cast<int>(planksBySlot.size()), c.planks);
  for (int j = 0; j < c.planks; ++j) EXPECT_TRUE(planksBySlot.count(j)) << "slot " << j;
  EXPECT_EQ(static_cast<int>(designsBySlot.size()), c.collected);
  // The catalogue's first designs fill the first slots.
  for (const auto& [slot, name] : designsBySlot)
    EXPECT_EQ(name, catalogue[static_cast<size_t>(slot)]);
}

INSTANTIATE_TEST_SUITE_P(Counts, CollectionHeight,
                         ::testing::Values(HeightCase{0, 0, 10}, HeightCase{10, 0, 10},
                                           HeightCase{11, 6, 11}, HeightCase{12, 6.5f, 12},
                                           HeightCase{29, 15, 29}));

TEST_F(CollectionTest, ElevenDesignsLeaveTheLastRowHalfFilledAtTheBottom) {
  std::vector<std::string> catalogue = hub::Collection::libraryCatalogue();
  std::string stored = catalogue[0];
  for (int i = 1; i < 11; ++i) stored += "|" + catalogue[static_cast<size_t>(i)];
  open(stored);
  const float m = rowHeight();
  auto all = planks();
  auto lowest = *std::min_element(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a->getPositionY() < b->getPositionY();
  });
  EXPECT_NEAR(lowest->getPositionY() - 0.5f * m, 0, 0.01f) << "the sixth row ends the content";
  EXPECT_EQ(slotOf(*lowest), 10);
  EXPECT_NEAR(lowest->getPositionX(), 0.5f * 0.475f * W, 0.01f) << "alone on the left";
}

TEST_F(CollectionTest, BuiltOnceAVisitAndOnlyShownAgain) {
  open("img/kata/wood/3.png");
  auto first = list;
  keyBack();
  EXPECT_FALSE(panel()->isVisible());
  // Nothing in the hub adds a design; what the store says now waits for the next visit.
  st().setString(keys::kListUnlock, "img/kata/wood/3.png|img/kata/wood/4.png");
  tap(*withTag(*hub, 16).front());
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_EQ(find(*panel(), "svLibary"), first);
  EXPECT_EQ(designs().size(), 1u);
  EXPECT_EQ(label(*panel(), "lbLibary")->getString(), "Collection (1/143)");
}

TEST_F(CollectionTest, FullSizeViewZoomsInAndClosesOnlyFromItsBackdrop) {
  open("img/kata/wood/3.png|img/kata/normal/7.png");
  auto design = find(*content, "img/kata/normal/7.png");
  ASSERT_TRUE(design);
  tap(*design);

  auto view = hub->getChildByName("laShow");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->getLocalZOrder(), 1111);
  EXPECT_LT(view->getScale(), 0.01f) << "starts small";
  seconds(0.2f);
  EXPECT_FLOAT_EQ(view->getScale(), 1);
  auto picture = find(*view, "btShowKata");
  ASSERT_TRUE(picture);
  EXPECT_EQ(static_cast<eng::Button*>(picture.get())->getNormalPath(), "img/kata/normal/7.png");
  EXPECT_NEAR(shown(*picture).width, 0.8f * W, 0.01f);
  EXPECT_NEAR(picture->getWorldCenter().x, 0.5f * W, 0.01f);
  EXPECT_NEAR(picture->getWorldCenter().y, 0.5f * H, 0.01f);

  // The picture and its plank do nothing; the backdrop around them closes the view.
  tap(*picture);
  frames(1);
  EXPECT_TRUE(hub->getChildByName("laShow"));
  tapAt({0.5f * W, 0.05f * H});
  frames(1);
  EXPECT_FALSE(hub->getChildByName("laShow"));
  EXPECT_TRUE(panel()->isVisible()) << "the collection stays open under it";
}

TEST_F(CollectionTest, EmptyPlankOpensNothing) {
  open("img/kata/wood/3.png");
  auto all = planks();
  for (const auto& p : all) {
    if (slotOf(*p) != 1) continue;
    tap(*p);
  }
  frames(1);
  EXPECT_FALSE(hub->getChildByName("laShow"));
}

}  // namespace
