#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cmath>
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

// The broadphase is sort and sweep: every step each placed body's box is laid on one axis (the
// one along which the bodies spread most), the list kept sorted from the step before (bodies
// move little between frames, so an insertion sort costs about one pass). The list is then
// dealt into one list per kind of body (its category and test masks, in that order), and only
// kinds that can touch are swept against each other: a body meets only the bodies of such a kind
// that follow it while their ranges on that axis overlap. So a crowd that tests only for the
// katana (a thousand slimes on one field) never meets itself: the cost grows with the bodies,
// not with the pairs of a crowd. Pairs whose boxes also meet on the other axis get the exact test.
struct PhysicsWorld::Impl {
  // The pairs touching in one step, by pair key (lower id first), with the bodies' enable epochs
  // then: an open-addressed table, so that finding a pair costs the same however many touch.
  struct TouchTable {
    struct Slot {
      uint64_t key = 0;  // 0: empty (ids begin at 1)
      uint32_t epochLo = 0, epochHi = 0;
    };
    std::vector<Slot> slots;
    size_t used = 0;
    static size_t hash(uint64_t key) {
      key ^= key >> 33;
      key *= 0xff51afd7ed558ccdULL;
      key ^= key >> 33;
      return size_t(key);
    }
    const Slot* find(uint64_t key) const {
      if (slots.empty()) return nullptr;
      const size_t mask = slots.size() - 1;
      for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
        if (slots[i].key == key) return &slots[i];
        if (slots[i].key == 0) return nullptr;
      }
    }
    void insert(uint64_t key, uint32_t epochLo, uint32_t epochHi) {
      if (4 * (used + 1) > 3 * slots.size()) grow();
      const size_t mask = slots.size() - 1;
      size_t i = hash(key) & mask;
      while (slots[i].key != 0 && slots[i].key != key) i = (i + 1) & mask;
      if (slots[i].key == 0) ++used;
      slots[i] = {key, epochLo, epochHi};
    }
    void grow() {
      std::vector<Slot> old;
      old.swap(slots);
      slots.assign(std::max<size_t>(64, 2 * old.size()), Slot{});
      used = 0;
      for (const Slot& s : old)
        if (s.key) insert(s.key, s.epochLo, s.epochHi);
    }
    // Emptied for the next step, keeping room for as many pairs as this one had.
    void clear() {
      size_t want = 64;
      while (2 * want < 5 * used) want *= 2;  // at most 40 % full: short probes, a small table
      if (slots.size() != want) slots.assign(want, Slot{});
      else std::fill(slots.begin(), slots.end(), Slot{});
      used = 0;
    }
  };
  // One body's record; slots are reused, never moved, so an index stays good while it lives.
  struct Entry {
    PhysicsBodyPtr body;  // null: a free slot
    uint32_t id = 0;
    uint64_t seenStep = 0;
    uint32_t category = 0, test = 0, epoch = 0;
    bool isCircle = true;
    bool inSweep = false;
    b2AABB aabb;
    b2Vec2 centre;  // of the bounding circle, radius `reach`
    float reach = 0;
    b2CircleShape circle;
    b2PolygonShape polygon;
    Node* node = nullptr;  // valid during a step only
    uint32_t slot = 0;
    const b2Shape* shape() const {
      return isCircle ? static_cast<const b2Shape*>(&circle)
                      : static_cast<const b2Shape*>(&polygon);
    }
  };
  // A body's box on the sweep axis (lo, hi) and on the other one (lo2, hi2), and its bounding
  // circle: all a pair needs before the exact test, side by side in one list.
  struct SweepItem {
    float lo, hi, lo2, hi2;
    b2Vec2 centre;
    float reach;
    uint32_t entry;
  };
  // The bodies of one kind, in sweep order.
  struct Kind {
    uint32_t category = 0, test = 0;
    std::vector<SweepItem> items;
  };
  struct Event {
    uint64_t key;
    NodePtr a, b;
    PhysicsBodyPtr bodyA, bodyB;
    Vec2 point;
  };

  std::vector<Entry> entries;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> live;  // the slots placed this step
  // The pairs that touched in the step before, and those touching in this one.
  TouchTable touchedBefore, touchedNow;
  std::vector<SweepItem> sweep;
  std::vector<Kind> kinds;
  int axis = 0;  // 0: x, 1: y
  std::vector<Event> events;
  uint64_t stepCount = 0;
  size_t touching = 0;

  uint32_t slotFor(const PhysicsBodyPtr& body);
  void collect(Node& n, const Affine& parentWorld);
  bool place(Entry& e, Node& n, const Affine& world);
  void buildSweep();
  void findContacts();
  void dealKinds();
  void sweepPair(const SweepItem& a, const SweepItem& b);
  void meet(Entry& a, Entry& b);
  bool overlap(const Entry& a, const Entry& b, Vec2* point) const;  // the point only when asked
  void endTouches();
  void dropUnseen();
};

namespace {

// Writes the body's shape in world units. False when the transform squashes it flat.
bool worldShape(const PhysicsBody& body, const Node& node, const Affine& t, b2CircleShape& circle,
                b2PolygonShape& polygon) {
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
  Vec2 corners[4] = {{c.x - hw, c.y - hh},
                     {c.x + hw, c.y - hh},
                     {c.x + hw, c.y + hh},
                     {c.x - hw, c.y + hh}};
  b2Vec2 pts[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 w = t.apply(corners[i]);
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) return false;
    pts[i].Set(w.x, w.y);
  }
  // A parallelogram is its own hull: its corners counter-clockwise (a mirroring transform turns
  // them round), the outward normals of its sides, and its centre.
  if (b2Cross(pts[1] - pts[0], pts[2] - pts[1]) < 0) std::swap(pts[1], pts[3]);
  polygon.m_count = 4;
  for (int i = 0; i < 4; ++i) {
    polygon.m_vertices[i] = pts[i];
    b2Vec2 edge = pts[(i + 1) % 4] - pts[i];
    polygon.m_normals[i] = b2Cross(edge, 1.0f);
    polygon.m_normals[i].Normalize();
  }
  polygon.m_centroid = 0.25f * (pts[0] + pts[1] + pts[2] + pts[3]);
  polygon.m_radius = 0;
  return true;
}

}  // namespace

uint32_t PhysicsWorld::Impl::slotFor(const PhysicsBodyPtr& body) {
  if (body->slotOwner_ == this) return body->slot_;
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries.size());
    entries.emplace_back();
  }
  Entry& e = entries[slot];
  e.body = body;
  e.slot = slot;
  e.id = body->id_;
  e.isCircle = body->shape() == PhysicsBody::Shape::Circle;
  e.seenStep = 0;
  e.inSweep = false;
  body->slotOwner_ = this;
  body->slot_ = slot;
  return slot;
}

bool PhysicsWorld::Impl::place(Entry& e, Node& n, const Affine& world) {
  if (!worldShape(*e.body, n, world, e.circle, e.polygon)) return false;
  if (e.isCircle) {
    b2Vec2 r(e.circle.m_radius, e.circle.m_radius);
    e.aabb.lowerBound = e.circle.m_p - r;
    e.aabb.upperBound = e.circle.m_p + r;
    e.centre = e.circle.m_p;
    e.reach = e.circle.m_radius;
  } else {
    e.polygon.ComputeAABB(&e.aabb, kIdentity, 0);
    e.centre = e.polygon.m_centroid;
    e.reach = std::max(b2Distance(e.centre, e.polygon.m_vertices[0]),
                       b2Distance(e.centre, e.polygon.m_vertices[1]));
  }
  return true;
}

void PhysicsWorld::Impl::collect(Node& n, const Affine& parentWorld) {
  // World transforms are built on the way down: the same product nodeToWorldTransform makes.
  Affine world = parentWorld * n.nodeToParentTransform();
  if (const auto& body = n.getPhysicsBody(); body && body->isEnabled()) {
    uint32_t slot = slotFor(body);
    Entry& e = entries[slot];
    // A body shared by two nodes is placed by the first one met.
    if (e.seenStep != stepCount && place(e, n, world)) {
      e.seenStep = stepCount;
      e.category = body->getCategoryBitmask();
      e.test = body->getContactTestBitmask();
      e.epoch = body->enableEpoch_;
      e.node = &n;
      live.push_back(slot);
    }
  }
  for (const auto& child : n.getChildren()) collect(*child, world);
}

void PhysicsWorld::Impl::buildSweep() {
  // The axis along which the centres spread most; switching needs a clear lead, so that bodies
  // spread about evenly do not make the list resort from scratch every other frame.
  float sum[2] = {0, 0}, sq[2] = {0, 0};
  for (uint32_t slot : live) {
    const b2Vec2 c = entries[slot].centre;
    sum[0] += c.x, sum[1] += c.y;
    sq[0] += c.x * c.x, sq[1] += c.y * c.y;
  }
  const float count = live.empty() ? 1.0f : float(live.size());
  float spread[2];
  for (int k = 0; k < 2; ++k) spread[k] = sq[k] / count - (sum[k] / count) * (sum[k] / count);
  const int other = 1 - axis;
  const bool flip = spread[other] > 1.5f * spread[axis];
  if (flip) axis = other;
  const int a = axis, b = 1 - axis;

  // Keep the order of the bodies still here, with their new boxes; add the new ones at the end.
  size_t kept = 0;
  for (const SweepItem& item : sweep) {
    Entry& e = entries[item.entry];
    if (e.seenStep != stepCount) {
      e.inSweep = false;
      continue;
    }
    sweep[kept++] = {e.aabb.lowerBound(a),
                     e.aabb.upperBound(a),
                     e.aabb.lowerBound(b),
                     e.aabb.upperBound(b),
                     e.centre,
                     e.reach,
                     item.entry};
  }
  sweep.resize(kept);
  for (uint32_t slot : live) {
    Entry& e = entries[slot];
    if (e.inSweep) continue;
    e.inSweep = true;
    sweep.push_back({e.aabb.lowerBound(a), e.aabb.upperBound(a), e.aabb.lowerBound(b),
                     e.aabb.upperBound(b), e.centre, e.reach, slot});
  }
  auto byLo = [](const SweepItem& x, const SweepItem& y) { return x.lo < y.lo; };
  if (flip) {
    std::sort(sweep.begin(), sweep.end(), byLo);
    return;
  }
  for (size_t i = 1; i < sweep.size(); ++i) {
    SweepItem item = sweep[i];
    size_t j = i;
    for (; j > 0 && byLo(item, sweep[j - 1]); --j) sweep[j] = sweep[j - 1];
    sweep[j] = item;
  }
}

void PhysicsWorld::Impl::dealKinds() {
  for (Kind& k : kinds) k.items.clear();
  for (const SweepItem& item : sweep) {
    const Entry& e = entries[item.entry];
    Kind* kind = nullptr;
    for (Kind& k : kinds)
      if (k.category == e.category && k.test == e.test) {
        kind = &k;
        break;
      }
    if (!kind) kind = &kinds.emplace_back(Kind{e.category, e.test, {}});
    kind->items.push_back(item);
  }
  std::erase_if(kinds, [](const Kind& k) { return k.items.empty(); });
}

inline void PhysicsWorld::Impl::sweepPair(const SweepItem& a, const SweepItem& b) {
  // Overlap on the other axis as one comparison: which side a miss falls on is a coin toss
  // that a branch per side would mispredict half the time.
  if (std::max(a.lo2, b.lo2) > std::min(a.hi2, b.hi2)) return;
  // Bounding circles apart: nothing touches. For two circles this is the whole test.
  const float r = a.reach + b.reach;
  if (b2DistanceSquared(a.centre, b.centre) > r * r) return;
  meet(entries[a.entry], entries[b.entry]);
}

void PhysicsWorld::Impl::findContacts() {
  touching = 0;
  dealKinds();
  for (size_t ka = 0; ka < kinds.size(); ++ka) {
    for (size_t kb = ka; kb < kinds.size(); ++kb) {
      const Kind &A = kinds[ka], &B = kinds[kb];
      if (!(A.test & B.category) || !(B.test & A.category)) continue;
      const SweepItem* x = A.items.data();
      const size_t nx = A.items.size();
      if (ka == kb) {
        for (size_t i = 0; i < nx; ++i)
          for (size_t j = i + 1; j < nx && x[j].lo <= x[i].hi; ++j) sweepPair(x[i], x[j]);
        continue;
      }
      // Two kinds: each pair is met once, from the one of the two that starts first.
      const SweepItem* y = B.items.data();
      const size_t ny = B.items.size();
      size_t i = 0, j = 0;
      while (i < nx || j < ny) {
        if (j == ny || (i < nx && x[i].lo <= y[j].lo)) {
          for (size_t k = j; k < ny && y[k].lo <= x[i].hi; ++k) sweepPair(x[i], y[k]);
          ++i;
        } else {
          for (size_t k = i; k < nx && x[k].lo <= y[j].hi; ++k) sweepPair(x[k], y[j]);
          ++j;
        }
      }
    }
  }
}

// Two bodies whose boxes meet: touching now? And is the touch new (not touching the step before,
// or either body enabled again since)?
void PhysicsWorld::Impl::meet(Entry& a, Entry& b) {
  if (!(a.test & b.category) || !(b.test & a.category)) return;
  if (!overlap(a, b, nullptr)) return;
  ++touching;
  Entry& lo = a.id < b.id ? a : b;
  Entry& hi = &lo == &a ? b : a;
  // New when the pair did not touch in the step before, or either body was enabled again since.
  const uint64_t key = pairKey(lo.id, hi.id);
  const TouchTable::Slot* before = touchedBefore.find(key);
  const bool fresh = !before || before->epochLo != lo.epoch || before->epochHi != hi.epoch;
  touchedNow.insert(key, lo.epoch, hi.epoch);
  Vec2 point;
  if (fresh && overlap(lo, hi, &point))
    events.push_back({pairKey(lo.id, hi.id), lo.node->shared_from_this(),
                      hi.node->shared_from_this(), lo.body, hi.body, point});
}

bool PhysicsWorld::Impl::overlap(const Entry& a, const Entry& b, Vec2* point) const {
  // Bounding circles apart: nothing touches. For two circles this is the whole test (touching
  // exactly when the collide function would report a point).
  const float r = a.reach + b.reach;
  if (b2DistanceSquared(a.centre, b.centre) > r * r) return false;
  if (a.isCircle && b.isCircle && !point) return true;
  b2Manifold m;
  m.pointCount = 0;
  bool swapped = false;
  if (a.isCircle && b.isCircle) {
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

void PhysicsWorld::Impl::endTouches() {
  // A pair not touching this step is over: touching again later begins anew.
  std::swap(touchedBefore, touchedNow);
  touchedNow.clear();
}

void PhysicsWorld::Impl::dropUnseen() {
  for (uint32_t slot = 0; slot < entries.size(); ++slot) {
    Entry& e = entries[slot];
    if (!e.body || e.seenStep == stepCount) continue;
    if (e.body->slotOwner_ == this) e.body->slotOwner_ = nullptr;
    e.body.reset();
    e.inSweep = false;
    freeSlots.push_back(slot);
  }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
  // Bodies may outlive the world: forget the records they point at.
  for (auto& e : impl_->entries)
    if (e.body && e.body->slotOwner_ == impl_.get()) e.body->slotOwner_ = nullptr;
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::create() { return std::make_shared<PhysicsWorld>(); }

size_t PhysicsWorld::bodyCount() const { return impl_->live.size(); }
size_t PhysicsWorld::touchingPairCount() const { return impl_->touching; }

void PhysicsWorld::step(Scene& scene, float) {
  Impl& s = *impl_;
  ++s.stepCount;
  s.live.clear();
  s.collect(scene, Affine{});
  s.buildSweep();
  s.findContacts();
  s.endTouches();
  s.dropUnseen();
  for (uint32_t slot : s.live) s.entries[slot].node = nullptr;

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
