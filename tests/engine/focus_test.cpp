// Keyboard and pad focus on real nodes through the real input dispatch: where an arrow and Tab
// go, what can never take focus (covered, hidden, faded, disabled, scrolled out), the top-most
// panel and the way back when it closes, a scroll view bringing its focused row in, pressing as
// a tap does, and the ring shown only after a key.
#include "engine/focus.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/button.h"
#include "engine/edit_box.h"
#include "engine/scroll_view.h"

using namespace eng;

namespace {

Rect box(float x, float y, float w = 40, float h = 20) { return {{x, y}, {w, h}}; }

// --- the rules on rectangles ---

struct ArrowCase {
  const char* name;
  std::vector<Rect> rects;  // the candidates
  Rect from;
  FocusMove arrow;
  int want;  // index into rects, -1 for none
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class ArrowRule : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowRule, GoesToTheNearestInTheArrowsDirection) {
  const ArrowCase& c = GetParam();
  EXPECT_EQ(pickInDirection(c.from, c.rects, c.arrow), c.want);
}

// A row of three at y 100 (x 0, 100, 200), and nodes above and below.
const ArrowCase kArrows[] = {
    {"RightTakesTheNextInTheRow",
     {box(0, 100), box(100, 100), box(200, 100)},
     box(0, 100),
     FocusMove::Right,
     1},
    {"LeftFromTheMiddle",
     {box(0, 100), box(100, 100), box(200, 100)},
     box(100, 100),
     FocusMove::Left,
     0},
    {"NothingBeyondTheLast",
     {box(0, 100), box(100, 100), box(200, 100)},
     box(200, 100),
     FocusMove::Right,
     -1},
    {"UpPrefersStraightAboveToNearerDiagonal",
     {box(0, 160), box(60, 130)},
     box(0, 100),
     FocusMove::Up,
     0},
    {"DownInTheSameColumn",
     {box(0, 200), box(0, 40), box(300, 80)},
     box(0, 100),
     FocusMove::Down,
     1},
    {"ConeBeatsANearerNodeOffToTheSide",
     {box(130, 100), box(60, 170)},
     box(0, 100),
     FocusMove::Right,
     0},
    {"OutsideTheConeStillReachedWhenAlone", {box(60, 200)}, box(0, 100), FocusMove::Right, 0},
    {"BehindIsNeverAhead", {box(-100, 100), box(0, 200)}, box(0, 100), FocusMove::Right, -1},
    {"SameColumnIsNotRight", {box(5, 160)}, box(0, 100), FocusMove::Right, -1},
    {"TiesGoInReadingOrder", {box(100, 60), box(100, 140)}, box(0, 100), FocusMove::Right, 1},
    {"TabIsNoArrow", {box(100, 100)}, box(0, 100), FocusMove::Next, -1},
    {"FromAWideBarDownGoesUnderItsMiddle",
     {box(0, 40), box(100, 40), box(200, 40)},
     Rect{{0, 100}, {240, 20}},
     FocusMove::Down,
     1},
    {"TheRowBeforeANearerNodeAslant",
     {box(300, 100), box(60, 40)},
     box(0, 100),
     FocusMove::Right,
     0},
    {"TheColumnBeforeANearerNodeAslant",
     {box(0, 300), box(50, 150)},
     box(0, 100),
     FocusMove::Up,
     0},
};
INSTANTIATE_TEST_SUITE_P(Layouts, ArrowRule, ::testing::ValuesIn(kArrows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingOrder, LinesTopToBottomEachLeftToRight) {
  // Two lines: a slightly lower node beside the first still reads with it.
  std::vector<Rect> rects = {box(200, 198), box(0, 200),   box(100, 195),
                             box(0, 100),   box(300, 104), box(150, 100)};
  std::vector<size_t> want = {1, 2, 0, 3, 5, 4};
  EXPECT_EQ(readingOrder(rects), want);
  // A tall node spanning both lines starts the first and keeps what its height covers.
  std::vector<Rect> tall = {box(0, 100, 40, 120), box(100, 200), box(100, 100)};
  std::vector<size_t> wantTall = {0, 1, 2};
  EXPECT_EQ(readingOrder(tall), wantTall);
}

// --- nodes in a scene ---

class FocusTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    focus().reset();
  }
  void TearDown() override {
    focus().reset();
    CoreTest::TearDown();
  }
  // A pressable button of w x h design units with its lower-left corner at (x, y).
  ButtonPtr button(Node& parent, const std::string& name, float x, float y, float w = 40,
                   float h = 20, int z = 0) {
    auto b = Button::create("img/" + std::to_string(int(w)) + "x" + std::to_string(int(h)) +
                            ".png");
    b->setName(name);
    b->setAnchorPoint({0, 0});
    b->setPosition(x, y);
    b->addTouchEventListener([this, name](Node*, TouchEventType t) { events[name].push_back(t); });
    parent.addChild(b, z);
    return b;
  }
  // A full-screen layer at z with a backdrop that stops every touch below it.
  NodePtr panel(int z) {
    auto layer = Node::create();
    scene->addChild(layer, z);
    auto back = Button::create("img/480x320.png");
    back->setAnchorPoint({0, 0});
    layer->addChild(back, -1);
    return layer;
  }
  std::string focused() {
    NodePtr n = focus().current();
    return n ? n->getName() : "(none)";
  }
  // The first key only shows the ring; later ones move.
  void key(FocusMove m) { focus().move(m, InputKind::Keyboard); }
  void enter() {
    if (focus().pressBegan(InputKind::Keyboard)) focus().pressEnded();
  }

  std::map<std::string, std::vector<TouchEventType>> events;
};

TEST_F(FocusTest, StartsTopLeftAndWalksByArrowsAndTab) {
  button(*scene, "b", 100, 250);
  button(*scene, "a", 10, 250);
  button(*scene, "c", 10, 100);
  EXPECT_EQ(focused(), "a");
  key(FocusMove::Right);  // shows the ring only
  EXPECT_EQ(focused(), "a");
  key(FocusMove::Right);
  EXPECT_EQ(focused(), "b");
  key(FocusMove::Down);
  EXPECT_EQ(focused(), "c");
  key(FocusMove::Next);  // wraps round to the first
  EXPECT_EQ(focused(), "a");
  key(FocusMove::Previous);
  EXPECT_EQ(focused(), "c");
  key(FocusMove::Previous);
  EXPECT_EQ(focused(), "b");
}

TEST_F(FocusTest, NeverOnWhatATapCannotPress) {
  auto free = button(*scene, "free", 10, 250);
  button(*scene, "hidden", 100, 250)->setVisible(false);
  button(*scene, "disabled", 200, 250)->setEnabled(false);
  button(*scene, "faded", 300, 250)->setOpacity(0);
  button(*scene, "offscreen", 500, 250);
  auto plain = Button::create("img/40x20.png");  // no callback: a tray, a frame
  plain->setName("plain");
  plain->setAnchorPoint({0, 0});
  plain->setPosition(10, 150);
  scene->addChild(plain);
  button(*scene, "covered", 10, 50);
  auto cover = Button::create("img/60x40.png");
  cover->setAnchorPoint({0, 0});
  cover->setPosition(0, 40);
  scene->addChild(cover, 5);
  auto skipped = button(*scene, "skipped", 200, 50);
  skipped->setFocusRole(FocusRole::Skip);
  // Partly covered: reachable where the cover leaves it free, and pressed there.
  auto half = button(*scene, "half", 300, 50, 80, 20);
  auto halfCover = Button::create("img/50x40.png");
  halfCover->setAnchorPoint({0, 0});
  halfCover->setPosition(290, 40);
  scene->addChild(halfCover, 5);

  std::vector<std::string> names;
  for (const auto& c : focusCandidates(*scene)) names.push_back(c.node->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"free", "half"}));
  for (int i = 0; i < 6; ++i) key(FocusMove::Next);
  EXPECT_TRUE(focused() == "free" || focused() == "half");
  focus().focusNode(half);
  enter();
  EXPECT_EQ(events["half"].back(), TouchEventType::Ended);
  EXPECT_FALSE(focus().focusNode(skipped));
}

TEST_F(FocusTest, StaysInsideTheTopPanelAndGoesBackWhenItCloses) {
  button(*scene, "hubA", 10, 250);
  auto hubB = button(*scene, "hubB", 100, 250);
  key(FocusMove::Right);
  key(FocusMove::Right);
  ASSERT_EQ(focused(), "hubB");

  NodePtr settings = panel(100);
  button(*settings, "music", 200, 150);
  button(*settings, "sound", 260, 150);
  EXPECT_EQ(focused(), "music");  // the panel's first
  for (int i = 0; i < 4; ++i) key(FocusMove::Next);
  EXPECT_TRUE(focused() == "music" || focused() == "sound");
  key(FocusMove::Left);
  key(FocusMove::Left);
  EXPECT_EQ(focused(), "music") << "nothing of the hub below the panel";

  // A panel over the panel, with a default: it starts there, and closing it comes back.
  NodePtr list = panel(200);
  button(*list, "en", 200, 250);
  auto ja = button(*list, "ja", 200, 200);
  ja->setFocusRole(FocusRole::Default);
  EXPECT_EQ(focused(), "ja");
  list->setVisible(false);
  EXPECT_EQ(focused(), "music");
  settings->removeFromParent();
  EXPECT_EQ(focused(), "hubB");
}

TEST_F(FocusTest, AWholeScreenPageTakesFocusOnlyWhenAlone) {
  NodePtr help = Node::create();
  scene->addChild(help, 10);
  auto page = button(*help, "page", 0, 0, 480, 320);
  EXPECT_EQ(focused(), "page");
  enter();  // the ring is hidden: the key only shows it
  EXPECT_TRUE(events["page"].empty());
  enter();
  EXPECT_EQ(events["page"],
            (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
  // A tap-outside backdrop beside the panel's own buttons is left to the back key.
  button(*help, "close", 200, 150, 40, 20, 1);
  EXPECT_EQ(focused(), "close");
  std::vector<std::string> names;
  for (const auto& c : focusCandidates(*scene)) names.push_back(c.node->getName());
  EXPECT_EQ(names, std::vector<std::string>{"close"});
}

TEST_F(FocusTest, AScrollViewBringsItsFocusedRowIn) {
  auto view = ScrollView::create({100, 100});
  view->setAnchorPoint({0, 0});
  view->setPosition(100, 50);
  view->setInnerContainerSize({100, 400});  // shows the top: rows 0..3 of ten 40-unit rows
  scene->addChild(view);
  for (int i = 0; i < 10; ++i)
    button(*view->getInnerContainer(), "row" + std::to_string(i), 10, 400 - 40.0f * (i + 1) + 10);
  key(FocusMove::Down);
  EXPECT_EQ(focused(), "row0");
  for (int i = 1; i <= 9; ++i) {
    key(FocusMove::Down);
    ASSERT_EQ(focused(), "row" + std::to_string(i));
    NodePtr row = focus().current();
    Rect r = transformedBounds(row->nodeToWorldTransform(), row->getContentSize());
    EXPECT_GE(r.minY(), 50 - 0.01f) << "row " << i << " shows inside the view";
    EXPECT_LE(r.maxY(), 150 + 0.01f) << "row " << i;
  }
  enter();
  EXPECT_EQ(events["row9"].back(), TouchEventType::Ended) << "pressed where it now shows";
  for (int i = 8; i >= 0; --i) {
    key(FocusMove::Up);
    ASSERT_EQ(focused(), "row" + std::to_string(i));
    Rect r = transformedBounds(focus().current()->nodeToWorldTransform(), Size{40, 20});
    EXPECT_GE(r.minY(), 50 - 0.01f) << "row " << i;
    EXPECT_LE(r.maxY(), 150 + 0.01f) << "row " << i;
  }

  // A view covered by a panel lends no focus to its rows, in view or not.
  panel(50);
  EXPECT_EQ(focused(), "(none)");
}

TEST_F(FocusTest, EnterPressesAsATapDoesAndASceneMayKeepItsActionKeys) {
  // A scene acting at touch began still acts on the key going down.
  std::vector<std::string> log;
  auto strike = Button::create("img/40x20.png");
  strike->setName("strike");
  strike->addTouchEventListener([&](Node*, TouchEventType t) {
    log.push_back(t == TouchEventType::Began   ? "began"
                  : t == TouchEventType::Ended ? "ended"
                                               : "other");
  });
  strike->setPosition(200, 200);
  scene->addChild(strike);
  key(FocusMove::Down);  // shows
  ASSERT_TRUE(focus().pressBegan(InputKind::Keyboard));
  EXPECT_EQ(log, std::vector<std::string>{"began"});
  EXPECT_TRUE(strike->isPressed());
  focus().pressEnded();
  EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
  EXPECT_FALSE(focus().pressing());

  scene->setTakesActionKeys(true);
  EXPECT_FALSE(focus().pressBegan(InputKind::Keyboard)) << "Space and Enter are the scene's";
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(FocusTest, ATextBoxReachedByAKeyTakesTyping) {
  button(*scene, "ok", 10, 250);
  auto field = EditBox::create({120, 24}, "");
  field->setName("code");
  field->setPosition(100, 150);
  scene->addChild(field);
  key(FocusMove::Down);
  EXPECT_FALSE(field->isEditing()) << "the first key shows the ring on the first node";
  key(FocusMove::Down);
  EXPECT_EQ(focused(), "code");
  EXPECT_TRUE(field->isEditing());
  input().textInput("GIFT");
  EXPECT_EQ(field->getText(), "GIFT");
}

TEST_F(FocusTest, TheRingShowsAfterAKeyAndHidesForThePointer) {
  button(*scene, "a", 100, 100);
  EXPECT_FALSE(focus().ringShown()) << "a new game starts with the pointer";
  EXPECT_FALSE(focus().ringRect());
  key(FocusMove::Up);
  ASSERT_TRUE(focus().ringShown());
  Rect r = *focus().ringRect();
  EXPECT_EQ(r.origin, (Vec2{100, 100}));
  EXPECT_EQ(r.size, (Size{40, 20}));
  focus().noteInput(InputKind::Pointer);
  EXPECT_FALSE(focus().ringShown());
  focus().move(FocusMove::Left, InputKind::Pad);
  EXPECT_TRUE(focus().ringShown()) << "a pad press brings it back";

  // Drawn round the node, dark outside light, and inside the screen at its edge.
  renderer.beginFrame(colors::black);
  drawFocusRing(renderer, r, 0);
  ASSERT_EQ(renderer.draws.size(), 1u);
  const auto& v = renderer.draws[0].vertices;
  ASSERT_EQ(v.size(), 48u);
  float minX = 1e9f, maxX = -1e9f;
  for (const Vertex& p : v) minX = std::min(minX, p.pos.x), maxX = std::max(maxX, p.pos.x);
  EXPECT_LT(minX, 100);
  EXPECT_GT(maxX, 140);
  EXPECT_LT(int(v[0].color.r) + v[0].color.g + v[0].color.b, 100) << "the outer line is dark";
  EXPECT_GT(int(v[24].color.r) + v[24].color.g + v[24].color.b, 600) << "the inner one light";
  renderer.beginFrame(colors::black);
  drawFocusRing(renderer, {{0, 0}, {480, 320}}, 0);
  ASSERT_EQ(renderer.draws.size(), 1u);
  for (const Vertex& p : renderer.draws[0].vertices) {
    EXPECT_GE(p.pos.x, 0);
    EXPECT_LE(p.pos.y, 320);
  }
}

TEST_F(FocusTest, AFocusedNodeThatGoesAwayHandsFocusToItsNeighbour) {
  button(*scene, "left", 10, 100);
  auto middle = button(*scene, "middle", 100, 100);
  button(*scene, "right", 300, 100);
  focus().focusNode(middle);
  middle->removeFromParent();
  EXPECT_EQ(focused(), "left");
  // A new scene starts afresh.
  auto next = Scene::create();
  director().replaceScene(next);
  EXPECT_EQ(focused(), "(none)");
  button(*next, "only", 200, 200);
  EXPECT_EQ(focused(), "only");
}

TEST_F(FocusTest, DownAndDownAgainKeepTheColumnPastAWideControl) {
  // Three icons, a bar as wide as all three under them, three icons under it.
  ButtonPtr right;
  for (int i = 0; i < 3; ++i)
    right = button(*scene, "top" + std::to_string(i), 40 + 150 * float(i), 260);
  button(*scene, "bar", 40, 180, 340, 20);
  for (int i = 0; i < 3; ++i) button(*scene, "low" + std::to_string(i), 40 + 150 * float(i), 100);
  focus().focusNode(right);
  key(FocusMove::Down);  // shows the ring
  key(FocusMove::Down);
  EXPECT_EQ(focused(), "bar");
  key(FocusMove::Down);
  EXPECT_EQ(focused(), "low2") << "the column Down started in";
  key(FocusMove::Left);
  key(FocusMove::Up);
  key(FocusMove::Down);
  EXPECT_EQ(focused(), "low1") << "a new run starts from where it is";
}

TEST_F(FocusTest, AControlThatTakesLeftAndRightStepsInsteadOfMoving) {
  auto bar = button(*scene, "bar", 100, 200);
  button(*scene, "beside", 200, 200);
  button(*scene, "below", 100, 100);
  int value = 0;
  bar->setSideArrows([&](int step) { value += step; });
  focus().focusNode(bar);
  key(FocusMove::Right);  // shows the ring
  key(FocusMove::Right);
  key(FocusMove::Right);
  key(FocusMove::Left);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(focused(), "bar");
  key(FocusMove::Down);
  EXPECT_EQ(focused(), "below");
}

TEST_F(FocusTest, APickedNodeOfAGroupHandsFocusToTheNearestOfItsGroup) {
  auto first = button(*scene, "first", 100, 100);
  button(*scene, "plain", 160, 100);
  auto other = button(*scene, "other", 400, 100);
  first->setFocusGroup(1);
  other->setFocusGroup(1);
  key(FocusMove::Right);
  ASSERT_TRUE(focus().focusNode(first));
  first->setEnabled(false);  // picked: still on screen, shrinking away
  EXPECT_EQ(focused(), "other");
  // Without a group the nearest takes it.
  other->setFocusGroup(0);
  other->setEnabled(false);
  EXPECT_EQ(focused(), "plain");
}

TEST_F(FocusTest, AGroupThatRanOutTakesFocusBackWithItsNextNode) {
  auto only = button(*scene, "only", 200, 100);
  button(*scene, "back", 10, 280);
  only->setFocusGroup(1);
  key(FocusMove::Right);
  ASSERT_TRUE(focus().focusNode(only));
  only->removeFromParent();
  // Nothing of the group left: no focus meanwhile, so Enter picks nothing by mistake.
  EXPECT_EQ(focused(), "(none)");
  EXPECT_FALSE(focus().ringShown());
  EXPECT_FALSE(focus().pressBegan(InputKind::Keyboard));
  auto next = button(*scene, "next", 300, 150);
  next->setFocusGroup(1);
  EXPECT_EQ(focused(), "next");
  // A key while it waits brings the ring back on what lies nearest; from then on the player
  // leads, and a later node of the group does not take the focus away.
  next->removeFromParent();
  EXPECT_EQ(focused(), "(none)");
  button(*scene, "other", 100, 280);
  key(FocusMove::Right);  // only shows the ring, on the nearest to where the last one was
  EXPECT_EQ(focused(), "other");
  key(FocusMove::Left);
  EXPECT_EQ(focused(), "back");
  button(*scene, "later", 300, 150)->setFocusGroup(1);
  EXPECT_EQ(focused(), "back");
}

TEST_F(FocusTest, ASceneThatTakesTheArrowsKeepsThemAndLeavesTab) {
  auto a = button(*scene, "a", 10, 280);
  button(*scene, "b", 100, 280);
  bool steering = true;
  scene->setTakesArrows([&] { return steering; });
  key(FocusMove::Right);
  key(FocusMove::Right);
  EXPECT_EQ(focused(), "a");
  key(FocusMove::Next);
  EXPECT_EQ(focused(), "b");
  steering = false;
  key(FocusMove::Left);
  EXPECT_EQ(focused(), "a");
}

// The check scenarios run after every frame: what it says of the ring's node as the tree stands.
struct FaultCase {
  const char* name;
  std::function<void(Button& focused, FocusTest& t)> change;
  const char* says;  // a part of the reason; empty: no fault
};

TEST_F(FocusTest, ThePressCheckNamesWhatATapCouldNotPress) {
  const FaultCase cases[] = {
      {"Untouched", [](Button&, FocusTest&) {}, ""},
      {"Hidden", [](Button& b, FocusTest&) { b.setVisible(false); }, "hidden"},
      {"Disabled", [](Button& b, FocusTest&) { b.setEnabled(false); }, "disabled"},
      {"FadedOut", [](Button& b, FocusTest&) { b.setOpacity(0); }, "faded out"},
      {"Removed", [](Button& b, FocusTest&) { b.removeFromParent(); }, "no longer in the scene"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    focus().reset();
    scene->removeAllChildren();
    auto b = button(*scene, "target", 100, 100);
    key(FocusMove::Down);  // shows the ring on it
    ASSERT_EQ(focused(), "target");
    c.change(*b, *this);
    std::string why = focus().pressFault();
    if (std::string(c.says).empty()) EXPECT_EQ(why, "");
    else EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  // Covered by a panel opened over it: a fault until the focus catches up with the tree.
  focus().reset();
  scene->removeAllChildren();
  button(*scene, "under", 100, 100);
  key(FocusMove::Down);
  panel(5);
  EXPECT_NE(focus().pressFault().find("covered"), std::string::npos);
  focus().update();
  EXPECT_EQ(focus().pressFault(), "");
  // The pointer in use hides the ring: nothing to check.
  focus().noteInput(InputKind::Pointer);
  EXPECT_EQ(focus().pressFault(), "");
}

}  // namespace
