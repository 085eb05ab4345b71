// The panels that open by themselves as the hub is built (the rating prompt, the update bonus,
// the login reward) each bring a veil of their own: only the one on top shows, and as it closes
// the next comes up, so that no panel's texts show through another's veil.
#include <gtest/gtest.h>

#include <functional>

#include "data/store_keys.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

struct Arrival {
  const char* name;
  std::function<void(eng::Store&)> save;
  std::vector<std::string> order;  // the layers as they should come up, top first
};
void PrintTo(const Arrival& a, std::ostream* os) { *os << a.name; }

const char* const kArrivals[] = {"laRate", "laBonus", "laLoginB"};

class HubArrivalsTest : public HubTest, public ::testing::WithParamInterface<Arrival> {
 protected:
  // The arrival panels on the screen now.
  std::vector<std::string> inSight() const {
    std::vector<std::string> out;
    for (const char* name : kArrivals) {
      eng::NodePtr n = hub->getChildByName(name);
      if (n && n->isVisible()) out.push_back(name);
    }
    return out;
  }
  // Closes the panel as a player does, with its own button.
  void closeWithItsButton(const std::string& layer) {
    if (layer == "laLoginB") return tapTag(hub::kTagLoginCollect);
    if (layer == "laBonus") return tap(*find(*hub->getChildByName("laBonus"), "laBonus"));
    if (layer == "laRate") return tap(*find(*hub->getChildByName("laRate"), "btRateConfirm"));
    ADD_FAILURE() << "no way to close " << layer;
  }
};

TEST_P(HubArrivalsTest, OneAtATimeTheTopFirst) {
  const Arrival& a = GetParam();
  a.save(st());
  buildHub();
  for (const std::string& layer : a.order) {
    ASSERT_EQ(inSight(), std::vector<std::string>{layer});
    closeWithItsButton(layer);
    frames(1);
  }
  EXPECT_EQ(inSight(), std::vector<std::string>{});
  EXPECT_EQ(st().getInt(keys::showrate, 0), 1);
  // Nothing left waiting out of sight: a later hub shows none of them again.
  frames(30);
  EXPECT_EQ(inSight(), std::vector<std::string>{});
}

void rating(eng::Store& s) { s.setInt(keys::kTotalKata, 10), s.setInt(keys::showrate, 0); }
void bonus(eng::Store& s) { s.setInt(keys::kUpdate21, 0); }
void login(eng::Store& s) { s.setDouble(keys::LastLogin, 0); }

INSTANTIATE_TEST_SUITE_P(
    Builds, HubArrivalsTest,
    ::testing::Values(Arrival{"RatingAlone", [](eng::Store& s) { rating(s); }, {"laRate"}},
                      Arrival{"BonusOverRating", [](eng::Store& s) { rating(s), bonus(s); }, {"laBonus", "laRate"}},
                      Arrival{"LoginOverRating", [](eng::Store& s) { rating(s), login(s); }, {"laLoginB", "laRate"}},
                      Arrival{"LoginOverBonusOverRating", [](eng::Store& s) { rating(s), bonus(s), login(s); },
                              {"laLoginB", "laBonus", "laRate"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The back key closes them in the same order, one at a time.
TEST_F(HubArrivalsTest, TheBackKeyTakesThemOneByOne) {
  rating(st()), bonus(st()), login(st());
  buildHub();
  for (const std::vector<std::string>& now : {std::vector<std::string>{"laLoginB"},
                                              {"laBonus"},
                                              {"laRate"},
                                              std::vector<std::string>{}}) {
    EXPECT_EQ(inSight(), now);
    keyBack();
    frames(1);
  }
}

}  // namespace
