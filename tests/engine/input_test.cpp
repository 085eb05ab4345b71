/*
 * Drives the input dispatcher through small scenes and checks who hears each touch, wheel step,
 * text input or pointer query. Most touch tests compare a shared string log in which every node or
 * listener writes as it is called, so both the receiver and the order are checked. Nodes are asked
 * first, from the top of the drawing order down; scene listeners hear a touch when no node took
 * it. The log is cleared between stages of a test, since each comparison covers the whole log. Two
 * tests remove a node inside its own callback and use weak pointers to check how long it lives.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/button.h"
#include "engine/node.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// A touch target that logs what it hears as "<name>:<phase>".
class Pad : public Node {
 public:
  // The log is borrowed, so it must outlive every touch this pad can hear.
  Pad(std::string name, std::vector<std::string>* log) : log_(log) {
    setName(std::move(name));
    // The coordinates in the tests count on this size: a pad at (50, 50) covers 50 to 150 both
    // ways.
    setContentSize({100, 100});
  }
  bool takesTouches() const override { return true; }
  // The name is read at each call, so a pad renamed during a touch logs its later phases under the
  // new name.
  void onTouch(TouchPhase p, const Touch&) override { log_->push_back(getName() + ":" + phase(p)); }
  static std::string phase(TouchPhase p) {
    switch (p) {
      case TouchPhase::Began: return "began";
      case TouchPhase::Moved: return "moved";
      case TouchPhase::Ended: return "ended";
      case TouchPhase::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the four phases above.
    return "?";
  }

 private:
  std::vector<std::string>* log_;
};

// Like a scroll view: takes over a touch that moves more than 5 units, and hides descendants
// outside its own rectangle.
class Dragger : public Pad {
 public:
  using Pad::Pad;
  // Distance is measured from where the touch began, not from the previous move, so many small
  // steps add up. Began and Ended are never intercepted.
  bool interceptTouch(TouchPhase p, const Touch& t) override {
    return p == TouchPhase::Moved && (t.location - t.startLocation).length() > 5;
  }
  // True lets the point reach descendants. The qualified call tests this node's own rectangle,
  // whatever a subclass makes of hitTest.
  bool clipsHit(Vec2 world) const override { return Node::hitTest(world); }
};

}  // namespace

class InputTest : public CoreTest {
 protected:
  // Without a parent the pad goes straight into the scene. The parent shares ownership, so a test
  // may drop the returned pointer.
  std::shared_ptr<Pad> pad(const std::string& name, Vec2 pos, int z = 0, Node* parent = nullptr) {
    auto p = std::make_shared<Pad>(name, &log);
    p->setPosition(pos);
    (parent ? parent : scene.get())->addChild(p, z);
    return p;
  }
  std::vector<std::string> log;
};

TEST_F(InputTest, TopMostByZThenTreeOrder) {
  auto low = pad("low", {0, 0}, 5);
  auto later = pad("later", {50, 50}, 0);
  // Covers x 60 to 160 and y 0 to 100, so (120, 120) misses it while (120, 70) lies in both it and
  // "later".
  auto first = pad("first", {60, 0}, 0);
  tap({60, 60});    // all three: z 5 wins although added first
  tap({120, 120});  // "later" alone
  tap({120, 70});   // "later" and "first": the one added last is drawn above
  EXPECT_EQ(log, (std::vector<std::string>{"low:began", "low:ended", "later:began", "later:ended",
                                           "first:began", "first:ended"}));
  log.clear();
  // A child is above its parent, but a parent's whole subtree is below a later sibling.
  auto parent = pad("parent", {200, 0});
  // Covers the same square as its parent, x 200 to 300, so only the order between the two decides
  // who is hit at (210, 10).
  auto child = pad("child", {0, 0}, 0, parent.get());
  // Overlaps the other two from x 250 to 300; the second tap, at x 260, is on all three.
  auto cover = pad("cover", {250, 0});
  tap({210, 10});
  tap({260, 10});
  EXPECT_EQ(log,
            (std::vector<std::string>{"child:began", "child:ended", "cover:began", "cover:ended"}));
  log.clear();
  // A child at negative z lies below its parent.
  auto under = pad("under", {0, 0}, -1, cover.get());
  // "under" was added last and covers the same square as "cover", yet its negative z keeps it from
  // the touch.
  tap({260, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"cover:began", "cover:ended"}));
}

TEST_F(InputTest, HiddenAncestorsAndClippingHideTargets) {
  auto bottom = pad("bottom", {0, 0});
  auto panel = Node::create();
  scene->addChild(panel);
  auto onPanel = pad("onPanel", {0, 0}, 0, panel.get());
  // Only the panel is hidden; the pad on it keeps its own visible flag and must still be skipped.
  panel->setVisible(false);
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"bottom:began", "bottom:ended"}));
  log.clear();

  auto view = std::make_shared<Dragger>("view", &log);
  view->setPosition(300, 0);
  scene->addChild(view);
  auto inside = pad("item", {0, 80}, 0, view.get());  // sticks out above the view: y 80..180
  // Inside both the view (y 0 to 100) and the item; the child is asked before its parent.
  tap({310, 90});
  tap({310, 150});  // on the item, but outside the view: nobody can take it
  EXPECT_EQ(log, (std::vector<std::string>{"item:began", "item:ended"}));
}

TEST_F(InputTest, MovedAndEndedFollowTheTargetThatTookBegan) {
  auto a = pad("a", {0, 0});
  auto b = pad("b", {200, 0});
  input().touchBegan({10, 10});
  // This point is inside b (x 200 to 300), but a took Began and keeps the touch.
  input().touchMoved({210, 10});
  input().touchEnded({210, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));
  EXPECT_FALSE(input().touchActive());
  // Moved and Ended without a Began go nowhere.
  log.clear();
  input().touchMoved({10, 10});
  input().touchEnded({10, 10});
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, AncestorTakesOverADragAndTheTargetIsCancelled) {
  auto view = std::make_shared<Dragger>("view", &log);
  // Large enough that every point of the drag stays inside the view.
  view->setContentSize({200, 200});
  scene->addChild(view);
  auto item = pad("item", {10, 10}, 0, view.get());
  input().touchBegan({20, 20});
  input().touchMoved({22, 20});  // a small wobble stays with the item
  // Now 20 units from the start, past the limit of 5. The item is cancelled, and the log holds
  // just one "view:moved" for the two moves beyond the limit.
  input().touchMoved({40, 20});
  input().touchMoved({60, 20});
  input().touchEnded({60, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"item:began", "item:moved", "item:cancelled",
                                           "view:moved", "view:ended"}));
}

TEST_F(InputTest, SceneListenersGetWhatNoNodeTookInOwnerOrderWithSwallowing) {
  auto target = pad("target", {0, 0});
  auto lowOwner = Node::create();
  auto highOwner = Node::create();
  scene->addChild(highOwner, 10);
  scene->addChild(lowOwner, 1);
  // The returned handle is the live listener: changing it later changes what the scene calls.
  auto listener = [&](const std::string& name, std::weak_ptr<Node> owner, bool claim,
                      bool swallow) {
    TouchListener l;
    // Name and claim are captured by value because the callbacks outlive this helper's arguments.
    l.began = [this, name, claim](const Touch&) {
      log.push_back(name + ":began");
      return claim;
    };
    l.moved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
    l.ended = [this, name](const Touch&) { log.push_back(name + ":ended"); };
    l.swallow = swallow;
    l.owner = owner;
    return scene->addTouchListener(l);
  };
  // Registered first but heard second: the owner's z (1 against 10) sets the order, not the order
  // of registration.
  listener("low", lowOwner, true, true);
  auto high = listener("high", highOwner, true, false);
  tap({10, 10});  // a node target takes it: no listener hears
  EXPECT_EQ(log, (std::vector<std::string>{"target:began", "target:ended"}));
  log.clear();
  // Outside the target's 100 by 100 square, so the listeners get it. Both claim it, as "high" does
  // not swallow yet.
  input().touchBegan({300, 300});
  input().touchMoved({310, 300});
  input().touchEnded({310, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"high:began", "low:began", "high:moved", "low:moved",
                                           "high:ended", "low:ended"}));
  log.clear();
  high->swallow = true;
  tap({300, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"high:began", "high:ended"}));
  log.clear();
  // A listener that declines lets the next one have it; a removed owner silences its listener.
  high->began = [this](const Touch&) {
    log.push_back("high:declined");
    return false;
  };
  tap({300, 300});
  // The local pointer keeps this node alive, so it is leaving the scene, not being destroyed, that
  // silences its listener.
  lowOwner->removeFromParent();
  tap({300, 300});
  EXPECT_EQ(log,
            (std::vector<std::string>{"high:declined", "low:began", "low:ended", "high:declined"}));
}

TEST_F(InputTest, TargetRemovedInItsOwnTouchCallbackStaysWholeUntilItReturns) {
  struct SelfRemover : Pad {
    using Pad::Pad;
    void onTouch(TouchPhase p, const Touch& t) override {
      Pad::onTouch(p, t);
      if (p == TouchPhase::Began) {
        // Drops the scene's reference, which is the last one outside the touch itself, as the
        // test's own pointer is gone by then.
        removeFromParent();
        setName("gone");  // still a whole node during the call
      }
    }
  };
  std::weak_ptr<Node> watch;
  {
    auto n = std::make_shared<SelfRemover>("n", &log);
    watch = n;
    scene->addChild(n);
  }
  input().touchBegan({10, 10});
  EXPECT_FALSE(watch.expired());  // the touch still holds its target
  // The removed node still hears the end of its touch, and only then is it let go.
  input().touchEnded({10, 10});
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(log, (std::vector<std::string>{"n:began", "gone:ended"}));
}

TEST_F(InputTest, WheelGoesToTheTopMostNodeThatWantsIt) {
  struct Wheel : Node {
    float got = 0;
    bool wants;
    explicit Wheel(bool w) : wants(w) { setContentSize({100, 100}); }
    // Returning false passes the wheel on to the next node below.
    bool onWheel(Vec2, float dy) override {
      if (wants) got += dy;
      return wants;
    }
  };
  auto below = std::make_shared<Wheel>(true);
  auto above = std::make_shared<Wheel>(false);
  scene->addChild(below);
  scene->addChild(above);
  // "above" is asked first and declines, so "below" gets the 2.
  input().wheel({50, 50}, 2);
  input().wheel({150, 50}, 5);  // over nothing
  EXPECT_EQ(below->got, 2);
  above->wants = true;
  input().wheel({50, 50}, 3);
  EXPECT_EQ(above->got, 3);
  EXPECT_EQ(below->got, 2);
}

TEST_F(InputTest, TextFocusGoesToOneLiveTarget) {
  struct Box : TextInputTarget {
    std::string text;
    int lost = 0;
    void onTextInput(const std::string& s) override { text += s; }
    void onEditKey(EditKey k) override {
      // The empty check matters: pop_back on an empty string is undefined behaviour.
      if (k == EditKey::Backspace && !text.empty()) text.pop_back();
    }
    void onFocusLost() override { ++lost; }
  };
  auto a = std::make_shared<Box>();
  auto b = std::make_shared<Box>();
  std::vector<bool> told;
  input().setTextFocusListener([&](bool f) { told.push_back(f); });
  EXPECT_FALSE(input().hasTextFocus());
  input().setTextFocus(a);
  input().textInput("ab");
  input().editKey(EditKey::Backspace);
  // Moving the focus tells the old box that it lost it, without a false to the listener in
  // between.
  input().setTextFocus(b);
  input().textInput("c");
  EXPECT_EQ(a->text, "a");
  EXPECT_EQ(a->lost, 1);
  EXPECT_EQ(b->text, "c");
  EXPECT_TRUE(input().isTextFocus(b.get()));
  b.reset();  // a dead box holds no focus
  EXPECT_FALSE(input().hasTextFocus());
  // With no live target the text is dropped; a->text was already checked, and b is gone.
  input().textInput("x");
  input().setTextFocus(a);
  input().clearTextFocus();
  EXPECT_EQ(a->lost, 2);
  // One true for each of the three setTextFocus calls and one false for the clear; the death of b
  // is not reported.
  EXPECT_EQ(told, (std::vector<bool>{true, true, true, false}));
  // The listener refers to a local vector, so it must be unset before that goes out of scope.
  input().setTextFocusListener(nullptr);
}

TEST(InputOrder, NodesTopMostFirstSkipsHiddenSubtrees) {
  auto root = Node::create();
  auto a = Node::create();
  auto b = Node::create();
  auto c = Node::create();
  auto hidden = Node::create();
  auto under = Node::create();
  root->addChild(a, 1);
  root->addChild(b, 1);
  a->addChild(c);
  a->addChild(under, -1);
  root->addChild(hidden, 9);
  hidden->addChild(Node::create());
  hidden->setVisible(false);
  // At equal z, b was added after a and comes first. Then a's subtree: c above it, a itself,
  // "under" at -1 below it, and the root last. The hidden node is left out with its child, despite
  // z 9.
  auto order = nodesTopMostFirst(*root);
  EXPECT_EQ(order, (std::vector<NodePtr>{b, c, a, under, root}));
}

TEST_F(InputTest, LayerRemovedByItsOwnListenerStaysWholeUntilTheCallbackReturns) {
  std::weak_ptr<Node> watch;
  {
    auto layer = Node::create();
    watch = layer;
    scene->addChild(layer);
    // A raw pointer on purpose: a shared one captured in the listener would keep the layer alive,
    // and the weak pointer below could not expire.
    Node* raw = layer.get();
    TouchListener l;
    l.began = [](const Touch&) { return true; };
    l.ended = [raw](const Touch&) {
      // The scene held the only lasting reference, so the caller must hold the layer for the rest
      // of this callback.
      raw->removeFromParent();
      raw->setName("closed");  // the layer is still whole here
      EXPECT_EQ(raw->getName(), "closed");
    };
    l.owner = layer;
    scene->addTouchListener(l);
  }
  tap({10, 10});
  EXPECT_TRUE(watch.expired());
  tap({10, 10});  // its listener went with it
  EXPECT_TRUE(scene->touchListeners().empty());
}

// The pointer's hand: over what a touch there would reach, when a press on it does something.
TEST_F(InputTest, PressableIsWhatATouchWouldReachAndCanUse) {
  auto button = [&](Vec2 pos, int z) {
    auto b = Button::create("img/100x100.png");
    b->setPosition(pos);
    // An empty callback is enough to make the button pressable; the backdrop further down has none
    // and is not.
    b->addTouchEventListener([](Node*, TouchEventType) {});
    scene->addChild(b, z);
    return b;
  };
  // Buttons are centred on their position, so this one spans 50 to 150 both ways and (149, 51) is
  // just inside.
  auto play = button({100, 100}, 0);
  auto other = button({300, 100}, 0);
  struct Case {
    const char* name;
    Vec2 at;
    Node* want;
  };
  const Case open[] = {
      {"on an enabled button", {100, 100}, play.get()},
      {"on its edge", {149, 51}, play.get()},
      {"beside it", {200, 100}, nullptr},
      {"on the other", {300, 120}, other.get()},
  };
  for (const Case& c : open) EXPECT_EQ(input().pressableAt(c.at).get(), c.want) << c.name;

  other->setEnabled(false);
  EXPECT_EQ(input().pressableAt({300, 120}), nullptr) << "a disabled button does nothing";
  // The two queries differ here: touchTargetAt says who would take the touch, pressableAt also
  // asks whether it would do anything.
  EXPECT_EQ(input().touchTargetAt({300, 120}), other) << "though a touch would go to it";
  other->setEnabled(true);
  other->setTouchEnabled(false);
  EXPECT_EQ(input().pressableAt({300, 120}), nullptr) << "touches pass through it";

  // A panel's backdrop (a button without a callback) covers the button under it.
  auto backdrop = Button::create("img/480x320.png");
  // Anchored at its corner, it stretches from the origin over the point (100, 100).
  backdrop->setAnchorPoint({0, 0});
  scene->addChild(backdrop, 5);
  EXPECT_EQ(input().pressableAt({100, 100}), nullptr) << "the covered button is not reachable";
  EXPECT_EQ(input().touchTargetAt({100, 100}), backdrop) << "the backdrop takes the touch";
  // z 6 puts it above the backdrop at 5, while "play" stays below at 0.
  auto close = button({100, 100}, 6);
  EXPECT_EQ(input().pressableAt({100, 100}), close) << "the panel's own button is";
  backdrop->setVisible(false);
  close->setVisible(false);
  EXPECT_EQ(input().pressableAt({100, 100}), play) << "hidden panels cover nothing";

  // During a scene change nothing can be pressed.
  director().replaceScene(Scene::create(), Transition::fade(1));
  // The same point gave "play" a moment ago, so the null comes from the scene change alone.
  EXPECT_EQ(input().pressableAt({100, 100}), nullptr);
  EXPECT_EQ(input().touchTargetAt({100, 100}), nullptr);
}

TEST_F(InputTest, PointerIsKeptUntilCleared) {
  EXPECT_EQ(input().pointer(), std::nullopt);
  input().setPointer(Vec2{12, 34});
  EXPECT_EQ(input().pointer(), (std::optional<Vec2>{Vec2{12, 34}}));
  input().setPointer(std::nullopt);
  EXPECT_EQ(input().pointer(), std::nullopt);
  // Set again so that the reset has something to forget.
  input().setPointer(Vec2{1, 2});
  input().reset();
  EXPECT_EQ(input().pointer(), std::nullopt) << "a reset forgets it";
}
