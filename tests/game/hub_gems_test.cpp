// The gem panels and gem combining on a real hub: the grids' rows and content heights, the five
// pick spots and the sixth pick, socketing's damage rule and what it writes, socketed gems kept
// out of combining, and a combination's new gem with its panel.
#include <algorithm>
#include <ostream>

#include <SDL_image.h>
#include "common/codec.h"
#include "data/gem_dao.h"
#include "data/records.h"

#include <cctype>

#include "engine/particles.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

class GemPanelTest : public HubTest {
 protected:
  // A gem record as the mine writes it; listed after the others.
  void putGem(int n, int kind, int level) {
    const std::string id = keys::gemKey(n);
    st().setString(id, id + "|" + GemDAO::picturePath(kind, level) + "|" + std::to_string(level) +
                           "|" + std::to_string(level * 10) + "|0|" + std::to_string(kind));
    const std::string list = st().getString(keys::kListGemID);
    st().setString(keys::kListGemID, list.empty() ? id : list + "|" + id);
    st().setInt(keys::kTotalGem, std::max(n, st().getInt(keys::kTotalGem, 0)));
  }
  void putKata(int id, int damage) {
    const std::string key = "Kt" + std::to_string(id);
    st().setString(key, std::to_string(id) + "|Katana|img/kata/normal/5.png|" +
                            std::to_string(damage) + "|500|500|0|0");
    const std::string list = st().getString(keys::kListID);
    st().setString(keys::kListID, list.empty() ? key : list + "|" + key);
  }
  // The hub's own button with that tag.
  eng::NodePtr hubButton(int tag) const {
    for (const auto& child : hub->getChildren())
      if (child->getTag() == tag && dynamic_cast<eng::Button*>(child.get())) return child;
    return nullptr;
  }
  // The gem choice panel, named once it is built.
  eng::NodePtr choice() const { return hub->getChildByName("laChoseGem"); }
  // The shelf of katanas, named once it is built.
  std::shared_ptr<eng::ScrollView> shelf() const {
    return std::dynamic_pointer_cast<eng::ScrollView>(hub->getChildByName("123"));
  }
  // The picked gems on the combine panel's pyramid, in picking order: copies of the grid's
  // buttons (named "id|lb<picture>") on the panel itself, the grid's own inside its list.
  std::vector<eng::NodePtr> markers() const {
    std::vector<eng::NodePtr> out;
    for (const auto& n : combineLayer->getChildren())
      if (dynamic_cast<eng::Button*>(n.get()) && n->getName().find('|') != std::string::npos)
        out.push_back(n);
    return out;
  }
  void openBag() {
    auto bag = hubButton(3);
    ASSERT_TRUE(bag);
    tap(*bag);
    frames(1);
    ASSERT_TRUE(choice() && choice()->isVisible());
  }
  void openCombine() {
    openBag();
    auto combine = find(*choice(), "btCombine");
    ASSERT_TRUE(combine);
    tap(*combine);
    seconds(0.3f);
    combineLayer = hub->getChildByName("laCombineGem");
    ASSERT_TRUE(combineLayer);
  }
  static std::shared_ptr<eng::ScrollView> listIn(const eng::Node& panel) {
    return std::dynamic_pointer_cast<eng::ScrollView>(find(panel, "svGem"));
  }
  static std::vector<eng::ButtonPtr> gemsIn(const eng::ScrollView& list) {
    std::vector<eng::ButtonPtr> out;
    for (const auto& n : list.getInnerContainer()->getChildren())
      if (auto b = std::dynamic_pointer_cast<eng::Button>(n)) out.push_back(b);
    return out;
  }
  std::vector<eng::LabelPtr> hubLabelsSaying(const std::string& text) const {
    std::vector<eng::LabelPtr> out;
    for (const auto& child : hub->getChildren())
      if (auto l = std::dynamic_pointer_cast<eng::Label>(child); l && l->getString() == text)
        out.push_back(l);
    return out;
  }

  // Set by openCombine and null before it. As a shared pointer it keeps the panel alive after the
  // hub lets go of it, so after a rebuild it refers to the old panel until openCombine runs again.
  eng::NodePtr combineLayer;
};

// --- the gem choice grid ---

TEST_F(GemPanelTest, SixDifferentGemsFillARowOfFiveAndStartASecond) {
  // Every gem needs its own picture, because equal ones share a button. Gems 1 to 5 are the five
  // kinds at level 1, and gem 6 is kind 0 again at level 2.
  for (int n = 1; n <= 6; ++n) putGem(n, (n - 1) % 5, 1 + (n - 1) / 5);
  buildHub();
  openBag();
  auto list = listIn(*choice());
  ASSERT_TRUE(list);
  auto gems = gemsIn(*list);
  ASSERT_EQ(gems.size(), 6u);
  const float c = 0.085f * W, step = 1.825f * 0.13f * H;
  // Positions grow upwards from the content's lower edge, so rows are measured down from its
  // height. Rows count from 1: the sixth gem (i = 5) is in column 0, row 2, at top - 0.4745 H.
  const float top = list->getInnerContainerSize().height;
  for (size_t i = 0; i < gems.size(); ++i) {
    const float column = static_cast<float>(i % 5), row = static_cast<float>(1 + i / 5);
    EXPECT_NEAR(gems[i]->getPositionX(), 0.15f * W + 1.825f * c * column, 0.01f) << i;
    EXPECT_NEAR(gems[i]->getPositionY(), top - step * row, 0.01f) << i;
    EXPECT_NEAR(shown(*gems[i]).width, c, 0.01f) << i;
    EXPECT_EQ(gems[i]->getName(), keys::gemKey(static_cast<int>(i) + 1));
  }
}

struct HeightCase {
  int ids;       // gems listed, all of one picture
  int socketed;  // how many of them are socketed (still counted)
  float shares;  // expected content height in H
};
void PrintTo(const HeightCase& c, std::ostream* os) {
  *os << c.ids << " ids, " << c.socketed << " socketed";
}

class GemChoiceHeight : public GemPanelTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(GemChoiceHeight, GrowsByAStepForEveryFiveIdsSocketedOnesIncluded) {
  const HeightCase& k = GetParam();
  std::string socketed;
  for (int n = 1; n <= k.ids; ++n) {
    putGem(n, 0, 2);
    if (n <= k.socketed) socketed += (socketed.empty() ? "" : "|") + keys::gemKey(n);
  }
  st().setString(keys::klAddedGem, socketed);
  buildHub();
  openBag();
  auto list = listIn(*choice());
  ASSERT_TRUE(list);
  EXPECT_NEAR(list->getInnerContainerSize().height, k.shares * H, 0.01f);
  auto gems = gemsIn(*list);
  ASSERT_EQ(gems.size(), 1u);
  EXPECT_EQ(gems[0]->getName(), keys::gemKey(k.socketed + 1));  // the first free one
  EXPECT_EQ(label(*list, GemDAO::picturePath(0, 2))->getString(),
            "x" + std::to_string(k.ids - k.socketed));
}

// The heights follow 0.8 H + 0.13 H * (ids / 5) in whole division: 9 ids give one step, the same
// as 5, and 10 give two. In the last case a single gem is free, yet the height is still that of 14
// ids.
INSTANTIATE_TEST_SUITE_P(Cases, GemChoiceHeight,
                         ::testing::Values(HeightCase{4, 0, 0.8f}, HeightCase{5, 0, 0.93f},
                                           HeightCase{9, 0, 0.93f}, HeightCase{10, 3, 1.06f},
                                           HeightCase{14, 13, 1.06f}));

TEST_F(GemPanelTest, EveryKindAndLevelFitsOnTheScrolledLists) {
  // All 44 pictures: the choice's nine rows and the combiner's eleven must stay on their content.
  int n = 0;
  for (int kind = 0; kind < GemDAO::kKinds; ++kind)
    for (int level = 1; level <= GemDAO::maxLevel(kind); ++level) putGem(++n, kind, level);
  ASSERT_EQ(n, 44);
  buildHub();
  openCombine();
  for (const auto& panel : {choice(), combineLayer}) {
    auto list = listIn(*panel);
    ASSERT_TRUE(list);
    auto gems = gemsIn(*list);
    ASSERT_EQ(gems.size(), 44u);
    // Five-id steps alone would give 44 ids a height of 0.8 H + 8 * 0.13 H = 1.84 H. Nine rows
    // spaced 0.237 H apart reach about 2.14 H down, so the lower bound holds only if the content
    // also allows for the rows.
    const float top = list->getInnerContainerSize().height;
    for (const auto& g : gems) {
      eng::Rect box = g->getBoundingBox();
      EXPECT_GE(box.origin.y, 0) << g->getName();
      EXPECT_LE(box.origin.y + box.size.height, top) << g->getName();
    }
  }
}

// --- the combine grid ---

TEST_F(GemPanelTest, CombineContentGrowsOnlyPastTheViewWithFourIdsARow) {
  const float r = 0.85f * 0.13f * H;
  for (int ids : {5, 36}) {
    eng::store().setString(keys::kListGemID, "");
    for (int n = 1; n <= ids; ++n) putGem(n, 1, 3);
    buildHub();
    openCombine();
    auto list = listIn(*combineLayer);
    ASSERT_TRUE(list);
    // Never shorter than the view (0.85 H, more than the 0.8 H asked for).
    const float expected = std::max({0.8f * H, 0.85f * H, r * static_cast<float>(ids / 4)});
    EXPECT_NEAR(list->getInnerContainerSize().height, expected, 0.01f) << ids;
    auto gems = gemsIn(*list);
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->getName(), "Gem1|lb" + GemDAO::picturePath(1, 3));
    EXPECT_EQ(label(*list, "lb" + GemDAO::picturePath(1, 3))->getString(),
              "x" + std::to_string(ids));
  }
}

TEST_F(GemPanelTest, FivePicksFillThePyramidAndASixthIsRefused) {
  for (int n = 1; n <= 6; ++n) putGem(n, 3, 4);
  buildHub();
  openCombine();
  auto list = listIn(*combineLayer);
  ASSERT_TRUE(list);
  auto gem = gemsIn(*list).at(0);
  auto count = label(*list, "lb" + GemDAO::picturePath(3, 4));
  auto combine = std::dynamic_pointer_cast<eng::Button>(find(*combineLayer, "btCraftF"));
  ASSERT_TRUE(count && combine);

  const eng::Vec2 spots[] = {{0.25f * W, 0.9f * H},
                             {0.175f * W, 0.725f * H},
                             {0.325f * W, 0.725f * H},
                             {0.125f * W, 0.525f * H},
                             {0.375f * W, 0.525f * H}};
  for (int i = 0; i < 5; ++i) {
    tap(*gem);
    ASSERT_EQ(markers().size(), static_cast<size_t>(i + 1));
    const auto marker = markers().back();
    EXPECT_EQ(marker->getParent(), combineLayer.get());
    EXPECT_NEAR(marker->getPositionX(), spots[i].x, 0.01f);
    EXPECT_NEAR(marker->getPositionY(), spots[i].y, 0.01f);
    EXPECT_NEAR(marker->getScaleX(), 0.8f * gem->getScaleX(), 1e-5f);
    EXPECT_EQ(marker->getName(), gem->getName());
    EXPECT_FALSE(marker->takesTouches());
    EXPECT_EQ(count->getString(), "x " + std::to_string(5 - i));
    EXPECT_EQ(combine->isEnabled(), i >= 1) << "after pick " << i + 1;
  }
  ASSERT_TRUE(hubLabelsSaying(text("maxSlot")).empty());

  tap(*gem);
  EXPECT_EQ(markers().size(), 5u);
  EXPECT_EQ(count->getString(), "x 1");
  EXPECT_EQ(count->getTag(), 1);
  EXPECT_TRUE(gem->isEnabled());
  ASSERT_EQ(hubLabelsSaying(text("maxSlot")).size(), 1u);
  seconds(1.6f);
  EXPECT_TRUE(hubLabelsSaying(text("maxSlot")).empty());  // the message floats away
}

// --- combining ---

TEST_F(GemPanelTest, CombiningALevelTwoAndALevelThreeMakesAtLeastLevelTwo) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    eng::store().openInMemory();
    st().setInt(keys::kTotalKata, 1);
    st().setInt(keys::kUpdate21, 1);
    st().setDouble(keys::LastLogin, static_cast<double>(hubtest::kNow));
    putGem(1, 1, 1);  // water 1: stays
    putGem(2, 0, 2);  // fire 2
    putGem(3, 4, 3);  // dark 3
    buildHub();
    openCombine();
    auto list = listIn(*combineLayer);
    ASSERT_TRUE(list);
    for (const char* name : {"Gem2|lbimg/gem/red/r2.png", "Gem3|lbimg/gem/pp/pp3.png"}) {
      auto b = find(*list, name);
      ASSERT_TRUE(b) << name;
      tap(*b);
    }
    auto combine = std::dynamic_pointer_cast<eng::Button>(find(*combineLayer, "btCraftF"));
    ASSERT_TRUE(combine && combine->isEnabled());
    eng::seedRandom(seed);
    tap(*combine);
    EXPECT_FALSE(combine->isEnabled());
    EXPECT_EQ(st().getString(keys::kListGemID), "Gem1|Gem4") << "seed " << seed;
    auto f = codec::splitString(st().getString("Gem4"), '|');
    ASSERT_EQ(f.size(), 6u);
    const int kind = codec::fieldToInt(f[kGemKind]), level = codec::fieldToInt(f[kGemLevel]);
    EXPECT_GE(level, 2) << "seed " << seed;
    EXPECT_LE(level, GemDAO::maxLevel(kind));

    // The grid takes no more picks while the panel winds down.
    ASSERT_EQ(markers().size(), 2u);
    tap(*find(*list, "Gem1|lbimg/gem/blue/b1.png"));
    EXPECT_EQ(markers().size(), 2u);
    EXPECT_EQ(label(*list, "lbimg/gem/blue/b1.png")->getString(), "x1");

    seconds(1.9f);
    EXPECT_FALSE(hub->getChildByName("laNewGem"));
    seconds(0.2f);
    ASSERT_TRUE(hub->getChildByName("laNewGem"));
    EXPECT_FALSE(hub->getChildByName("laCombineGem"));
    EXPECT_FALSE(choice()->isVisible());
    auto info = label(*hub->getChildByName("laNewGem"), "lbNewGem");
    ASSERT_TRUE(info);
    GemDAO& gems = *GemDAO::getInstance();
    EXPECT_EQ(info->getString(),
              gems.getGemName(kind, level) + "\n" + gems.getGemString(kind, level));
    auto ok = find(*hub->getChildByName("laNewGem"), "laNewGem");
    ASSERT_TRUE(ok);
    tap(*ok);
    frames(1);
    EXPECT_FALSE(hub->getChildByName("laNewGem"));
  }
}

TEST_F(GemPanelTest, SocketedGemsAreNeitherShownNorConsumedByCombining) {
  putGem(1, 0, 2);  // socketed into a katana
  putGem(2, 0, 2);
  putGem(3, 0, 2);
  st().setString(keys::klAddedGem, "Gem1");
  buildHub();
  openCombine();
  auto list = listIn(*combineLayer);
  ASSERT_TRUE(list);
  auto gems = gemsIn(*list);
  ASSERT_EQ(gems.size(), 1u);
  // All three gems share a picture, so the button must stand for Gem2, the first one not socketed.
  // Removing gems by picture alone would take Gem1 out of the katana's keeping, which the final
  // list rules out.
  EXPECT_EQ(gems[0]->getName(), "Gem2|lb" + GemDAO::picturePath(0, 2));
  EXPECT_EQ(label(*list, "lb" + GemDAO::picturePath(0, 2))->getString(), "x2");
  tap(*gems[0]);
  tap(*gems[0]);
  EXPECT_FALSE(gems[0]->isEnabled());
  tap(*find(*combineLayer, "btCraftF"));
  EXPECT_EQ(st().getString(keys::kListGemID), "Gem1|Gem4");
  EXPECT_EQ(st().getString(keys::klAddedGem), "Gem1");
}

TEST_F(GemPanelTest, ClosingTheCombinePanelConsumesNothing) {
  putGem(1, 2, 1);
  putGem(2, 2, 1);
  buildHub();
  openCombine();
  auto list = listIn(*combineLayer);
  ASSERT_TRUE(list);
  tap(*gemsIn(*list).at(0));
  tap(*gemsIn(*list).at(0));
  // The closing node bears the same name as the panel, so the search starts from the panel; asking
  // the hub for that name returns the panel itself.
  tap(*find(*combineLayer, "laCombineGem"));
  frames(1);
  EXPECT_FALSE(hub->getChildByName("laCombineGem"));
  EXPECT_EQ(st().getString(keys::kListGemID), "Gem1|Gem2");
  EXPECT_EQ(st().getInt(keys::kTotalGem, 0), 2);
  // Longer than the roughly two seconds a combination takes to show its result, so a late one
  // would be caught.
  seconds(2.5f);
  EXPECT_FALSE(hub->getChildByName("laNewGem"));
}

// --- socketing ---

struct SocketCase {
  int damage;
  int kind, level;
  // The damage plus level * 10 percent of it, with the fraction of the gain dropped: 99 at level 1
  // gains 9 and becomes 108.
  int raised;
};
void PrintTo(const SocketCase& c, std::ostream* os) {
  *os << "damage " << c.damage << ", kind " << c.kind << " level " << c.level;
}

class Socketing : public GemPanelTest, public ::testing::WithParamInterface<SocketCase> {};

TEST_P(Socketing, RaisesDamageByTheGemsShareTruncatedAndWritesGemAndEffect) {
  const SocketCase& k = GetParam();
  putKata(1, k.damage);
  putKata(2, 80);
  putGem(1, 0, 1);
  putGem(2, k.kind, k.level);
  buildHub();

  // The first katana on the shelf, then its gem slot: socket mode.
  auto kata = find(*shelf()->innerContainer(), "Kt1");
  ASSERT_TRUE(kata);
  tap(*kata);
  frames(1);
  const eng::NodePtr details = panel("details");
  auto gemSlot = find(*details, "btGemSlot");
  ASSERT_TRUE(gemSlot && gemSlot->isVisible());
  tap(*gemSlot);
  frames(1);
  ASSERT_TRUE(choice() && choice()->isVisible());
  EXPECT_FALSE(find(*choice(), "btCombine"));
  tap(*find(*listIn(*choice()), "Gem2"));
  seconds(0.2f);
  auto detail = hub->getChildByName("laGemDetail");
  ASSERT_TRUE(detail);
  auto socket = find(*detail, "Gem2");
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->getTag(), 35);
  tap(*socket);
  frames(1);

  auto f = codec::splitString(st().getString("Kt1"), '|');
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(codec::fieldToInt(f[kKataDamage]), k.raised);
  EXPECT_EQ(f[kKataGemKey], "Gem2");
  EXPECT_EQ(f[kKataGemEffect], GemDAO::effectFile(k.kind));
  EXPECT_EQ(st().getString("Kt2"), "2|Katana|img/kata/normal/5.png|80|500|500|0|0");
  EXPECT_EQ(st().getString(keys::klAddedGem), "Gem2");
  EXPECT_EQ(st().getString(keys::kListGemID), "Gem1|Gem2");

  // The details come back with the raised damage, no slot and the aura on the picture.
  EXPECT_FALSE(hub->getChildByName("laGemDetail"));
  EXPECT_FALSE(choice()->isVisible());
  ASSERT_TRUE(details->isVisible());
  EXPECT_FALSE(find(*details, "btGemSlot")->isVisible());
  EXPECT_NE(label(*details, "lbKata")->getString().find(": " + std::to_string(k.raised)),
            std::string::npos);
  auto hasAura = [](const eng::Node& picture) {
    for (const auto& c : picture.getChildren())
      if (dynamic_cast<eng::ParticleSystem*>(c.get())) return true;
    return false;
  };
  EXPECT_TRUE(hasAura(*find(*details, "btKata")));
  int aurasOnShelf = 0;
  for (const auto& n : shelf()->innerContainer()->getChildren())
    if (hasAura(*n)) {
      ++aurasOnShelf;
      EXPECT_EQ(n->getName(), "Kt1");
    }
  EXPECT_EQ(aurasOnShelf, 1);

  // The socketed gem is gone from the bag; the other stays.
  keyBack();
  openBag();
  EXPECT_FALSE(find(*choice(), "Gem2"));
  EXPECT_TRUE(find(*choice(), "Gem1"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Socketing,
                         ::testing::Values(SocketCase{150, 0, 3, 195},   // 150 + 45
                                           SocketCase{7, 1, 1, 7},       // 0.7 truncates to 0
                                           SocketCase{99, 2, 1, 108},    // 9.9 truncates to 9
                                           SocketCase{101, 3, 10, 202},  // the top earth level
                                           SocketCase{0, 4, 8, 0}));

TEST_F(GemPanelTest, SocketWithoutASelectedKatanaDoesNothing) {
  putKata(1, 150);
  putGem(1, 0, 3);
  buildHub();
  // The bag forgets any chosen katana; its gem detail offers no socket, and a socket press
  // reaching the hub all the same changes nothing.
  openBag();
  tap(*find(*listIn(*choice()), "Gem1"));
  seconds(0.2f);
  ASSERT_TRUE(hub->getChildByName("laGemDetail"));
  EXPECT_TRUE(withTag(*hub->getChildByName("laGemDetail"), 35).empty());
  // This hands the press to the hub directly, since no such button exists to tap here.
  press(35, "Gem1");
  EXPECT_EQ(st().getString("Kt1"), "1|Katana|img/kata/normal/5.png|150|500|500|0|0");
  // The key must not exist at all; even an empty list written by the refused press would fail
  // this.
  EXPECT_FALSE(st().has(keys::klAddedGem));
}

// --- panels over panels ---

// The hub's room, opaque and over the whole screen, under a panel's veil: nothing of the panel
// below it shows through. Null when the panel has no such cover.
eng::NodePtr coverOf(const eng::Node& panel) {
  for (const auto& child : panel.getChildren()) {
    auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
    if (!sprite || sprite->getTexturePath() != "img/bg/bg1.png" || !sprite->isVisible()) continue;
    return child;
  }
  return nullptr;
}

struct CoverCase {
  const char* name;
  bool fromKatana;  // the gem slot of a katana's details, else the bag
  bool detail;      // the gem detail opened on top
  bool covered;     // what the top panel must hide
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class PanelOverPanel : public GemPanelTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(PanelOverPanel, HidesWhatLiesBelowIt) {
  const CoverCase& c = GetParam();
  putKata(1, 150);
  putGem(1, 0, 3);
  buildHub();
  if (c.fromKatana) {
    tap(*find(*shelf()->innerContainer(), "Kt1"));
    frames(1);
    tap(*find(*panel("details"), "btGemSlot"));
  } else {
    tap(*hubButton(3));
  }
  frames(1);
  ASSERT_TRUE(choice() && choice()->isVisible());
  eng::NodePtr top = choice();
  if (c.detail) {
    tap(*find(*listIn(*choice()), "Gem1"));
    seconds(0.2f);
    top = hub->getChildByName("laGemDetail");
    ASSERT_TRUE(top);
  }
  eng::NodePtr cover = coverOf(*top);
  ASSERT_EQ(cover != nullptr, c.covered);
  if (!cover) return;
  // Over the whole screen, below everything else of the panel (its veil included).
  eng::Size s = shown(*cover);
  EXPECT_NEAR(s.width, W, 0.5f);
  EXPECT_NEAR(s.height, H, 0.5f);
  EXPECT_NEAR(cover->getWorldCenter().x, W / 2, 0.5f);
  EXPECT_NEAR(cover->getWorldCenter().y, H / 2, 0.5f);
  for (const auto& child : top->getChildren()) {
    if (child != cover) {
      EXPECT_GT(child->getLocalZOrder(), cover->getLocalZOrder()) << child->getName();
    }
  }
  // And the picture itself lets nothing through.
  SDL_Surface* raw = IMG_Load(eng::assetFullPath("img/bg/bg1.png").c_str());
  ASSERT_TRUE(raw);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int least = 255;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      least = std::min<int>(least,
                            static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]);
  SDL_FreeSurface(rgba);
  EXPECT_EQ(least, 255);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelOverPanel,
    ::testing::Values(CoverCase{"bag over the hub: the hub shows dimmed", false, false, false},
                      CoverCase{"socket choice over the details", true, false, true},
                      CoverCase{"gem detail over the bag", false, true, true},
                      CoverCase{"gem detail over the socket choice", true, true, true}),
    [](const auto& info) {
      std::string name;
      for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// With no free gem the combine panel says so inside the list's frame (the velvet tray of the
// right half, from 0.53 to 0.96 of the width), not across its edge.
TEST_F(GemPanelTest, NoFreeGemsSitsInsideTheListsFrame) {
  putGem(1, 0, 2);
  st().setString(keys::klAddedGem, "Gem1");
  for (const auto& lang : LanguageManager::languages()) {
    SCOPED_TRACE(lang.file);
    setLanguage(lang.number);
    buildHub();
    openCombine();
    auto label = eng::findDescendantAs<eng::Label>(*combineLayer, "lbNoGem");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), text("noGem"));
    eng::Size s = shown(*label);
    const float x = label->getWorldCenter().x;
    EXPECT_GE(x - s.width / 2, 0.53f * W);
    EXPECT_LE(x + s.width / 2, 0.96f * W);
  }
}

}  // namespace
