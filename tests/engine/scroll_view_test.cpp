// The vertical scroll view through the real director frames and input dispatch: where the content
// starts, clamping and bounce after a drag, inertia, a drag taking a press away from a button,
// hits and drawing clipped to the viewport, the wheel, and rows out of view neither stepped nor
// drawn until they scroll back in.
#include "engine/scroll_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/particles.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace eng;

namespace {

// Records clip pushes, pops and draws in order, and the colour of each draw's first vertex.
class ClipRecorder : public Renderer {
 public:
  TexturePtr texture(const std::string&) override { return nullptr; }
  TexturePtr createTexture(const Image&) override { return nullptr; }
  void trimCache() override {}
  int outputWidth() const override { return 480; }
  int outputHeight() const override { return 320; }
  void beginFrame(Color3) override {
    log.clear();
    drawn.clear();
  }
  void drawTriangles(const Texture*, const Vertex* v, int, BlendMode) override {
    log.push_back("draw");
    drawn.push_back(v[0].color);
  }
  void pushClip(const Rect& r) override {
    log.push_back("push");
    clips.push_back(r);
  }
  void popClip() override { log.push_back("pop"); }
  void endFrame() override {}
  Image readPixels() override { return {}; }
  std::vector<std::string> log;
  std::vector<Rect> clips;
  std::vector<Color4> drawn;
  bool drew(Color4 c) const {
    for (const Color4& d : drawn)
      if (d == c) return true;
    return false;
  }
};

// A 200 x 100 viewport with its bottom-left corner at (100, 100), over a 400-tall list.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director().reset();
    setCurrentRenderer(&renderer);
    scene = Scene::create();
    director().runWithScene(scene);
    view = ScrollView::create({200, 100});
    view->setPosition(100, 100);
    scene->addChild(view);
    view->setInnerContainerSize({200, 400});
  }
  void TearDown() override {
    view.reset();
    scene.reset();
    director().reset();
    setCurrentRenderer(nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director().stepFrame(1.0f / 60.0f);
  }
  float y() const { return view->getInnerContainerPosition().y; }
  // A 200 x 40 button in the list, its bottom-left corner at (0, rowY) of the content.
  ButtonPtr row(float rowY, std::vector<TouchEventType>* events) {
    ButtonPtr b = Button::create("");
    b->setContentSize({200, 40});
    b->setAnchorPoint({0, 0});
    b->setPosition(0, rowY);
    b->addTouchEventListener([events](Node*, TouchEventType t) { events->push_back(t); });
    view->getInnerContainer()->addChild(b);
    return b;
  }
  // Finger down at `from`, moved in `steps` equal steps (a frame after each) to `to`.
  void drag(Vec2 from, Vec2 to, int steps) {
    input().touchBegan(from);
    for (int i = 1; i <= steps; ++i) {
      input().touchMoved(from + (to - from) * (float(i) / steps));
      frames(1);
    }
  }

  ClipRecorder renderer;
  ScenePtr scene;
  ScrollViewPtr view;
};

TEST_F(ScrollViewTest, ShowsTheTopOfItsContentWhenNewAndWhenGivenANewSize) {
  // The content's top row (400 - 40) sits at the viewport's top.
  EXPECT_FLOAT_EQ(y(), 100 - 400);
  EXPECT_FLOAT_EQ(view->getInnerContainer()->convertToWorldSpace({0, 400}).y, 200);

  view->setInnerContainerPosition({0, -120});
  view->setInnerContainerSize({200, 700});
  EXPECT_FLOAT_EQ(y(), 100 - 700);

  // Content smaller than the viewport is made as big as it, its top at the top.
  view->setInnerContainerSize({200, 30});
  EXPECT_EQ(view->getInnerContainerSize(), (Size{200, 100}));
  EXPECT_FLOAT_EQ(y(), 0);

  ScrollViewPtr fresh = ScrollView::create({50, 80});
  EXPECT_EQ(fresh->getInnerContainerSize(), (Size{50, 80}));
  EXPECT_FLOAT_EQ(fresh->getInnerContainerPosition().y, 0);

  // A new viewport size shows the top too, and measures the content as it was asked for, not
  // as it had been grown to fit an earlier, taller viewport.
  fresh->setInnerContainerSize({50, 60});
  fresh->setContentSize({50, 40});
  EXPECT_EQ(fresh->getInnerContainerSize(), (Size{50, 60}));
  EXPECT_FLOAT_EQ(fresh->getInnerContainerPosition().y, 40 - 60);
  view->setInnerContainerPosition({0, -120});
  view->setContentSize({200, 150});
  EXPECT_EQ(view->getInnerContainerSize(), (Size{200, 150})) << "30 asked, grown to the view";
  view->setInnerContainerSize({200, 400});
  view->setInnerContainerPosition({0, -100});
  view->setContentSize({200, 50});
  EXPECT_FLOAT_EQ(y(), 50 - 400);
}

TEST_F(ScrollViewTest, SetPositionKeepsAValueInRangeAndClampsTheRest) {
  const struct {
    float set, get;
  } cases[] = {{-120, -120}, {0, 0}, {-300, -300}, {40, 0}, {-1000, -300}};
  for (auto c : cases) {
    view->setInnerContainerPosition({0, c.set});
    EXPECT_FLOAT_EQ(y(), c.get) << "set " << c.set;
    frames(30);
    EXPECT_FLOAT_EQ(y(), c.get) << "a set position stays put, " << c.set;
  }
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithTheFinger) {
  view->setInnerContainerPosition({0, -200});
  drag({200, 120}, {200, 170}, 5);  // finger up 50: content up 50
  EXPECT_FLOAT_EQ(y(), -150);
  input().touchEnded({200, 170});
}

TEST_F(ScrollViewTest, DraggingPastEitherEndBouncesBackAfterRelease) {
  const struct {
    const char* what;
    float start, fingerDy, end;
  } cases[] = {{"pulled down past the top", -300, -60, -300},
               {"pushed up past the bottom", 0, 60, 0}};
  for (auto c : cases) {
    view->setInnerContainerPosition({0, c.start});
    // Slowly, so the release leaves no glide.
    drag({200, 150}, {200, 150 + c.fingerDy}, 30);
    frames(10);
    float over = y() - c.end;
    EXPECT_GT(std::abs(over), 10) << c.what << ": the content follows past the end";
    EXPECT_LT(std::abs(over), std::abs(c.fingerDy)) << c.what << ": but with resistance";
    input().touchEnded({200, 150 + c.fingerDy});
    EXPECT_TRUE(view->isScrolling());
    frames(60);
    EXPECT_FLOAT_EQ(y(), c.end) << c.what;
    EXPECT_FALSE(view->isScrolling());
  }
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtTheEnds) {
  view->setBounceEnabled(false);
  drag({200, 150}, {200, 90}, 6);  // pull down at the top
  EXPECT_FLOAT_EQ(y(), -300);
  input().touchEnded({200, 90});
  frames(30);
  EXPECT_FLOAT_EQ(y(), -300);
}

TEST_F(ScrollViewTest, AFlickGlidesOnAfterReleaseAndStopsInRange) {
  view->setInnerContainerPosition({0, -290});
  drag({200, 110}, {200, 170}, 4);  // 15 units a frame upward
  float released = y();
  input().touchEnded({200, 170});
  frames(5);
  EXPECT_GT(y(), released + 10) << "the content keeps moving after the finger lifts";
  frames(300);
  EXPECT_FALSE(view->isScrolling());
  EXPECT_GE(y(), -300);
  EXPECT_LE(y(), 0);
  float rest = y();
  frames(30);
  EXPECT_FLOAT_EQ(y(), rest);
}

TEST_F(ScrollViewTest, AFingerDownStopsAGlide) {
  view->setInnerContainerPosition({0, -290});
  drag({200, 110}, {200, 170}, 4);
  input().touchEnded({200, 170});
  frames(3);
  input().touchBegan({200, 150});
  float held = y();
  frames(20);
  EXPECT_FLOAT_EQ(y(), held);
  input().touchEnded({200, 150});
}

TEST_F(ScrollViewTest, ADragPastTheThresholdTakesThePressFromTheButton) {
  std::vector<TouchEventType> events;
  row(340, &events);  // shown at world y 140..180
  input().touchBegan({200, 150});
  input().touchMoved({200, 153});  // within the threshold: still the button's
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], TouchEventType::Moved);
  EXPECT_FLOAT_EQ(y(), -300);

  input().touchMoved({200, 160});  // 10 from the start: the view takes over
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2], TouchEventType::Canceled);
  EXPECT_FLOAT_EQ(y(), -290) << "the content catches up with the finger";
  input().touchMoved({200, 170});
  frames(1);
  EXPECT_FLOAT_EQ(y(), -280);
  input().touchEnded({200, 170});
  frames(60);
  for (auto e : events) EXPECT_NE(e, TouchEventType::Ended) << "the button never fires";
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(ScrollViewTest, AStillTapReachesTheButtonAndLeavesTheContent) {
  std::vector<TouchEventType> events;
  row(340, &events);
  input().touchBegan({200, 150});
  input().touchMoved({202, 154});
  input().touchEnded({202, 154});
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), TouchEventType::Ended);
  EXPECT_FLOAT_EQ(y(), -300);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportCannotBeTouched) {
  std::vector<TouchEventType> hidden, shown;
  row(0, &hidden);   // content bottom: world y -200..-160, far below the viewport
  row(250, &shown);  // world y 50..90: just below it
  ButtonPtr behind = Button::create("");  // a button of the scene at that place, under the view
  behind->setContentSize({480, 100});
  behind->setAnchorPoint({0, 0});
  behind->setPosition(0, 40);
  behind->setLocalZOrder(-1);
  std::vector<TouchEventType> behindEvents;
  behind->addTouchEventListener([&](Node*, TouchEventType t) { behindEvents.push_back(t); });
  scene->addChild(behind);

  input().touchBegan({200, 70});
  input().touchEnded({200, 70});
  EXPECT_TRUE(shown.empty()) << "a row scrolled out of view is not touched";
  EXPECT_FALSE(behindEvents.empty()) << "the touch goes to what is really there";
  for (auto& n : nodesTopMostFirst(*scene, {200, 70}))
    EXPECT_NE(n->getParent(), view->getInnerContainer());

  // Scrolled into view, the same row takes the tap.
  view->setInnerContainerPosition({0, -200});  // row at world y 150..190
  input().touchBegan({200, 160});
  input().touchEnded({200, 160});
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), TouchEventType::Ended);
  EXPECT_TRUE(hidden.empty());
}

TEST_F(ScrollViewTest, TheWheelScrollsWithinRangeOverTheView) {
  view->setInnerContainerPosition({0, -150});
  input().wheel({200, 150}, 1);  // away from the player: see what is above
  EXPECT_FLOAT_EQ(y(), -150 - ScrollView::kWheelStep);
  input().wheel({200, 150}, -2);
  EXPECT_FLOAT_EQ(y(), -150 + ScrollView::kWheelStep);
  input().wheel({400, 300}, -1);  // not over the view
  EXPECT_FLOAT_EQ(y(), -150 + ScrollView::kWheelStep);
  for (int i = 0; i < 40; ++i) input().wheel({200, 150}, -1);
  EXPECT_FLOAT_EQ(y(), 0);
  for (int i = 0; i < 40; ++i) input().wheel({200, 150}, 1);
  EXPECT_FLOAT_EQ(y(), -300);
}

TEST_F(ScrollViewTest, RowsAreDrawnInsideTheViewportClip) {
  SpritePtr solid = Sprite::createSolid({200, 40}, {255, 0, 0, 255});
  solid->setAnchorPoint({0, 0});
  solid->setPosition(0, 360);
  view->getInnerContainer()->addChild(solid);
  director().render(renderer);
  ASSERT_EQ(renderer.log, (std::vector<std::string>{"push", "draw", "pop"}));
  Rect c = renderer.clips[0];
  EXPECT_FLOAT_EQ(c.origin.x, 100);
  EXPECT_FLOAT_EQ(c.origin.y, 100);
  EXPECT_FLOAT_EQ(c.size.width, 200);
  EXPECT_FLOAT_EQ(c.size.height, 100);

  // A scaled parent scales the clip with it.
  NodePtr holder = Node::create();
  holder->setScale(2);
  view->removeFromParent(false);
  holder->addChild(view);
  scene->addChild(holder);
  director().render(renderer);
  ASSERT_FALSE(renderer.clips.empty());
  c = renderer.clips.back();
  EXPECT_FLOAT_EQ(c.origin.x, 200);
  EXPECT_FLOAT_EQ(c.size.height, 200);
}

TEST_F(ScrollViewTest, AViewThatIsNotTouchEnabledNeitherScrollsNorStealsPresses) {
  std::vector<TouchEventType> events;
  row(340, &events);
  view->setTouchEnabled(false);
  drag({200, 150}, {200, 190}, 4);
  input().touchEnded({200, 160});
  EXPECT_FLOAT_EQ(y(), -300);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), TouchEventType::Ended);
}

// A row of the list that counts its timer calls and turns by an action while it is stepped.
struct CountingRow {
  SpritePtr node;
  int ticks = 0;
};

struct RowCase {
  const char* name;
  float bottom, height;  // in the content; the view shows content y 300..400 at first
  float childY;          // a child 10 tall at this height above the row's bottom; < 0: none
  bool shown;
};

TEST_F(ScrollViewTest, RowsOutOfViewAreNeitherSteppedNorDrawn) {
  const RowCase cases[] = {
      {"inside", 320, 40, -1, true},
      {"across the bottom edge", 280, 40, -1, true},
      {"touching the top edge", 400, 40, -1, true},
      {"wholly below", 250, 40, -1, false},
      {"wholly above", 410, 40, -1, false},
      {"below, with a child reaching into view", 200, 40, 150, true},
      {"below, with a child still below", 200, 40, 60, false},
  };
  std::vector<CountingRow> rows(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const RowCase& c = cases[i];
    Color4 colour{uint8_t(10 + i), 0, 0, 255};
    rows[i].node = Sprite::createSolid({200, c.height}, colour);
    rows[i].node->setAnchorPoint({0, 0});
    rows[i].node->setPosition(0, c.bottom);
    if (c.childY >= 0) {
      SpritePtr child = Sprite::createSolid({20, 10}, {uint8_t(10 + i), 1, 0, 255});
      child->setAnchorPoint({0, 0});
      child->setPosition(0, c.childY);
      rows[i].node->addChild(child);
    }
    int* ticks = &rows[i].ticks;
    rows[i].node->schedule([ticks](float) { ++*ticks; }, 0, "count");
    rows[i].node->runAction(rotateBy(10, 600));
    view->getInnerContainer()->addChild(rows[i].node);
  }
  frames(6);
  director().render(renderer);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const RowCase& c = cases[i];
    EXPECT_EQ(view->isRowInView(*rows[i].node), c.shown) << c.name;
    EXPECT_EQ(rows[i].ticks, c.shown ? 6 : 0) << c.name << ": timer calls";
    EXPECT_NEAR(rows[i].node->getRotation(), c.shown ? 6.0f : 0.0f, 0.01f) << c.name << ": action";
    EXPECT_EQ(renderer.drew({uint8_t(10 + i), 0, 0, 255}), c.shown) << c.name << ": drawn";
  }
}

TEST_F(ScrollViewTest, ARowScrolledBackInGoesOnWhereItStood) {
  // One second of turning, a half-second timer and an endless effect, on a row out of view.
  SpritePtr rowNode = Sprite::createSolid({200, 40}, {200, 0, 0, 255});
  rowNode->setAnchorPoint({0, 0});
  rowNode->setPosition(0, 100);
  int rings = 0;
  rowNode->schedule([&rings](float) { ++rings; }, 0.5f, "ring");
  rowNode->runAction(rotateBy(1, 90));
  EmitterSettings glow;
  glow.emissionRate = 10;
  glow.life = 0.5f;
  auto effect = ParticleSystem::createWithSettings(glow);
  effect->setPosition(100, 20);
  rowNode->addChild(effect);
  view->getInnerContainer()->addChild(rowNode);

  frames(120);
  EXPECT_EQ(rings, 0);
  EXPECT_FLOAT_EQ(rowNode->getRotation(), 0);
  EXPECT_EQ(effect->getTotalEmitted(), 0);
  EXPECT_EQ(rowNode->getNumberOfRunningActions(), 1) << "kept, not dropped";

  view->setInnerContainerPosition({0, -100});  // content y 100..200 in view
  frames(30);
  EXPECT_EQ(rings, 1);
  EXPECT_NEAR(rowNode->getRotation(), 45, 0.01f) << "half of the turn, from where it stood";
  EXPECT_EQ(effect->getTotalEmitted(), 5);

  view->setInnerContainerPosition({0, -300});  // out again: everything holds still
  const long emitted = effect->getTotalEmitted();
  const int particles = effect->getParticleCount();
  frames(60);
  EXPECT_EQ(rings, 1);
  EXPECT_NEAR(rowNode->getRotation(), 45, 0.01f);
  EXPECT_EQ(effect->getTotalEmitted(), emitted);
  EXPECT_EQ(effect->getParticleCount(), particles) << "live particles wait too";

  view->setInnerContainerPosition({0, -100});
  frames(30);
  EXPECT_EQ(rings, 2);
  EXPECT_NEAR(rowNode->getRotation(), 90, 0.01f);
  EXPECT_EQ(rowNode->getNumberOfRunningActions(), 0) << "the turn is over";
  EXPECT_EQ(effect->getTotalEmitted(), 10);
}

TEST_F(ScrollViewTest, AnEffectCountsWithWhereItsParticlesCanReach) {
  // Particles rising 30 units a second for 2 s (60 units, plus their size) from below the view,
  // which shows content y 300..400.
  const struct {
    const char* name;
    float y;
    bool shown;
  } cases[] = {{"just below: they rise into view", 250, true},
               {"far below: they die before the view", 150, false}};
  for (const auto& c : cases) {
    NodePtr holder = Node::create();
    holder->setPosition(100, c.y);
    EmitterSettings rising;
    rising.emissionRate = 20;
    rising.life = 2;
    rising.speed = 30;
    rising.angle = 90;
    rising.startSize = 4;
    auto effect = ParticleSystem::createWithSettings(rising);
    holder->addChild(effect);
    view->getInnerContainer()->addChild(holder);
    frames(30);
    EXPECT_EQ(view->isRowInView(*holder), c.shown) << c.name;
    EXPECT_EQ(effect->getTotalEmitted() > 0, c.shown) << c.name;
    holder->removeFromParent();
  }
}

// Rows made on demand: 40 rows of 40 units in a 1600-tall content, a 100-tall view.
class LazyRowsTest : public ScrollViewTest {
 protected:
  void SetUp() override {
    ScrollViewTest::SetUp();
    view->setInnerContainerSize({200, 1600});
    view->setRows(40, 40, [this](size_t row) {
      ++made[row];
      SpritePtr s = Sprite::createSolid({200, 40}, {uint8_t(row), 0, 0, 255});
      s->setAnchorPoint({0, 0});
      s->setPosition(0, 1600 - 40 * float(row + 1));
      s->setName("row" + std::to_string(row));
      view->getInnerContainer()->addChild(s);
      return std::vector<NodePtr>{s};
    });
  }
  std::vector<size_t> rowsHeld() const {
    std::vector<size_t> out;
    for (const auto& c : view->getInnerContainer()->getChildren())
      out.push_back(std::stoul(c->getName().substr(3)));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::map<size_t, int> made;
};

TEST_F(LazyRowsTest, OnlyTheRowsNearTheViewAreMade) {
  // The view shows content 1500..1600 from the top: rows 0 to 2 (row 2 ends at 1480, in the
  // margin of one row).
  EXPECT_EQ(view->madeRows(), (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(rowsHeld(), view->madeRows()) << "each made row's nodes are in the content";
  // Half way down: rows around 20 only.
  view->setInnerContainerPosition({0, -700});  // shows content 700..800: rows 20 to 22
  EXPECT_EQ(view->madeRows(), (std::vector<size_t>{19, 20, 21, 22, 23}));
  EXPECT_EQ(rowsHeld(), view->madeRows());
  view->scrollToBottom();  // content 0..100: rows 37 to 39
  EXPECT_EQ(view->madeRows(), (std::vector<size_t>{36, 37, 38, 39}));
}

TEST_F(LazyRowsTest, RowsComeAndGoAsTheContentGlides) {
  view->setInnerContainerPosition({0, -1480});  // rows 0..3 in view
  drag({200, 110}, {200, 190}, 4);              // a flick: the content moves up, later rows come
  input().touchEnded({200, 190});
  std::set<size_t> seen;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // Whatever the view shows is there: the rows touching the viewport are made.
    float top = 1600 + y() - 100;
    for (long r = long(top / 40); r <= long((top + 100) / 40) && r < 40; ++r) {
      ASSERT_TRUE(view->getInnerContainer()->getChildByName("row" + std::to_string(r)))
          << "row " << r << " at frame " << i;
      seen.insert(size_t(r));
    }
    ASSERT_LE(view->madeRows().size(), 8u) << "never much more than it shows";
  }
  EXPECT_GT(seen.size(), 6u) << "the glide went through the list";
}

TEST_F(LazyRowsTest, ARowLeftAndComeBackIsMadeAgainTheSame) {
  view->scrollToBottom();
  EXPECT_TRUE(view->getInnerContainer()->getChildByName("row0") == nullptr);
  view->scrollToTop();
  NodePtr row0 = view->getInnerContainer()->getChildByName("row0");
  ASSERT_TRUE(row0);
  EXPECT_FLOAT_EQ(row0->getPositionY(), 1560);
  EXPECT_EQ(made[0], 2) << "made at first and again on the way back";
  EXPECT_EQ(made[20], 0) << "never near the view";
}

TEST_F(LazyRowsTest, SettingRowsAgainDropsTheOldOnesAndZeroEndsIt) {
  view->setRows(2, 40, [this](size_t row) {
    SpritePtr s = Sprite::createSolid({200, 40}, {0, 255, 0, 255});
    s->setName("new" + std::to_string(row));
    view->getInnerContainer()->addChild(s);
    return std::vector<NodePtr>{s};
  });
  ASSERT_EQ(view->getInnerContainer()->getChildrenCount(), 2u);
  EXPECT_TRUE(view->getInnerContainer()->getChildByName("new1"));
  view->setRows(0, 40, nullptr);
  EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
  view->scrollToBottom();
  EXPECT_TRUE(view->madeRows().empty());
}

}  // namespace
