// The advert offer of gem mining covers the scene: nothing of the scene stands bright over its
// veil (the help button lies above it), and what it hid comes back when it goes, by its back
// button or its confirm.
#include <gtest/gtest.h>

#include "gem_scene_fixture.h"
#include "modes/gem/gem_names.h"

namespace {

using gemtest::MineTest;

struct Leave {
  const char* name;
  int tag;  // of the offer's button that closes it
};
void PrintTo(const Leave& l, std::ostream* os) { *os << l.name; }

class GemVeilTest : public MineTest, public ::testing::WithParamInterface<Leave> {
 protected:
  // The scene's own nodes drawn above the offer and visible, but for the offer itself.
  std::vector<std::string> overTheOffer() const {
    std::vector<std::string> out;
    eng::NodePtr offer = mine->getChildByName(gemnames::kAdOffer);
    for (const auto& child : mine->getChildren())
      if (child != offer && child->isVisible() && offer &&
          child->getLocalZOrder() > offer->getLocalZOrder())
        out.push_back(child->getName().empty() ? "tag " + std::to_string(child->getTag())
                                               : child->getName());
    return out;
  }
};

TEST_P(GemVeilTest, NothingStandsOverTheOfferAndAllComesBack) {
  st().setInt(keys::kCurEnergy, 1);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(gametest::kNow + 900));
  ASSERT_TRUE(openMine());
  ASSERT_TRUE(button(gemnames::kHelpButton));
  ASSERT_TRUE(button(gemnames::kHelpButton)->isVisible());
  press(kGemAddEnergy);
  eng::NodePtr offer = mine->getChildByName(gemnames::kAdOffer);
  ASSERT_TRUE(offer);
  EXPECT_EQ(overTheOffer(), std::vector<std::string>{});

  eng::NodePtr close;
  for (const auto& n : offer->getChildren())
    if (n->getTag() == GetParam().tag) close = n;
  ASSERT_TRUE(close);
  tap(*close);
  frames(1);
  EXPECT_FALSE(mine->getChildByName(gemnames::kAdOffer));
  EXPECT_TRUE(button(gemnames::kHelpButton)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, GemVeilTest,
                         ::testing::Values(Leave{"Back", kGemClose}, Leave{"Confirm", kGemAdConfirm}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
