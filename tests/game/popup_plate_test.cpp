// The floating message (a lock, "choose at least one material") is drawn on a dark plate that
// covers its words all the way as it rises, in every language, so it reads over the labels and
// pictures it passes.
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

class PopupPlateTest : public HubTest, public ::testing::WithParamInterface<int> {};

TEST_P(PopupPlateTest, ThePlateCoversTheWordsAsTheyRise) {
  setLanguage(GetParam());
  st().setInt("pine", 3);
  buildHub();
  tapTag(hub::kTagForge);
  seconds(0.3f);
  tapTag(hub::kTagGoForge);  // nothing chosen
  auto popups = this->popups();
  ASSERT_EQ(popups.size(), 1u);
  const eng::LabelPtr words = popups.front();
  auto plate = std::dynamic_pointer_cast<eng::Sprite>(words->getChildByName("spPopupPlate"));
  ASSERT_TRUE(plate);
  EXPECT_LT(plate->getLocalZOrder(), 0) << "drawn under the words";
  EXPECT_GT(plate->getDisplayedOpacity(), 200);
  for (int step = 0; step < 3; ++step) {
    const eng::Rect ink = eng::transformedBounds(words->nodeToWorldTransform(), words->inkBounds());
    const eng::Rect under = eng::transformedBounds(plate->nodeToWorldTransform(),
                                                   plate->getContentSize());
    EXPECT_LE(under.minX(), ink.minX());
    EXPECT_GE(under.maxX(), ink.maxX());
    EXPECT_LE(under.minY(), ink.minY());
    EXPECT_GE(under.maxY(), ink.maxY())
        << "\"" << words->getString() << "\" after " << 0.4f * step << " s";
    seconds(0.4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupPlateTest, ::testing::Values(0, 2, 4, 5, 7, 9, 20, 21));

}  // namespace
