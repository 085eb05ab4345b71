// The soak run: 30 simulated minutes of gate defence played by a bot through the real hub. The
// bot opens the gate from the hub, takes its katana into battle, steers at the nearest slime
// twice a second and, at every end, goes on: one end in two it continues after the advert,
// the other it repairs and returns to the hub, from which it starts the next battle. Each time
// it is back in the hub it counts the live nodes and physics bodies of the process and reads the
// process's resident memory: the counts must come back to those of the first return (nothing a
// battle made outlives it) and the memory must stay flat.
//
// Headless: the real in-memory store, assets and fonts, the null renderer; 60 frames a second
// of simulated time, as fast as the machine runs them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "app/app_delegate.h"
#include "app/scene_factory.h"
#include "app/scenes.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/render/null_renderer.h"
#include "engine/store.h"
#include "host/host.h"
#include "modes/gate/play_out.h"

namespace {

constexpr int64_t kNow = 1767225600;
constexpr long kFrames = 30L * 60 * 60;  // 30 minutes at 60 frames a second

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

eng::NodePtr findWhere(const eng::Node& root, const std::function<bool(const eng::Node&)>& pred) {
  for (const auto& c : root.getChildren()) {
    if (pred(*c)) return c;
    if (auto hit = findWhere(*c, pred)) return hit;
  }
  return nullptr;
}

eng::NodePtr findNamed(const eng::Node& root, const std::string& name) {
  return findWhere(root, [&name](const eng::Node& n) { return n.getName() == name; });
}

// The level the battle's top bar shows ("Level : 7").
long shownLevel(const eng::Node& root) {
  auto label = std::dynamic_pointer_cast<eng::Label>(findNamed(root, BattleLayer::kLevelLabel));
  if (!label) return 0;
  const std::string& text = label->getString();
  const size_t digits = text.find_last_not_of("0123456789");
  return digits + 1 < text.size() ? std::stol(text.substr(digits + 1)) : 0;
}

void tapAt(eng::Vec2 p) {
  eng::input().touchBegan(p);
  eng::input().touchEnded(p);
}

struct Sample {
  size_t nodes, bodies;
  long rssKiB;
};

void BM_GateSoak30Minutes(benchmark::State& state) {
  eng::NullRenderer renderer;
  eng::setLogQuiet(true);
  eng::setAssetRoot(TESSAVOR_ASSET_DIR);
  eng::setWallClock(kNow);
  host::setConnectivityOverride(true);
  eng::setCurrentRenderer(&renderer);
  eng::director().reset();
  eng::director().setDesignSize({480, 320});
  eng::director().setContentScaleFactor(contentScaleForFrameHeight(640));

  for (auto _ : state) {
    eng::Store& st = eng::store();
    st.openInMemory();
    eng::seedRandom(2);
    st.setInt(keys::kfirstH, 1);
    st.setInt(keys::kUpdate21, 1);
    st.setInt(keys::kTotalKata, 1);
    st.setDouble(keys::LastLogin, static_cast<double>(kNow));
    st.setBool(keys::isupdate, true);
    st.setInt(keys::kfirstH2, 1);
    st.setInt(keys::kcoin, 1000000000);
    st.setInt(keys::lvOut,
              200);  // a slime or more every 0.92 s: crowds, and the gate falls now and then
    st.setString(keys::kListID, "Kt1");
    // Strong enough to cut any slime it meets and never break: battles end at the gate, when
    // the crowd grows faster than one blade can cut.
    st.setString("Kt1", "1|Soak|img/kata/normal/5.png|2000000|2000000000|2000000000|0|0");
    scenes::installFactory();
    eng::director().runWithScene(scenes::create(scenes::Id::Hub));

    std::vector<Sample> returns;
    long ends = 0, battles = 0, peakNodes = 0, peakBodies = 0, peakLevel = 0;
    bool inHub = true, sampled = false;
    for (long frame = 0; frame < kFrames; ++frame) {
      eng::director().stepFrame(1.0f / 60);
      if (eng::director().isInTransition()) continue;
      eng::Scene* scene = eng::director().getRunningScene();
      const std::string name = scene->layerTypeName();
      if (name == "MainMenu") {
        if (!inHub) {
          inHub = true;
          sampled = false;
        }
        if (!sampled && frame % 60 == 0) {
          returns.push_back({eng::Node::liveCount(), eng::PhysicsBody::liveCount(), residentKiB()});
          sampled = true;
          auto door = findWhere(*scene, [](const eng::Node& n) { return n.getName() == "btPLay"; });
          if (door) tapAt(door->getWorldCenter());
        }
        continue;
      }
      if (name != "PlayOut") continue;
      auto* gate = dynamic_cast<PlayOut*>(scene->getChildren().front().get());
      if (inHub) {
        inHub = false;
        ++battles;
      }
      peakLevel = std::max<long>(peakLevel, shownLevel(*scene));
      peakNodes = std::max<long>(peakNodes, static_cast<long>(eng::Node::liveCount()));
      peakBodies = std::max<long>(peakBodies, static_cast<long>(eng::PhysicsBody::liveCount()));
      auto katana = findNamed(*scene, BattleLayer::kKatanaName);
      if (!katana) {
        if (auto go = findNamed(*scene, BattleLayer::kGoButton)) tapAt(go->getWorldCenter());
        continue;
      }
      // (A battle that settled leaves in the next frame: the transition above skips it.)
      auto end = gate->getChildByName(BattleLayer::kEndLayer);
      if (end && end->isVisible()) {
        ++ends;
        if (auto b = findNamed(*end, ends % 2 ? BattleLayer::kEndRight : BattleLayer::kEndLeft))
          tapAt(b->getWorldCenter());
        continue;
      }
      if (frame % 30 == 0) {
        // Steer at the nearest live slime.
        const eng::Vec2 k = katana->getPosition();
        float best = std::numeric_limits<float>::max();
        eng::Vec2 target = k;
        for (const auto& c : gate->getChildren()) {
          if (c->getTag() != PlayOut::kSlimeTag && c->getTag() != PlayOut::kBossTag) continue;
          if (c->getName().find('|') == std::string::npos || c->getPositionX() > 480) continue;
          const float d = std::hypot(c->getPositionX() - k.x, c->getPositionY() - k.y);
          if (d < best) {
            best = d;
            target = c->getPosition();
          }
        }
        if (best < std::numeric_limits<float>::max()) tapAt(target);
      }
    }
    eng::director().reset();

    // Against the first return to the hub.
    long nodeDrift = 0, bodyDrift = 0, rssMax = 0;
    for (const Sample& s : returns) {
      nodeDrift = std::max(nodeDrift, std::labs(static_cast<long>(s.nodes) -
                                                static_cast<long>(returns[0].nodes)));
      bodyDrift = std::max(bodyDrift, std::labs(static_cast<long>(s.bodies) -
                                                static_cast<long>(returns[0].bodies)));
      rssMax = std::max(rssMax, s.rssKiB);
    }
    std::printf(
        "soak: %ld simulated minutes, %ld battles, %ld ends, %zu returns to the hub, gate level up to %ld\n",
        kFrames / 3600, battles, ends, returns.size(), peakLevel);
    if (!returns.empty()) {
      std::printf(
          "soak: live nodes in the hub %zu first, %zu last, largest drift %ld; bodies %zu first, %zu last, "
          "largest drift %ld; peak in battle %ld nodes, %ld bodies\n",
          returns.front().nodes, returns.back().nodes, nodeDrift, returns.front().bodies,
          returns.back().bodies, bodyDrift, peakNodes, peakBodies);
      std::printf(
          "soak: resident memory %ld KiB at the first return, %ld KiB at the last, %ld KiB at most\n",
          returns.front().rssKiB, returns.back().rssKiB, rssMax);
      std::printf("soak: resident memory (KiB) at each return:");
      for (const Sample& s : returns) std::printf(" %ld", s.rssKiB);
      std::printf("\nsoak: live nodes at each return:");
      for (const Sample& s : returns) std::printf(" %zu", s.nodes);
      std::printf("\n");
    }
    state.counters["battles"] = static_cast<double>(battles);
    state.counters["node_drift"] = static_cast<double>(nodeDrift);
    state.counters["body_drift"] = static_cast<double>(bodyDrift);
    state.counters["rss_growth_KiB"] =
        returns.empty() ? 0.0 : static_cast<double>(returns.back().rssKiB - returns.front().rssKiB);
  }
}

}  // namespace

BENCHMARK(BM_GateSoak30Minutes)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
