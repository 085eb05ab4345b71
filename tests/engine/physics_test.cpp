// Contacts between bodies on nodes, driven through real director frames: shape pairs under
// rotation, scale and parent transforms, begin-once, masks, disabling, and nodes removed or
// disabled from inside the listener.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

using namespace eng;

namespace {

struct Contact {
  Node* a;
  Node* b;
  Vec2 point;
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director().reset();
    scene = createSceneWithPhysics();
    world = physicsWorldOf(*scene);
    world->setContactBeginListener([this](Node& a, Node& b, Vec2 p) {
      contacts.push_back({&a, &b, p});
      return true;
    });
    director().runWithScene(scene);
  }
  void TearDown() override {
    scene.reset();
    director().reset();
  }
  void frame() { director().stepFrame(1.0f / 60.0f); }

  // A node with a picture of `picture` size, centred on `pos`, holding `body` (test mask 1).
  NodePtr add(Size picture, Vec2 pos, PhysicsBodyPtr body, Node* parent = nullptr) {
    NodePtr n = Node::create();
    n->setContentSize(picture);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(pos);
    body->setContactTestBitmask(1);
    n->setPhysicsBody(body);
    (parent ? parent : scene.get())->addChild(n);
    return n;
  }
  NodePtr circle(float r, Vec2 pos) {
    return add({2 * r, 2 * r}, pos, PhysicsBody::createCircle(r));
  }
  NodePtr box(Size s, Vec2 pos) { return add(s, pos, PhysicsBody::createBox(s)); }

  ScenePtr scene;
  PhysicsWorld* world = nullptr;
  std::vector<Contact> contacts;
};

// --- shape pairs ---

struct Body {
  bool isBox;
  Size size;  // box size, or {radius, radius} for a circle
  Vec2 pos;
  float rotation;  // degrees clockwise
  float scaleX, scaleY;
};

struct PairCase {
  const char* what;
  Body a, b;
  bool overlap;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.what; }

Body C(float r, Vec2 p, float rot = 0, float sx = 1, float sy = 1) {
  return {false, {r, r}, p, rot, sx, sy};
}
Body B(Size s, Vec2 p, float rot = 0, float sx = 1, float sy = 1) {
  return {true, s, p, rot, sx, sy};
}

const PairCase kPairs[] = {
    {"circles just overlapping", C(10, {100, 100}), C(10, {119.8f, 100}), true},
    {"circles just apart", C(10, {100, 100}), C(10, {120.3f, 100}), false},
    {"scaled circle reaches further", C(5, {100, 100}, 0, 2, 2), C(5, {114.7f, 100}), true},
    {"scaled circle, just out of reach", C(5, {100, 100}, 0, 2, 2), C(5, {115.3f, 100}), false},
    {"shrunken circle", C(10, {100, 100}, 0, 0.5f, 0.5f), C(10, {116, 100}), false},
    {"box end touches circle", B({40, 10}, {100, 100}), C(5, {124.5f, 100}), true},
    {"box turned upright misses that circle", B({40, 10}, {100, 100}, 90), C(5, {124.5f, 100}),
     false},
    {"box turned upright meets a circle above", B({40, 10}, {100, 100}, 90), C(5, {100, 124.5f}),
     true},
    {"box stretched in x meets circle", B({10, 10}, {100, 100}, 0, 4, 1), C(5, {124.5f, 100}),
     true},
    {"box stretched in y misses it", B({10, 10}, {100, 100}, 0, 1, 4), C(5, {124.5f, 100}), false},
    {"circle deep inside a box", B({100, 100}, {100, 100}), C(3, {110, 90}), true},
    {"circle near a turned box's corner", B({20, 20}, {100, 100}, 45), C(3, {111, 111}), false},
    {"diamond reaches a square", B({20, 20}, {100, 100}, 45), B({20, 20}, {123.5f, 100}), true},
    {"unturned squares do not", B({20, 20}, {100, 100}), B({20, 20}, {123.5f, 100}), false},
    {"diamond falls short", B({20, 20}, {100, 100}, 45), B({20, 20}, {124.7f, 100}), false},
    {"scaled boxes overlap", B({20, 10}, {100, 100}, 0, 2, 2), B({20, 10}, {129, 100}), true},
    {"small box inside big box", B({200, 200}, {100, 100}), B({10, 10}, {120, 80}, 30), true},
    {"thin turned boxes cross", B({100, 2}, {100, 100}, 30), B({100, 2}, {100, 100}, -30), true},
    {"box squashed flat touches nothing", B({20, 20}, {100, 100}, 0, 0, 1), C(10, {100, 100}),
     false},
    // A mirroring scale turns the corners round; the box must still have its faces outward.
    {"mirrored box end touches circle", B({40, 10}, {100, 100}, 0, -1, 1), C(5, {124.5f, 100}),
     true},
    {"mirrored box misses a circle past its end", B({40, 10}, {100, 100}, 0, -1, 1),
     C(5, {125.5f, 100}), false},
    {"box mirrored both ways meets a box", B({20, 10}, {100, 100}, 20, -1, -1),
     B({20, 10}, {118, 100}), true},
    {"mirrored turned box misses the circle at its side", B({40, 10}, {100, 100}, 30, 1, -1),
     C(3, {100, 112}), false},
};

class PhysicsPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PhysicsPairTest, OverlapFollowsRotationAndScale) {
  const PairCase& c = GetParam();
  NodePtr nodes[2];
  const Body* bodies[2] = {&c.a, &c.b};
  for (int i = 0; i < 2; ++i) {
    const Body& b = *bodies[i];
    nodes[i] = b.isBox ? box(b.size, b.pos) : circle(b.size.width, b.pos);
    nodes[i]->setRotation(b.rotation);
    nodes[i]->setScale(b.scaleX, b.scaleY);
  }
  frame();
  ASSERT_EQ(contacts.size(), c.overlap ? 1u : 0u) << c.what;
  if (!contacts.empty()) {
    const Contact& k = contacts[0];
    bool sameNodes = (k.a == nodes[0].get() && k.b == nodes[1].get()) ||
                     (k.a == nodes[1].get() && k.b == nodes[0].get());
    EXPECT_TRUE(sameNodes) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsPairTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) {
                           // "circles just apart" -> "CirclesJustApart"
                           std::string name;
                           bool upper = true;
                           for (const char* c = info.param.what; *c; ++c) {
                             if (!std::isalnum(static_cast<unsigned char>(*c))) {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                             upper = false;
                           }
                           return name;
                         });

TEST(PhysicsBodyCount, LiveCountFollowsBodiesAndTheNodesHoldingThem) {
  const size_t before = PhysicsBody::liveCount();
  {
    auto node = Node::create();
    node->setPhysicsBody(PhysicsBody::createCircle(3));
    auto box = PhysicsBody::createBox({4, 5});
    EXPECT_EQ(PhysicsBody::liveCount(), before + 2);
    node->setPhysicsBody(box);  // replaces the circle
    EXPECT_EQ(PhysicsBody::liveCount(), before + 1);
  }
  EXPECT_EQ(PhysicsBody::liveCount(), before);
}

TEST_F(PhysicsTest, BodyIsCentredOnThePictureWhateverTheAnchor) {
  // Anchored at its bottom-left, the 20 x 20 picture's centre is at (110, 110).
  NodePtr a = circle(10, {100, 100});
  a->setAnchorPoint({0, 0});
  NodePtr probe = circle(3, {110, 124});  // 14 from the centre: out of reach (13)
  frame();
  EXPECT_TRUE(contacts.empty());
  probe->setPosition(110, 122.5f);  // 12.5 from the centre
  frame();
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_TRUE(contacts[0].a == probe.get() || contacts[0].b == probe.get());
}

TEST_F(PhysicsTest, BodiesFollowTheirParentsTransform) {
  // A box 40 x 10 inside a parent turned a quarter: in the world it stands upright.
  NodePtr parent = Node::create();
  parent->setPosition(200, 150);
  parent->setRotation(90);
  scene->addChild(parent);
  add({40, 10}, {0, 0}, PhysicsBody::createBox({40, 10}), parent.get());
  NodePtr side = circle(5, {224.5f, 150});
  NodePtr above = circle(5, {400, 300});
  frame();
  EXPECT_TRUE(contacts.empty());
  above->setPosition(200, 174.5f);
  frame();
  ASSERT_EQ(contacts.size(), 1u);
  // Moving the parent moves the body along.
  parent->setPosition(300, 150);
  frame();
  above->setPosition(300, 174.5f);
  frame();
  EXPECT_EQ(contacts.size(), 2u);
}

// --- begin once ---

TEST_F(PhysicsTest, BeginsOncePerOverlapAndAgainAfterSeparating) {
  NodePtr a = circle(10, {100, 100});
  NodePtr b = circle(10, {140, 100});
  const float path[] = {130, 119, 110, 100, 90, 81, 60, 85, 130, 115};
  const size_t expected[] = {0, 1, 1, 1, 1, 1, 1, 2, 2, 3};
  for (size_t i = 0; i < std::size(path); ++i) {
    b->setPositionX(path[i]);
    frame();
    EXPECT_EQ(contacts.size(), expected[i]) << "at x = " << path[i];
  }
}

TEST_F(PhysicsTest, StaticBodiesReportContactsToo) {
  NodePtr a = circle(10, {100, 100});
  NodePtr b = circle(10, {105, 100});
  a->getPhysicsBody()->setDynamic(false);
  b->getPhysicsBody()->setDynamic(false);
  frame();
  EXPECT_EQ(contacts.size(), 1u);
}

TEST_F(PhysicsTest, MasksDecideWhichPairsReport) {
  struct MaskCase {
    uint32_t catA, testA, catB, testB;
    bool reports;
  };
  const MaskCase cases[] = {
      {0xFFFFFFFF, 1, 0xFFFFFFFF, 1, true},   // the game's setting: default category, test 1
      {0xFFFFFFFF, 0, 0xFFFFFFFF, 1, false},  // a body that tests nothing never reports
      {0x2, 0x4, 0x4, 0x2, true},             // each one's test meets the other's category
      {0x2, 0x4, 0x4, 0x1, false},            // only one way
      {0x1, 0x1, 0x2, 0x2, false},
  };
  for (const auto& m : cases) {
    scene->removeAllChildren();
    frame();
    contacts.clear();
    NodePtr a = circle(10, {100, 100});
    NodePtr b = circle(10, {105, 100});
    a->getPhysicsBody()->setCategoryBitmask(m.catA);
    a->getPhysicsBody()->setContactTestBitmask(m.testA);
    b->getPhysicsBody()->setCategoryBitmask(m.catB);
    b->getPhysicsBody()->setContactTestBitmask(m.testB);
    frame();
    EXPECT_EQ(contacts.size(), m.reports ? 1u : 0u)
        << std::hex << m.catA << " " << m.testA << " " << m.catB << " " << m.testB;
  }
}

TEST_F(PhysicsTest, ANewBodyTestsNothingUntilGivenAMask) {
  NodePtr a = Node::create();
  a->setContentSize({20, 20});
  a->setPhysicsBody(PhysicsBody::createCircle(10));
  NodePtr b = Node::create();
  b->setContentSize({20, 20});
  b->setPhysicsBody(PhysicsBody::createCircle(10));
  scene->addChild(a);
  scene->addChild(b);
  frame();
  EXPECT_TRUE(contacts.empty());
  a->getPhysicsBody()->setContactTestBitmask(1);
  b->getPhysicsBody()->setContactTestBitmask(1);
  frame();
  EXPECT_EQ(contacts.size(), 1u);
}

// --- disabling ---

TEST_F(PhysicsTest, DisablingStopsContactsAndEnablingBeginsAgain) {
  NodePtr a = circle(10, {100, 100});
  NodePtr b = circle(10, {105, 100});
  frame();
  ASSERT_EQ(contacts.size(), 1u);
  a->getPhysicsBody()->setEnabled(false);
  frame();
  frame();
  EXPECT_EQ(contacts.size(), 1u);
  EXPECT_EQ(world->touchingPairCount(), 0u);
  a->getPhysicsBody()->setEnabled(true);
  frame();
  EXPECT_EQ(contacts.size(), 2u);
  frame();
  EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(PhysicsTest, ReEnablingBetweenTwoFramesStillBeginsAgain) {
  NodePtr a = circle(10, {100, 100});
  NodePtr b = circle(10, {105, 100});
  frame();
  ASSERT_EQ(contacts.size(), 1u);
  b->getPhysicsBody()->setEnabled(false);
  b->getPhysicsBody()->setEnabled(true);
  frame();
  EXPECT_EQ(contacts.size(), 2u);
  frame();
  EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(PhysicsTest, DetachedNodesAndReplacedBodiesLeaveTheWorld) {
  NodePtr a = circle(10, {100, 100});
  NodePtr b = circle(10, {105, 100});
  frame();
  EXPECT_EQ(world->bodyCount(), 2u);
  b->removeFromParent();
  frame();
  EXPECT_EQ(world->bodyCount(), 1u);
  scene->addChild(b);
  frame();
  EXPECT_EQ(contacts.size(), 2u);  // back in the scene: a new overlap
  // A replaced body is a new body: its overlap begins anew.
  auto fresh = PhysicsBody::createCircle(10);
  fresh->setContactTestBitmask(1);
  b->setPhysicsBody(fresh);
  frame();
  EXPECT_EQ(contacts.size(), 3u);
}

TEST_F(PhysicsTest, BodiesOutliveTheirSceneAndWorkInTheNext) {
  NodePtr a = circle(10, {100, 100});
  NodePtr b = circle(10, {105, 100});
  frame();
  ASSERT_EQ(contacts.size(), 1u);
  // The scene and its world go; the nodes and bodies stay with the test.
  a->removeFromParent();
  b->removeFromParent();
  ScenePtr next = createSceneWithPhysics();
  int calls = 0;
  physicsWorldOf(*next)->setContactBeginListener([&](Node&, Node&, Vec2) { return ++calls, true; });
  director().replaceScene(next);
  scene.reset();
  frame();
  next->addChild(a);
  next->addChild(b);
  frame();
  EXPECT_EQ(calls, 1);
  frame();
  EXPECT_EQ(calls, 1);
}

// Many circles wandering, jumping, switching off and leaving the scene, checked every frame
// against a brute-force list of overlapping pairs: the contacts begun must be exactly the pairs
// that overlap now and did not last frame. Positions sit on a half-unit grid and radii end in
// .3, so no pair is ever within rounding of just touching. The field is `width` x `height`
// units; from frame `turnAt` on it is `height` x `width` (the bodies fold over into it), so the
// direction in which they spread most changes under the world's feet.
struct Field {
  const char* name;
  float width, height;
  int turnAt;  // -1: never
};

void PrintTo(const Field& f, std::ostream* os) { *os << f.name; }

class PhysicsFieldTest : public PhysicsTest, public ::testing::WithParamInterface<Field> {};

void matchBruteForce(const Field& field, ScenePtr& scene, PhysicsWorld* world,
                     std::vector<Contact>& contacts,
                     const std::function<NodePtr(float, Vec2)>& circle) {
  constexpr int kCount = 60;
  uint32_t seed = 99;
  auto rnd = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % uint32_t(n));
  };
  float w = field.width, h = field.height;
  auto spot = [&] { return Vec2{rnd(int(2 * w)) * 0.5f, rnd(int(2 * h)) * 0.5f}; };
  std::vector<NodePtr> nodes;
  std::vector<float> radius;
  std::vector<bool> inScene(kCount, true);
  for (int i = 0; i < kCount; ++i) {
    radius.push_back(3 + rnd(10) + 0.3f);
    nodes.push_back(circle(radius.back(), spot()));
  }
  auto key = [](Node* a, Node* b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); };
  std::set<std::pair<Node*, Node*>> before;
  for (int f = 0; f < 300; ++f) {
    if (f == field.turnAt) {
      std::swap(w, h);
      for (auto& n : nodes) n->setPosition(n->getPositionY(), n->getPositionX());
    }
    for (int i = 0; i < kCount; ++i) {
      Node& n = *nodes[i];
      int what = rnd(100);
      if (what < 4) {
        n.setPosition(spot());  // a jump
      } else if (what < 7) {
        n.getPhysicsBody()->setEnabled(!n.getPhysicsBody()->isEnabled());
      } else if (what < 9) {
        if (inScene[i]) n.removeFromParent();
        else scene->addChild(nodes[i]);
        inScene[i] = !inScene[i];
      } else {
        Vec2 p = n.getPosition() + Vec2{(rnd(17) - 8) * 0.5f, (rnd(17) - 8) * 0.5f};
        n.setPosition(std::clamp(p.x, 0.0f, w), std::clamp(p.y, 0.0f, h));
      }
    }
    std::set<std::pair<Node*, Node*>> now;
    for (int i = 0; i < kCount; ++i)
      for (int j = i + 1; j < kCount; ++j) {
        if (!inScene[i] || !inScene[j] || !nodes[i]->getPhysicsBody()->isEnabled() ||
            !nodes[j]->getPhysicsBody()->isEnabled())
          continue;
        float d = (nodes[i]->getPosition() - nodes[j]->getPosition()).length();
        if (d <= radius[i] + radius[j]) now.insert(key(nodes[i].get(), nodes[j].get()));
      }
    contacts.clear();
    director().stepFrame(1.0f / 60.0f);
    std::set<std::pair<Node*, Node*>> begun, expected;
    for (auto& c : contacts) begun.insert(key(c.a, c.b));
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                        std::inserter(expected, expected.end()));
    ASSERT_EQ(begun.size(), contacts.size())
        << field.name << ", frame " << f << ": a pair began twice";
    ASSERT_EQ(begun, expected) << field.name << ", frame " << f;
    ASSERT_EQ(world->touchingPairCount(), now.size()) << field.name << ", frame " << f;
    before = now;
  }
}

TEST_F(PhysicsTest, ContactsMatchABruteForceCountFrameByFrame) {
  matchBruteForce({"a wide field", 240, 160, -1}, scene, world, contacts,
                  [this](float r, Vec2 p) { return circle(r, p); });
}

TEST_P(PhysicsFieldTest, ContactsMatchABruteForceCountWhateverTheShapeOfTheField) {
  matchBruteForce(GetParam(), scene, world, contacts,
                  [this](float r, Vec2 p) { return circle(r, p); });
}

const Field kFields[] = {
    {"a tall column", 30, 400, -1},
    {"a crowded square", 60, 60, -1},
    {"a wide field turned tall", 300, 40, 150},
    {"a tall field turned wide", 40, 300, 100},
};
INSTANTIATE_TEST_SUITE_P(Fields, PhysicsFieldTest, ::testing::ValuesIn(kFields),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

// --- changes from inside the listener ---

class PhysicsListenerTest : public PhysicsTest {
 protected:
  // One hub touching three spokes that do not touch each other: three contacts in one frame.
  void SetUp() override {
    PhysicsTest::SetUp();
    hub = circle(10, {200, 200});
    spokes = {circle(4, {188, 200}), circle(4, {212, 200}), circle(4, {200, 212})};
  }
  NodePtr hub;
  std::vector<NodePtr> spokes;
};

TEST_F(PhysicsListenerTest, RemovingBothNodesInsideTheListenerIsSafe) {
  std::weak_ptr<Node> hubRef = hub, firstSpoke;
  hub.reset();
  int calls = 0;
  world->setContactBeginListener([&](Node& a, Node& b, Vec2) {
    ++calls;
    Node& spoke = a.getPhysicsBody()->radius() < 5 ? a : b;
    firstSpoke = spoke.shared_from_this();
    a.removeFromParent();
    b.removeFromParent();
    a.setPosition(1, 1);  // both still alive during the call
    b.setPosition(1, 1);
    return true;
  });
  spokes.clear();
  frame();
  // The hub left in the first call: its two other contacts are not delivered.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(hubRef.expired()) << "a removed node is released after the frame";
  EXPECT_TRUE(firstSpoke.expired());
  EXPECT_EQ(scene->getChildrenCount(), 2u);
  frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(world->bodyCount(), 2u);
}

TEST_F(PhysicsListenerTest, DisablingInsideTheListenerStopsTheFramesOtherContacts) {
  // As a star hit by several touch points in one frame: once disabled, it counts once.
  int calls = 0;
  world->setContactBeginListener([&](Node& a, Node& b, Vec2) {
    ++calls;
    a.getPhysicsBody()->setEnabled(false);
    b.getPhysicsBody()->setEnabled(false);
    return true;
  });
  frame();
  EXPECT_EQ(calls, 1);
  frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(PhysicsListenerTest, AddingNodesInsideTheListenerTakesEffectNextFrame) {
  int calls = 0;
  world->setContactBeginListener([&](Node&, Node&, Vec2) {
    if (++calls == 1) circle(2, {200, 190});  // on the hub alone: a contact of the next frame
    return true;
  });
  frame();
  EXPECT_EQ(calls, 3);
  frame();
  EXPECT_EQ(calls, 4);
}

// --- contact points ---

float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

TEST_F(PhysicsTest, ContactPointOfTwoCirclesLiesOnTheirBoundaries) {
  NodePtr a = circle(10, {100, 100});
  // 15.9 apart along (0.6, 0.8): overlapping by 0.1.
  NodePtr b = circle(6, {100 + 0.6f * 15.9f, 100 + 0.8f * 15.9f});
  frame();
  ASSERT_EQ(contacts.size(), 1u);
  Vec2 p = contacts[0].point;
  EXPECT_NEAR(distance(p, {100, 100}), 10, 0.06);
  EXPECT_NEAR(distance(p, b->getPosition()), 6, 0.06);
  EXPECT_NEAR(p.x - 100, 0.6f * distance(p, {100, 100}), 0.01);  // on the line of centres
}

TEST_F(PhysicsTest, ContactPointOfABoxIsOnItsTurnedFace) {
  // Upright 10 x 40 after a quarter turn: its right face is x = 105. The circle overlaps it by 1.
  NodePtr bx = box({40, 10}, {100, 100});
  bx->setRotation(90);
  NodePtr c = circle(5, {109, 103});
  frame();
  ASSERT_EQ(contacts.size(), 1u);
  Vec2 p = contacts[0].point;
  EXPECT_NEAR(p.x, 104.5f, 0.51f);  // between the face (105) and the circle's edge (104)
  EXPECT_NEAR(p.y, 103, 0.01f);
}

TEST_F(PhysicsTest, ContactPointOfTwoBoxesIsOnTheirMeetingFaces) {
  NodePtr a = box({20, 20}, {100, 100});
  NodePtr b = box({20, 20}, {119.5f, 104});  // faces x = 110 and x = 109.5
  frame();
  ASSERT_EQ(contacts.size(), 1u);
  Vec2 p = contacts[0].point;
  EXPECT_NEAR(p.x, 109.75f, 0.26f);
  EXPECT_GE(p.y, 94 - 0.01f);  // within the shared stretch of the faces
  EXPECT_LE(p.y, 110 + 0.01f);
}

}  // namespace
