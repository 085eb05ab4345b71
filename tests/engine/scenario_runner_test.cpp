// The scenario runner against a small scene: every command, the failure messages and exit codes.
#include <gtest/gtest.h>

#include <optional>

#include "core_fixture.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/scenario.h"
#include "engine/store.h"

namespace {

class Layer : public eng::Node {
 public:
  std::string typeName() const override { return "TestLayer"; }
};

class ScenarioRunnerTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::store().openInMemory();
    layer = std::make_shared<Layer>();
    scene->addChild(layer);
    ok = eng::Button::create("img/100x50.png");  // 100 x 50 design units at factor 1
    ok->setName("btOk");
    ok->setTag(8);
    ok->setPosition(100, 100);
    ok->addTouchEventListener([this](eng::Node*, eng::TouchEventType t) { events.push_back(t); });
    layer->addChild(ok, 1);
    // A backdrop over the whole area, below the button.
    auto backdrop = eng::Button::create("img/480x320.png");
    backdrop->setAnchorPoint({0, 0});
    backdrop->setName("backdrop");
    layer->addChild(backdrop, 0);
    hidden = eng::Button::create("img/10x10.png");
    hidden->setName("btHidden");
    hidden->setVisible(false);
    layer->addChild(hidden, 2);
    hooks.advance = [this](double s) {
      advanced += s;
      for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) frames(1);
    };
    hooks.touch = [this](int phase, eng::Vec2 p) {
      touches.push_back(phase);
      if (phase == 0) eng::input().touchBegan(p);
      else if (phase == 1) eng::input().touchMoved(p);
      else eng::input().touchEnded(p);
    };
    hooks.keyBack = [this] { ++backs; };
    hooks.typeText = [this](const std::string& t) { typed += t; };
    hooks.screenshot = [this](const std::string& path) { shots.push_back(path); return path != "bad.png"; };
    hooks.setNetwork = [this](bool on) { network = on; };
    hooks.print = [this](const std::string& line) { printed.push_back(line); };
  }
  void TearDown() override {
    eng::useRealWallClock();
    CoreTest::TearDown();
  }
  eng::ScenarioResult run(const std::string& text) {
    return eng::runScenario(eng::parseScenario(text), hooks);
  }

  std::shared_ptr<Layer> layer;
  eng::ButtonPtr ok, hidden;
  eng::ScenarioHooks hooks;
  std::vector<eng::TouchEventType> events;
  std::vector<int> touches;
  std::vector<std::string> shots, printed;
  std::string typed;
  int backs = 0;
  double advanced = 0;
  std::optional<bool> network;
};

TEST_F(ScenarioRunnerTest, TapsGoThroughTheRealDispatchAtTheNodesCentre) {
  auto r = run("tap name btOk\ntap tag 8\ntap at 0.2083 0.3125\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(std::count(events.begin(), events.end(), eng::TouchEventType::Ended), 3);
  // A node covered by another cannot be tapped: the cover takes the touch.
  auto cover = eng::Button::create("img/480x320.png");
  cover->setAnchorPoint({0, 0});
  layer->addChild(cover, 5);
  events.clear();
  EXPECT_EQ(run("tap name btOk\n").exitCode, 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(ScenarioRunnerTest, TapFailsOnAMissingOrHiddenNodeWhileTapQuestionGoesOn) {
  auto r = run("wait 0\ntap name btHidden\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message, "line 2: expected a visible node with name btHidden, got none");
  r = run("tap? name btHidden\ntap? tag 99\ntap? name btOk\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(events.back(), eng::TouchEventType::Ended);
}

TEST_F(ScenarioRunnerTest, PressReleaseAndDragSendEveryPhase) {
  EXPECT_EQ(run("press at 0.2083 0.3125\nrelease\n").exitCode, 0);
  EXPECT_EQ(touches, (std::vector<int>{0, 2}));
  EXPECT_EQ(events.back(), eng::TouchEventType::Ended);
  touches.clear();
  EXPECT_EQ(run("drag 0.1 0.5 0.9 0.5 0.5\n").exitCode, 0);
  ASSERT_EQ(touches.size(), 32u);  // began, 30 moves over 0.5 s, ended
  EXPECT_EQ(touches.front(), 0);
  EXPECT_EQ(touches.back(), 2);
  EXPECT_NEAR(advanced, 0.5, 1e-9);
}

TEST_F(ScenarioRunnerTest, StoreCommandsCompareAsTheKindReads) {
  auto r = run(
      "store set kcoin int 500\nstore set flag bool true\nstore set t double 1.5\n"
      "store set name string \"Blade|of dawn\"\n"
      "expect store kcoin 500\nexpect store flag true\nexpect store flag 1\n"
      "expect store t 1.5\nexpect store name \"Blade|of dawn\"\n"
      "print store kcoin\nprint store nothing\ndump store\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(eng::store().getInt("kcoin"), 500);
  EXPECT_EQ(eng::store().getString("name"), "Blade|of dawn");
  std::vector<std::string> want{"kcoin = int 500", "nothing = (never written)",
                                "flag = bool true", "kcoin = int 500", "name = string \"Blade|of dawn\"",
                                "t = double 1.5"};
  EXPECT_EQ(printed, want);

  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"expect store kcoin 501", "line 1: expected kcoin = 501, got int 500"},
      {"expect store kcoin 500.0", "line 1: expected kcoin = 500.0, got int 500"},
      {"expect store flag false", "line 1: expected flag = false, got bool true"},
      {"expect store missing 0", "line 1: expected missing = 0, got a key never written"},
      {"expect store name \"Blade\"", "line 1: expected name = Blade, got string \"Blade|of dawn\""},
  };
  for (const Case& c : cases) {
    auto f = run(c.script);
    EXPECT_EQ(f.exitCode, 1) << c.script;
    EXPECT_EQ(f.message, c.message);
  }
}

TEST_F(ScenarioRunnerTest, NodeTextAndSceneExpectations) {
  ok->setEnabled(false);
  auto r = run(
      "expect scene TestLayer\nexpect node btOk visible\nexpect node btHidden hidden\n"
      "expect node btHidden exists\nexpect node nobody absent\nexpect node btOk disabled\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"expect scene MainMenu", "line 1: expected scene MainMenu, got TestLayer"},
      {"expect node btOk hidden", "line 1: expected btOk hidden, got visible"},
      {"expect node btOk enabled", "line 1: expected btOk enabled, got disabled"},
      {"expect node btOk absent", "line 1: expected btOk absent, got it exists"},
      {"expect node nobody exists", "line 1: expected nobody exists, got no such node"},
      {"expect text btOk \"x\"", "line 1: expected btOk showing \"x\", got a Button, not a label"},
  };
  for (const Case& c : cases) {
    auto f = run(c.script);
    EXPECT_EQ(f.exitCode, 1) << c.script;
    EXPECT_EQ(f.message, c.message);
  }
}

TEST_F(ScenarioRunnerTest, ClockNetworkSeedKeysTypingAndScreenshots) {
  auto r = run(
      "clock set 1767225600\nclock advance 90000\nnetwork off\nseed 7\nkey back\n"
      "type \"Blade\"\nscreenshot a.png\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(eng::wallClockNow(), 1767225600 + 90000);
  EXPECT_EQ(network, false);
  int afterSeed = eng::randomInt(0, 1000000);
  eng::seedRandom(7);
  EXPECT_EQ(eng::randomInt(0, 1000000), afterSeed);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(typed, "Blade");
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png"}));
  auto f = run("screenshot bad.png\n");
  EXPECT_EQ(f.exitCode, 1);
  EXPECT_EQ(f.message, "line 1: expected a screenshot written to bad.png, got a failure to write it");
}

TEST_F(ScenarioRunnerTest, RepeatRunsItsBlockAndStopsAtTheFirstFailure) {
  auto r = run("repeat 3\n  repeat 2\n    wait 0.5\n  end\nend\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NEAR(advanced, 3.0, 1e-9);
  r = run("repeat 5\n  tap name btOk\n  expect node btHidden visible\nend\nwait 10\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message, "line 3: expected btHidden visible, got hidden");
  EXPECT_NEAR(advanced, 3.0, 1e-9) << "nothing runs after the failure";
  EXPECT_EQ(std::count(events.begin(), events.end(), eng::TouchEventType::Ended), 1);
}

TEST_F(ScenarioRunnerTest, ABadScriptIsExitTwoAndRunsNothing) {
  auto r = run("wait 1\nfly away\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.message, "line 2: unknown command \"fly\"");
  EXPECT_EQ(advanced, 0);
}

}  // namespace
