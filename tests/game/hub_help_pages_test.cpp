// The help pages of the settings in every language: the pictures of the forest, the forge and
// the gate have a dark box for their mode's words, and those words stand in it (every pixel of
// the picture under their ink is the box's), the page's last line stays below it; the other pages
// carry no box and no words of their own. The pictures run down to their frames, so the page's
// caption stands on a dark plate that covers its words on every page, inside the frame.
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "help_picture.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"
#include "screen_box.h"

namespace {

using helptest::Picture;
using hubtest::HubTest;
using screenbox::describe;

class HubHelpPagesTest : public HubTest, public ::testing::WithParamInterface<int> {};

TEST_P(HubHelpPagesTest, TheWordsOfEachPageStandInItsBox) {
  setLanguage(GetParam());
  buildHub();
  tapTag(hub::kTagSettings);
  seconds(0.5f);
  tapTag(hub::kTagHowToPlay);
  eng::NodePtr layer = hub->getChildByName("laHelp");
  ASSERT_TRUE(layer);
  auto page = std::dynamic_pointer_cast<eng::Button>(find(*layer, "btHelpPage"));
  ASSERT_TRUE(page);
  const bool boxed[] = {false, true, true, true, false};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("page " + std::to_string(n));
    auto caption = label(*layer, "lbHelp");
    ASSERT_TRUE(caption);
    auto plate = std::dynamic_pointer_cast<eng::Sprite>(caption->getChildByName("spHelpPlate"));
    ASSERT_TRUE(plate) << "the caption has no plate";
    EXPECT_LT(plate->getLocalZOrder(), 0) << "drawn under the words";
    EXPECT_GT(plate->getDisplayedOpacity(), 200);
    const eng::Rect words = eng::transformedBounds(caption->nodeToWorldTransform(),
                                                   caption->inkBounds());
    const eng::Rect under = eng::transformedBounds(plate->nodeToWorldTransform(),
                                                   plate->getContentSize());
    EXPECT_TRUE(under.minX() <= words.minX() && under.maxX() >= words.maxX() &&
                under.minY() <= words.minY() && under.maxY() >= words.maxY())
        << "the plate " << describe(under) << " leaves the words " << describe(words);
    // The page's frame runs 8 units inside the screen's edges: the plate stays within it.
    EXPECT_TRUE(under.minX() >= 8 && under.maxX() <= 480 - 8 && under.minY() >= 8)
        << "the plate " << describe(under) << " covers the page's frame";
    auto note = label(*layer, "lbHelpNote");
    ASSERT_EQ(note != nullptr, boxed[n - 1]);
    if (note) {
      Picture picture(page->getNormalPath());
      ASSERT_TRUE(picture.loaded());
      const eng::Rect ink = note->inkBounds();
      const eng::Rect onScreen = eng::transformedBounds(note->nodeToWorldTransform(), ink);
      EXPECT_LT(picture.brightestIn(onScreen), 60)
          << "\"" << note->getString() << "\" leaves the dark box";
      const eng::Rect last = eng::transformedBounds(label(*layer, "lbHelp")->nodeToWorldTransform(),
                                                    label(*layer, "lbHelp")->getContentSize());
      EXPECT_GT(onScreen.minY(), last.maxY());
    }
    tap(*page);
  }
  EXPECT_FALSE(hub->getChildByName("laHelp"));
}

INSTANTIATE_TEST_SUITE_P(Languages, HubHelpPagesTest, ::testing::Values(0, 2, 4, 5, 7, 9, 20, 21));

}  // namespace
