#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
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

namespace {
std::atomic<size_t> liveBodies{0};
}  // namespace

PhysicsBody::PhysicsBody() { liveBodies.fetch_add(1, std::memory_order_relaxed); }
PhysicsBody::~PhysicsBody() { liveBodies.fetch_sub(1, std::memory_order_relaxed); }
size_t PhysicsBody::liveCount() { return liveBodies.load(std::memory_order_relaxed); }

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
    // What every pair test reads comes first, copied from the body each step.
    uint64_t seenStep = 0;
    uint32_t id = 0;
    uint32_t category = 0, test = 0;
    bool isCircle = true;
    bool moved = false;  // its box in the tree changed this step: look for new neighbours
    b2AABB aabb;         // tight, this step
    b2AABB fat;          // as kept in the tree
    b2AABB oldFat;       // the tree box before this step (empty for a body new to the world)
    b2CircleShape circle;
    PhysicsBodyPtr body;
    Node* node = nullptr;  // valid during a step only
    int proxy = -1;
    b2PolygonShape polygon;
    const b2Shape* shape() const {
      return isCircle ? static_cast<const b2Shape*>(&circle) : static_cast<const b2Shape*>(&polygon);
    }
  };
  // Two bodies whose boxes in the tree overlap: tested exactly every step while that lasts.
  struct Candidate {
    uint64_t key;
    Entry* a;  // the lower id
    Entry* b;
    bool touching = false;
    uint32_t epochA = 0, epochB = 0;  // the enable epochs the touching was seen with
  };
  struct Event {
    uint64_t key;
    NodePtr a, b;
    PhysicsBodyPtr bodyA, bodyB;
    Vec2 point;
  };

  b2DynamicTree tree;
  std::unordered_map<uint32_t, Entry> entries;  // by body id; element addresses are stable
  // Walked every step, so kept in a vector.
  std::vector<Candidate> candidates;
  std::vector<Entry*> live;
  std::vector<Event> events;
  uint64_t stepCount = 0;
  size_t touching = 0;

  void collect(Node& n, const Affine& parentWorld);
  bool place(Entry& e, Node& n, const Affine& world);
  void findCandidates();
  void testCandidates();
  bool overlap(Entry& a, Entry& b, Vec2* point);  // the contact point only when asked
  void dropUnseen();
};

namespace {

// Writes the body's shape in world units. False when the transform squashes it flat.
bool worldShape(const PhysicsBody& body, const Node& node, const Affine& t,
                b2CircleShape& circle, b2PolygonShape& polygon) {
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

// The room a body gets in the tree around its shape, so that small moves need no re-insertion:
// 30% of its size, at least 3 units, stretched ahead along its last move by six moves. (Tighter
// sides and a longer reach ahead than half the size and four moves: fewer pairs whose boxes
// meet, for about as many re-insertions; some 8% less time a step with 200 moving bodies.)
b2AABB fatten(const b2AABB& tight, b2Vec2 move) {
  b2Vec2 ext = tight.upperBound - tight.lowerBound;
  float m = std::max(3.0f, 0.3f * std::max(ext.x, ext.y));
  b2AABB fat;
  fat.lowerBound = tight.lowerBound - b2Vec2(m, m);
  fat.upperBound = tight.upperBound + b2Vec2(m, m);
  b2Vec2 ahead = 6.0f * move;
  (ahead.x < 0 ? fat.lowerBound.x : fat.upperBound.x) += ahead.x;
  (ahead.y < 0 ? fat.lowerBound.y : fat.upperBound.y) += ahead.y;
  return fat;
}

}  // namespace

bool PhysicsWorld::Impl::place(Entry& e, Node& n, const Affine& world) {
  if (!worldShape(*e.body, n, world, e.circle, e.polygon)) return false;
  b2AABB box;
  if (e.isCircle) {
    b2Vec2 r(e.circle.m_radius, e.circle.m_radius);
    box.lowerBound = e.circle.m_p - r;
    box.upperBound = e.circle.m_p + r;
  } else {
    e.polygon.ComputeAABB(&box, kIdentity, 0);
  }
  e.moved = false;
  if (e.proxy < 0) {
    e.oldFat.lowerBound.Set(FLT_MAX, FLT_MAX);  // overlaps nothing
    e.oldFat.upperBound.Set(-FLT_MAX, -FLT_MAX);
    e.fat = fatten(box, b2Vec2_zero);
    e.proxy = tree.CreateProxy(e.fat, &e);
    e.fat = tree.GetFatAABB(e.proxy);
    e.moved = true;
  } else {
    e.oldFat = e.fat;
    if (!e.fat.Contains(box)) {
      b2Vec2 move = box.GetCenter() - e.aabb.GetCenter();
      tree.MoveProxy(e.proxy, fatten(box, move), b2Vec2_zero);
      e.fat = tree.GetFatAABB(e.proxy);
      e.moved = true;
    }
  }
  e.aabb = box;
  return true;
}

void PhysicsWorld::Impl::collect(Node& n, const Affine& parentWorld) {
  // World transforms are built on the way down: the same product nodeToWorldTransform makes.
  Affine world = parentWorld * n.nodeToParentTransform();
  if (const auto& body = n.getPhysicsBody(); body && body->isEnabled()) {
    Entry* e = body->slotOwner_ == this ? static_cast<Entry*>(body->slot_) : nullptr;
    if (!e) {
      auto [it, fresh] = entries.try_emplace(body->id_);
      e = &it->second;
      if (fresh) {
        e->body = body;
        e->id = body->id_;
        e->isCircle = body->shape() == PhysicsBody::Shape::Circle;
      }
      body->slotOwner_ = this;
      body->slot_ = e;
    }
    // A body shared by two nodes is placed by the first one met.
    if (e->seenStep != stepCount && place(*e, n, world)) {
      e->seenStep = stepCount;
      e->category = body->getCategoryBitmask();
      e->test = body->getContactTestBitmask();
      e->node = &n;
      live.push_back(e);
    }
  }
  for (const auto& child : n.getChildren()) collect(*child, world);
}

// Every pair whose boxes in the tree overlap is a candidate. Boxes change only when a body is
// (re-)inserted, so only those bodies look for neighbours, and a pair whose boxes already
// overlapped before this step is a candidate already.
void PhysicsWorld::Impl::findCandidates() {
  for (Entry* a : live) {
    if (!a->moved) continue;
    Entry* self = a;
    auto visit = [&](int32 proxy) {
      auto* other = static_cast<Entry*>(tree.GetUserData(proxy));
      if (other == self || other->seenStep != stepCount) return true;
      // Two bodies that both moved find each other twice: the lower id's query records it.
      if (other->moved && other->id < self->id) return true;
      if (b2TestOverlap(self->oldFat, other->oldFat)) return true;
      Entry* lo = self->id < other->id ? self : other;
      Entry* hi = lo == self ? other : self;
      candidates.push_back({pairKey(lo->id, hi->id), lo, hi});
      return true;
    };
    struct Callback {
      decltype(visit)& fn;
      bool QueryCallback(int32 proxy) { return fn(proxy); }
    } cb{visit};
    tree.Query(&cb, a->fat);
  }
}

bool PhysicsWorld::Impl::overlap(Entry& a, Entry& b, Vec2* point) {
  if (!(a.test & b.category) || !(b.test & a.category)) return false;
  if (!b2TestOverlap(a.aabb, b.aabb)) return false;

  b2Manifold m;
  m.pointCount = 0;
  bool swapped = false;
  if (a.isCircle && b.isCircle) {
    // The same test the collide function starts with, without the call for pairs apart.
    float r = a.circle.m_radius + b.circle.m_radius;
    if (b2DistanceSquared(a.circle.m_p, b.circle.m_p) > r * r) return false;
    b2CollideCircles(&m, &a.circle, kIdentity, &b.circle, kIdentity);
  } else if (!a.isCircle && b.isCircle) {
    b2CollidePolygonAndCircle(&m, &a.polygon, kIdentity, &b.circle, kIdentity);
  } else if (a.isCircle && !b.isCircle) {
    b2CollidePolygonAndCircle(&m, &b.polygon, kIdentity, &a.circle, kIdentity);
    swapped = true;
  } else {
    b2CollidePolygons(&m, &a.polygon, kIdentity, &b.polygon, kIdentity);
  }

  if (m.pointCount > 0) {
    if (!point) return true;
    const Entry& first = swapped ? b : a;
    const Entry& second = swapped ? a : b;
    b2WorldManifold wm;
    wm.Initialize(&m, kIdentity, first.shape()->m_radius, kIdentity, second.shape()->m_radius);
    Vec2 sum;
    for (int i = 0; i < m.pointCount; ++i) sum = sum + Vec2{wm.points[i].x, wm.points[i].y};
    *point = sum * (1.0f / m.pointCount);
    return true;
  }
  if (!a.isCircle && !b.isCircle &&
      b2TestOverlap(&a.polygon, 0, &b.polygon, 0, kIdentity, kIdentity)) {
    // Clipping found no point for an overlap it cannot resolve: use the middle of the common box.
    b2Vec2 lo = b2Max(a.aabb.lowerBound, b.aabb.lowerBound);
    b2Vec2 hi = b2Min(a.aabb.upperBound, b.aabb.upperBound);
    if (point) *point = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    return true;
  }
  return false;
}

void PhysicsWorld::Impl::testCandidates() {
  touching = 0;
  for (size_t i = 0; i < candidates.size();) {
    Candidate& c = candidates[i];
    // Gone from the world (disabled, detached, flat), or drifted apart in the tree.
    if (c.a->seenStep != stepCount || c.b->seenStep != stepCount ||
        !b2TestOverlap(c.a->fat, c.b->fat)) {
      if (i + 1 != candidates.size()) c = candidates.back();
      candidates.pop_back();
      continue;  // the moved one is tested in this place
    }
    bool now = overlap(*c.a, *c.b, nullptr);
    uint32_t ea = c.a->body->enableEpoch_, eb = c.b->body->enableEpoch_;
    // A body enabled again since the pair was last seen touching makes the touch new.
    Vec2 point;
    if (now && (!c.touching || c.epochA != ea || c.epochB != eb) && overlap(*c.a, *c.b, &point))
      events.push_back({c.key, c.a->node->shared_from_this(), c.b->node->shared_from_this(),
                        c.a->body, c.b->body, point});
    c.touching = now;
    c.epochA = ea;
    c.epochB = eb;
    touching += now;
    ++i;
  }
}

void PhysicsWorld::Impl::dropUnseen() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.seenStep != stepCount) {
      if (it->second.proxy >= 0) tree.DestroyProxy(it->second.proxy);
      if (it->second.body->slotOwner_ == this) it->second.body->slotOwner_ = nullptr;
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
  // Bodies may outlive the world: forget the records they point at.
  for (auto& [id, e] : impl_->entries)
    if (e.body->slotOwner_ == impl_.get()) e.body->slotOwner_ = nullptr;
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::create() { return std::make_shared<PhysicsWorld>(); }

size_t PhysicsWorld::bodyCount() const { return impl_->live.size(); }
size_t PhysicsWorld::touchingPairCount() const { return impl_->touching; }

void PhysicsWorld::step(Scene& scene, float) {
  Impl& s = *impl_;
  ++s.stepCount;
  s.live.clear();
  s.collect(scene, Affine{});
  s.findCandidates();
  s.testCandidates();
  s.dropUnseen();  // after the candidates that pointed at them are gone
  for (Impl::Entry* e : s.live) e->node = nullptr;

  // Hand the new contacts out only now, so the listener never changes what is being walked.
  // Pair order (bodies' creation order) keeps runs repeatable.
  std::vector<Impl::Event> events;
  events.swap(s.events);
  std::sort(events.begin(), events.end(),
            [](const Impl::Event& x, const Impl::Event& y) { return x.key < y.key; });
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
