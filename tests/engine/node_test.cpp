/*
 * Checks the scene tree from plain geometry up to node lifetime: where transforms put points, how
 * children are ordered and drawn, which tint reaches draw, and what removal stops and frees. Tests
 * without a scene build a loose tree, and the drawing ones among them call visit directly and read
 * back what Marker nodes wrote down. The CoreTest ones hang nodes on a running scene and step it
 * with frames(), six frames making 0.1 s, so timers and actions fire at known frames. Removal
 * within a frame changes the list and the parent at once but frees the node only when the frame
 * ends.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/actions.h"
#include "engine/sprite.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// The tolerance is absolute, in the units of the points compared. It absorbs float rounding from
// the sine and cosine in rotated and nested transforms, where an exact comparison would fail.
void expectNear(Vec2 got, Vec2 want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps) << "x";
  EXPECT_NEAR(got.y, want.y, eps) << "y";
}

// Draws its name into a shared list, so tests can see the drawing order.
class Marker : public Node {
 public:
  // The list is borrowed, not owned: it must outlive every draw of the marker. Several markers
  // share one list, so its order is the order of the whole tree.
  explicit Marker(std::vector<std::string>* log) : log_(log) {}
  void draw(Renderer&, const Affine&, const Color4& tint) override {
    log_->push_back(getName());
    // Only the latest draw is kept, so a test that visits twice reads the tint of the second
    // visit.
    lastTint = tint;
  }
  Color4 lastTint;

 private:
  std::vector<std::string>* log_;
};

}  // namespace

// With y up, a clockwise quarter turn takes an offset (x, y) to (y, -x). The corner's offset (10,
// 5) is doubled to (20, 10) first and then becomes (10, -20), which lands it on (110, 30).
TEST(NodeTransform, RotationIsClockwiseAroundTheAnchor) {
  auto n = Node::create();
  n->setContentSize({20, 10});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(100, 50);
  n->setScale(2);
  n->setRotation(90);
  // The anchor sits on the position whatever the transform.
  expectNear(n->convertToWorldSpace({10, 5}), {100, 50});
  // The top-right corner: (+10, +5) from the anchor, doubled, turned a quarter clockwise.
  expectNear(n->convertToWorldSpace({20, 10}), {100 + 10, 50 - 20});
  // Local +x points down after a clockwise quarter turn in a y-up world.
  Vec2 a = n->convertToWorldSpace({0, 5}), b = n->convertToWorldSpace({20, 5});
  // The two ends of the middle line lie at offsets -10 and +10 along x. Doubled and turned they
  // land on (100, 70) and (100, 30): the same x, with the right-hand end below.
  EXPECT_NEAR(b.x - a.x, 0, 1e-3f);
  EXPECT_LT(b.y, a.y);
}

// The values are awkward on purpose: uneven scales under rotations shear the result and the
// negative x scale mirrors it. Adding up angles and multiplying scales would not reproduce that,
// only a full matrix product does, and the way back needs its true inverse.
TEST(NodeTransform, NestedTransformsComposeAndRoundTrip) {
  auto root = Node::create();
  root->setPosition(30, -20);
  root->setScale(1.5f, 0.5f);
  root->setRotation(30);
  auto mid = Node::create();
  mid->setContentSize({40, 80});
  mid->setAnchorPoint({0.25f, 1});
  mid->setPosition(12, 7);
  mid->setRotation(-75);
  mid->setScaleX(-2);
  auto leaf = Node::create();
  leaf->setContentSize({10, 10});
  leaf->setAnchorPoint({0.5f, 0.5f});
  leaf->setPosition(5, 60);
  leaf->setRotation(200);
  leaf->setScale(0.3f, 3);
  root->addChild(mid);
  mid->addChild(leaf);

  // The world transform is the product of the local ones, parent first.
  Affine chain = root->nodeToParentTransform() * mid->nodeToParentTransform() *
                 leaf->nodeToParentTransform();
  for (Vec2 p : {Vec2{0, 0}, Vec2{10, 0}, Vec2{3, 7}, Vec2{-50, 120}}) {
    expectNear(leaf->convertToWorldSpace(p), chain.apply(p));
    expectNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p);
    // Going up to the world and down again into the middle node cancels everything above it, which
    // leaves the leaf's own transform alone.
    expectNear(mid->convertToNodeSpace(leaf->convertToWorldSpace(p)),
               leaf->nodeToParentTransform().apply(p));
  }
}

// The 40 by 20 box turned a quarter is 20 wide and 40 tall about its centre (100, 100), which
// gives 90 to 110 across and 80 to 120 up.
TEST(NodeTransform, BoundingBoxOfATurnedNodeInParentSpace) {
  auto n = Node::create();
  n->setContentSize({40, 20});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(100, 100);
  n->setRotation(90);
  Rect bb = n->getBoundingBox();
  EXPECT_NEAR(bb.minX(), 90, 1e-3f);
  EXPECT_NEAR(bb.maxX(), 110, 1e-3f);
  EXPECT_NEAR(bb.minY(), 80, 1e-3f);
  EXPECT_NEAR(bb.maxY(), 120, 1e-3f);
}

// A touch is judged in the node's own space. The point (204, 105) is 4 right of and 95 below the
// anchor, which turns back to 95 along the bar and 4 off its middle line, inside the length of 100
// and the half height of 5. The point (200, 250) turns back to -50 along the bar, before its
// start.
TEST(NodeTransform, HitTestFollowsRotationAndScale) {
  auto n = Node::create();
  n->setContentSize({100, 10});
  n->setAnchorPoint({0, 0.5f});
  n->setPosition(200, 200);
  n->setRotation(90);  // a bar hanging down from (200, 200)
  EXPECT_TRUE(n->hitTest({200, 150}));
  EXPECT_TRUE(n->hitTest({204, 105}));
  EXPECT_FALSE(n->hitTest({250, 200}));  // where it would lie unturned
  EXPECT_FALSE(n->hitTest({200, 250}));
  // A zero scale has no inverse, so no point can be brought into local space; even the anchor's
  // own position must miss.
  n->setScale(0);
  EXPECT_FALSE(n->hitTest({200, 200}));  // squashed flat: nothing to touch
}

TEST(NodeTree, LiveCountFollowsEveryNodeOfATree) {
  // Counted against a starting value, since nodes made elsewhere may be alive already. The root
  // plus three children with one child each makes 7.
  const size_t before = Node::liveCount();
  {
    auto root = Node::create();
    for (int i = 0; i < 3; ++i) {
      auto child = Node::create();
      child->addChild(Node::create());
      root->addChild(child);
    }
    EXPECT_EQ(Node::liveCount(), before + 7);
    // This pointer keeps the first child alive through the removal, and that child in turn owns
    // its own child, so both stay counted.
    NodePtr kept = root->getChildren().front();
    root->removeAllChildren();
    EXPECT_EQ(Node::liveCount(), before + 3);  // the root, and the child still held with its own
  }
  EXPECT_EQ(Node::liveCount(), before);
}

TEST(NodeTree, ChildrenOrderedByZThenInsertion) {
  auto p = Node::create();
  struct Case {
    std::string name;
    int z;
  };
  std::vector<Case> cases = {{"a", 2}, {"b", 0}, {"c", 1}, {"d", 0}, {"e", -1}, {"f", 2}};
  for (auto& c : cases) {
    auto n = Node::create();
    n->setName(c.name);
    p->addChild(n, c.z);
  }
  auto names = [&] {
    std::string s;
    for (auto& c : p->getChildren()) s += c->getName();
    return s;
  };
  // By z: e at -1, then b and d at 0, c at 1, a and f at 2. Equals stand in the order they were
  // added.
  EXPECT_EQ(names(), "ebdcaf");
  // Re-ordering keeps the insertion rank among equals: at z 2, "a" then "b" then "f".
  p->getChildByName("b")->setLocalZOrder(2);
  EXPECT_EQ(names(), "edcabf");
  // Added to a list in order, and to one waiting to be put in order: each after its equals.
  for (auto [name, z] : {std::pair{"g", 0}, {"h", 2}, {"i", -1}}) {
    auto n = Node::create();
    n->setName(name);
    p->addChild(n, z);
  }
  EXPECT_EQ(names(), "eidgcabfh");
  p->getChildByName("a")->setLocalZOrder(-1);
  auto j = Node::create();
  j->setName("j");
  // The list has not been read since "a" was given its new z, so this insert meets an order that
  // is still to be settled. Both changes must show in the next read.
  p->addChild(j, 1);
  EXPECT_EQ(names(), "aeidgcjbfh");  // "a" keeps its rank among its new equals
}

TEST(NodeTree, DrawsNegativeZBelowTheParentAndTheRestAbove) {
  std::vector<std::string> log;
  auto p = std::make_shared<Marker>(&log);
  p->setName("P");
  for (auto [name, z] :
       std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", -1}, {"c", 0}, {"d", -5}}) {
    auto m = std::make_shared<Marker>(&log);
    m->setName(name);
    p->addChild(m, z);
  }
  coretest::FakeRenderer r;
  // Identity, full opacity and white are the neutral inputs of a visit: the tree is drawn as if
  // nothing stood above it.
  p->visit(r, Affine{}, 255, colors::white);
  // A child at z 0 counts as above its parent, so only the two negative ones come before P, the
  // lowest first.
  EXPECT_EQ(log, (std::vector<std::string>{"d", "b", "P", "c", "a"}));
}

TEST(NodeTree, HiddenNodeHidesItsSubtree) {
  std::vector<std::string> log;
  auto p = std::make_shared<Marker>(&log);
  p->setName("P");
  auto mid = std::make_shared<Marker>(&log);
  mid->setName("M");
  auto leaf = std::make_shared<Marker>(&log);
  leaf->setName("L");
  p->addChild(mid);
  mid->addChild(leaf);
  // Only the middle node is hidden; the leaf's own flag stays untouched. The leaf goes undrawn
  // because the visit does not go below a hidden node.
  mid->setVisible(false);
  coretest::FakeRenderer r;
  p->visit(r, Affine{}, 255, colors::white);
  EXPECT_EQ(log, (std::vector<std::string>{"P"}));
}

TEST(NodeTree, ChildByNameAndTagAreDirectChildrenOnly) {
  auto p = Node::create();
  auto a = Node::create();
  auto deep = Node::create();
  p->addChild(a, 0, "laA");
  a->addChild(deep, 0, "laDeep");
  deep->setTag(7);
  auto t1 = Node::create();
  auto t2 = Node::create();
  // The third argument is a name when it is a string and a tag when it is a number. Both nodes get
  // tag 3, and t2 is found first because its z of 1 sorts before 5, although it was added later.
  p->addChild(t1, 5, 3);
  p->addChild(t2, 1, 3);
  EXPECT_EQ(p->getChildByName("laA"), a);
  EXPECT_EQ(p->getChildByName("laDeep"), nullptr);
  EXPECT_EQ(p->getChildByTag(7), nullptr);
  EXPECT_EQ(p->getChildByTag(3), t2);  // first in drawing order
  // A node without a tag reports -1.
  EXPECT_EQ(Node::create()->getTag(), -1);
  p->removeChildByName("laA");
  EXPECT_EQ(p->getChildByName("laA"), nullptr);
  EXPECT_EQ(a->getParent(), nullptr);
}

// Lines the node module logs while a test runs.
class NodeLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Quiet does not cut off the sink: the lines counted below still arrive.
    setLogQuiet(true);
    setLogSink([this](LogLevel, const std::string& module, const std::string& message) {
      // Only the node module's lines are kept, so whatever other modules log cannot upset the
      // counts.
      if (module == "node") lines.push_back(message);
    });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture and would write into a dead object if it outlived
    // the test.
    setLogSink(nullptr);
    setLogQuiet(false);
  }
  std::vector<std::string> lines;
};

TEST_F(NodeLogTest, ChildAsFindsADirectChildOfThatTypeAndLogsEveryMiss) {
  auto panel = Node::create();
  panel->setName("laPanel");
  auto sprite = Sprite::create("");
  panel->addChild(sprite, 0, "spPicture");
  auto plain = Node::create();
  panel->addChild(plain, 0, "laInner");
  auto deep = Sprite::create("");
  plain->addChild(deep, 0, "spDeep");

  EXPECT_EQ(childAs<Sprite>(*panel, "spPicture"), sprite);
  EXPECT_EQ(childAs<Node>(*panel, "laInner"), plain);
  EXPECT_TRUE(lines.empty());

  EXPECT_EQ(childAs<Sprite>(*panel, "laInner"), nullptr) << "of another type";
  EXPECT_EQ(childAs<Sprite>(*panel, "spDeep"), nullptr) << "a grandchild is no child";
  EXPECT_EQ(childAs<Sprite>(*panel, "spNone"), nullptr);
  // An assert and not an expect: the checks below index three lines and would read past the end of
  // a shorter list.
  ASSERT_EQ(lines.size(), 3u) << "one line per miss";
  EXPECT_NE(lines[0].find("\"laInner\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("not the kind asked for"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"spDeep\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\"spNone\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("\"laPanel\""), std::string::npos) << "names the parent: " << lines[2];
}

TEST_F(NodeLogTest, FindDescendantSearchesDepthFirstInDrawingOrderAndStaysQuiet) {
  // root: a (z 5) holding "x" at depth 2; b (z 1, drawn first) holding "x" at depth 3.
  auto root = Node::create();
  // The root bears the searched name itself, so a search that tested its starting node would
  // return the root at once.
  root->setName("x");
  auto a = Node::create(), b = Node::create(), bMid = Node::create();
  root->addChild(a, 5, "a");
  root->addChild(b, 1, "b");
  auto xUnderA = Node::create();
  a->addChild(xUnderA, 0, "x");
  b->addChild(bMid, 0, "mid");
  auto xUnderB = Sprite::create("");
  bMid->addChild(xUnderB, 0, "x");

  // The "x" under a is nearer the root, so a search level by level would find that one. Depth
  // first in drawing order enters b at z 1 before a at z 5 and meets the deeper one.
  EXPECT_EQ(findDescendant(*root, "x"), xUnderB)
      << "b is drawn first, so its subtree is searched first";
  EXPECT_EQ(findDescendant(*root, "mid"), bMid);
  EXPECT_EQ(findDescendantAs<Sprite>(*root, "x"), xUnderB);
  EXPECT_EQ(findDescendantAs<Sprite>(*root, "a"), nullptr) << "found, but not a sprite";
  EXPECT_EQ(findDescendant(*a, "x"), xUnderA);
  EXPECT_EQ(findDescendant(*xUnderA, "x"), nullptr) << "the root itself is not a match";
  EXPECT_EQ(findDescendant(*root, "none"), nullptr);
  // Unlike childAs, a search that finds nothing, or finds the wrong type, leaves no line in the
  // log.
  EXPECT_TRUE(lines.empty());
}

// The flag belongs to the parent and decides whether its displayed opacity is handed to its
// children. Two halves give 128 * 128 / 255 = 64. With only the panel cascading, the box shows 64
// and the label keeps 255, because the box passes nothing on.
TEST(NodeLook, CascadingOpacityMultipliesDownTheTree) {
  std::vector<std::string> log;
  auto panel = std::make_shared<Marker>(&log);
  auto box = std::make_shared<Marker>(&log);
  auto label = std::make_shared<Marker>(&log);
  panel->addChild(box);
  box->addChild(label);
  panel->setOpacity(128);
  box->setOpacity(128);
  label->setOpacity(255);

  struct Case {
    bool panelCascades, boxCascades;
    uint8_t box, label;
  };
  for (auto c : {Case{false, false, 128, 255}, Case{true, false, 64, 255},
                 Case{false, true, 128, 128}, Case{true, true, 64, 64}}) {
    panel->setCascadeOpacityEnabled(c.panelCascades);
    box->setCascadeOpacityEnabled(c.boxCascades);
    // Asked before the visit, so the displayed value has to follow the flags without a draw. The
    // visit then works out the same number on its way down.
    EXPECT_EQ(box->getDisplayedOpacity(), c.box);
    EXPECT_EQ(label->getDisplayedOpacity(), c.label);
    coretest::FakeRenderer r;
    panel->visit(r, Affine{}, 255, colors::white);
    EXPECT_EQ(box->lastTint.a, c.box);
    EXPECT_EQ(label->lastTint.a, c.label);
  }
}

TEST(NodeLook, ColourTintReachesDrawAndCascadesWhenAsked) {
  std::vector<std::string> log;
  auto p = std::make_shared<Marker>(&log);
  auto c = std::make_shared<Marker>(&log);
  p->addChild(c);
  p->setColor({128, 255, 0});
  c->setColor({255, 128, 255});
  coretest::FakeRenderer r;
  p->visit(r, Affine{}, 255, colors::white);
  EXPECT_EQ(p->lastTint, (Color4{128, 255, 0, 255}));
  EXPECT_EQ(c->lastTint, (Color4{255, 128, 255, 255}));
  p->setCascadeColorEnabled(true);
  p->visit(r, Affine{}, 255, colors::white);
  // Each channel is multiplied and divided by 255: 255 * 128 gives 128, 128 * 255 gives 128 and
  // 255 * 0 gives 0.
  EXPECT_EQ(c->lastTint, (Color4{128, 128, 0, 255}));
  EXPECT_EQ(c->getDisplayedColor(), (Color3{128, 128, 0}));
}

TEST_F(CoreTest, RemovalWithAndWithoutCleanup) {
  auto n = Node::create();
  scene->addChild(n);
  int ticks = 0;
  // An interval of 0 means once every frame, so ticks counts the frames the node was running in.
  n->schedule([&](float) { ++ticks; }, 0, "tick");
  n->runAction(moveBy(1, {60, 0}));
  frames(6);
  EXPECT_EQ(ticks, 6);
  EXPECT_TRUE(n->isRunning());

  n->removeFromParent(false);  // kept: resumes once back in the scene
  EXPECT_FALSE(n->isRunning());
  frames(6);
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1);
  scene->addChild(n);
  frames(6);
  EXPECT_EQ(ticks, 12);
  // The move covers 60 units in 1 s, which is 1 unit a frame. Twelve running frames make 12; had
  // the six frames outside the scene counted, it would be 18.
  EXPECT_NEAR(n->getPositionX(), 12, 1e-3f);

  n->removeFromParent();  // cleaned up: nothing left to resume
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
  EXPECT_FALSE(n->isScheduled("tick"));
  // Coming back revives nothing: the timer and the action were dropped by the removal, so ticks
  // stays at 12.
  scene->addChild(n);
  frames(6);
  EXPECT_EQ(ticks, 12);
}

// The timer sits on a grandchild of the scene, so cleanup has to reach below the removed child.
// Only the link between the scene and a is cut; the local pointers keep both nodes alive for the
// checks.
TEST_F(CoreTest, RemoveAllChildrenCleansTheWholeSubtree) {
  auto a = Node::create();
  auto b = Node::create();
  scene->addChild(a);
  a->addChild(b);
  int ticks = 0;
  b->schedule([&](float) { ++ticks; }, 0, "t");
  scene->removeAllChildren();
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_FALSE(b->isScheduled("t"));
  EXPECT_FALSE(b->isRunning());
  EXPECT_EQ(b->getParent(), a.get());  // the subtree itself stays whole
}

TEST_F(CoreTest, NodeRemovedInItsOwnActionLivesUntilTheCallbackReturns) {
  std::weak_ptr<Node> watch;
  bool reachedAfter = false;
  int afterwards = 0;
  {
    auto n = Node::create();
    watch = n;
    scene->addChild(n);
    // The callback captures a raw pointer because an owning one would keep the node alive by
    // itself. The test could then not tell whether the frame holds it, and the node would own an
    // action that owns the node.
    Node* raw = n.get();
    n->runAction(sequence(delayTime(0.1f), callFunc([raw, &reachedAfter] {
                            raw->removeFromParent();
                            // Still a whole node here: the frame holds it.
                            raw->setPosition(1, 2);
                            reachedAfter = raw->getPosition() == Vec2{1, 2};
                          }),
                          callFunc([&] { ++afterwards; })));
  }
  EXPECT_FALSE(watch.expired());  // the scene owns it
  // The delay of 0.1 s is over after six frames; ten leave room for the callback and for the
  // freeing at the end of its frame.
  frames(10);
  EXPECT_TRUE(reachedAfter);
  EXPECT_EQ(afterwards, 0);  // removal with cleanup stopped the rest of the sequence
  EXPECT_TRUE(watch.expired());
}

namespace {
// Joins the children's names in list order, so one string comparison checks both which children
// are listed and how they are ordered.
std::string namesOf(const Node& parent) {
  std::string s;
  for (auto& c : parent.getChildren()) s += c->getName();
  return s;
}
NodePtr named(const char* name) {
  auto n = Node::create();
  n->setName(name);
  return n;
}
}  // namespace

// Children taken out during a frame leave the list together at its end; nothing of that shows.
TEST_F(CoreTest, ChildrenRemovedInAFrameAreGoneFromTheListAtOnceAndLiveUntilItEnds) {
  auto p = named("p");
  scene->addChild(p);
  for (const char* n : {"a", "b", "c", "d", "e"}) p->addChild(named(n));
  // Weak pointers watch the two without owning them, so their expiry shows when the tree let go.
  std::weak_ptr<Node> b = p->getChildByName("b"), d = p->getChildByName("d");
  std::string inside;
  size_t countInside = 0;
  bool aliveInside = false;
  // The delay of 0.01 s is shorter than one frame, so the callback runs early in the two frames
  // stepped below.
  p->scheduleOnce(
      [&](float) {
        p->getChildByName("b")->removeFromParent();
        p->removeChild(p->getChildByName("d"));
        countInside = p->getChildrenCount();
        // Added while b and d still wait to be taken out of the list. It must come after e and
        // must not disturb the pending removals.
        p->addChild(named("f"));
        inside = namesOf(*p);
        // Both things hold at once within the frame: the nodes are alive, yet b already has no
        // parent. The expiry checks come first, so lock() is reached only when b still exists.
        aliveInside = !b.expired() && !d.expired() && b.lock()->getParent() == nullptr;
      },
      0.01f, "cut");
  frames(2);
  EXPECT_EQ(countInside, 3u);
  EXPECT_EQ(inside, "acef");
  EXPECT_TRUE(aliveInside);
  EXPECT_TRUE(b.expired());
  EXPECT_TRUE(d.expired());
  EXPECT_EQ(namesOf(*p), "acef");
  EXPECT_EQ(p->getChildrenCount(), 4u);
}

// A child taken out in a frame may go back at once, to the same parent or another, and come
// back again: it is listed once, where it now is.
TEST_F(CoreTest, AChildRemovedInAFrameMayBeAddedAgainAtOnce) {
  auto p = named("p"), q = named("q");
  scene->addChild(p);
  scene->addChild(q);
  for (const char* n : {"a", "b", "c"}) p->addChild(named(n));
  std::string duringP, duringQ;
  p->scheduleOnce(
      [&](float) {
        // Fetched by name before any removal, since a removed child can no longer be found by
        // name. The two pointers also keep the children owned while they move.
        NodePtr b = p->getChildByName("b"), c = p->getChildByName("c");
        b->removeFromParent();
        p->addChild(b, 1);  // back, now on top
        c->removeFromParent();
        q->addChild(c);
        // By now c has left both parents within one frame, so leftovers of it may await clean-up
        // in two lists. Neither may show it there or take it from its final place.
        c->removeFromParent();
        p->addChild(c, -1);
        duringP = namesOf(*p);
        duringQ = namesOf(*q);
      },
      0.01f, "move");
  frames(2);
  // c came back at z -1, a never left z 0 and b came back at z 1.
  EXPECT_EQ(duringP, "cab");
  EXPECT_EQ(duringQ, "");
  // Read again after the frames, because the clean-up at the end of a frame must drop the old
  // places of b and c but not the children that were added again.
  EXPECT_EQ(namesOf(*p), "cab");
  EXPECT_EQ(q->getChildrenCount(), 0u);
  for (auto& c : p->getChildren()) EXPECT_EQ(c->getParent(), p.get()) << c->getName();
}

// Removing everything after a few removals in the same frame; and a parent dropped while it
// still lists children removed from it, whose children then go elsewhere.
TEST_F(CoreTest, RemovalsInAFrameMixWithRemovingAllAndWithTheParentGoing) {
  auto p = named("p");
  scene->addChild(p);
  for (const char* n : {"a", "b", "c", "d"}) p->addChild(named(n));
  NodePtr moved;
  p->scheduleOnce(
      [&](float) {
        p->getChildByName("c")->removeFromParent();
        // One removal is still pending when all the rest go, so c must be neither counted nor
        // removed a second time.
        p->removeAllChildren();
        auto held = named("held");
        auto kept = named("kept");
        held->addChild(kept);
        kept->removeFromParent();
        held.reset();  // the parent goes while its list still names the child
        // Carries the child out of the callback, so it outlives both its former parent and the
        // frame.
        moved = kept;
      },
      0.01f, "clear");
  frames(2);
  EXPECT_EQ(p->getChildrenCount(), 0u);
  EXPECT_TRUE(p->getChildren().empty());
  ASSERT_TRUE(moved);
  // A child whose old parent died with a removal pending must be free to join another: nothing
  // left of that parent may claim it or touch it.
  scene->addChild(moved);
  EXPECT_EQ(moved->getParent(), scene.get());
  EXPECT_EQ(scene->getChildByName("kept"), moved);
}

TEST_F(CoreTest, RemoveSelfActionAndTimerRemovingItsNode) {
  std::weak_ptr<Node> a, b;
  {
    auto na = Node::create();
    auto nb = Node::create();
    a = na;
    b = nb;
    scene->addChild(na);
    scene->addChild(nb);
    // The removal is itself a step of the sequence: the fade takes 0.2 s, or 12 frames, and then
    // the node takes itself out while its own action is running.
    na->runAction(sequence(fadeOut(0.2f), removeSelf()));
    Node* raw = nb.get();
    nb->scheduleOnce(
        [raw](float) {
          raw->removeFromParent();
          raw->unscheduleAllCallbacks();  // touching it after removal is fine within the call
        },
        0.1f, "bye");
  }
  // After 5 frames neither is due. The sixth fires the timer and frees b at its end, and ten more
  // carry a past its 12 frames of fading.
  frames(5);
  EXPECT_FALSE(b.expired());
  frames(1);  // 0.1 s
  EXPECT_FALSE(a.expired());
  EXPECT_TRUE(b.expired());
  frames(10);
  EXPECT_TRUE(a.expired());
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(CoreTest, EnterAndExitFollowTheRunningScene) {
  // Neither override calls the base version and isRunning() still changes, so the running state
  // does not depend on these hooks.
  struct Tracker : Node {
    int enters = 0, exits = 0;
    void onEnter() override { ++enters; }
    void onExit() override { ++exits; }
  };
  auto t = std::make_shared<Tracker>();
  auto holder = Node::create();
  holder->addChild(t);
  // Having a parent is not enough to run: the holder is not in a scene yet. Adding the holder then
  // enters the whole subtree, which is how the tracker hears of it.
  EXPECT_FALSE(t->isRunning());
  scene->addChild(holder);
  EXPECT_TRUE(t->isRunning());
  EXPECT_EQ(t->enters, 1);
  EXPECT_EQ(t->getScene(), scene.get());
  holder->removeFromParent();
  EXPECT_FALSE(t->isRunning());
  EXPECT_EQ(t->exits, 1);
  EXPECT_EQ(t->getScene(), nullptr);
}

// The factor is pixels per design unit, here about 4.267, so the picture of 1024 by 512 pixels
// measures 240 by 120 units.
TEST_F(CoreTest, SpriteSizeFollowsTheContentScaleFactor) {
  director().setContentScaleFactor(2048.0f / 480.0f);
  auto s = Sprite::create("img/1024x512.png");
  EXPECT_NEAR(s->getContentSize().width, 1024 / (2048.0f / 480.0f), 1e-3f);
  EXPECT_NEAR(s->getContentSize().height, 512 / (2048.0f / 480.0f), 1e-3f);
  EXPECT_EQ(s->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(Node::create()->getAnchorPoint(), (Vec2{0, 0}));

  auto missing = Sprite::create("missing/none.png");
  EXPECT_EQ(missing->getContentSize(), (Size{0, 0}));
  // A sprite without its picture may still sit in the scene: it has an empty box and makes no draw
  // call, where one with no texture would show as a solid quad.
  scene->addChild(missing);
  renderer.beginFrame(colors::black);
  director().drawScenes(renderer);
  EXPECT_TRUE(renderer.draws.empty());
}

// The corners lie 20 and 10 from the centre. The clockwise turn takes (x, y) to (y, -x), so the
// top-left offset (-20, 10) becomes (10, 20) and lands on (110, 120).
TEST_F(CoreTest, SpriteDrawsTwoTrianglesWithItsWorldTransformTintAndFlip) {
  auto s = Sprite::create("img/40x20.png");
  s->setPosition(100, 100);
  s->setRotation(90);
  s->setColor({255, 0, 0});
  s->setOpacity(100);
  scene->addChild(s);
  director().render(renderer);
  ASSERT_EQ(renderer.draws.size(), 1u);
  auto& d = renderer.draws[0];
  ASSERT_EQ(d.vertices.size(), 6u);
  EXPECT_EQ(d.tex, renderer.tex("img/40x20.png"));
  for (auto& v : d.vertices) {
    // The vertices carry the final tint: the sprite's colour, with its opacity as alpha.
    EXPECT_EQ(v.color, (Color4{255, 0, 0, 100}));
    // Turned a quarter: 20 wide, 40 tall around (100, 100).
    EXPECT_NEAR(std::abs(v.pos.x - 100), 10, 1e-3f);
    EXPECT_NEAR(std::abs(v.pos.y - 100), 20, 1e-3f);
  }
  // The picture's top-left (u 0, v 0) sits at local (0, h), which a clockwise quarter turn
  // carries to the right-hand side.
  for (auto& v : d.vertices) {
    if (v.u == 0 && v.v == 0) {
      EXPECT_NEAR(v.pos.x, 110, 1e-3f);
    }
  }
  s->setFlippedX(true);
  director().render(renderer);
  for (auto& v : renderer.draws[0].vertices) {
    if (v.u == 1 && v.v == 0) {
      EXPECT_NEAR(v.pos.x, 110, 1e-3f);
    }
  }
}

TEST_F(CoreTest, TextureRectShowsPartOfThePictureAndSolidQuadsCarryTheirColour) {
  director().setContentScaleFactor(2);
  auto s = Sprite::create("img/200x100.png");
  s->setTextureRect({{50, 25}, {100, 50}});  // the middle, from the top-left, y down
  // The rectangle is given in picture pixels and the size comes out in design units: 100 by 50
  // divided by the factor 2.
  EXPECT_EQ(s->getContentSize(), (Size{50, 25}));
  auto q = Sprite::createSolid({30, 40}, {10, 20, 30, 128});
  q->setOpacity(128);
  scene->addChild(s);
  scene->addChild(q);
  director().render(renderer);
  auto d = renderer.drawsOf("img/200x100.png");
  ASSERT_EQ(d.size(), 1u);
  // The limits start inside out, so the first vertex replaces them and the loop ends with the true
  // range. Expected are 50 / 200 and 150 / 200 across, 25 / 100 and 75 / 100 down.
  float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
  for (auto& v : d[0].vertices) {
    u0 = std::min(u0, v.u);
    u1 = std::max(u1, v.u);
    v0 = std::min(v0, v.v);
    v1 = std::max(v1, v.v);
  }
  EXPECT_FLOAT_EQ(u0, 0.25f);
  EXPECT_FLOAT_EQ(u1, 0.75f);
  EXPECT_FLOAT_EQ(v0, 0.25f);
  EXPECT_FLOAT_EQ(v1, 0.75f);
  ASSERT_EQ(renderer.draws.size(), 2u);
  // Both sprites have the same z and the solid one was added later, so it is drawn last.
  const auto& last = renderer.draws.back();
  EXPECT_EQ(last.tex, nullptr);
  // The quad's own alpha is multiplied by the node's opacity, 128 * 128 / 255 = 64, while red,
  // green and blue stay as given.
  EXPECT_EQ(last.vertices[0].color, (Color4{10, 20, 30, 64}));
}
