/*
 * Drives buttons with simulated touches and checks what they report and how they are drawn.
 * Touches go in through input() or tap(), listeners append event names to a log shared by the
 * fixture, and the tests compare that log with the expected sequence. Looks are checked by
 * rendering a frame and reading the vertices and colours the renderer recorded for a picture's
 * path. Several tests change the scene between press and lift, or inside a callback, to pin down
 * the lifetime rules.
 */
#include "engine/button.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/director.h"

using namespace eng;
using coretest::CoreTest;

namespace {
const char* name(TouchEventType t) {
  switch (t) {
    case TouchEventType::Began: return "began";
    case TouchEventType::Moved: return "moved";
    case TouchEventType::Ended: return "ended";
    case TouchEventType::Canceled: return "canceled";
  }
  // Reached only by a value outside the four enumerators; the switch has no default.
  return "?";
}
}  // namespace

class ButtonTest : public CoreTest {
 protected:
  // A 100 x 50 button centred at `at`, reporting "<label>:<event>".
  ButtonPtr button(const std::string& label, Vec2 at, const std::string& pressed = "") {
    auto b = Button::create("img/100x50.png", pressed);
    b->setPosition(at);
    // The label is captured by value because the listener outlives this call.
    b->addTouchEventListener(
        [this, label](Node*, TouchEventType t) { log.push_back(label + ":" + name(t)); });
    scene->addChild(b);
    return b;
  }
  // Corners of the button picture as drawn this frame (min and max over its vertices).
  Rect drawnRect(const std::string& path) {
    // Draws a new frame on each call, so the result shows the button's state at that moment. Only
    // the first draw of the path is measured, and a picture not drawn gives an empty rectangle.
    director().render(renderer);
    auto d = renderer.drawsOf(path);
    if (d.empty()) return {};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& v : d[0].vertices) {
      x0 = std::min(x0, v.pos.x);
      y0 = std::min(y0, v.pos.y);
      x1 = std::max(x1, v.pos.x);
      y1 = std::max(y1, v.pos.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
  }
  std::vector<std::string> log;
};

TEST_F(ButtonTest, EndedOnlyWhenLiftedOverTheButton) {
  auto b = button("b", {100, 100});
  struct Case {
    Vec2 lift;
    std::vector<std::string> want;
  };
  // The button covers x 50 to 150 and y 75 to 125, so (149, 124) is just inside its corner. The
  // last move ended outside at (200, 200), so the lift point alone decides between ended and
  // canceled.
  for (auto& c : {Case{{120, 110}, {"b:began", "b:moved", "b:ended"}},
                  Case{{300, 300}, {"b:began", "b:moved", "b:canceled"}},
                  Case{{149, 124}, {"b:began", "b:moved", "b:ended"}}}) {
    log.clear();
    input().touchBegan({100, 100});
    input().touchMoved({200, 200});  // wandering off and back is fine
    input().touchEnded(c.lift);
    EXPECT_EQ(log, c.want);
  }
  // A cancelled touch is reported as such.
  log.clear();
  input().touchBegan({100, 100});
  input().touchCancelled();
  EXPECT_EQ(log, (std::vector<std::string>{"b:began", "b:canceled"}));
}

TEST_F(ButtonTest, DisabledNeverFiresButStillTakesTheTouch) {
  auto below = button("below", {100, 100});
  auto b = button("b", {100, 100});
  b->setEnabled(false);
  // Both buttons share the spot and b was added later, so it lies on top. An empty log shows that
  // b stayed silent and that the touch did not fall through to the one below.
  tap({100, 100});
  EXPECT_TRUE(log.empty());
  b->setEnabled(true);
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"b:began", "b:ended"}));
}

TEST_F(ButtonTest, NotTouchableLetsTouchesThrough) {
  auto below = button("below", {100, 100});
  auto top = button("top", {100, 100});
  // Unlike setEnabled(false), this takes the button out of touch handling, so the one beneath gets
  // the whole tap.
  top->setTouchEnabled(false);
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended"}));
}

TEST_F(ButtonTest, BackdropWithoutCallbackKeepsTouchesFromTheHubBelow) {
  auto hubButton = button("hub", {240, 160});
  auto panel = Node::create();
  scene->addChild(panel, 100);
  auto backdrop = Button::create("img/480x320.png");
  // With its corner at the panel's origin the picture covers 0 to 480 by 0 to 320, including the
  // hub button at (240, 160).
  backdrop->setAnchorPoint({0, 0});
  panel->addChild(backdrop);
  auto close = Button::create("img/40x40.png");
  close->setPosition(400, 280);
  int closes = 0;
  close->addTouchEventListener([&](Node* sender, TouchEventType t) {
    if (t != TouchEventType::Ended) return;
    ++closes;
    // Closing the panel from its own button: the button is removed inside its callback.
    sender->getParent()->removeFromParent();
  });
  // Added after the backdrop so that it lies over it; otherwise the backdrop would take the tap at
  // (400, 280).
  panel->addChild(close);
  tap({240, 160});
  EXPECT_TRUE(log.empty());
  tap({400, 280});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(panel->getParent(), nullptr);
  tap({240, 160});
  EXPECT_EQ(log, (std::vector<std::string>{"hub:began", "hub:ended"}));
}

TEST_F(ButtonTest, PressWithoutPressedPictureZoomsTheDrawingOnly) {
  auto b = button("b", {100, 100});
  Rect rest = drawnRect("img/100x50.png");
  EXPECT_NEAR(rest.size.width, 100, 1e-3f);
  input().touchBegan({100, 100});
  Rect pressed = drawnRect("img/100x50.png");
  // The press enlarges the drawing by a tenth: 100 x 50 becomes 110 x 55. The node's own scale
  // stays 1, as checked below.
  EXPECT_NEAR(pressed.size.width, 110, 1e-3f);
  EXPECT_NEAR(pressed.size.height, 55, 1e-3f);
  EXPECT_NEAR(pressed.origin.x + pressed.size.width / 2, 100, 1e-3f);  // about the centre
  EXPECT_EQ(b->getScale(), 1.0f);
  input().touchMoved({300, 300});  // off the button: no longer shown pressed
  EXPECT_NEAR(drawnRect("img/100x50.png").size.width, 100, 1e-3f);
  input().touchMoved({100, 100});
  EXPECT_NEAR(drawnRect("img/100x50.png").size.width, 110, 1e-3f);
  input().touchEnded({100, 100});
  EXPECT_NEAR(drawnRect("img/100x50.png").size.width, 100, 1e-3f);
}

TEST_F(ButtonTest, PressedAndDisabledPicturesAndGreying) {
  auto b = button("b", {100, 100}, "img/101x51.png");
  input().touchBegan({100, 100});
  director().render(renderer);
  // The pressed picture replaces the normal one rather than being drawn over it.
  EXPECT_EQ(renderer.drawsOf("img/100x50.png").size(), 0u);
  ASSERT_EQ(renderer.drawsOf("img/101x51.png").size(), 1u);
  input().touchEnded({100, 100});

  b->setColor(colors::gray);  // a locked button greyed but pressable
  director().render(renderer);
  EXPECT_EQ(renderer.drawsOf("img/100x50.png")[0].vertices[0].color, (Color4{166, 166, 166, 255}));
  b->setColor(colors::white);
  // The tint is back to white first, so the darkening measured below comes from the disabled state
  // alone.
  b->setEnabled(false);
  director().render(renderer);
  auto c = renderer.drawsOf("img/100x50.png")[0].vertices[0].color;
  EXPECT_LT(c.r, 166) << "darker than a grey tint";
  EXPECT_EQ(c.r, c.g);
  EXPECT_LT(c.a, 255) << "and partly see-through";
  b->loadTextureDisabled("img/102x52.png");
  director().render(renderer);
  EXPECT_EQ(renderer.drawsOf("img/102x52.png").size(), 1u);
  EXPECT_EQ(renderer.drawsOf("img/100x50.png").size(), 0u);
}

TEST_F(ButtonTest, ContentSizeFollowsTheNormalPictureAndTheScaleFactor) {
  // Two picture pixels now make one unit, so 100 x 50 becomes 50 x 25 and 300 x 90 becomes 150 x
  // 45.
  director().setContentScaleFactor(2);
  auto b = Button::create("img/100x50.png");
  EXPECT_EQ(b->getContentSize(), (Size{50, 25}));
  b->loadTextureNormal("img/300x90.png");
  EXPECT_EQ(b->getContentSize(), (Size{150, 45}));
  EXPECT_EQ(b->getNormalPath(), "img/300x90.png");
  auto missing = Button::create("missing/x.png");
  EXPECT_EQ(missing->getContentSize(), (Size{0, 0}));
  // The other button was never added to the scene, so an empty draw list shows that the missing
  // picture draws nothing.
  scene->addChild(missing);
  director().render(renderer);
  EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(ButtonTest, CallbackReplacingTheSceneIsSafe) {
  std::weak_ptr<Scene> old = scene;
  auto b = button("b", {100, 100});
  ButtonPtr* self = &b;
  b->addTouchEventListener([&, self](Node* sender, TouchEventType t) {
    if (t != TouchEventType::Ended) return;
    // Drops the test's own reference during the callback. With the scene replaced on the next
    // line, something in the dispatch must still keep the sender alive for setTag().
    self->reset();
    director().replaceScene(Scene::create());
    sender->setTag(4);  // the sender stays whole through its own callback
  });
  // Gives up the fixture's reference too, so that old can expire once the director lets go of the
  // scene.
  scene.reset();
  tap({100, 100});
  EXPECT_TRUE(old.expired());
}

TEST_F(ButtonTest, ButtonGoneOrHiddenBeforeTheLiftReportsCanceled) {
  struct Case {
    const char* what;
    std::function<void(Button&, Node& panel)> change;
  };
  for (auto& c :
       std::vector<Case>{{"panel hidden", [](Button&, Node&panel) { panel.setVisible(false); }},
                         {"button removed", [](Button&b, Node&) { b.removeFromParent(); }},
                         {"unchanged", [](Button&, Node&) {}}}) {
    SCOPED_TRACE(c.what);
    log.clear();
    auto panel = Node::create();
    scene->addChild(panel);
    // This local reference keeps the button alive in the case that removes it from the panel.
    auto b = Button::create("img/100x50.png");
    b->setPosition(100, 100);
    b->addTouchEventListener([this](Node*, TouchEventType t) { log.push_back(name(t)); });
    panel->addChild(b);
    input().touchBegan({100, 100});
    c.change(*b, *panel);
    input().touchEnded({100, 100});
    // Only the last event matters here. The std::string makes the comparison one of text, where
    // two char pointers would compare addresses.
    EXPECT_EQ(log.back(), std::string(c.what) == "unchanged" ? "ended" : "canceled");
    // Clears the spot, so that this case's button cannot take touches meant for the next one.
    panel->removeFromParent();
  }
}
