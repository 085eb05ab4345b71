// Contact finding per frame: n moving circles and 5 turning boxes on nodes, found by the physics
// world against a floor that does the same work the way Box2D's own world does it: the same
// shapes built from the same node transforms, kept in a b2DynamicTree (each proxy moved every
// frame, re-inserted when it leaves its fattened box), every body's box queried in the tree, and
// for each candidate pair the same bounding-circle rejection and the same exact test. The area
// grows with n, so the number of touching pairs per body stays about the same and the growth of
// cost with n shows the method (world_ns_per_body stays about flat for an n log n or better
// broadphase). At the end the ratio floor / world is given for each n with its spread over the
// repetitions. Goal: at least 3 at 800.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "spread.h"

#include "engine/node.h"
#include "engine/physics.h"
#include "engine/scene.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBoxes = 5;
constexpr float kRadius = 6;

struct Arena {
  ScenePtr scene;
  PhysicsWorld* world = nullptr;
  std::vector<NodePtr> circles, boxes;
  std::vector<Vec2> velocity;  // units per frame
  float width = 0, height = 0;
  long contacts = 0;

  explicit Arena(int n) {
    float grow = std::sqrt(n / 200.0f);
    width = 480 * grow;
    height = 320 * grow;
    scene = createSceneWithPhysics();
    world = physicsWorldOf(*scene);
    world->setContactBeginListener([this](Node&, Node&, Vec2) {
      ++contacts;
      return true;
    });
    uint32_t seed = 12345;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < n; ++i) {
      NodePtr c = Node::create();
      c->setContentSize({2 * kRadius, 2 * kRadius});
      c->setAnchorPoint({0.5f, 0.5f});
      auto body = PhysicsBody::createCircle(kRadius);
      body->setContactTestBitmask(1);
      c->setPhysicsBody(body);
      scene->addChild(c);
      circles.push_back(c);
      c->setPosition(rnd() * width, rnd() * height);
      float angle = rnd() * 6.2832f, speed = 1 + 2 * rnd();
      velocity.push_back({speed * std::cos(angle), speed * std::sin(angle)});
    }
    for (int i = 0; i < kBoxes; ++i) {
      NodePtr b = Node::create();
      b->setContentSize({60, 8});
      b->setAnchorPoint({0.5f, 0.5f});
      b->setPosition(width * (i + 0.5f) / kBoxes, height / 2);
      auto body = PhysicsBody::createBox({60, 8});
      body->setContactTestBitmask(1);
      b->setPhysicsBody(body);
      scene->addChild(b);
      boxes.push_back(b);
    }
    move();
  }

  // One frame of motion: circles in straight lines at 1 to 3 units a frame (a slime's pace or
  // more), turning back at the walls; boxes turning 3 degrees a frame.
  void move() {
    for (size_t i = 0; i < circles.size(); ++i) {
      Vec2 p = circles[i]->getPosition() + velocity[i];
      if (p.x < 0 || p.x > width) velocity[i].x = -velocity[i].x;
      if (p.y < 0 || p.y > height) velocity[i].y = -velocity[i].y;
      circles[i]->setPosition(p);
    }
    for (auto& b : boxes) b->setRotation(b->getRotation() + 3);
  }
};

// The floor: the same shapes from the same transforms, in flat arrays with a bounding circle
// each; every pair is first rejected by its circles, the rest tested exactly.
struct FloorShapes {
  std::vector<float> x, y, r;  // bounding circles
  std::vector<uint8_t> isBox;
  std::vector<b2CircleShape> circle;
  std::vector<b2PolygonShape> polygon;
  void clear() { x.clear(), y.clear(), r.clear(), isBox.clear(), circle.clear(), polygon.clear(); }
};

void buildShapes(Arena& arena, FloorShapes& out) {
  out.clear();
  auto add = [&](const NodePtr& n) {
    const PhysicsBody& body = *n->getPhysicsBody();
    Affine t = n->nodeToWorldTransform();
    Size cs = n->getContentSize();
    Vec2 c{cs.width / 2, cs.height / 2};
    Vec2 w = t.apply(c);
    bool box = body.shape() == PhysicsBody::Shape::Box;
    b2CircleShape circle;
    b2PolygonShape polygon;
    float reach = 0;
    if (!box) {
      circle.m_p.Set(w.x, w.y);
      circle.m_radius = body.radius() * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
      reach = circle.m_radius;
    } else {
      float hw = body.size().width / 2, hh = body.size().height / 2;
      Vec2 k[4] = {{c.x - hw, c.y - hh},
                   {c.x + hw, c.y - hh},
                   {c.x + hw, c.y + hh},
                   {c.x - hw, c.y + hh}};
      b2Vec2 p[4];
      for (int i = 0; i < 4; ++i) {
        Vec2 q = t.apply(k[i]);
        p[i].Set(q.x, q.y);
        reach = std::max(reach, (q - w).length());
      }
      polygon.Set(p, 4);
      polygon.m_radius = 0;
    }
    out.x.push_back(w.x);
    out.y.push_back(w.y);
    out.r.push_back(reach);
    out.isBox.push_back(box);
    out.circle.push_back(circle);
    out.polygon.push_back(polygon);
  };
  for (auto& n : arena.circles) add(n);
  for (auto& n : arena.boxes) add(n);
}

// Box2D's broadphase over the floor's shapes, kept from frame to frame as a world keeps it.
class TreeFloor {
 public:
  long step(const FloorShapes& s) {
    const size_t n = s.x.size();
    aabbs_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      b2AABB box;
      if (s.isBox[i]) {
        s.polygon[i].ComputeAABB(&box, id_, 0);
      } else {
        box.lowerBound.Set(s.x[i] - s.r[i], s.y[i] - s.r[i]);
        box.upperBound.Set(s.x[i] + s.r[i], s.y[i] + s.r[i]);
      }
      aabbs_[i] = box;
      if (i >= proxies_.size())
        proxies_.push_back(tree_.CreateProxy(box, reinterpret_cast<void*>(i)));
      else tree_.MoveProxy(proxies_[i], box, b2Vec2(0, 0));
    }
    touching_ = 0;
    shapes_ = &s;
    for (self_ = 0; self_ < n; ++self_) tree_.Query(this, aabbs_[self_]);
    return touching_;
  }
  // The tree's callback: a candidate pair, each pair once (from its lower index).
  bool QueryCallback(int32 proxy) {
    const size_t j = reinterpret_cast<size_t>(tree_.GetUserData(proxy));
    if (j <= self_) return true;
    const FloorShapes& s = *shapes_;
    const size_t i = self_;
    float dx = s.x[j] - s.x[i], dy = s.y[j] - s.y[i], rr = s.r[i] + s.r[j];
    if (dx * dx + dy * dy > rr * rr) return true;
    bool a = s.isBox[i], b = s.isBox[j];
    b2Manifold m;
    if (!a && !b) b2CollideCircles(&m, &s.circle[i], id_, &s.circle[j], id_);
    else if (a && !b) b2CollidePolygonAndCircle(&m, &s.polygon[i], id_, &s.circle[j], id_);
    else if (!a && b) b2CollidePolygonAndCircle(&m, &s.polygon[j], id_, &s.circle[i], id_);
    else b2CollidePolygons(&m, &s.polygon[i], id_, &s.polygon[j], id_);
    touching_ += m.pointCount > 0;
    return true;
  }

 private:
  b2DynamicTree tree_;
  std::vector<int32> proxies_;
  std::vector<b2AABB> aabbs_;
  const FloorShapes* shapes_ = nullptr;
  size_t self_ = 0;
  long touching_ = 0;
  b2Transform id_ = [] {
    b2Transform t;
    t.SetIdentity();
    return t;
  }();
};

// Each iteration moves and steps the world, then moves its twin arena and runs the floor on it,
// so both see the same machine at the same moment; the counters hold both times and the ratio.
void BM_Contacts(benchmark::State& state) {
  const int n = int(state.range(0));
  Arena worldArena(n), floorArena(n);
  FloorShapes shapes;
  TreeFloor tree;
  long floorTouching = 0;
  double worldSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    worldArena.move();
    worldArena.world->step(*worldArena.scene, 1.0f / 60.0f);
    auto t1 = Clock::now();
    floorArena.move();
    buildShapes(floorArena, shapes);
    floorTouching = tree.step(shapes);
    benchmark::DoNotOptimize(floorTouching);
    auto t2 = Clock::now();
    double w = std::chrono::duration<double>(t1 - t0).count();
    worldSeconds += w;
    floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(w);
  }
  const double iterations = double(state.iterations());
  state.counters["world_us"] = worldSeconds / iterations * 1e6;
  state.counters["floor_us"] = floorSeconds / iterations * 1e6;
  state.counters["floor_over_world"] = worldSeconds > 0 ? floorSeconds / worldSeconds : 0;
  state.counters["world_ns_per_body"] = worldSeconds / iterations * 1e9 / (n + kBoxes);
  // The same pairs touch in both (the arenas move alike): a check that the floor is no shortcut.
  state.counters["touching"] = double(worldArena.world->touchingPairCount());
  state.counters["floor_touching"] = double(floorTouching);
}

}  // namespace

BENCHMARK(BM_Contacts)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });

int main(int argc, char** argv) {
  return benchspread::runWithSpread(argc, argv, {"floor_over_world", "world_us", "floor_us"});
}
