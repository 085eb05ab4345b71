// Contact finding per frame: n moving circles and 5 turning boxes on nodes, found by the physics
// world (broadphase tree, then exact tests) against the floor of an all-pairs exact test of the
// same shapes, built from the same node transforms. The area grows with n, so the number of
// touching pairs per body stays about the same and the growth of cost with n shows the method.
// At the end the ratios floor / world are printed for each n, with the world's cost per body.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/physics.h"
#include "engine/scene.h"

using namespace eng;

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

// The floor: the same shapes from the same transforms, every pair tested exactly.
struct FloorShape {
  bool isBox;
  b2CircleShape circle;
  b2PolygonShape polygon;
};

void buildShapes(Arena& arena, std::vector<FloorShape>& out) {
  out.clear();
  auto add = [&](const NodePtr& n) {
    const PhysicsBody& body = *n->getPhysicsBody();
    Affine t = n->nodeToWorldTransform();
    Size cs = n->getContentSize();
    Vec2 c{cs.width / 2, cs.height / 2};
    FloorShape s;
    s.isBox = body.shape() == PhysicsBody::Shape::Box;
    if (!s.isBox) {
      Vec2 w = t.apply(c);
      s.circle.m_p.Set(w.x, w.y);
      s.circle.m_radius = body.radius() * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    } else {
      float hw = body.size().width / 2, hh = body.size().height / 2;
      Vec2 k[4] = {{c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}, {c.x + hw, c.y + hh},
                   {c.x - hw, c.y + hh}};
      b2Vec2 p[4];
      for (int i = 0; i < 4; ++i) {
        Vec2 w = t.apply(k[i]);
        p[i].Set(w.x, w.y);
      }
      s.polygon.Set(p, 4);
      s.polygon.m_radius = 0;
    }
    out.push_back(s);
  };
  for (auto& n : arena.circles) add(n);
  for (auto& n : arena.boxes) add(n);
}

long allPairs(const std::vector<FloorShape>& shapes) {
  b2Transform id;
  id.SetIdentity();
  long touching = 0;
  b2Manifold m;
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t j = i + 1; j < shapes.size(); ++j) {
      const FloorShape &a = shapes[i], &b = shapes[j];
      if (!a.isBox && !b.isBox) b2CollideCircles(&m, &a.circle, id, &b.circle, id);
      else if (a.isBox && !b.isBox) b2CollidePolygonAndCircle(&m, &a.polygon, id, &b.circle, id);
      else if (!a.isBox && b.isBox) b2CollidePolygonAndCircle(&m, &b.polygon, id, &a.circle, id);
      else b2CollidePolygons(&m, &a.polygon, id, &b.polygon, id);
      touching += m.pointCount > 0;
    }
  return touching;
}

void BM_World(benchmark::State& state) {
  Arena arena(int(state.range(0)));
  for (auto _ : state) {
    arena.move();
    arena.world->step(*arena.scene, 1.0f / 60.0f);
  }
  state.counters["touching"] = double(arena.world->touchingPairCount());
  state.SetComplexityN(state.range(0));
}

void BM_AllPairs(benchmark::State& state) {
  Arena arena(int(state.range(0)));
  std::vector<FloorShape> shapes;
  long touching = 0;
  for (auto _ : state) {
    arena.move();
    buildShapes(arena, shapes);
    touching = allPairs(shapes);
    benchmark::DoNotOptimize(touching);
  }
  state.counters["touching"] = double(touching);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_World)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Complexity();
BENCHMARK(BM_AllPairs)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Complexity();

// Keeps each run's time per iteration, to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      // With repetitions the median stands for the run; otherwise the single run does.
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (!median && (r.run_type != Run::RT_Iteration || r.iterations == 0)) continue;
      std::string name = r.run_name.function_name + "/" + r.run_name.args;
      auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      int n = std::stoi(name.substr(slash + 1));
      double perIter = r.GetAdjustedRealTime();
      (name.rfind("BM_World", 0) == 0 ? world : floor)[n] = perIter;
    }
  }
  void print() const {
    std::printf("\n%6s %14s %14s %10s %18s\n", "n", "world", "all pairs", "floor/world",
                "world per n log2 n");
    for (auto& [n, w] : world) {
      auto f = floor.find(n);
      if (f == floor.end()) continue;
      std::printf("%6d %14.1f %14.1f %10.2f %18.3f\n", n, w, f->second, f->second / w,
                  w / (n * std::log2(double(n))));
    }
  }

 private:
  std::map<int, double> world, floor;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print();
  benchmark::Shutdown();
  return 0;
}
