// Shared by the battle scene tests: a battle scene (gate defence or the tower) on the scene
// fixture, opened through a probe that lets a test drive one exchange at a chosen point and set
// the battle's counters, plus the katanas and slimes a test needs.
#pragma once

#include <memory>
#include <string>

#include "app/layout.h"
#include "common/codec.h"
#include "data/records.h"
#include "engine/actions.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "host/host.h"
#include "modes/gate/play_out.h"
#include "modes/tower/play_tower.h"
#include "scene_fixture.h"

namespace battletest {

// A battle layer with its protected state in reach of the tests.
template <class Layer>
struct Probe : Layer {
  using BattleLayer::applyExchange;
  using BattleLayer::coinsEarned_;
  using BattleLayer::critBonus_;
  using BattleLayer::giveCircleBody;
  using BattleLayer::critChance_;
  using BattleLayer::kata_;
  using BattleLayer::level_;
  using BattleLayer::skillPower_;
  eng::Node& field() { return this->arena(); }
};
using GateProbe = Probe<PlayOut>;
using TowerProbe = Probe<PlayTower>;

inline constexpr const char* kKata1 = "1|Katana 1|img/kata/normal/5.png|35|185|185|0|0";
inline constexpr const char* kKata2 = "2|Blade of dawn|img/kata/wood/3.png|50|300|300|0|0";

class BattleTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    host::setConnectivityOverride(true);
    st().setInt(keys::kfirstH2, 1);     // the gate's help was seen
    st().setBool(keys::isupdate, true);  // the hub's one-time counter migration is done
  }
  void TearDown() override {
    scene_.reset();
    host::setConnectivityOverride(std::nullopt);
    SceneTest::TearDown();
  }

  // Opens the scene through a probe and runs it at once.
  template <class P>
  P* open() {
    auto layer = std::make_shared<P>();
    scene_ = SceneLayer::wrapInScene(layer);
    eng::director().runWithScene(scene_);
    frames(1);
    return layer.get();
  }
  // A katana owned: its record under key, the key appended to "kListID".
  static void own(const std::string& key, const std::string& record) {
    const std::string list = st().getString(keys::kListID, "");
    st().setString(keys::kListID, list.empty() ? key : list + "|" + key);
    st().setString(key, record);
  }
  static void go() {
    tap(*button(BattleLayer::kGoButton));
    frames(1);
  }
  // A still slime carrying `record` in the probe's field, at `at`, with no body (so only the
  // exchanges a test drives reach it).
  template <class P>
  static eng::SpritePtr slime(P& probe, const std::string& record, eng::Vec2 at, int tag) {
    auto s = eng::Sprite::create("img/mons/slime/s1.png");
    s->setName(record);
    s->setTag(tag);
    s->setPosition(at);
    s->setScale(0.3f);
    probe.field().addChild(s, 33);
    return s;
  }
  // The katana stopped and level, so a contact's distance from its anchor is a plain length.
  template <class P>
  static eng::Vec2 stillKatana(P& probe) {
    eng::Node& k = *probe.katana();
    k.stopAllActions();
    k.setRotation(0);
    return k.getParent()->convertToWorldSpace(k.getPosition());
  }
  static std::string text(const char* name) {
    auto l = label(name);
    return l ? l->getString() : "<no label " + std::string(name) + ">";
  }
  static int countNamed(const std::string& name) {
    std::vector<eng::NodePtr> out;
    if (eng::Scene* s = eng::director().getRunningScene())
      collect(*s, [&name](const eng::Node& n) { return n.getName() == name; }, out);
    return static_cast<int>(out.size());
  }
  static std::vector<std::string> record(const std::string& key) {
    return codec::splitString(st().getString(key, ""), '|');
  }

  eng::ScenePtr scene_;
};

}  // namespace battletest
