/*
 * Runs engine actions on nodes and checks what they leave behind, both midway and at the end. A
 * test adds a node to the fixture's scene, starts an action with runAction, moves time by hand
 * through director().stepFrame or frames, then reads the node's properties back. Time passes only
 * in those steps, so the expected values can be worked out from the step lengths. Values of
 * finished moves are compared exactly, while those midway get a small tolerance for float
 * rounding.
 */
#include "engine/actions.h"

#include <gtest/gtest.h>

#include <functional>

#include "core_fixture.h"
#include "engine/node.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// make is a factory rather than a ready action, so each case builds its action only when its turn
// comes; expectEnd then checks the node it ran on.
struct EndCase {
  const char* what;
  std::function<ActionPtr()> make;
  std::function<void(Node&)> expectEnd;
};

// The start values differ from the targets and are not neutral, so an absolute action that added
// to them, or a relative one that ignored them, would miss its end value.
void setUpNode(Node& n) {
  n.setPosition(10, 20);
  n.setScale(2, 3);
  n.setRotation(350);
  n.setOpacity(40);
  n.setColor({10, 20, 30});
}

}  // namespace

// Every one-second action: unfinished at 0.95 s, exactly at its end value on the step that
// crosses 1 s, whatever the uneven steps before it.
TEST_F(CoreTest, OneSecondActionsEndExactlyOnTheCrossingFrame) {
  std::vector<EndCase> cases = {
      {"moveTo",
       [] {
         return moveTo(1, {123.4f, -56.7f});
       },
       [](Node& n) {
         EXPECT_EQ(n.getPosition(), (Vec2{123.4f, -56.7f}));
       }},
      {"moveBy",
       [] {
         return moveBy(1, {0.3f, 0.7f});
       },
       [](Node& n) {
         // The expected value is the same float sum of start and offset, which allows an exact
         // comparison; adding up a piece per frame could drift in the last bits.
         EXPECT_EQ(n.getPosition(), (Vec2{10 + 0.3f, 20 + 0.7f}));
       }},
      {"jumpTo",
       [] {
         return jumpTo(1, {-33.3f, 77.7f}, 35, 3);
       },
       [](Node& n) {
         EXPECT_EQ(n.getPosition(), (Vec2{-33.3f, 77.7f}));
       }},
      {"jumpBy",
       [] {
         return jumpBy(1, {100, 0}, 10, 2);
       },
       [](Node& n) {
         // Only the offset remains at the end: 10 + 100 across and the starting 20 in height, with
         // nothing left of the 10 unit jump.
         EXPECT_EQ(n.getPosition(), (Vec2{110, 20}));
       }},
      {"scaleTo", [] { return scaleTo(1, 0.01f); },
       [](Node& n) {
         EXPECT_EQ(n.getScaleX(), 0.01f);
         EXPECT_EQ(n.getScaleY(), 0.01f);
       }},
      {"scaleTo xy", [] { return scaleTo(1, 0.5f, 1.7f); },
       [](Node& n) {
         EXPECT_EQ(n.getScaleX(), 0.5f);
         EXPECT_EQ(n.getScaleY(), 1.7f);
       }},
      {"scaleBy", [] { return scaleBy(1, 1.5f); },
       [](Node& n) {
         // scaleBy multiplies the scale it finds: 2 * 1.5 = 3 and 3 * 1.5 = 4.5.
         EXPECT_EQ(n.getScaleX(), 3.0f);
         EXPECT_EQ(n.getScaleY(), 4.5f);
       }},
      {"rotateTo", [] { return rotateTo(1, 10); },
       [](Node& n) { EXPECT_EQ(n.getRotation(), 10.0f); }},
      {"rotateBy", [] { return rotateBy(1, -720); },
       [](Node& n) { EXPECT_EQ(n.getRotation(), 350.0f - 720.0f); }},
      {"fadeIn", [] { return fadeIn(1); }, [](Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
      {"fadeOut", [] { return fadeOut(1); }, [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
      {"fadeTo", [] { return fadeTo(1, 100); }, [](Node& n) { EXPECT_EQ(n.getOpacity(), 100); }},
      {"tintTo",
       [] {
         return tintTo(1, {200, 0, 255});
       },
       [](Node& n) {
         EXPECT_EQ(n.getColor(), (Color3{200, 0, 255}));
       }},
      {"easeInOut",
       [] {
         return easeInOut(moveTo(1, {7.7f, 8.8f}), 2);
       },
       [](Node& n) {
         EXPECT_EQ(n.getPosition(), (Vec2{7.7f, 8.8f}));
       }},
      {"easeOut of a sequence",
       [] {
         // The easing spans both halves of the sequence, so its last step must finish the first
         // move as well as the second: (10 + 10, 20 + 10).
         return easeOut(sequence(moveBy(0.5f, {10, 0}), moveBy(0.5f, {0, 10})), 3);
       },
       [](Node& n) {
         EXPECT_EQ(n.getPosition(), (Vec2{20, 30}));
       }},
  };
  const float steps[] = {0.3f, 0.017f, 0.45f, 0.1f, 0.083f, 0.1f};  // 0.95 s, then the crossing
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = Node::create();
    setUpNode(*n);
    scene->addChild(n);
    auto a = n->runAction(c.make());
    // These repeat the first five entries of steps and must change with them. The sixth is taken
    // separately below, so the action can be seen still running at 0.95 s and done at 1.05 s.
    for (float dt : {0.3f, 0.017f, 0.45f, 0.1f, 0.083f}) director().stepFrame(dt);
    EXPECT_FALSE(a->isDone());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    director().stepFrame(steps[5]);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    c.expectEnd(*n);
    n->removeFromParent();
  }
}

// Sixty float steps of 1/60 need not add up to exactly 1, yet the move must end on frame 60, and
// callFunc must follow on that same frame.
TEST_F(CoreTest, SixtyFramesOfASixtiethMakeOneSecond) {
  auto n = Node::create();
  scene->addChild(n);
  int ends = 0;
  n->runAction(sequence(moveTo(1, {100, 0}), callFunc([&] { ++ends; })));
  frames(59);
  EXPECT_EQ(ends, 0);
  EXPECT_LT(n->getPositionX(), 100);
  frames(1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(n->getPositionX(), 100);
}

// Time left over when one step ends is spent on the next. Were it dropped, a sequence would run
// late by part of a frame at every boundary.
TEST_F(CoreTest, SequenceCarriesTheOvershootIntoTheNextStep) {
  auto n = Node::create();
  scene->addChild(n);
  n->runAction(sequence(moveBy(1, {100, 0}), moveBy(1, {0, 100}), moveBy(0.5f, {-50, 0})));
  director().stepFrame(0.7f);
  EXPECT_NEAR(n->getPositionX(), 70, 1e-3f);
  director().stepFrame(0.7f);  // 0.3 finishes the first, 0.4 goes to the second
  EXPECT_EQ(n->getPositionX(), 100);
  EXPECT_NEAR(n->getPositionY(), 40, 1e-3f);
  director().stepFrame(1.5f);  // 0.6 ends the second; 0.9 more than ends the third
  EXPECT_EQ(n->getPosition(), (Vec2{50, 100}));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(CoreTest, InstantStepsRunOnTheFrameTheirTurnComes) {
  auto n = Node::create();
  scene->addChild(n);
  std::vector<std::string> log;
  n->runAction(sequence(callFunc([&] { log.push_back("a"); }), hide(), delayTime(0.5f),
                        callFunc([&] { log.push_back("b"); }), show(),
                        callFunc([&] { log.push_back("c"); })));
  EXPECT_TRUE(log.empty());  // nothing runs before the first frame
  // The callback and hide take no time, so this frame also starts the delay and its 0.1 s counts:
  // 1 + 3 + 1 frames make up the 0.5 s.
  frames(1, 0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(n->isVisible());
  frames(3, 0.1f);
  EXPECT_EQ(log.size(), 1u);
  frames(1, 0.1f);  // 0.5 s of delay are over on this frame
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(n->isVisible());
}

TEST_F(CoreTest, JumpRisesBetweenHopsAndLandsOnEachHop) {
  auto n = Node::create();
  scene->addChild(n);
  // Two hops in one second take 0.5 s and cover 50 units each. A share f of a hop stands at 4 * f
  // * (1 - f) of the height, so f = 0.25 gives 30 of 40 and f = 0.5 gives all 40.
  n->runAction(jumpBy(1, {100, 0}, 40, 2));
  director().stepFrame(0.125f);  // a quarter of the first hop: 4 * 0.25 * 0.75 of the height
  EXPECT_NEAR(n->getPositionX(), 12.5f, 1e-3f);
  EXPECT_NEAR(n->getPositionY(), 30, 1e-3f);
  director().stepFrame(0.125f);  // top of the first hop
  EXPECT_NEAR(n->getPositionY(), 40, 1e-3f);
  director().stepFrame(0.25f);  // between the hops: on the ground
  EXPECT_NEAR(n->getPositionY(), 0, 1e-3f);
  EXPECT_NEAR(n->getPositionX(), 50, 1e-3f);
}

TEST_F(CoreTest, RotateToTurnsTheShortWayRound) {
  struct Case {
    float from, to, half;
  };
  // From 350 to 10 is +20 by the short way, so halfway is 360; from 10 to 350 is -20, so halfway
  // is 0. A difference of exactly 180 has no shorter side, and 90 to -90 turns downwards through
  // 0.
  for (auto c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{0, 90, 45}, Case{90, -90, 0}}) {
    SCOPED_TRACE(c.from);
    auto n = Node::create();
    n->setRotation(c.from);
    scene->addChild(n);
    n->runAction(rotateTo(1, c.to));
    director().stepFrame(0.5f);
    EXPECT_NEAR(n->getRotation(), c.half, 1e-3f);
    director().stepFrame(0.5f);
    // The end is the angle as it was asked for: 10, not the 370 that turning up from 350 would
    // reach.
    EXPECT_EQ(n->getRotation(), c.to);
    n->removeFromParent();
  }
}

TEST_F(CoreTest, EasingReshapesTimeButKeepsTheEnds) {
  struct Case {
    const char* what;
    ActionPtr (*ease)(ActionPtr, float);
    float atQuarter;  // of 100 units, rate 2
  };
  for (auto c :
       {Case{"in", easeIn, 6.25f}, Case{"out", easeOut, 50.0f}, Case{"inOut", easeInOut, 12.5f}}) {
    SCOPED_TRACE(c.what);
    auto n = Node::create();
    scene->addChild(n);
    // The 0.5 s step is a quarter of the 2 s move. At rate 2, in gives 0.25 squared = 0.0625, out
    // gives the square root 0.5, and inOut gives half of (2 * 0.25) squared = 0.125, each times
    // 100 units.
    n->runAction(c.ease(moveBy(2, {100, 0}), 2));
    director().stepFrame(0.5f);
    EXPECT_NEAR(n->getPositionX(), c.atQuarter, 1e-3f);
    director().stepFrame(1.6f);
    EXPECT_EQ(n->getPositionX(), 100);
    n->removeFromParent();
  }
}

TEST_F(CoreTest, RepeatRunsExactlyNTimesAndCarriesTheOvershoot) {
  auto n = Node::create();
  scene->addChild(n);
  int count = 0;
  n->runAction(repeat(sequence(delayTime(0.25f), callFunc([&] { ++count; })), 3));
  frames(2, 0.1f);
  EXPECT_EQ(count, 0);
  frames(1, 0.1f);
  EXPECT_EQ(count, 1);
  // Two more seconds are far beyond the two rounds left, so a fourth round would show in the
  // count.
  frames(20, 0.1f);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);

  // One long step runs every round it covers, and no more.
  int big = 0;
  n->runAction(repeat(sequence(delayTime(0.25f), callFunc([&] { ++big; })), 3));
  // 0.6 s covers the rounds ending at 0.25 and 0.5 and leaves 0.1 s in the third.
  director().stepFrame(0.6f);
  EXPECT_EQ(big, 2);
  director().stepFrame(5);
  EXPECT_EQ(big, 3);
}

TEST_F(CoreTest, RepeatForeverKeepsItsPeriod) {
  auto n = Node::create();
  scene->addChild(n);
  n->runAction(repeatForever(rotateBy(1, 90)));
  director().stepFrame(0.7f);
  director().stepFrame(0.7f);
  director().stepFrame(1.1f);
  // 0.7 + 0.7 + 1.1 = 2.5 s at 90 degrees a second is 225. Losing the overshoot at the end of a
  // round would leave the angle short.
  EXPECT_NEAR(n->getRotation(), 225, 1e-3f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1);
  // An endless round of no duration runs once a frame instead of hanging the frame.
  int calls = 0;
  n->runAction(repeatForever(callFunc([&] { ++calls; })));
  frames(3);
  EXPECT_EQ(calls, 3);
}

TEST_F(CoreTest, SpawnRunsTogetherAndEndsWithTheLongest) {
  auto n = Node::create();
  scene->addChild(n);
  bool after = false;
  n->runAction(sequence(spawn(moveBy(1, {100, 0}), fadeOut(0.5f)), callFunc([&] { after = true; }),
                        moveBy(1, {0, 100})));
  director().stepFrame(0.6f);
  EXPECT_EQ(n->getOpacity(), 0);
  EXPECT_NEAR(n->getPositionX(), 60, 1e-3f);
  EXPECT_FALSE(after);
  director().stepFrame(0.6f);
  EXPECT_TRUE(after);
  EXPECT_EQ(n->getPositionX(), 100);
  // The spawn lasts as long as its move, 1 s, so 0.2 s of the 1.2 s stepped goes to the upward
  // move.
  EXPECT_NEAR(n->getPositionY(), 20, 1e-3f);
}

TEST_F(CoreTest, StopByTagAllAndCount) {
  auto n = Node::create();
  scene->addChild(n);
  auto move = moveTo(1, {100, 0});
  move->setTag(11);
  n->runAction(move);
  // This action has no tag, so it must survive stopActionByTag and end only with stopAllActions.
  auto spin = n->runAction(repeatForever(rotateBy(1.5f, 360)));
  auto other = n->runAction(fadeOut(5));
  other->setTag(12);
  EXPECT_EQ(n->getNumberOfRunningActions(), 3);
  EXPECT_EQ(n->getActionByTag(11), move);
  frames(30);
  n->stopActionByTag(11);
  EXPECT_EQ(n->getActionByTag(11), nullptr);
  EXPECT_EQ(n->getNumberOfRunningActions(), 2);
  float x = n->getPositionX();
  frames(30);
  EXPECT_EQ(n->getPositionX(), x);  // stopped where it was
  // 60 frames are 1 s of a 1.5 s turn, about 240 degrees, so the other actions went on while the
  // move stood still.
  EXPECT_NE(n->getRotation(), 0);
  n->stopActionByTag(99);  // no such tag: nothing happens
  EXPECT_EQ(n->getNumberOfRunningActions(), 2);
  n->stopAllActions();
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
  float r = n->getRotation();
  frames(10);
  EXPECT_EQ(n->getRotation(), r);
}

TEST_F(CoreTest, StoppingFromInsideAnActionStopsTheRestOfIt) {
  auto n = Node::create();
  scene->addChild(n);
  int later = 0;
  // The callback belongs to an action run by this same node, so it takes a plain pointer and no
  // ownership; n keeps the node alive through the frames below.
  Node* raw = n.get();
  n->runAction(sequence(callFunc([raw] { raw->stopAllActions(); }), callFunc([&] { ++later; })));
  // The 0.01 s delay is shorter than one frame, so this callback would fire in the very frame of
  // the stop unless stopping also reached the node's other actions at once.
  n->runAction(sequence(delayTime(0.01f), callFunc([&] { ++later; })));
  frames(5);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(CoreTest, ActionStartedInsideAFrameBeginsOnTheNextOne) {
  auto n = Node::create();
  scene->addChild(n);
  ActionPtr inner;
  // The new action joins the node while the node's actions are being stepped, so starting one
  // there must not disturb that step.
  n->runAction(callFunc([&] { inner = n->runAction(moveBy(1, {60, 0})); }));
  frames(1);
  ASSERT_TRUE(inner);
  EXPECT_EQ(n->getPositionX(), 0);  // started at the end of that frame's time
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3f);
  frames(30);
  EXPECT_EQ(n->getPositionX(), 60);
}

TEST_F(CoreTest, ActionsAreRestartableWithFreshStartValues) {
  auto n = Node::create();
  scene->addChild(n);
  auto step = moveBy(0.5f, {10, 0});
  n->runAction(step);
  frames(1, 0.5f);
  EXPECT_TRUE(step->isDone());
  n->runAction(step);
  frames(1, 0.25f);
  // The second run starts from 10, where the first ended, so half of it gives 10 + 5 = 15; reusing
  // the old start would give 5.
  EXPECT_NEAR(n->getPositionX(), 15, 1e-3f);
  frames(1, 0.25f);
  EXPECT_EQ(n->getPositionX(), 20);
  // Running an action on another node moves it there.
  auto m = Node::create();
  scene->addChild(m);
  auto slow = n->runAction(moveBy(1, {100, 0}));
  // No frame passes between the two calls, so n stays at 20 and the whole 100 units go to m.
  m->runAction(slow);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
  EXPECT_EQ(slow->getTarget(), m.get());
  frames(1, 1);
  EXPECT_EQ(m->getPositionX(), 100);
  EXPECT_EQ(n->getPositionX(), 20);
}
