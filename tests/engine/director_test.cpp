/*
 * Steps the engine's shared director frame by frame against a fake renderer and checks when a
 * scene change takes effect, when the old scene is freed and where input goes meanwhile. With
 * nothing in the way, a change asked outside a frame happens at once; one asked inside a frame or
 * callback, during a transition or while pictures decode is held back. Tests drop their own scene
 * pointers and watch through weak ones, so expiry shows that the director has let go too. Time
 * moves only through stepFrame, which makes the frame counts exact: 60 default frames are one
 * second.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/actions.h"
#include "engine/button.h"
#include "engine/sprite.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// A scene with one full-screen button whose presses are counted, and a named layer.
struct Screen {
  ScenePtr scene;
  ButtonPtr button;
  int presses = 0;
};

// The scene reports this typeName through layerTypeName(), which lets a test recognise the running
// screen by a string such as "MainMenu".
class NamedLayer : public Node {
 public:
  explicit NamedLayer(std::string n) : n_(std::move(n)) {}
  std::string typeName() const override { return n_; }

 private:
  std::string n_;
};

// The Screen lives on the heap so that its address stays fixed when the pointer is returned: the
// button's listener holds that address. It must outlive the last touch on the button.
std::unique_ptr<Screen> makeScreen(const std::string& layerName) {
  auto s = std::make_unique<Screen>();
  s->scene = Scene::create();
  s->scene->addChild(std::make_shared<NamedLayer>(layerName));
  // The fake renderer reads the size from the name, so this button is 480 x 320 and, centred at
  // (240, 160), takes a tap anywhere on the screen.
  s->button = Button::create("img/480x320.png");
  s->button->setPosition(240, 160);
  Screen* raw = s.get();
  s->button->addTouchEventListener([raw](Node*, TouchEventType t) {
    if (t == TouchEventType::Ended) ++raw->presses;
  });
  s->scene->addChild(s->button);
  return s;
}

}  // namespace

TEST_F(CoreTest, ReplaceAtOnceReleasesTheOldScene) {
  std::weak_ptr<Scene> old = scene;
  // The fixture's own pointer has to go first, or the weak pointer could not expire whatever the
  // director did.
  scene.reset();
  auto next = makeScreen("MainMenu");
  director().replaceScene(next->scene);
  EXPECT_EQ(director().getRunningScene(), next->scene.get());
  EXPECT_EQ(director().getRunningScene()->layerTypeName(), "MainMenu");
  EXPECT_TRUE(old.expired());
  EXPECT_FALSE(director().isInTransition());
}

TEST_F(CoreTest, SceneChangeAskedInsideAFrameWaitsForItsEnd) {
  std::weak_ptr<Scene> old = scene;
  auto layer = std::make_shared<NamedLayer>("LoadLa");
  scene->addChild(layer);
  auto next = makeScreen("MainMenu");
  bool layerWholeAfterCall = false;
  // A raw pointer, because a shared one inside the callback would itself keep the layer alive and
  // hide an early release.
  NamedLayer* raw = layer.get();
  layer->schedule(
      [&, raw](float) {
        director().replaceScene(next->scene);
        // Still in the old scene, and this layer is still whole.
        EXPECT_EQ(director().getRunningScene(), old.lock().get());
        // Writes to the layer after the change was asked for; had the old scene been freed inside
        // replaceScene, this would touch freed memory.
        raw->setTag(5);
        layerWholeAfterCall = raw->getTag() == 5;
      },
      2.0f, "Gogo");
  layer.reset();
  scene.reset();
  // The timer is due at 2 s, which is frame 120. After 119 frames nothing has happened yet; the
  // next one fires the timer and changes the scene at its end.
  frames(119);
  EXPECT_FALSE(old.expired());
  frames(1);
  EXPECT_TRUE(layerWholeAfterCall);
  EXPECT_EQ(director().getRunningScene(), next->scene.get());
  EXPECT_TRUE(old.expired());
}

TEST_F(CoreTest, FadeTransitionIgnoresInputAndReleasesTheOldSceneAtItsEnd) {
  auto first = makeScreen("LoadLa");
  director().replaceScene(first->scene);
  std::weak_ptr<Scene> old = first->scene;
  auto next = makeScreen("MainMenu");
  // Leaves the director as the only lasting owner of the old scene, while the Screen itself stays
  // to have its presses read.
  first->scene.reset();
  int oldTicks = 0;
  // An interval of 0 ticks on every frame, so a single step of the old scene during the fade would
  // show in oldTicks.
  old.lock()->schedule([&](float) { ++oldTicks; }, 0, "tick");

  director().replaceScene(next->scene, {Transition::Kind::Fade, 0.5f});
  EXPECT_TRUE(director().isInTransition());
  EXPECT_EQ(director().getRunningScene(), next->scene.get());
  frames(10);
  // Both screens have a full-screen button under this point, so the sum of presses shows that
  // neither the old nor the new scene got the tap.
  tap({240, 160});
  input().keyReleased(kKeyBack);
  EXPECT_EQ(first->presses + next->presses, 0);
  EXPECT_EQ(oldTicks, 0);  // the old scene stands still while it fades out
  // 10 + 19 = 29 frames, about 0.483 s, is still short of the half second.
  frames(19);
  EXPECT_TRUE(director().isInTransition());
  EXPECT_FALSE(old.expired());
  frames(1);  // 30 frames of a sixtieth: 0.5 s
  EXPECT_FALSE(director().isInTransition());
  EXPECT_TRUE(old.expired());
  tap({240, 160});
  EXPECT_EQ(next->presses, 1);
  EXPECT_EQ(first->presses, 0);
}

TEST_F(CoreTest, FadeDrawsTheOldSceneDarkeningThenTheNewOneBrightening) {
  auto a = Scene::create();
  a->addChild(Sprite::create("img/11x11.png"));
  director().replaceScene(a);
  auto b = Scene::create();
  b->addChild(Sprite::create("img/22x22.png"));
  director().replaceScene(b, {Transition::Kind::Fade, 1.0f});
  // The alpha of the first draw made without a picture, which is the dark cover over the scene, or
  // -1 when nothing of the kind was drawn.
  auto veil = [&]() -> int {
    for (auto& d : renderer.draws)
      if (d.tex == nullptr) return d.vertices[0].color.a;
    return -1;
  };
  struct Case {
    float at;
    bool oldShown, newShown;
    int veil;  // -1: none
  };
  float t = 0;
  // The cover darkens over the first half and clears over the second. At 0.25 s it is halfway to
  // full, 255 x 0.5 = 127.5, hence 128 with a tolerance of 1. The scenes swap at 0.5 s, when it is
  // opaque.
  for (auto c : {Case{0.25f, true, false, 128}, Case{0.5f, false, true, 255},
                 Case{0.75f, false, true, 128}, Case{1.0f, false, true, -1}}) {
    SCOPED_TRACE(c.at);
    // Case times are absolute, so only the difference is stepped: 0.25 s on each round.
    director().stepFrame(c.at - t);
    t = c.at;
    director().render(renderer);
    EXPECT_EQ(!renderer.drawsOf("img/11x11.png").empty(), c.oldShown);
    EXPECT_EQ(!renderer.drawsOf("img/22x22.png").empty(), c.newShown);
    EXPECT_NEAR(veil(), c.veil, 1);
  }
}

TEST_F(CoreTest, SlideBringsTheNewSceneInFromItsSide) {
  struct Case {
    Transition::Kind kind;
    float newXAtHalf, oldXAtHalf;  // the sprite centres (240 when at rest)
  };
  // Halfway through, both scenes are shifted by half the 480 wide screen. Coming in from the left,
  // the new one is at 240 - 240 = 0 while the old one is pushed to 240 + 240 = 480; from the right
  // it is the mirror image.
  for (auto c : {Case{Transition::Kind::SlideInLeft, 0, 480},
                 Case{Transition::Kind::SlideInRight, 480, 0}}) {
    auto a = Scene::create();
    auto sa = Sprite::create("img/11x11.png");
    sa->setPosition(240, 160);
    a->addChild(sa);
    director().replaceScene(a);
    auto b = Scene::create();
    auto sb = Sprite::create("img/22x22.png");
    sb->setPosition(240, 160);
    b->addChild(sb);
    director().replaceScene(b, {c.kind, 1.0f});
    director().stepFrame(0.5f);
    director().render(renderer);
    // The mean of the corners is the centre whether a quad is sent as four vertices or as two
    // triangles, since the two repeated corners lie opposite each other.
    auto centreX = [](const coretest::FakeRenderer::Draw& d) {
      float x = 0;
      for (auto& v : d.vertices) x += v.pos.x;
      return x / d.vertices.size();
    };
    ASSERT_EQ(renderer.drawsOf("img/22x22.png").size(), 1u);
    ASSERT_EQ(renderer.drawsOf("img/11x11.png").size(), 1u);
    EXPECT_NEAR(centreX(renderer.drawsOf("img/22x22.png")[0]), c.newXAtHalf, 1e-3f);
    EXPECT_NEAR(centreX(renderer.drawsOf("img/11x11.png")[0]), c.oldXAtHalf, 1e-3f);
    director().stepFrame(0.5f);
    director().render(renderer);
    EXPECT_TRUE(renderer.drawsOf("img/11x11.png").empty());
    EXPECT_NEAR(centreX(renderer.drawsOf("img/22x22.png")[0]), 240, 1e-3f);
  }
}

TEST_F(CoreTest, ChangeAskedDuringATransitionWaitsForItsEnd) {
  auto b = makeScreen("PlayOut");
  auto c = makeScreen("MainMenu");
  director().replaceScene(b->scene, {Transition::Kind::SlideInLeft, 1.0f});
  frames(30);
  // Asked at half time of the first slide, so it is kept with its own transition instead of
  // cutting that slide short.
  director().replaceScene(c->scene, {Transition::Kind::SlideInRight, 1.0f});
  EXPECT_EQ(director().getRunningScene(), b->scene.get());
  frames(30);  // the first transition ends; the second begins
  EXPECT_EQ(director().getRunningScene(), c->scene.get());
  EXPECT_EQ(director().getOutgoingScene(), b->scene.get());
  // The second slide gets its full second, counted from the end of the first.
  frames(60);
  EXPECT_FALSE(director().isInTransition());
}

TEST_F(CoreTest, BackKeyReachesTheRunningSceneAsCode6) {
  std::vector<int> keys;
  scene->setKeyReleasedCallback([&](int k) { keys.push_back(k); });
  input().keyReleased(kKeyBack);
  EXPECT_EQ(keys, (std::vector<int>{6}));
  // A scene replaced from its own back key stays whole through the callback.
  auto next = makeScreen("MainMenu");
  std::weak_ptr<Scene> old = scene;
  Scene* raw = scene.get();
  scene->setKeyReleasedCallback([&, raw](int) {
    director().replaceScene(next->scene);
    raw->setTag(3);
  });
  // From here the director owns the old scene alone, and the callback's setTag is valid only if
  // the release waits until the callback has returned.
  scene.reset();
  input().keyReleased(kKeyBack);
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(director().getRunningScene(), next->scene.get());
}

// Key presses go to the running scene at a safe point (a scene replaced from its own press
// stays whole through the call) and are ignored while a transition runs.
TEST_F(CoreTest, KeyPressesReachTheRunningSceneOutsideTransitions) {
  std::vector<int> keys;
  scene->setKeyPressedCallback([&](int k) { keys.push_back(k); });
  input().keyPressed(kKeySpace);
  input().keyPressed(kKeyEnter);
  EXPECT_EQ(keys, (std::vector<int>{kKeySpace, kKeyEnter}));

  auto next = makeScreen("MainMenu");
  int nextKeys = 0;
  next->scene->setKeyPressedCallback([&](int) { ++nextKeys; });
  std::weak_ptr<Scene> old = scene;
  Scene* raw = scene.get();
  scene->setKeyPressedCallback([&, raw](int) {
    director().replaceScene(next->scene, Transition::fade(0.5f));
    raw->setTag(4);
    // Reading the tag back through keys proves that the callback ran to its end on a living scene.
    keys.push_back(raw->getTag());
  });
  scene.reset();
  input().keyPressed(kKeySpace);
  EXPECT_EQ(keys.back(), 4);
  EXPECT_TRUE(director().isInTransition());
  input().keyPressed(kKeySpace);
  EXPECT_EQ(nextKeys, 0) << "a press during the transition reaches no scene";
  // 40 frames are about 0.67 s, comfortably past the 30 that the fade needs.
  frames(40);
  EXPECT_FALSE(director().isInTransition());
  EXPECT_TRUE(old.expired());
  input().keyPressed(kKeyEnter);
  EXPECT_EQ(nextKeys, 1);
}

TEST_F(CoreTest, SystemsStepAfterActionsEveryFrame) {
  struct Probe : SceneSystem {
    Node* watched = nullptr;
    std::vector<float> seenX;
    void step(Scene&, float) override { seenX.push_back(watched->getPositionX()); }
  };
  auto n = Node::create();
  scene->addChild(n);
  n->runAction(moveBy(1, {60, 0}));
  auto probe = std::make_shared<Probe>();
  probe->watched = n.get();
  scene->addSystem(probe);
  EXPECT_EQ(scene->getSystem<Probe>(), probe.get());
  frames(2);
  ASSERT_EQ(probe->seenX.size(), 2u);
  // 60 units a second is 1 per frame. Systems stepping before the actions would have seen 0 and 1
  // instead of 1 and 2.
  EXPECT_NEAR(probe->seenX[0], 1, 1e-3f);  // the action had already moved it this frame
  EXPECT_NEAR(probe->seenX[1], 2, 1e-3f);
}

TEST_F(CoreTest, OldSceneCallbacksHoldingItsNodesAreDroppedWithIt) {
  // A timer capturing its own layer is a cycle; leaving the scene must still free it.
  std::weak_ptr<Node> watch;
  {
    // The inner block drops the local pointer, leaving the layer held by the scene and by its own
    // timer. It can be freed only if the timers are cleared when the scene goes.
    auto layer = Node::create();
    watch = layer;
    scene->addChild(layer);
    layer->schedule([layer](float) { layer->setTag(1); }, 1, "self");
  }
  scene.reset();
  director().replaceScene(Scene::create());
  EXPECT_TRUE(watch.expired());
}

TEST_F(CoreTest, ANodeATimerAddsStepsItsActionsInThatFrame) {
  // Made and set going outside any frame, added by a timer: its action runs from that frame on,
  // as the actions see the tree the timers left.
  NodePtr late = Node::create();
  late->runAction(moveBy(1, {60, 0}));
  NodePtr host = Node::create();
  scene->addChild(host);
  // A delay of 0 fires in the next frame, during the timers and so ahead of that frame's actions.
  host->scheduleOnce([&](float) { scene->addChild(late); }, 0, "add");
  frames(1);
  ASSERT_EQ(late->getParent(), scene.get());
  EXPECT_NEAR(late->getPositionX(), 1, 1e-3);

  // A node a timer removes is no longer stepped in that frame.
  NodePtr gone = Node::create();
  scene->addChild(gone);
  gone->runAction(moveBy(1, {60, 0}));
  host->scheduleOnce([&](float) { gone->removeFromParent(false); }, 0, "remove");
  frames(1);
  // The local pointer keeps the node alive for this check. A position of 0 means its action was
  // skipped in the very frame that removed it.
  EXPECT_FLOAT_EQ(gone->getPositionX(), 0);
}

// A renderer that says how many pictures it is still decoding, and counts the frames' calls to
// finish them.
class DecodingRenderer : public coretest::FakeRenderer {
 public:
  int pending = 0;
  // Finishing only counts the calls and leaves pending alone, so the test decides by hand when the
  // pictures are ready.
  int finishCalls = 0;
  int pendingTextures() const override { return pending; }
  void finishTextures(double) override { ++finishCalls; }
};

TEST_F(CoreTest, ASceneChangeWaitsForPicturesBeingDecodedThenGoesOn) {
  DecodingRenderer decoding;
  // Replaces the fixture's renderer with a local one. It has to be put back before the test
  // returns, because TearDown resets the director after this object is gone.
  setCurrentRenderer(&decoding);
  std::weak_ptr<Scene> old = scene;
  scene.reset();
  auto next = makeScreen("MainMenu");
  decoding.pending = 3;
  // Asked outside any frame, this would normally start at once; the three pending pictures alone
  // hold it back.
  director().replaceScene(next->scene, Transition::fade(0.5f));
  frames(5);
  EXPECT_FALSE(old.expired()) << "the old scene goes on while the pictures arrive";
  EXPECT_NE(director().getRunningScene(), next->scene.get());
  EXPECT_FALSE(director().isInTransition());
  EXPECT_EQ(decoding.finishCalls, 5) << "each frame makes some ready";
  decoding.pending = 0;
  frames(1);
  EXPECT_EQ(director().getRunningScene(), next->scene.get());
  EXPECT_TRUE(director().isInTransition()) << "and the fade starts only now";
  setCurrentRenderer(&renderer);
}

TEST_F(CoreTest, ASceneChangeWaitsForPicturesAtMostASecond) {
  DecodingRenderer decoding;
  setCurrentRenderer(&decoding);
  auto next = makeScreen("MainMenu");
  decoding.pending = 1;  // a picture that never comes
  director().replaceScene(next->scene);
  frames(59);
  EXPECT_NE(director().getRunningScene(), next->scene.get());
  frames(1);
  EXPECT_EQ(director().getRunningScene(), next->scene.get()) << "after 60 frames it goes anyway";
  setCurrentRenderer(&renderer);
}

TEST_F(CoreTest, TheFirstSceneWaitsForItsPicturesOnAClearScreen) {
  DecodingRenderer decoding;
  // Drops the scene the fixture started, so that runWithScene meets a director with nothing
  // running.
  director().reset();
  setCurrentRenderer(&decoding);
  auto first = makeScreen("LoadLa");
  int ticks = 0;
  first->scene->schedule([&](float) { ++ticks; }, 0, "tick");
  decoding.pending = 2;
  director().runWithScene(first->scene);
  EXPECT_EQ(director().getRunningScene(), nullptr);
  frames(3);
  EXPECT_EQ(ticks, 0) << "its clock has not started";
  decoding.pending = 0;
  frames(1);
  EXPECT_EQ(director().getRunningScene(), first->scene.get());
  // The frame that made the scene current did not tick it: two more frames give exactly two ticks.
  frames(2);
  EXPECT_EQ(ticks, 2);
  setCurrentRenderer(&renderer);
}
