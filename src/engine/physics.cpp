#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/node.h"

namespace eng {

namespace {

std::atomic<uint32_t> nextBodyId{1};

// Shapes are kept in world units (design units, identity transform): b2's length unit is one
// design unit. Polygons get no skin radius, so "touching" means the outlines meet.
const b2Transform kIdentity = [] {
  b2Transform t;
  t.SetIdentity();
  return t;
}();

// Below this a side is too short for a polygon: the body is left out for the frame.
constexpr float kMinSide = 0.01f;

uint64_t pairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

}  // namespace

std::shared_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, PhysicsMaterial material) {
  std::shared_ptr<PhysicsBody> b(new PhysicsBody());
  b->shape_ = Shape::Circle;
  b->radius_ = std::max(0.0f, radius);
  b->material_ = material;
  b->id_ = nextBodyId++;
  return b;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createBox(Size size, PhysicsMaterial material) {
  std::shared_ptr<PhysicsBody> b(new PhysicsBody());
  b->shape_ = Shape::Box;
  b->size_ = {std::max(0.0f, size.width), std::max(0.0f, size.height)};
  b->material_ = material;
  b->id_ = nextBodyId++;
  return b;
}

void PhysicsBody::setEnabled(bool enabled) {
  if (enabled && !enabled_) ++enableEpoch_;
  enabled_ = enabled;
}

struct PhysicsWorld::Impl {
  // One placed body: its world shape for this step and its broadphase proxy.
  struct Entry {
    PhysicsBodyPtr body;
    Node* node = nullptr;  // valid during a step only
    int proxy = -1;
    uint64_t seenStep = 0;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2AABB aabb;
    const b2Shape* shape() const {
      return body->shape() == PhysicsBody::Shape::Circle ? static_cast<const b2Shape*>(&circle)
                                                         : static_cast<const b2Shape*>(&polygon);
    }
  };
  struct PairState {
    uint32_t epochA, epochB;
    uint64_t seenStep;
  };
  struct Event {
    NodePtr a, b;
    PhysicsBodyPtr bodyA, bodyB;
    Vec2 point;
  };

  b2DynamicTree tree;
  std::unordered_map<uint32_t, Entry> entries;  // by body id; element addresses are stable
  std::unordered_map<uint64_t, PairState> pairs;
  std::vector<Entry*> live;
  std::vector<Event> events;
  uint64_t stepCount = 0;

  void collect(Node& n);
  bool place(Entry& e, Node& n);
  void findPairs();
  void testPair(Entry& a, Entry& b);
};

namespace {

// Writes the body's shape in world units. False when the transform squashes it flat.
bool worldShape(const PhysicsBody& body, const Node& node, b2CircleShape& circle,
                b2PolygonShape& polygon) {
  Affine t = node.nodeToWorldTransform();
  Size cs = node.getContentSize();
  Vec2 c{cs.width / 2, cs.height / 2};
  if (body.shape() == PhysicsBody::Shape::Circle) {
    float det = std::fabs(t.a * t.d - t.b * t.c);
    Vec2 wc = t.apply(c);
    circle.m_p.Set(wc.x, wc.y);
    circle.m_radius = body.radius() * std::sqrt(det);
    return std::isfinite(circle.m_radius) && std::isfinite(wc.x) && std::isfinite(wc.y);
  }
  float hw = body.size().width / 2, hh = body.size().height / 2;
  // The box's sides in world units: both must have length and the box some area.
  Vec2 ex{t.a * 2 * hw, t.b * 2 * hw}, ey{t.c * 2 * hh, t.d * 2 * hh};
  float area = std::fabs(ex.x * ey.y - ex.y * ey.x);
  if (!(ex.length() > kMinSide && ey.length() > kMinSide && area > kMinSide * kMinSide))
    return false;
  Vec2 corners[4] = {{c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}, {c.x + hw, c.y + hh},
                     {c.x - hw, c.y + hh}};
  b2Vec2 pts[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 w = t.apply(corners[i]);
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) return false;
    pts[i].Set(w.x, w.y);
  }
  polygon.Set(pts, 4);
  polygon.m_radius = 0;
  return true;
}

}  // namespace

bool PhysicsWorld::Impl::place(Entry& e, Node& n) {
  if (!worldShape(*e.body, n, e.circle, e.polygon)) return false;
  b2AABB box;
  e.shape()->ComputeAABB(&box, kIdentity, 0);
  if (e.proxy < 0) {
    e.proxy = tree.CreateProxy(box, &e);
  } else {
    b2Vec2 moved = box.GetCenter() - e.aabb.GetCenter();
    tree.MoveProxy(e.proxy, box, moved);
  }
  e.aabb = box;
  return true;
}

void PhysicsWorld::Impl::collect(Node& n) {
  if (const auto& body = n.getPhysicsBody(); body && body->isEnabled()) {
    auto [it, fresh] = entries.try_emplace(body->id_);
    Entry& e = it->second;
    if (fresh) e.body = body;
    // A body shared by two nodes is placed by the first one met.
    if (e.seenStep != stepCount && place(e, n)) {
      e.seenStep = stepCount;
      e.node = &n;
      live.push_back(&e);
    }
  }
  for (const auto& child : n.getChildren()) collect(*child);
}

void PhysicsWorld::Impl::testPair(Entry& a, Entry& b) {
  const PhysicsBody& ba = *a.body;
  const PhysicsBody& bb = *b.body;
  if (!(ba.getContactTestBitmask() & bb.getCategoryBitmask()) ||
      !(bb.getContactTestBitmask() & ba.getCategoryBitmask()))
    return;
  if (!b2TestOverlap(a.aabb, b.aabb)) return;

  using S = PhysicsBody::Shape;
  b2Manifold m;
  m.pointCount = 0;
  bool swapped = false;
  if (ba.shape() == S::Circle && bb.shape() == S::Circle) {
    b2CollideCircles(&m, &a.circle, kIdentity, &b.circle, kIdentity);
  } else if (ba.shape() == S::Box && bb.shape() == S::Circle) {
    b2CollidePolygonAndCircle(&m, &a.polygon, kIdentity, &b.circle, kIdentity);
  } else if (ba.shape() == S::Circle && bb.shape() == S::Box) {
    b2CollidePolygonAndCircle(&m, &b.polygon, kIdentity, &a.circle, kIdentity);
    swapped = true;
  } else {
    b2CollidePolygons(&m, &a.polygon, kIdentity, &b.polygon, kIdentity);
  }

  Vec2 point;
  if (m.pointCount > 0) {
    const Entry& first = swapped ? b : a;
    const Entry& second = swapped ? a : b;
    b2WorldManifold wm;
    wm.Initialize(&m, kIdentity, first.shape()->m_radius, kIdentity, second.shape()->m_radius);
    for (int i = 0; i < m.pointCount; ++i) point = point + Vec2{wm.points[i].x, wm.points[i].y};
    point = point * (1.0f / m.pointCount);
  } else if (ba.shape() == S::Box && bb.shape() == S::Box &&
             b2TestOverlap(&a.polygon, 0, &b.polygon, 0, kIdentity, kIdentity)) {
    // Clipping found no point for an overlap it cannot resolve: use the middle of the common box.
    b2Vec2 lo = b2Max(a.aabb.lowerBound, b.aabb.lowerBound);
    b2Vec2 hi = b2Min(a.aabb.upperBound, b.aabb.upperBound);
    point = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  } else {
    return;
  }

  PairState& st = pairs[pairKey(ba.id_, bb.id_)];
  bool begins = st.seenStep == 0 || st.epochA != ba.enableEpoch_ || st.epochB != bb.enableEpoch_;
  st = {ba.enableEpoch_, bb.enableEpoch_, stepCount};
  if (begins)
    events.push_back({a.node->shared_from_this(), b.node->shared_from_this(), a.body, b.body, point});
}

void PhysicsWorld::Impl::findPairs() {
  for (Entry* a : live) {
    Entry* self = a;
    auto visit = [&](int32 proxy) {
      auto* b = static_cast<Entry*>(tree.GetUserData(proxy));
      // Each pair once, in id order, whichever of the two queries meets it first.
      if (b->body->id_ > self->body->id_) testPair(*self, *b);
      return true;
    };
    struct Callback {
      decltype(visit)& fn;
      bool QueryCallback(int32 proxy) { return fn(proxy); }
    } cb{visit};
    tree.Query(&cb, a->aabb);
  }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

std::shared_ptr<PhysicsWorld> PhysicsWorld::create() { return std::make_shared<PhysicsWorld>(); }

size_t PhysicsWorld::bodyCount() const { return impl_->live.size(); }
size_t PhysicsWorld::touchingPairCount() const { return impl_->pairs.size(); }

void PhysicsWorld::step(Scene& scene, float) {
  Impl& s = *impl_;
  ++s.stepCount;
  s.live.clear();
  s.collect(scene);

  // Bodies not met this step (disabled, detached, squashed flat) leave the tree.
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    if (it->second.seenStep != s.stepCount) {
      if (it->second.proxy >= 0) s.tree.DestroyProxy(it->second.proxy);
      it = s.entries.erase(it);
    } else {
      ++it;
    }
  }

  s.findPairs();
  std::erase_if(s.pairs, [&](const auto& kv) { return kv.second.seenStep != s.stepCount; });
  for (Impl::Entry* e : s.live) e->node = nullptr;

  // Hand the new contacts out only now, so the listener never changes what is being walked.
  std::vector<Impl::Event> events;
  events.swap(s.events);
  for (auto& ev : events) {
    if (!listener_) break;
    auto stillHere = [&](const NodePtr& n, const PhysicsBodyPtr& b) {
      return b->isEnabled() && n->getPhysicsBody() == b && n->getScene() == &scene;
    };
    if (!stillHere(ev.a, ev.bodyA) || !stillHere(ev.b, ev.bodyB)) continue;
    auto fn = listener_;  // the listener may replace itself
    fn(*ev.a, *ev.b, ev.point);
  }
}

ScenePtr createSceneWithPhysics() {
  ScenePtr scene = Scene::create();
  scene->addSystem(PhysicsWorld::create());
  return scene;
}

PhysicsWorld* physicsWorldOf(Scene& scene) { return scene.getSystem<PhysicsWorld>(); }

}  // namespace eng
