// The scenario runner against a small scene: every command, the failure messages and exit codes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "core_fixture.h"
#include "engine/actions.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/scenario.h"
#include "engine/store.h"
#include "temp_folder.h"

namespace {

// Each test parses a script, runs it with a set of hooks, and compares the exit code, the failure
// text and what the hooks or the engine saw. The fixture's hooks pass touches to the engine's
// input and step its frames, so a tap or a wait in a script has its real effect on the scene.
// Larger fixtures build on the first one, adding labels, named targets around a reference node, or
// a CSV file. Tests swap single hooks to log order or frame numbers, and must do so before the run
// that needs them. The store, clock, input and director are reached through global functions, so
// set-up and tear-down bring them to a known state.
class Layer : public eng::Node {
 public:
  // `expect scene` compares against this text: the scene answers with its layer's type name, so
  // the tests look for TestLayer and not for a name of the scene itself.
  std::string typeName() const override { return "TestLayer"; }
};

// The scene comes from the base fixture. Children sit at z-order 0 (backdrop), 1 (btOk) and 2
// (btHidden), so btOk takes a touch at its centre before the backdrop does. Tests that add covers
// or other targets choose higher orders.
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
    // Every phase btOk hears is kept in order. A tap that reached it leaves Ended as the last
    // entry; a tap taken by another node leaves nothing, which is how tests tell the two apart.
    ok->addTouchEventListener([this](eng::Node*, eng::TouchEventType t) { events.push_back(t); });
    layer->addChild(ok, 1);
    // A backdrop over the whole area, below the button.
    auto backdrop = eng::Button::create("img/480x320.png");
    // Anchored at its lower left corner and left at the default position, the image spans 480 x
    // 320 from the origin. Without this the anchor would shift it and leave part of the area
    // uncovered.
    backdrop->setAnchorPoint({0, 0});
    backdrop->setName("backdrop");
    layer->addChild(backdrop, 0);
    hidden = eng::Button::create("img/10x10.png");
    hidden->setName("btHidden");
    hidden->setVisible(false);
    layer->addChild(hidden, 2);
    // Seconds become whole frames at 60 a second. The 0.5 rounds to the nearest frame: 0.25 s
    // gives 15.5, cut to 15, and 0.0166666667 s gives 1. Without it a product landing just under a
    // whole number would lose a frame. `advanced` adds up the seconds asked for, not the frames
    // run, so tests can check either one.
    hooks.advance = [this](double s) {
      advanced += s;
      for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) frames(1);
    };
    // Phase 0 is a press, 1 a move, and any other value is handled as the lift. Recording comes
    // before dispatch, so `touches` holds what the runner sent even when no node takes it.
    hooks.touch = [this](int phase, eng::Vec2 p) {
      touches.push_back(phase);
      if (phase == 0) eng::input().touchBegan(p);
      else if (phase == 1) eng::input().touchMoved(p);
      else eng::input().touchEnded(p);
    };
    hooks.keyBack = [this] { ++backs; };
    hooks.typeText = [this](const std::string& t) { typed += t; };
    // The one path that reports failure, so that a script can reach the runner's message for a
    // screenshot that was not written.
    hooks.screenshot = [this](const std::string& path) {
      shots.push_back(path);
      return path != "bad.png";
    };
    hooks.setNetwork = [this](bool on) { network = on; };
    hooks.print = [this](const std::string& line) { printed.push_back(line); };
  }
  void TearDown() override {
    // Scripts with `clock set` replace the wall clock for the whole process; without this the next
    // test would still read the scripted time.
    eng::useRealWallClock();
    CoreTest::TearDown();
  }
  // A parse error is a test failure here, but a non-fatal one. Tests of bad scripts therefore call
  // the parser and the runner themselves. The hooks are passed as they are at the call, so a test
  // may replace one between two runs.
  eng::ScenarioResult run(const std::string& text) {
    auto script = eng::parseScenario(text);
    EXPECT_EQ(script.error, "") << text;
    return eng::runScenario(script, hooks);
  }
  // The count is the director's total and need not start at 0 in a test, so tests note it first
  // and compare differences.
  uint64_t frameNo() const { return eng::director().getTotalFrames(); }
  // A node that moves `perFrame` units along x every frame, from x0.
  eng::NodePtr mover(const std::string& name, float x0, float perFrame, eng::Size size) {
    auto n = eng::Node::create();
    n->setName(name);
    n->setContentSize(size);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(x0, 200);
    // The callback is scheduled on the very node it moves, so it takes a plain pointer: an owning
    // one would have the node's own timer hold a reference to the node. A `perFrame` of 0 gives a
    // node that stays put.
    eng::Node* raw = n.get();
    n->schedule([raw, perFrame](float) { raw->setPositionX(raw->getPositionX() + perFrame); }, 0,
                "move");
    layer->addChild(n);
    return n;
  }

  std::shared_ptr<Layer> layer;
  eng::ButtonPtr ok, hidden;
  eng::ScenarioHooks hooks;
  std::vector<eng::TouchEventType> events;
  // Phases in the order the runner sent them: a press and release without a drag reads 0, 2.
  std::vector<int> touches;
  std::vector<std::string> shots, printed;
  std::string typed;
  int backs = 0;
  double advanced = 0;
  // Empty until the hook is called, so a comparison with false fails both when the script switched
  // the network on and when the hook was never reached.
  std::optional<bool> network;
};

TEST_F(ScenarioRunnerTest, TapsGoThroughTheRealDispatchAtTheNodesCentre) {
  // Three ways to the same spot: by name, by tag, and by fractions of the screen. 0.2083 x 480 is
  // 99.98 and 0.3125 x 320 is 100, the centre of btOk, so each line adds one Ended.
  auto r = run("tap name btOk\ntap tag 8\ntap at 0.2083 0.3125\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(std::count(events.begin(), events.end(), eng::TouchEventType::Ended), 3);
  // A node covered by another cannot be tapped: the cover takes the touch.
  auto cover = eng::Button::create("img/480x320.png");
  cover->setAnchorPoint({0, 0});
  layer->addChild(cover, 5);
  events.clear();
  // The tap still succeeds: the runner asks for a visible node and sends the touch, and does not
  // check which node took it.
  EXPECT_EQ(run("tap name btOk\n").exitCode, 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(ScenarioRunnerTest, TapFailsOnAMissingOrHiddenNodeWhileTapQuestionGoesOn) {
  // `wait 0` takes no time and only pushes the tap to the second line, so that the message proves
  // the line number is counted and not fixed at 1. Other tests here use the same trick.
  auto r = run("wait 0\ntap name btHidden\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message, "line 2: expected a visible node with name btHidden, got none");
  // Neither a hidden node nor an unknown tag stops `tap?`, and the third line shows that commands
  // after a skipped one still run.
  r = run("tap? name btHidden\ntap? tag 99\ntap? name btOk\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(events.back(), eng::TouchEventType::Ended);
}

TEST_F(ScenarioRunnerTest, PressReleaseAndDragSendEveryPhase) {
  EXPECT_EQ(run("press at 0.2083 0.3125\nrelease\n").exitCode, 0);
  EXPECT_EQ(touches, (std::vector<int>{0, 2}));
  EXPECT_EQ(events.back(), eng::TouchEventType::Ended);
  touches.clear();
  // From (0.1, 0.5) to (0.9, 0.5) in 0.5 s. The time of the drag goes through the advance hook, so
  // the steps must add up to 0.5 s, while the press and the lift add none.
  EXPECT_EQ(run("drag 0.1 0.5 0.9 0.5 0.5\n").exitCode, 0);
  ASSERT_EQ(touches.size(), 32u);  // began, 30 moves over 0.5 s, ended
  EXPECT_EQ(touches.front(), 0);
  EXPECT_EQ(touches.back(), 2);
  EXPECT_NEAR(advanced, 0.5, 1e-9);
}

TEST_F(ScenarioRunnerTest, StoreCommandsCompareAsTheKindReads) {
  // A bool answers to both `true` and `1`. The value of qTotalCoin lies far above 2^53, where a
  // double can no longer hold each whole number, so its final 7 survives only if it stays a 64-bit
  // integer from parsing to printing.
  auto r = run(
      "store set kcoin int 500\nstore set flag bool true\nstore set t double 1.5\n"
      "store set name string \"Blade|of dawn\"\nstore set qTotalCoin int 9200000000000000007\n"
      "expect store kcoin 500\nexpect store flag true\nexpect store flag 1\n"
      "expect store t 1.5\nexpect store name \"Blade|of dawn\"\n"
      "print store kcoin\nprint store nothing\ndump store\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(eng::store().getInt("kcoin"), 500);
  EXPECT_EQ(eng::store().getString("name"), "Blade|of dawn");
  EXPECT_EQ(eng::store().getInt64("qTotalCoin"), int64_t{9200000000000000007});
  // The first two entries come from the `print` lines, the other five from `dump`. The dump is
  // ordered by key (flag, kcoin, name, qTotalCoin, t), not by the order of writing, which began
  // with kcoin. A key that was never written prints as such and does not show up in the dump.
  std::vector<std::string> want{
      "kcoin = int 500", "nothing = (never written)",       "flag = bool true",
      "kcoin = int 500", "name = string \"Blade|of dawn\"", "qTotalCoin = int 9200000000000000007",
      "t = double 1.5"};
  EXPECT_EQ(printed, want);

  struct Case {
    const char* script;
    const char* message;
  };
  // The plain form without an operator is stricter than `=`: here 500.0 does not match the int
  // 500, while `store k = 500.0` holds in the comparison table further down. A key never written
  // is not equal to 0 either. The expected text is shown bare and the stored string in quotes.
  const Case cases[] = {
      {"expect store kcoin 501", "line 1: expected kcoin = 501, got int 500"},
      {"expect store kcoin 500.0", "line 1: expected kcoin = 500.0, got int 500"},
      {"expect store flag false", "line 1: expected flag = false, got bool true"},
      {"expect store missing 0", "line 1: expected missing = 0, got a key never written"},
      {"expect store name \"Blade\"",
       "line 1: expected name = Blade, got string \"Blade|of dawn\""},
  };
  // Each script is run alone and without a final newline, so the parser must accept a last line
  // that just ends.
  for (const Case& c : cases) {
    auto f = run(c.script);
    EXPECT_EQ(f.exitCode, 1) << c.script;
    EXPECT_EQ(f.message, c.message);
  }
}

TEST_F(ScenarioRunnerTest, NodeTextAndSceneExpectations) {
  // Disabled but still visible: the script then checks visibility and the enabled state as two
  // separate things on the same node.
  ok->setEnabled(false);
  // btHidden both is hidden and exists, so existence does not depend on visibility; `absent` holds
  // only for a name no node carries.
  auto r = run(
      "expect scene TestLayer\nexpect node btOk visible\nexpect node btHidden hidden\n"
      "expect node btHidden exists\nexpect node nobody absent\nexpect node btOk disabled\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  struct Case {
    const char* script;
    const char* message;
  };
  // The "got" part gives the state found, not just a refusal. A text expectation on a node without
  // text names its kind, here Button, which is a different answer from the one for a node that
  // does not exist.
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
  // `clock advance` adds to the time set before it: 1767225600 + 90000 = 1767315600. The
  // comparison is exact, so the scripted clock must not run on by itself between the script and
  // this line.
  EXPECT_EQ(eng::wallClockNow(), 1767225600 + 90000);
  EXPECT_EQ(network, false);
  // Draws once after the script, then seeds directly with 7 and draws again. The two agree only if
  // `seed 7` reached the same generator and no later command of the script drew a number from it.
  int afterSeed = eng::randomInt(0, 1000000);
  eng::seedRandom(7);
  EXPECT_EQ(eng::randomInt(0, 1000000), afterSeed);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(typed, "Blade");
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png"}));
  auto f = run("screenshot bad.png\n");
  EXPECT_EQ(f.exitCode, 1);
  EXPECT_EQ(f.message,
            "line 1: expected a screenshot written to bad.png, got a failure to write it");
}

TEST_F(ScenarioRunnerTest, PointerTellsWhetherTheFingerIsATouchScreens) {
  // The setting lives in the global input object, so both directions are checked, and the last one
  // leaves it as a mouse.
  EXPECT_EQ(run("pointer touch\n").exitCode, 0);
  EXPECT_TRUE(eng::input().isTouchScreen());
  EXPECT_EQ(run("pointer mouse\n").exitCode, 0);
  EXPECT_FALSE(eng::input().isTouchScreen());
}

TEST_F(ScenarioRunnerTest, PrintLiveCountsTheNodesAndBodiesAliveNow) {
  // Runs the command and reads the two numbers back from the line it printed. The -1 start values
  // make an unread count stand out, and sscanf must report both fields as converted.
  auto counts = [&]() {
    long nodes = -1, bodies = -1;
    EXPECT_EQ(run("print live\n").exitCode, 0);
    EXPECT_EQ(std::sscanf(printed.back().c_str(), "live nodes %ld bodies %ld", &nodes, &bodies), 2)
        << printed.back();
    return std::pair{nodes, bodies};
  };
  // The scene already holds nodes, so later counts are compared with this baseline and not with
  // fixed numbers.
  auto [nodes, bodies] = counts();
  // Three nodes, one of them with a body; then all of them released.
  auto holder = eng::Node::create();
  auto a = eng::Node::create(), b = eng::Node::create();
  b->setPhysicsBody(eng::PhysicsBody::createCircle(5));
  holder->addChild(a);
  holder->addChild(b);
  layer->addChild(holder);
  // With the local pointers gone, `holder` is what keeps a and b. Otherwise they would outlive the
  // tree and the last count could not return to the baseline.
  a.reset();
  b.reset();
  EXPECT_EQ(counts(), (std::pair{nodes + 3, bodies + 1}));
  layer->removeChild(holder);
  // Taking the node out of the layer is not enough: this pointer still owns it and, through it,
  // both children and the body. The reset has to come before the final count.
  holder.reset();
  EXPECT_EQ(counts(), (std::pair{nodes, bodies}));
}

TEST_F(ScenarioRunnerTest, HeldKeysAndButtonsGoDownAndUpAroundTheirFrames) {
  std::vector<std::string> changes;
  hooks.keyChange = [&](const std::string& k, bool down) {
    changes.push_back(k + (down ? " down" : " up"));
  };
  hooks.padChange = [&](const std::string& b, bool down) {
    changes.push_back("pad " + b + (down ? " down" : " up"));
  };
  // Runs no frames and only logs that time was asked for, which puts key changes and time into one
  // ordered list. Since "frames" appears once per hold, the list also fixes that a hold asks for
  // its time in a single call.
  hooks.advance = [&](double s) {
    advanced += s;
    changes.push_back("frames");
  };
  // `press` stays down until its own `release`, so enter brackets the whole hold of left. The two
  // holds ask for 0.5 + 0.25 = 0.75 s; press and release ask for none.
  auto r = run("key press enter\nkey hold left 0.5\nkey release enter\npad hold a 0.25\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(changes, (std::vector<std::string>{"enter down", "left down", "frames", "left up",
                                               "enter up", "pad a down", "frames", "pad a up"}));
  EXPECT_NEAR(advanced, 0.75, 1e-9);
}

TEST_F(ScenarioRunnerTest, AFocusOnWhatATapCannotPressFailsTheCommandItHappenedIn) {
  int calls = 0;
  hooks.focusFault = [&]() -> std::string { return ++calls == 2 ? "btBuy, covered" : ""; };
  auto r = run("wait 1\nwait 1\nwait 1\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message, "line 2: expected the focus on a node a tap can press, got btBuy, covered");
  EXPECT_NEAR(advanced, 2.0, 1e-9) << "nothing runs after the failure";
}

TEST_F(ScenarioRunnerTest, RepeatRunsItsBlockAndStopsAtTheFirstFailure) {
  // Blocks nest and multiply: 3 x 2 x 0.5 s = 3 s.
  auto r = run("repeat 3\n  repeat 2\n    wait 0.5\n  end\nend\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NEAR(advanced, 3.0, 1e-9);
  // The first pass taps once and fails on its second command, so there is one Ended and not five.
  // The message gives the line in the script, however many passes or commands came before.
  // `advanced` keeps the 3 s of the first script because no wait is reached.
  r = run("repeat 5\n  tap name btOk\n  expect node btHidden visible\nend\nwait 10\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message, "line 3: expected btHidden visible, got hidden");
  EXPECT_NEAR(advanced, 3.0, 1e-9) << "nothing runs after the failure";
  EXPECT_EQ(std::count(events.begin(), events.end(), eng::TouchEventType::Ended), 1);
}

TEST_F(ScenarioRunnerTest, RepeatUntilEndsTheBlockAsSoonAsItsConditionHolds) {
  struct Case {
    const char* name;
    int startCoins;      // before the script
    const char* script;  // a timer pays a coin every frame: 30 for each wait 0.5
    double seconds;      // simulated time the script ran
    int code;
  };
  // The condition is read before each pass, never in the middle of one. For 45 coins: 0 runs a
  // pass, 30 runs another, 60 ends it, so 1 s. The 1000 is never reached: 4 x 0.5 s, then the
  // wait, 3 s, and still exit code 0. In the nested case the inner block runs once (0.5 s) in the
  // first outer pass and not at all in the second, plus 2 x 1 s. In the last case the second pass
  // finds 60 coins, not below 50, after 1 s.
  const Case cases[] = {
      {"HoldsAtOnceRunsNoPass", 7, "repeat 10 until store kcoin >= 5\n  wait 0.5\nend\n", 0, 0},
      {"StopsOnThePassThatMadeItHold", 0, "repeat 10 until store kcoin >= 45\n  wait 0.5\nend\n", 1,
       0},
      {"NeverHoldsRunsEveryPassAndGoesOn", 0,
       "repeat 4 until store kcoin >= 1000\n  wait 0.5\nend\nwait 1\n", 3, 0},
      {"NestedInnerEndsOuterGoesOn", 0,
       "repeat 2\n  repeat 10 until store kcoin >= 1\n    wait 0.5\n  end\n  wait 1\nend\n", 2.5,
       0},
      {"AFailureInsideStopsTheScript", 0,
       "repeat 10 until store kcoin >= 100\n  wait 0.5\n  expect store kcoin < 50\nend\nwait 9\n",
       1, 1},
  };
  // The interval of 0 calls this on every frame. The timer stays on the layer through all the
  // cases, which is why each case sets its own start value and clears `advanced`.
  layer->schedule([](float) { eng::store().setInt("kcoin", eng::store().getInt("kcoin", 0) + 1); },
                  0, "pay");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::store().setInt("kcoin", c.startCoins);
    advanced = 0;
    auto r = run(c.script);
    EXPECT_EQ(r.exitCode, c.code) << r.message;
    EXPECT_NEAR(advanced, c.seconds, 1e-9);
  }
}

TEST_F(ScenarioRunnerTest, ABadScriptIsExitTwoAndRunsNothing) {
  // Parsed directly because run() would report the parse error as a failed expectation. The valid
  // `wait 1` before the bad line does not run either: the error is found for the whole script
  // before its first command. Exit code 2 keeps this apart from the 1 of a script that ran and
  // failed.
  auto r = eng::runScenario(eng::parseScenario("wait 1\nfly away\n"), hooks);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.message, "line 2: unknown command \"fly\"");
  EXPECT_EQ(advanced, 0);
}

// --- wait until ---

TEST_F(ScenarioRunnerTest, WaitUntilThatHoldsAtOnceRunsNoFrame) {
  // The condition is checked before any frame is stepped, so even a limit of 0 gets one check and
  // can succeed.
  eng::store().setInt("kcoin", 500);
  uint64_t before = frameNo();
  auto r = run(
      "wait until store kcoin >= 500\nwait until node btOk exists within 0\ntap name btOk\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(frameNo(), before);
  EXPECT_EQ(advanced, 0);
  EXPECT_EQ(events.back(), eng::TouchEventType::Ended) << "the next command ran";
}

TEST_F(ScenarioRunnerTest, WaitUntilStopsOnTheFrameItHolds) {
  // A pine grows on the 40th frame; the store counts it on the 90th.
  layer->scheduleOnce(
      [this](float) {
        auto pine = eng::Node::create();
        pine->setName("pine");
        layer->addChild(pine);
      },
      40.0f / 60, "grow");
  // Counts frames from here on, so the store changes on exactly the 90th one, independent of how a
  // delay in seconds rounds.
  int ticks = 0;
  layer->schedule(
      [&ticks](float) {
        if (++ticks == 90) eng::store().setInt("oak", 3);
      },
      0, "count");
  uint64_t start = frameNo();
  std::vector<uint64_t> seen;
  // Records the frame at which each `print` runs in place of its text. Both numbers count from
  // `start`: the first wait ends at 40 and the second runs 50 frames more, to 90. Had either wait
  // checked less often than every frame, these would come out later.
  hooks.print = [&](const std::string&) { seen.push_back(frameNo() - start); };
  auto r = run(
      "wait until node pine exists within 5\nprint store oak\n"
      "wait until store oak = 3\nprint store oak\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(seen, (std::vector<uint64_t>{40, 90}));
}

TEST_F(ScenarioRunnerTest, WaitUntilTimesOutWithTheLineTheConditionAndTheTimeWaited) {
  struct Case {
    const char* name;
    const char* script;
    const char* message;
    uint64_t frames;
  };
  // The frames are the limit times 60: 0.5 s is 30, 0.25 s is 15, 0.1 s is 6, and a wait without
  // `within` gets 30 s, so 1800. A limit of 0 fails after its one check with no frame run. In the
  // first case the `wait 10` would add 600 frames if the script went on.
  const Case cases[] = {
      {"missing node", "wait 0\nwait until node pine exists within 0.5\nwait 10\n",
       "line 2: expected pine exists within 0.5 s, got no such node after 0.5 s", 30},
      {"store never written", "wait until store oak >= 5 within 0.25\n",
       "line 1: expected oak >= 5 within 0.25 s, got a key never written after 0.25 s", 15},
      {"default limit", "wait until scene MainMenu\n",
       "line 1: expected scene MainMenu within 30 s, got TestLayer after 30 s", 1800},
      {"no frame at all", "wait until node btOk hidden within 0\n",
       "line 1: expected btOk hidden within 0 s, got visible after 0 s", 0},
      {"aligned with a missing node", "wait until aligned btOk spMark 1 within 0.1\n",
       "line 1: expected btOk aligned with spMark to 1 x its width within 0.1 s, got no such node "
       "spMark after 0.1 s",
       6},
  };
  for (const Case& c : cases) {
    uint64_t before = frameNo();
    auto r = run(c.script);
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_EQ(frameNo() - before, c.frames) << c.name << ": nothing runs after the failure";
  }
}

TEST_F(ScenarioRunnerTest, WaitQuestionUntilGoesOnWhenTheTimeIsUp) {
  struct Case {
    const char* name;
    const char* script;
    uint64_t frames;  // run before the tap
  };
  // The frames are measured over the whole script, tap included, so these numbers also show that a
  // tap runs no frame of its own. A missing node counts as a condition that does not hold yet: it
  // uses up the time, 0.25 s or 15 frames, and is no error.
  const Case cases[] = {
      {"never holds", "wait? until store oak >= 5 within 0.5\ntap name btOk\n", 30},
      {"holds at once", "wait? until node btOk visible within 3\ntap name btOk\n", 0},
      {"missing node", "wait? until aligned btOk spMark 0.1 within 0.25\ntap name btOk\n", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that the last event checked below belongs to this case's tap.
    events.clear();
    uint64_t before = frameNo();
    auto r = run(c.script);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(frameNo() - before, c.frames);
    EXPECT_EQ(events.back(), eng::TouchEventType::Ended) << "the next line ran";
  }
  // It holds on the frame the condition does, as `wait until` would.
  eng::store().setInt("kcoin", 0);
  // The delay of half a second is about 30 frames. The bounds allow one frame either way for
  // rounding, and stay far from the 300 frames of the full 5 s limit.
  layer->scheduleOnce([](float) { eng::store().setInt("kcoin", 9); }, 0.5f, "pay");
  uint64_t before = frameNo();
  EXPECT_EQ(run("wait? until store kcoin >= 9 within 5\n").exitCode, 0);
  EXPECT_LE(frameNo() - before, 31u);
  EXPECT_GE(frameNo() - before, 29u);
}

TEST_F(ScenarioRunnerTest, AlignedHoldsExactlyOnTheFramesWhereTheNodesLineUp) {
  // A pointer sweeps 7 units a frame from x = 0 towards a mark 10 wide at x = 98: within 0.1 of
  // the mark's width (1 unit) only at frame 14 (x = 98); frames 13 and 15 are 7 away.
  auto pointer = mover("spPointer", 0, 7, {4, 4});
  auto mark = mover("spMark", 98, 0, {10, 10});
  uint64_t start = frameNo();
  std::vector<std::pair<uint64_t, float>> taps;
  // This hook does not pass the touch on: only the frame and the pointer's place at the press
  // matter, and the node tapped has no listener.
  hooks.touch = [&](int phase, eng::Vec2) {
    if (phase == 0) taps.push_back({frameNo() - start, pointer->getPositionX()});
  };
  auto r = run("wait until aligned spPointer spMark 0.1 within 1\ntap name spMark\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].first, 14u) << "the tap lands on the frame the condition held";
  EXPECT_FLOAT_EQ(taps[0].second, 98);

  // Past it, the pointer never lines up again: the wait fails, having stepped every frame.
  r = run("wait 0.0166666667\nwait until aligned spPointer spMark 0.1 within 0.5\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message,
            "line 2: expected spPointer aligned with spMark to 0.1 x its width within 0.5 s, got "
            "217 apart, width 10 after 0.5 s");

  // Both moving, towards each other: 2 units a frame from 0 and 1 unit a frame back from 300,
  // the second 40 wide scaled by 0.5 (20 displayed): within 0.2 x 20 = 4 when |3t - 300| <= 4,
  // from frame 99 (3 apart) to frame 101 (3 apart); frame 98 is 6 apart, frame 102 is 6.
  auto a = mover("a", 0, 2, {4, 4});
  auto b = mover("b", 300, -1, {40, 10});
  b->setScale(0.5f);
  // Taken again because these two start moving only now; the frame numbers in the comment above
  // count from here.
  start = frameNo();
  std::vector<uint64_t> held;
  // The first wait runs to frame 99. Stepping one frame between waits gives 100 and 101, where the
  // condition holds at once and the wait adds no frame. The last step leads to frame 102, where
  // the next wait begins.
  for (int i = 0; i < 3; ++i) {
    r = run("wait until aligned a b 0.2 within 4\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    held.push_back(frameNo() - start);
    run("wait 0.0166666667\n");  // one frame on
  }
  EXPECT_EQ(held, (std::vector<uint64_t>{99, 100, 101}));
  r = run("wait until aligned a b 0.2 within 1\n");
  EXPECT_EQ(r.exitCode, 1) << "frame 102 on, they only draw apart";
}

// --- comparisons ---

struct CompareCase {
  const char* name;
  const char* setup;   // a store set line
  const char* expect;  // the condition after "expect "
  bool holds;
};
// GoogleTest finds this by argument type and prints the row's name; without it a failing row would
// be shown as the raw bytes of the struct. It has to stay in the namespace of CompareCase to be
// found.
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

// With two labels to compare: a number and a name.
class ScenarioCompareTest : public ScenarioRunnerTest,
                            public ::testing::WithParamInterface<CompareCase> {
 protected:
  void SetUp() override {
    ScenarioRunnerTest::SetUp();
    // One text that reads as a number and one that does not, so that the label rows reach both
    // kinds of comparison.
    for (auto [name, text] : {std::pair{"lbCoin", "1500"}, std::pair{"lbName", "Blade of dawn"}}) {
      auto label = eng::Label::create(text, "fonts/none.ttf", 12);
      label->setName(name);
      layer->addChild(label);
    }
  }
};

TEST_P(ScenarioCompareTest, HoldsOrFails) {
  const CompareCase& c = GetParam();
  // Both lines run as one script. A row expected to fail must give exit code 1, so a mistyped row
  // does not pass by accident: it would be a parse error, which run() reports.
  auto r = run(std::string(c.setup) + "\nexpect " + c.expect + "\n");
  EXPECT_EQ(r.exitCode, c.holds ? 0 : 1) << r.message;
}

// If both sides read as numbers they compare as numbers, otherwise as text. So 100 < 99 fails,
// though as text "100" sorts first, while "12a" < 9 holds because '1' sorts before '9'. Whole
// numbers compare exactly over the 64-bit range. Doubles allow a tiny difference:
// 0.30000000000000004 equals 0.3, yet half a second apart near 1767225600 is unequal. A key never
// written fails every comparison, `!=` too, and only `absent` holds. A pattern must match the
// whole value. Counts include hidden nodes.
const CompareCase kCompare[] = {
    // numbers as numbers
    {"IntEqual", "store set k int 500", "store k = 500", true},
    {"IntEqualDecimal", "store set k int 500", "store k = 500.0", true},
    {"IntEqualOther", "store set k int 500", "store k = 501", false},
    {"IntNotEqual", "store set k int 500", "store k != 501", true},
    {"IntNotEqualSame", "store set k int 500", "store k != 500", false},
    {"IntLess", "store set k int 99", "store k < 100", true},
    {"IntLessNotTextual", "store set k int 100", "store k < 99", false},
    {"IntLessEqual", "store set k int 100", "store k <= 100", true},
    {"IntLessEqualAbove", "store set k int 101", "store k <= 100", false},
    {"IntGreater", "store set k int 10", "store k > 9", true},
    {"IntGreaterSame", "store set k int 10", "store k > 10", false},
    {"IntGreaterEqual", "store set k int -3", "store k >= -3", true},
    {"IntGreaterEqualBelow", "store set k int -4", "store k >= -3", false},
    {"IntMatches", "store set k int 507", "store k ~ \"5\\d7\"", true},
    {"IntMatchesWhole", "store set k int 5070", "store k ~ \"5\\d7\"", false},
    {"IntLargestExact", "store set k int 2147483647", "store k != 2147483646", true},
    // Past 2^53 two neighbours are one double: they still compare as whole numbers.
    {"Int64Equal", "store set k int 9200000000000000001", "store k = 9200000000000000001", true},
    {"Int64NotItsNeighbour", "store set k int 9200000000000000001", "store k = 9200000000000000000",
     false},
    {"Int64Greater", "store set k int 9200000000000000001", "store k > 9200000000000000000", true},
    {"Int64LessEqual", "store set k int 9200000000000000001", "store k <= 9200000000000000000",
     false},
    {"Int64AbovePlainTwoToThe31", "store set k int 2147483648", "store k > 2147483647", true},
    {"Int64Max", "store set k int 9223372036854775807", "store k >= 9223372036854775807", true},
    {"Int64Min", "store set k int -9223372036854775808", "store k < -9223372036854775807", true},
    {"Int64PlainForm", "store set k int 9200000000000000001", "store k 9200000000000000001", true},
    {"Int64PlainFormNeighbour", "store set k int 9200000000000000001",
     "store k 9200000000000000002", false},
    {"DoubleEqual", "store set k double 1.5", "store k = 1.50", true},
    {"DoubleSum", "store set k double 0.30000000000000004", "store k = 0.3", true},
    {"DoubleTimeApart", "store set k double 1767225600.5", "store k = 1767225600", false},
    {"DoubleLess", "store set k double 2.25", "store k < 2.5", true},
    {"DoubleGreaterEqual", "store set k double 2.25", "store k >= 2.5", false},
    {"DoubleMatches", "store set k double 0.1", "store k ~ \"0\\.1\"", true},
    {"BoolAsNumber", "store set k bool true", "store k = 1", true},
    {"BoolAsText", "store set k bool false", "store k = false", true},
    {"BoolNotEqual", "store set k bool false", "store k != true", true},
    {"BoolGreater", "store set k bool true", "store k > 0", true},
    {"StringNumeric", "store set k string \"12\"", "store k > 9", true},
    {"StringNumericEqual", "store set k string \"12\"", "store k = 12.0", true},
    // text as text
    {"TextEqual", "store set k string \"Blade\"", "store k = Blade", true},
    {"TextEqualCase", "store set k string \"Blade\"", "store k = blade", false},
    {"TextNotEqual", "store set k string \"Blade\"", "store k != Sword", true},
    {"TextLess", "store set k string \"apple\"", "store k < banana", true},
    {"TextLessNotNumeric", "store set k string \"12a\"", "store k < 9", true},
    {"TextLessEqual", "store set k string \"b\"", "store k <= b", true},
    {"TextGreater", "store set k string \"b\"", "store k > ab", true},
    {"TextGreaterEqual", "store set k string \"a\"", "store k >= b", false},
    {"TextMatches", "store set k string \"1|2|3\"", "store k ~ \"(\\d\\|)*\\d\"", true},
    {"TextMatchesPart", "store set k string \"1|2|x\"", "store k ~ \"(\\d\\|)*\\d\"", false},
    {"TextNanIsText", "store set k string \"nan\"", "store k = nan", true},
    {"TextInfNotNumber", "store set k string \"inf\"", "store k > 5", true},
    // absent
    {"AbsentNeverWritten", "wait 0", "store oak absent", true},
    {"AbsentWritten", "store set oak int 0", "store oak absent", false},
    {"CompareNeverWritten", "wait 0", "store oak != 5", false},
    // labels
    {"LabelNumberEqual", "wait 0", "text lbCoin = \"1500\"", true},
    {"LabelNumberGreater", "wait 0", "text lbCoin > \"999\"", true},
    {"LabelNumberLess", "wait 0", "text lbCoin < \"999\"", false},
    {"LabelTextLess", "wait 0", "text lbName < \"Blade of dusk\"", true},
    {"LabelTextNotEqual", "wait 0", "text lbName != \"Blade of dawn\"", false},
    {"LabelTextGreaterEqual", "wait 0", "text lbName >= \"Blade\"", true},
    {"LabelTextMatches", "wait 0", "text lbName ~ \"Blade of \\w+\"", true},
    // counts
    {"CountEqual", "wait 0", "count btOk = 1", true},
    {"CountTagGreater", "wait 0", "count tag 8 > 0", true},
    {"CountHiddenCounts", "wait 0", "count btHidden = 1", true},
    {"CountNone", "wait 0", "count nobody >= 1", false},
};

// GoogleTest needs these names unique and made of letters and digits only, so new rows must keep
// `name` to that form. They let one row be run by name, as in
// Operators/ScenarioCompareTest.HoldsOrFails/IntEqual.
std::string compareName(const ::testing::TestParamInfo<CompareCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Operators, ScenarioCompareTest, ::testing::ValuesIn(kCompare), compareName);

TEST_F(ScenarioRunnerTest, ComparisonMessagesSayWhatWasExpectedAndWhatWasThere) {
  // The text holds a real newline. In the message it has to come out as a backslash and an n, so
  // that a failure stays on one line.
  auto label = eng::Label::create("Level 2\nDamage 30", "fonts/none.ttf", 12);
  label->setName("lbLevel");
  layer->addChild(label);
  eng::store().setInt("kcoin", 300);
  struct Case {
    const char* script;
    const char* message;
  };
  // What was found depends on the kind of check: a typed value for a key, quoted text for a label,
  // a bare number for a count. For a count, no node at all is simply 0, while for a text it is "no
  // such node".
  const Case cases[] = {
      {"expect store kcoin >= 500", "line 1: expected kcoin >= 500, got int 300"},
      {"expect store kcoin absent", "line 1: expected kcoin absent, got int 300"},
      {"expect store oak < 5", "line 1: expected oak < 5, got a key never written"},
      {"expect text lbLevel ~ \"Level 3.*\"",
       "line 1: expected lbLevel ~ \"Level 3.*\", got \"Level 2\\nDamage 30\""},
      {"expect text lbNone = \"1\"", "line 1: expected lbNone = \"1\", got no such node"},
      {"expect count tag 8 > 1", "line 1: expected count tag 8 > 1, got 1"},
      {"expect count slime != 0", "line 1: expected count slime != 0, got 0"},
  };
  for (const Case& c : cases) {
    auto r = run(c.script);
    EXPECT_EQ(r.exitCode, 1) << c.script;
    EXPECT_EQ(r.message, c.message);
  }
}

TEST_F(ScenarioRunnerTest, PatternsMatchTheWholeTextNewlinesIncluded) {
  auto label = eng::Label::create("Fire gem\nLevel: 3\nFire damage: 30 %", "fonts/none.ttf", 12);
  label->setName("lbGemInfo");
  layer->addChild(label);
  eng::store().setString("kName", "line one\nline two");
  struct Case {
    const char* name;
    const char* expect;
    bool holds;
  };
  // The backslashes are doubled for C++: the script itself reads \w+ and \n. A dot does not match
  // a newline, so `Fire gem.*` ends at the first line and fails on the rest, while [\s\S] takes
  // newlines too and reaches the final "30 %".
  const Case cases[] = {
      {"every line spelled out", "text lbGemInfo ~ \"\\w+ gem\\nLevel: \\d+\\n.*: \\d+ %\"", true},
      {"first line alone is not the whole", "text lbGemInfo ~ \"Fire gem\"", false},
      {"dot stops at a newline", "text lbGemInfo ~ \"Fire gem.*\"", false},
      {"any character class crosses lines", "text lbGemInfo ~ \"Fire gem[\\s\\S]*30 %\"", true},
      {"a middle line alone is not the whole", "text lbGemInfo ~ \"Level: 3\"", false},
      {"stored text across lines", "store kName ~ \"line one\\nline \\w+\"", true},
      {"stored text needs its newline", "store kName ~ \"line one line two\"", false},
  };
  for (const Case& c : cases) {
    auto r = run(std::string("expect ") + c.expect + "\n");
    EXPECT_EQ(r.exitCode, c.holds ? 0 : 1) << c.name << ": " << r.message;
  }
}

TEST_F(ScenarioRunnerTest, PatternsMatchLongStoredListsWithoutExhaustingTheStack) {
  // A katana list of a long game: the library recurses per character, deeper than the stack.
  auto list = [](size_t bytes) {
    std::string s;
    for (int i = 1; s.size() < bytes; ++i) s += std::to_string(i) + "|";
    s.pop_back();
    return s;
  };
  struct Case {
    const char* name;
    size_t bytes;
    const char* pattern;
    int code;
  };
  // 200000 bytes lie below the limit of 262144, so these texts really are matched. The last case
  // must come back as an ordinary failure, although the text can only be refused after its numbers
  // have been tried against the group.
  const Case cases[] = {
      {"short, inline", 1000, "(\\d+\\|)*\\d+", 0},
      {"long, groups", 200000, "(\\d+\\|)*\\d+", 0},
      {"long, any", 200000, ".*", 0},
      {"long, no match", 200000, "(\\d+\\|)*x", 1},
  };
  for (const Case& c : cases) {
    eng::store().setString("kListID", list(c.bytes));
    auto r = run(std::string("expect store kListID ~ \"") + c.pattern + "\"\n");
    EXPECT_EQ(r.exitCode, c.code) << c.name << ": " << r.message;
  }
  // Above the limit the text is refused before matching: `.*` would accept it, yet the command
  // fails, and the message gives both sizes so the cause is not mistaken for a pattern that does
  // not fit.
  eng::store().setString("kListID", std::string(300000, '1'));
  auto r = run("expect store kListID ~ \".*\"\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(
      r.message,
      "line 1: expected kListID ~ .*, got a text of 300000 bytes, more than ~ matches (262144)");
}

TEST_F(ScenarioRunnerTest, CountSeesNodesBeingRemovedUntilTheyAreGone) {
  // Three slimes; one fades for half a second and then removes itself, one is hidden.
  std::vector<eng::NodePtr> slimes;
  for (int i = 0; i < 3; ++i) {
    auto slime = eng::Node::create();
    slime->setName("slime");
    slime->setTag(5);
    layer->addChild(slime);
    slimes.push_back(slime);
  }
  slimes[1]->setVisible(false);
  // The fade takes 30 frames. The check after 0.25 s, at frame 15, falls in the middle of it and
  // must still find three; only the removal at its end lowers the count.
  slimes[0]->runAction(eng::sequence(eng::fadeOut(0.5f), eng::removeSelf()));
  uint64_t start = frameNo();
  auto r = run(
      "expect count slime = 3\nwait 0.25\nexpect count tag 5 = 3\n"
      "wait until count slime < 3 within 2\nexpect count tag 5 = 2\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  // Includes the 15 frames of the first wait, so the node left the scene at frame 30 or 31 counted
  // from the start of its fade.
  uint64_t gone = frameNo() - start;
  EXPECT_GE(gone, 30u) << "counted while fading";
  EXPECT_LE(gone, 31u);
  EXPECT_EQ(slimes[0]->getParent(), nullptr);

  // Removed during a frame, it no longer counts once that frame is over.
  slimes[2]->runAction(eng::callFunc([&] { slimes[2]->removeFromParent(); }));
  run("wait 0.0166666667\n");
  r = run("expect count slime = 1\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

// --- drags and taps on nodes ---

TEST_F(ScenarioRunnerTest, ADragAcrossThreeButtonsPressesMovesEveryFrameAndReleases) {
  // Three buttons in a row on a fresh layer; the drag starts on the first, crosses the second
  // and lifts over the third.
  layer->removeAllChildren();
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    auto star = eng::Button::create("img/40x40.png");
    star->setName("star" + std::to_string(i));
    star->setPosition(100 + 100 * i, 160);
    star->addTouchEventListener([&log, i](eng::Node*, eng::TouchEventType t) {
      // Indexed by the value of the touch event, so the order must follow the enum: began, moved,
      // ended, cancelled.
      static const char* names[] = {"began", "moved", "ended", "cancelled"};
      log.push_back("star" + std::to_string(i) + " " + names[static_cast<int>(t)]);
    });
    layer->addChild(star);
  }
  std::vector<std::pair<int, eng::Vec2>> sent;
  std::vector<uint64_t> moveFrames;
  uint64_t start = frameNo();
  hooks.touch = [&](int phase, eng::Vec2 p) {
    sent.push_back({phase, p});
    if (phase == 1) moveFrames.push_back(frameNo() - start);
    if (phase == 0) eng::input().touchBegan(p);
    else if (phase == 1) eng::input().touchMoved(p);
    else eng::input().touchEnded(p);
  };
  auto r = run("drag name star0 name star2 0.5\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;

  ASSERT_EQ(sent.size(), 32u) << "a press, 30 moves (one a frame), a release";
  EXPECT_EQ(sent.front().first, 0);
  EXPECT_EQ(sent.front().second, (eng::Vec2{100, 160}));
  EXPECT_EQ(sent.back().first, 2);
  EXPECT_EQ(sent.back().second, (eng::Vec2{300, 160}));
  // Each step runs a frame and then moves, so move i comes at frame i and x = 100 + 200 x i / 30:
  // 106.67 for the first, 200 for the 15th. The 30th is already at 300, and the release repeats
  // that point.
  for (size_t i = 1; i + 1 < sent.size(); ++i) {
    EXPECT_EQ(sent[i].first, 1);
    EXPECT_NEAR(sent[i].second.x, 100 + 200.0f * float(i) / 30, 1e-3) << "move " << i;
    EXPECT_FLOAT_EQ(sent[i].second.y, 160);
    EXPECT_EQ(moveFrames[i - 1], i) << "one move after each frame";
  }
  EXPECT_EQ(sent[15].second.x, 200) << "the line crosses the middle star's centre";
  // The first star took the press, heard every move, and was cancelled by the lift elsewhere.
  ASSERT_EQ(log.size(), 32u);
  EXPECT_EQ(log.front(), "star0 began");
  // The middle star is crossed but hears nothing: the node that took the press keeps the touch
  // until the lift.
  for (size_t i = 1; i + 1 < log.size(); ++i) EXPECT_EQ(log[i], "star0 moved");
  EXPECT_EQ(log.back(), "star0 cancelled");

  // Dragged from a star back onto itself, it ends there.
  log.clear();
  // Both ends are the same point, so the lift is over the star that took the press, and it hears
  // Ended where a lift elsewhere gave cancelled.
  EXPECT_EQ(run("drag name star1 name star1 0.1\n").exitCode, 0);
  EXPECT_EQ(log.back(), "star1 ended");
}

TEST_F(ScenarioRunnerTest, DragAndTapOnMissingNodes) {
  struct Case {
    const char* script;
    int code;
    const char* message;
  };
  // Both ends are looked up before anything is sent. With btOk present and the target not, a press
  // sent first would leave a finger down on btOk, so the checks below ask for no touch and no time
  // at all.
  const Case cases[] = {
      {"drag name btOk name star 0.2\n", 1,
       "line 1: expected a visible node with name star, got none"},
      {"drag name star name btOk 0.2\n", 1,
       "line 1: expected a visible node with name star, got none"},
      {"wait 0\ndrag tag 99 name btOk 0.2\n", 1,
       "line 2: expected a visible node with tag 99, got none"},
      {"drag name btHidden name btOk 0.2\n", 1,
       "line 1: expected a visible node with name btHidden, got none"},
      {"tap name star\n", 1, "line 1: expected a visible node with name star, got none"},
      {"drag? name btOk name star 0.2\ndrag? name star name btOk 0.2\ntap? name star\n", 0, ""},
  };
  for (const Case& c : cases) {
    touches.clear();
    auto r = run(c.script);
    EXPECT_EQ(r.exitCode, c.code) << c.script;
    EXPECT_EQ(r.message, c.message) << c.script;
    EXPECT_TRUE(touches.empty()) << c.script << ": no touch for a missing node";
    EXPECT_EQ(advanced, 0) << c.script << ": no time for a missing node";
  }
  // `touches` is still empty from the last case. 0.2 s is 12 frames, so 12 moves with a press and
  // a release make 14.
  EXPECT_EQ(run("drag? name btOk name backdrop 0.2\n").exitCode, 0);
  EXPECT_EQ(touches.size(), 14u) << "with both there, drag? drags";
}

TEST_F(ScenarioRunnerTest, TapReachesANodeThatIsNotAButtonAtItsCentreClampedOnScreen) {
  // A slime half off the right edge and one below the bottom: scene listeners get the touch.
  auto slime = eng::Node::create();
  slime->setName("slime");
  slime->setContentSize({40, 20});
  slime->setAnchorPoint({0.5f, 0.5f});
  // The slime's centre at x = 490 lies 10 past the right edge, so the touch is expected at 480.
  // The other node keeps the default anchor: its centre is 10 right of and above its position, at
  // (210, -40), and is brought up to y = 0.
  slime->setPosition(490, 100);
  layer->addChild(slime, 9);
  auto low = eng::Node::create();
  low->setTag(77);
  low->setContentSize({20, 20});
  low->setPosition(200, -50);
  layer->addChild(low, 9);
  layer->removeChild(ok);
  std::vector<eng::Vec2> began;
  // Listens on the scene, since neither target is a button that would hear its own touch.
  // Returning true claims the touch.
  scene->addTouchListener({.began =
                               [&](const eng::Touch& t) {
                                 began.push_back(t.location);
                                 return true;
                               },
                           .owner = layer});
  // The backdrop button takes touches: hide it so the listener is reached.
  layer->getChildByName("backdrop")->setVisible(false);
  auto r = run("tap name slime\ntap tag 77\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(began, (std::vector<eng::Vec2>{{480, 100}, {210, 0}}));
}

// A battlefield: slimes named by their records, a dead one, and a katana to steer from.
class ScenarioNearestTest : public ScenarioRunnerTest {
 protected:
  void SetUp() override {
    ScenarioRunnerTest::SetUp();
    // With btOk out of the layer and the backdrop hidden, no button is left to take a tap before
    // the scene's listener does.
    layer->removeChild(ok);
    layer->getChildByName("backdrop")->setVisible(false);  // let the scene listener hear taps
    scene->addTouchListener({.began =
                                 [this](const eng::Touch& t) {
                                   began.push_back(t.location);
                                   return true;
                                 },
                             .owner = layer});
    katana = blob("btMainKata", 100, 100, 7);
  }
  // The centred anchor makes the node's position its tap point, so a test can compare `began` with
  // the very coordinates it passed here. All of them share z-order 9, which leaves the order of
  // adding to decide which is on top.
  eng::NodePtr blob(const std::string& name, float x, float y, int tag = 0) {
    auto n = eng::Node::create();
    n->setName(name);
    n->setTag(tag);
    n->setContentSize({20, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(x, y);
    layer->addChild(n, 9);
    return n;
  }
  eng::NodePtr katana;
  std::vector<eng::Vec2> began;
};

TEST_F(ScenarioNearestTest, TapsTheMatchingNodeNearestTheReference) {
  blob("3|6|27|27", 400, 300);
  blob("1|2|9|9", 180, 140);                       // the nearest live slime
  blob("dead", 110, 110);                          // nearer, but its name does not match
  blob("2|4|18|18", 120, 100)->setVisible(false);  // nearer, but hidden
  blob("0|0|0|0", 300, 50);
  // From the katana at (100, 100), the slime at (180, 140) is 89.4 away, the one at (300, 50)
  // 206.2 and the one at (400, 300) 360.6. The two nodes closer than that, at 14.1 and 20, must be
  // ruled out by name and visibility before distances are compared.
  auto r = run("tap nearest name ~ \"[0-9]+\\|.*\" to name btMainKata\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(began, (std::vector<eng::Vec2>{{180, 140}}));
  // The katana moves; the same line now picks another slime. By tag the same.
  katana->setPosition(310, 60);
  r = run("tap nearest name ~ \"[0-9]+\\|.*\" to tag 7\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(began.back(), (eng::Vec2{300, 50}));
}

TEST_F(ScenarioNearestTest, TheReferenceItselfNeverCountsAndEqualDistancesGoToTheTopMost) {
  // The reference now matches the pattern itself and would win at distance 0 if it were not left
  // out. k2 and k3 are both 50 away, and k3 was added later, so it lies on top and is chosen.
  katana->setName("k1");
  blob("k2", 150, 100);  // as near as the next one, added first: below it
  blob("k3", 50, 100);
  auto r = run("tap nearest name ~ \"k[0-9]\" to name k1\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(began, (std::vector<eng::Vec2>{{50, 100}}));
}

TEST_F(ScenarioNearestTest, MissingTargetsOrReferenceFailTapAndAreSkippedByTapQuestion) {
  struct Case {
    const char* name;
    const char* script;
    int code;
    const char* message;
  };
  // The message names whichever part was not found: the pattern when no node fits it, the
  // reference when that is gone. For the second kind "dead" does exist, so only the reference can
  // be the cause.
  const Case cases[] = {
      {"NoMatch", "tap nearest name ~ \"[0-9]+\\|.*\" to name btMainKata\n", 1,
       "line 1: expected a visible node with name ~ \"[0-9]+\\|.*\", got none"},
      {"NoReference", "wait 0\ntap nearest name ~ \"dead\" to name btGone\n", 1,
       "line 2: expected a visible node with name btGone, got none"},
      {"NoReferenceTag", "tap nearest name ~ \"dead\" to tag 99\n", 1,
       "line 1: expected a visible node with tag 99, got none"},
      {"PatternWithoutMatch", "tap name ~ \"s[0-9]\"\n", 1,
       "line 1: expected a visible node with name ~ \"s[0-9]\", got none"},
      {"Optional",
       "tap? nearest name ~ \"[0-9]+\\|.*\" to name btMainKata\n"
       "tap? nearest name ~ \"dead\" to name btGone\ntap? name ~ \"s[0-9]\"\n",
       0, ""},
  };
  blob("dead", 110, 110);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    touches.clear();
    auto r = run(c.script);
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_EQ(r.message, c.message);
    EXPECT_TRUE(touches.empty()) << "no touch without a target";
  }
}

TEST_F(ScenarioRunnerTest, TapByANamePatternPicksTheTopMostMatchThatTakesTouches) {
  auto pine = eng::Button::create("img/10x10.png");
  pine->setName("pine");
  pine->setPosition(300, 200);
  int pinePresses = 0;
  pine->addTouchEventListener([&](eng::Node*, eng::TouchEventType t) {
    if (t == eng::TouchEventType::Ended) ++pinePresses;
  });
  layer->addChild(pine, 3);
  auto oakLabel = eng::Node::create();  // above the pine, but takes no touch
  oakLabel->setName("oak");
  oakLabel->setContentSize({10, 10});
  oakLabel->setPosition(50, 50);
  layer->addChild(oakLabel, 4);
  // Two nodes fit `pine|oak`, and the upper one is passed over because it takes no touch. For
  // `bt.*` both btOk and btHidden fit, and the hidden one is left out although its z-order is
  // higher.
  auto r = run("tap name ~ \"pine|oak\"\ntap name ~ \"bt.*\"\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(pinePresses, 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), eng::TouchEventType::Ended), 1)
      << "btOk, the visible match that takes touches (btHidden is hidden)";
  // The whole name must match: "pin" alone is no match.
  r = run("tap? name ~ \"pin\"\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(pinePresses, 1);
}

TEST_F(ScenarioRunnerTest, ATouchDroppedDuringASceneChangeIsLoggedWithItsLine) {
  std::vector<std::string> lines;
  // Keeps only what the runner itself logs; other modules may write during the scene change and
  // would upset the exact comparison below.
  eng::setLogSink([&](eng::LogLevel, const std::string& module, const std::string& message) {
    if (module == "scenario") lines.push_back(message);
  });
  auto next = eng::Scene::create();
  auto nextLayer = std::make_shared<Layer>();
  next->addChild(nextLayer);
  eng::director().replaceScene(next, eng::Transition::fade(0.5f));
  // The first tap comes 0.1 s into a fade of 0.5 s and is dropped, with a log line but no failure.
  // By the second, 0.6 s have passed and the fade is over, so it must add no line.
  auto r = run("wait 0.1\ntap at 0.5 0.5\nwait 0.5\ntap at 0.5 0.5\n");
  // The sink refers to the local `lines`, so it is taken away before the function ends; a later
  // log call would otherwise write to a vector that no longer exists.
  eng::setLogSink(nullptr);
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "line 2: a touch during a scene change is ignored, as a player's would be"}));
}

// --- record ---

class ScenarioRecordTest : public ScenarioRunnerTest {
 protected:
  void SetUp() override {
    ScenarioRunnerTest::SetUp();
    dir = tmp_.path();
    hooks.recordPath = (dir / "run.csv").string();
    // Simulated time from the director's frame count, so a row's time depends only on the frames
    // run and can be predicted to the last digit. It does not start at 0, hence `start`.
    hooks.now = [this] { return double(frameNo()) / 60; };
    start = frameNo();
  }
  void TearDown() override { ScenarioRunnerTest::TearDown(); }
  std::string csv() const {
    // Read as binary so that line ends are compared just as they were written.
    std::ifstream in(hooks.recordPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The simulated time as record writes it.
  std::string at(uint64_t framesFromStart) const {
    // Uses the same sum and the same three decimals as the rows. 60 frames after the start gives a
    // time 1.000 s later, up to the rounding of the third decimal.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(start + framesFromStart) / 60);
    return buf;
  }
  testsupport::TempFolder tmp_;
  std::filesystem::path dir;
  uint64_t start = 0;
};

TEST_F(ScenarioRecordTest, RowsOfTimeAndValuesWithAHeaderWheneverTheKeysChange) {
  auto r = run(
      "record kcoin kcash\n"
      "store set kcoin int 500\nstore set kcash int -3\nwait 1\n"
      "record kcoin kcash\n"
      "store set flag bool true\nstore set t double 0.1\nstore set name string \"Blade, \\\"dawn\\\"\"\n"
      "wait 0.5\n"
      "record flag t name kcoin\n"
      "record kcoin kcash\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  // The second `record kcoin kcash` has the same keys and adds just a row; the change to other
  // keys writes a header, and so does the change back. A bool is written as 1. The name holds a
  // comma and quotes, so it is enclosed in quotes and its own are doubled, as usual in CSV.
  EXPECT_EQ(csv(), "time,kcoin,kcash\n" + at(0) + ",,\n" +  // never written: empty
                       at(60) + ",500,-3\n" + "time,flag,t,name,kcoin\n" + at(90) +
                       ",1,0.1,\"Blade, \"\"dawn\"\"\",500\n" + "time,kcoin,kcash\n" + at(90) +
                       ",500,-3\n");
}

TEST_F(ScenarioRecordTest, AnExistingFileGetsRowsAfterItsLastHeader) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  // What counts is the last header in the file: an earlier one with the same keys does not help,
  // because rows after the later header would be read under its columns. A last line without its
  // newline is ended first, so the new row does not run on from the broken one.
  const Case cases[] = {
      {"same keys: no second header", "time,kcoin\n1.000,7\n",
       "time,kcoin\n1.000,7\n" + at(0) + ",9\n"},
      {"other keys: a header first", "time,kcash\n1.000,7\n",
       "time,kcash\n1.000,7\ntime,kcoin\n" + at(0) + ",9\n"},
      {"an earlier header of these keys", "time,kcoin\n1.000,7\ntime,kcash\n2.000,1\n",
       "time,kcoin\n1.000,7\ntime,kcash\n2.000,1\ntime,kcoin\n" + at(0) + ",9\n"},
      {"a last line cut short", "time,kcoin\n1.000,", "time,kcoin\n1.000,\n" + at(0) + ",9\n"},
      {"empty", "", "time,kcoin\n" + at(0) + ",9\n"},
  };
  eng::store().setInt("kcoin", 9);
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the script opens it. Truncating drops the rows of the case before.
    std::ofstream(hooks.recordPath, std::ios::binary | std::ios::trunc) << c.before;
    auto r = run("record kcoin\n");
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.message;
    EXPECT_EQ(csv(), c.after) << c.name;
  }
}

TEST_F(ScenarioRecordTest, WithoutAFileTheRunFailsAtThatLine) {
  // The lack of a file is noticed only when `record` is reached, not at the start: the 0.5 s wait
  // before it has run its 30 frames, and the 1 s wait after it has not.
  hooks.recordPath.clear();
  auto r = run("wait 0.5\nrecord kcoin\nwait 1\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message, "line 2: expected --record FILE for record, got no --record");
  EXPECT_EQ(frameNo() - start, 30u) << "nothing runs after it";

  // The folder "gone" is not created, so opening the file fails and the system's own error text
  // ends up in the message.
  hooks.recordPath = (dir / "gone" / "run.csv").string();
  r = run("record kcoin\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message, "line 1: expected a row written to " + hooks.recordPath +
                           ", got No such file or directory");
}

// --- the platform's headless clock under the runner ---

TEST(ScenarioFrameStep, OneFrameOfTimeStepsTheHeadlessClockByExactlyOneFrame) {
  // This test does not use the fixture, so it clears the director itself before and after, and
  // turns the log's quiet mode off again at the end.
  eng::director().reset();
  eng::setLogQuiet(true);
  eng::Platform platform;
  ASSERT_TRUE(platform.init({.headless = true, .rememberWindow = false}));
  eng::director().runWithScene(eng::Scene::create());
  // Odd remainders first: a frame's time must still run one frame, never none and never two.
  const double remainders[] = {0, 0.004, 0.0166, 0.01666666, 0.009, 1.0 / 60 * 0.999999};
  for (double rest : remainders) {
    // Less than a frame in itself, but it adds to whatever is left over from the round before and
    // may complete a frame. That is why the count is read anew inside the loop.
    platform.advance(rest);
    // 600 steps are ten simulated seconds for each remainder. A step only slightly too long or too
    // short would add up over that many and sooner or later give two frames or none.
    for (int i = 0; i < 600; ++i) {
      uint64_t before = platform.frameCount();
      platform.advance(eng::kScenarioFrameSeconds);
      ASSERT_EQ(platform.frameCount(), before + 1)
          << "after a remainder of " << rest << ", step " << i;
    }
  }
  platform.shutdown();
  eng::director().reset();
  eng::setLogQuiet(false);
}

}  // namespace
