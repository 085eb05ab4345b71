// Shared by the battle scene tests: a battle scene (gate defence or the tower) on the scene
// fixture, the katanas a test needs, and slimes put where the blade is so that the next frame's
// physics step reports the contact and the battle makes the exchange itself. The battle is read
// where the player reads it: the top bar, the panels, the slimes' records in their names.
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

inline constexpr const char* kKata1 = "1|Katana 1|img/kata/normal/5.png|35|185|185|0|0";
inline constexpr const char* kKata2 = "2|Blade of dawn|img/kata/wood/3.png|50|300|300|0|0";

class BattleTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    host::setConnectivityOverride(true);
    st().setInt(keys::kfirstH2, 1);      // the gate's help was seen
    st().setBool(keys::isupdate, true);  // the hub's one-time counter migration is done
  }
  void TearDown() override {
    scene_.reset();
    host::setConnectivityOverride(std::nullopt);
    SceneTest::TearDown();
  }

  // Opens a new scene of that kind and runs it at once.
  template <class Layer>
  Layer* open() {
    auto layer = Layer::create();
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
  // The battle's katana, once "go" has made it.
  static eng::ButtonPtr katana() { return button(BattleLayer::kKatanaName); }
  // The battle is on: the choice panel is gone and the katana is out.
  static bool started() {
    auto choice = find(BattleLayer::kChoicePanel);
    return katana() && !(choice && choice->isVisible());
  }
  // The pause or end panel is up.
  static bool panelShown() {
    auto panel = find(BattleLayer::kEndLayer);
    return panel && panel->isVisible();
  }
  // The katana's HP as the top bar shows it ("HP: 165/185" shows "165").
  static std::string hpShown() {
    const std::string shown = text(BattleLayer::kHpLabel);
    const size_t from = shown.find(": "), to = shown.find('/');
    if (from == std::string::npos || to == std::string::npos || to < from) return "<" + shown + ">";
    return shown.substr(from + 2, to - from - 2);
  }
  // The coin counter: the battle's coins while it runs (" 0" before the first), the balance
  // once a panel is up.
  static std::string coinsShown() {
    std::string shown = text(BattleLayer::kCoinLabel);
    return shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
  }
  // A still slime carrying `record` in the battle's field (where the katana is) at `at`, with a
  // small circle body (4 units across) that the blade meets there, or no body.
  static eng::SpritePtr slime(const std::string& record, eng::Vec2 at, int tag, bool body = true) {
    auto s = eng::Sprite::create("img/mons/slime/s1.png");
    s->setName(record);
    s->setTag(tag);
    s->setPosition(at);
    s->setScale(0.3f);
    if (body) {
      auto circle = eng::PhysicsBody::createCircle(2 / 0.3f);
      circle->setContactTestBitmask(1);
      s->setPhysicsBody(circle);
    }
    katana()->getParent()->addChild(s, 33);
    return s;
  }
  // A slime at a point of the blade, and the frame in which the blade meets it.
  static eng::SpritePtr strike(const std::string& record, eng::Vec2 at, int tag) {
    auto s = slime(record, at, tag);
    frames(1);
    return s;
  }
  // The katana stopped and level (its blade to the left of its anchor at 0 degrees, to the right
  // at 180), so a contact's distance from its anchor is a plain length.
  static eng::Vec2 stillKatana(float rotation = 0) {
    eng::Node& k = *katana();
    k.stopAllActions();
    k.setRotation(rotation);
    return k.getParent()->convertToWorldSpace(k.getPosition());
  }
  // Out of every slime's reach.
  static void parkKatana() { katana()->setPosition(0.5f * W, 3 * H); }
  // `coins` earned by one kill that wears nothing (power 0, the coin upgrade set for it), at
  // `at`; the upgrade is put back.
  static void earn(int32_t coins, eng::Vec2 at, int tag) {
    if (coins <= 0) return;
    const int32_t upgrade = st().getInt(keys::KupCoinDrop, 0);
    st().setInt(keys::KupCoinDrop, 10 * (coins - 1));
    strike("900|0|0|0", at, tag);
    st().setInt(keys::KupCoinDrop, upgrade);
  }
  static std::string text(const char* name) {
    auto l = label(name);
    return l ? l->getString() : "<no label " + std::string(name) + ">";
  }
  static int countNamed(const std::string& name) {
    std::vector<eng::NodePtr> out;
    if (eng::Scene* s = eng::director().getRunningScene())
      collect(
          *s, [&name](const eng::Node& n) { return n.getName() == name; }, out);
    return static_cast<int>(out.size());
  }
  static std::vector<std::string> record(const std::string& key) {
    return codec::splitString(st().getString(key, ""), '|');
  }

  eng::ScenePtr scene_;
};

}  // namespace battletest
