// Timers on nodes: repeating with an interval and a first delay, one-shot, unscheduling, and
// pausing a node's timers together with its actions.
#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"
#include "engine/actions.h"
#include "engine/node.h"

using namespace eng;
using coretest::CoreTest;

namespace {
// Frame numbers (1-based) on which a timer fired, over `count` frames of dt.
std::vector<int> firingFrames(Node& n, int count, float dt, std::vector<int>& fired) {
  for (int i = 1; i <= count; ++i) {
    size_t before = fired.size();
    director().stepFrame(dt);
    for (size_t k = before; k < fired.size(); ++k) fired[k] = i;
  }
  (void)n;
  return fired;
}
}  // namespace

TEST_F(CoreTest, TimerCallsFollowIntervalAndFirstDelay) {
  struct Case {
    const char* what;
    float interval, firstDelay;
    bool once;
    std::vector<int> frames;  // of 0.1 s each, over 1.2 s
  };
  std::vector<Case> cases = {
      {"interval 0.5", 0.5f, 0, false, {5, 10}},
      {"interval 0.5 after 0.2", 0.5f, 0.2f, false, {2, 7, 12}},
      {"every frame", 0, 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"once after 0.3", 0, 0.3f, true, {3}},
      {"once at once", 0, 0, true, {1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = Node::create();
    scene->addChild(n);
    std::vector<int> fired;
    auto fn = [&](float) { fired.push_back(0); };
    if (c.once) n->scheduleOnce(fn, c.firstDelay, "t");
    else n->schedule(fn, c.interval, "t", c.firstDelay);
    EXPECT_EQ(firingFrames(*n, 12, 0.1f, fired), c.frames);
    EXPECT_EQ(n->isScheduled("t"), !c.once);
    n->removeFromParent();
  }
}

TEST_F(CoreTest, TwoSecondTimerFiresOnFrame120AndKeepsItsPeriod) {
  auto n = Node::create();
  scene->addChild(n);
  std::vector<int> fired;
  n->schedule([&](float) { fired.push_back(0); }, 2.0f, "Gogo");
  EXPECT_EQ(firingFrames(*n, 360, 1.0f / 60.0f, fired), (std::vector<int>{120, 240, 360}));
}

TEST_F(CoreTest, TimerReceivesTheTimeSinceItWasScheduled) {
  auto n = Node::create();
  scene->addChild(n);
  float got = -1;
  n->scheduleOnce([&](float dt) { got = dt; }, 0.25f, "t");
  frames(3, 0.1f);
  EXPECT_NEAR(got, 0.3f, 1e-5f);
}

TEST_F(CoreTest, UnscheduleFromInsideAndReplacingAKey) {
  auto n = Node::create();
  scene->addChild(n);
  int a = 0, b = 0, c = 0;
  Node* raw = n.get();
  n->schedule(
      [&, raw](float) {
        if (++a == 2) raw->unschedule("a");
      },
      0, "a");
  n->schedule([&](float) { ++b; }, 0, "b");
  n->schedule([&](float) { b += 100; }, 0, "b");  // the same key replaces the first
  n->schedule(
      [&, raw](float) {
        ++c;
        raw->unscheduleAllCallbacks();
      },
      0.25f, "c");
  frames(2, 0.1f);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 200);
  frames(1, 0.1f);  // "c" fires and clears everything, itself included
  EXPECT_EQ(c, 1);
  frames(5, 0.1f);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 300);
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(n->isScheduled("b"));
}

TEST_F(CoreTest, OneShotTimerCanScheduleItselfAgain) {
  auto n = Node::create();
  scene->addChild(n);
  int calls = 0;
  std::function<void(float)> step = [&](float) {
    ++calls;
    n->scheduleOnce(step, 0.2f, "step");
  };
  n->scheduleOnce(step, 0.2f, "step");
  // Frames 2, 4, 6, 8, 10: a timer scheduled inside a frame starts counting on the next one, so
  // the chain keeps a period of exactly 0.2 s.
  frames(10, 0.1f);
  EXPECT_EQ(calls, 5);
  n->unschedule("step");
}

TEST_F(CoreTest, PausingANodeFreezesItsActionsAndTimersTogether) {
  auto layer = Node::create();
  auto child = Node::create();
  scene->addChild(layer);
  layer->addChild(child);
  int ticks = 0, childTicks = 0;
  layer->schedule([&](float) { ++ticks; }, 0, "tick");
  child->schedule([&](float) { ++childTicks; }, 0, "tick");
  layer->runAction(moveBy(1, {60, 0}));
  frames(10);
  layer->pause();
  EXPECT_TRUE(layer->isPaused());
  frames(20);
  EXPECT_EQ(ticks, 10);
  EXPECT_NEAR(layer->getPositionX(), 10, 1e-3f);
  EXPECT_EQ(childTicks, 30);  // pausing is per node
  layer->resume();
  frames(50);
  EXPECT_EQ(ticks, 60);
  EXPECT_EQ(layer->getPositionX(), 60);
}

TEST_F(CoreTest, TimersOfANodeOutsideTheSceneDoNotAdvance) {
  auto n = Node::create();
  int ticks = 0;
  n->schedule([&](float) { ++ticks; }, 0.5f, "t");
  frames(60);
  EXPECT_EQ(ticks, 0);
  scene->addChild(n);
  frames(30);
  EXPECT_EQ(ticks, 1);
}

TEST_F(CoreTest, PausedDirectorAdvancesNothing) {
  auto n = Node::create();
  scene->addChild(n);
  int ticks = 0;
  n->schedule([&](float) { ++ticks; }, 2.0f, "Gogo");
  n->setOpacity(0);
  n->runAction(fadeIn(1));
  frames(60);
  director().pause();
  frames(600);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(n->getOpacity(), 255);
  director().resume();
  frames(59);
  EXPECT_EQ(ticks, 0);
  frames(1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(CoreTest, TimerScheduledInsideAFrameWaitsItsFullDelay) {
  // A timer of one node starts one on a node later in the tree, and an action starts another:
  // both count their delay from the end of this frame, not from its start.
  auto a = Node::create();
  auto b = Node::create();
  scene->addChild(a);
  scene->addChild(b);
  int firedOnFrame = 0, fromActionOnFrame = 0, frame = 0;
  a->scheduleOnce(
      [&](float) { b->scheduleOnce([&](float) { firedOnFrame = frame; }, 0.1f, "later"); }, 0,
      "start");
  a->runAction(callFunc(
      [&] { b->scheduleOnce([&](float) { fromActionOnFrame = frame; }, 0.1f, "fromAction"); }));
  for (frame = 1; frame <= 4; ++frame) director().stepFrame(0.1f);
  EXPECT_EQ(firedOnFrame, 2);
  EXPECT_EQ(fromActionOnFrame, 2);
}
