// The doors between scenes: the app's scene factory makes each kind of scene as the layer of
// its class, and a kind with no maker opens nothing and leaves the running scene as it is.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/scene_factory.h"
#include "app/scenes.h"
#include "engine/director.h"
#include "scene_fixture.h"

namespace {

class SceneDoorsTest : public scenetest::SceneTest {
 protected:
  void TearDown() override {
    scenes::installFactory();  // the makers a test took away
    SceneTest::TearDown();
  }
};

struct DoorCase {
  scenes::Id id;
  const char* layer;
  friend std::ostream& operator<<(std::ostream& out, const DoorCase& c) { return out << c.layer; }
};

class EveryDoorTest : public SceneDoorsTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(EveryDoorTest, FactoryMakesTheSceneOfItsKind) {
  ASSERT_NE(openScene(GetParam().id), nullptr);
  EXPECT_EQ(sceneName(), GetParam().layer);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryDoorTest, ::testing::Values(
    DoorCase{scenes::Id::Hub, "MainMenu"},
    DoorCase{scenes::Id::Gathering, "PlayCollect"},
    DoorCase{scenes::Id::Forge, "PlayCraft"},
    DoorCase{scenes::Id::GemMining, "PlayGem"},
    DoorCase{scenes::Id::GateDefence, "PlayOut"},
    DoorCase{scenes::Id::Tower, "PlayTower"}),
    [](const auto& info) { return std::string(info.param.layer); });

TEST_F(SceneDoorsTest, AKindWithoutAMakerOpensNothing) {
  ASSERT_NE(openScene(scenes::Id::Hub), nullptr);
  scenes::setMaker(scenes::Id::Forge, nullptr);
  auto doorLines = [this] {
    int n = 0;
    for (const auto& line : logs) n += line.rfind("[scenes]", 0) == 0;
    return n;
  };
  EXPECT_EQ(scenes::create(scenes::Id::Forge), nullptr);
  EXPECT_FALSE(
      scenes::go(scenes::Id::Forge, {.kind = eng::Transition::Kind::Fade, .duration = 0.5f}));
  seconds(1);
  EXPECT_EQ(sceneName(), "MainMenu") << "the hub stays";
  EXPECT_EQ(doorLines(), 2) << "one line for each attempt";
}

}  // namespace
