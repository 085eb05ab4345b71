// Every hub panel that covers the whole screen veils the room under it, edges included: the
// pictures of the panel that span the screen, with their own transparency and their nodes'
// opacity, darken every point of it by well over half (the panels' own veil takes 80 %), so no
// hub button stands bright beside a panel while it cannot be pressed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/sprite.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;
constexpr float W = 480, H = 320;

// The mean alpha of a picture, 0 to 1 (0 when it does not load).
double meanAlpha(const std::string& path) {
  static std::map<std::string, double> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  double mean = 0;
  if (SDL_Surface* raw = IMG_Load(eng::assetFullPath(path).c_str())) {
    if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0)) {
      double sum = 0;
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
          sum += static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
      mean = sum / (255.0 * s->w * s->h);
      SDL_FreeSurface(s);
    }
    SDL_FreeSurface(raw);
  }
  return cache[path] = mean;
}

struct Covering {
  const char* name;
  int openTag;
  const char* layer;
};
void PrintTo(const Covering& c, std::ostream* os) { *os << c.name; }

class HubVeilsTest : public HubTest, public ::testing::WithParamInterface<Covering> {
 protected:
  // How much of the light of the room under `layer` still comes through at its edges: the
  // product of (1 - alpha) over the layer's shown pictures that span the whole screen.
  static double lightThrough(const eng::Node& layer) {
    std::vector<eng::NodePtr> all;
    collect(
        layer, [](const eng::Node& n) { return n.isVisible(); }, all);
    double light = 1;
    for (const eng::NodePtr& n : all) {
      std::string picture;
      if (auto s = std::dynamic_pointer_cast<eng::Sprite>(n)) picture = s->getTexturePath();
      else if (auto b = std::dynamic_pointer_cast<eng::Button>(n)) picture = b->getNormalPath();
      if (picture.empty()) continue;
      const eng::Rect box = eng::transformedBounds(n->nodeToWorldTransform(), n->getContentSize());
      if (box.minX() > 0.5f || box.minY() > 0.5f || box.maxX() < W - 0.5f || box.maxY() < H - 0.5f)
        continue;
      light *= 1 - meanAlpha(picture) * n->getDisplayedOpacity() / 255.0;
    }
    return light;
  }
};

TEST_P(HubVeilsTest, TheRoomUnderThePanelIsVeiledToTheEdges) {
  buildHub();
  tapTag(GetParam().openTag);
  seconds(0.5f);
  eng::NodePtr layer = hub->getChildByName(GetParam().layer);
  ASSERT_TRUE(layer && layer->isVisible()) << GetParam().layer;
  EXPECT_LT(lightThrough(*layer), 0.4) << "the hub's buttons stand bright beside the panel";
}

INSTANTIATE_TEST_SUITE_P(Panels, HubVeilsTest,
                         ::testing::Values(Covering{"Quests", hub::kTagQuests, "laQuest"},
                                           Covering{"Settings", hub::kTagSettings, "LaSetting"},
                                           Covering{"Upgrades", hub::kTagUpgrades, "laDetail"},
                                           Covering{"Collection", hub::kTagLibrary, "laLibary"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
