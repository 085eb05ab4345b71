// What the forge's pause and result panels cover: nothing of the board stands bright over their
// veil (the help button, a strike's sparks, the glow of the bar, all drawn above the panels), and
// what the pause hid comes back when the forge goes on.
#include <gtest/gtest.h>

#include "forge_fixture.h"

namespace {

using forgetest::ForgeTest;
namespace names = forge::names;

struct Cover {
  const char* name;
  bool result;  // the result panel, else the pause panel
};
void PrintTo(const Cover& c, std::ostream* os) { *os << c.name; }

class ForgeVeilTest : public ForgeTest, public ::testing::WithParamInterface<Cover> {
 protected:
  // The board's nodes drawn over a panel at z 99, visible now, and the judgement under its title.
  std::vector<std::string> brightOverThePanel() const {
    std::vector<std::string> out;
    for (const eng::NodePtr& child : forge_->getChildren()) {
      const std::string& n = child->getName();
      if (!child->isVisible()) continue;
      if (child->getLocalZOrder() > 99 &&
          (n == names::kHelpButton || n == names::kSpark || n == names::kSun))
        out.push_back(n);
      if (n == names::kStatus) out.push_back(n);  // under the panel's title
    }
    return out;
  }
};

TEST_P(ForgeVeilTest, TheBoardAboveThePanelWaitsOutOfSight) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openForge("0"));
  seconds(0.5f);  // the bar's glow is lit
  ASSERT_TRUE(find(names::kSun));
  seconds(2.1f);
  hit(forge::Judgement::Perfect);  // a strike's sparks fly
  ASSERT_TRUE(find(names::kSpark));
  EXPECT_TRUE(button(names::kHelpButton)->isVisible());

  if (GetParam().result) {
    ASSERT_NO_FATAL_FAILURE(finishWithPerfects());
    ASSERT_TRUE(find(names::kSpark)) << "the last strike's sparks are gone already";
  } else {
    tap(*button(names::kPauseButton));
    ASSERT_TRUE(find(names::kPause) && find(names::kPause)->isVisible());
  }
  EXPECT_EQ(brightOverThePanel(), std::vector<std::string>{});
  seconds(1);
  EXPECT_EQ(brightOverThePanel(), std::vector<std::string>{});

  if (!GetParam().result) {
    tap(*withTag(PlayCraft::kTagContinue).front());
    EXPECT_TRUE(button(names::kHelpButton)->isVisible());
    ASSERT_TRUE(find(names::kSpark));
    EXPECT_TRUE(find(names::kSpark)->isVisible());
    EXPECT_TRUE(label(names::kStatus)->isVisible());
    tap(*button(names::kHelpButton));  // and it still opens the help
    EXPECT_TRUE(forge_->getChildByName(names::kHelp));
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, ForgeVeilTest, ::testing::Values(Cover{"Pause", false}, Cover{"Result", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
