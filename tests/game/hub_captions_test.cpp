// Every caption of the hub's panels lies on its button's face, in all eight languages: the ink
// of "Keep", "Sell", "Rename", the back and go captions, the gift code's "Continue" and
// "Return", the quests' rewards... measured against the opaque pixels of the button pictures.
// The panels are opened as a player opens them, by their buttons.
#include <functional>

#include "caption_check.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"

// A failing case names its language file.
inline void PrintTo(const LanguageManager::Language& l, std::ostream* os) { *os << l.file; }

namespace {

using hubtest::HubTest;

class HubCaptionsTest : public HubTest,
                        public ::testing::WithParamInterface<LanguageManager::Language> {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    prepare();
  }
  // Every panel starts from the same store: an older player with a katana and two gems.
  void prepare() {
    st().openInMemory();
    st().setInt(keys::kTotalKata, 1);
    st().setInt(keys::kUpdate21, 1);
    st().setDouble(keys::LastLogin, static_cast<double>(hubtest::kNow));
    st().setString(keys::kListID, "Kt1");
    st().setString("Kt1", "1|Dawn|img/kata/normal/12.png|120|480|480|0|0");
    st().setString(keys::kListGemID, "Gem1|Gem2");
    st().setString("Gem1", "Gem1|img/gem/red/r1.png|1|10|0|0");
    st().setString("Gem2", "Gem2|img/gem/red/r1.png|1|10|0|0");
    setLanguage(GetParam().number);
  }
  // Taps as a player would and lets the panel pop in.
  void open(int tag) {
    tapTag(tag);
    seconds(0.5f);
  }
  captiontest::Alphas alphas_;
};

struct Panel {
  const char* name;
  std::function<void()> open;
  int captions;  // how many captions sit on captioned buttons once it is open
};

TEST_P(HubCaptionsTest, EveryCaptionLiesOnItsButtonsFace) {
  const Panel panels[] = {
      {"katana details", [&] { open(hub::kTagKatana); }, 4},  // keep, sell, sell double, rename
      {"katana details, renaming",
       [&] {
         open(hub::kTagKatana);
         open(hub::kTagRename);
       },
       4},
      {"gem detail with its socket button",
       [&] {
         open(hub::kTagKatana);
         open(hub::kTagGemSlot);
         open(hub::kTagGem);
       },
       2},
      {"gem choice", [&] { open(hub::kTagGemBag); }, 1},
      {"combining",
       [&] {
         open(hub::kTagGemBag);
         open(hub::kTagCombinePanel);
       },
       1},
      {"rating, shown by itself at the fifth katana",
       [&] {
         st().setInt(keys::kTotalKata, 5);
         st().setInt(keys::showrate, 0);
         buildHub();
       },
       2},
      {"gift code",
       [&] {
         open(hub::kTagSettings);
         open(hub::kTagGiftCode);
       },
       2},
      {"login reward",
       [&] {
         st().setDouble(keys::LastLogin, 0);
         buildHub();
       },
       1},
      {"new gem",
       [&] {
         open(hub::kTagGemBag);
         open(hub::kTagCombinePanel);
         open(hub::kTagCombinePick);
         open(hub::kTagCombinePick);
         open(hub::kTagCombine);
         seconds(2.5f);
       },
       1},
      {"material choice", [&] { open(hub::kTagForge); }, 2},
      {"collection", [&] { open(hub::kTagLibrary); }, 1},
      {"upgrades", [&] { open(hub::kTagUpgrades); }, 1},
      {"settings", [&] { open(hub::kTagSettings); }, 3},  // back, full screen, quit
      {"quests: back and the rewards of the rows in view", [&] { open(hub::kTagQuests); }, 5},
  };
  for (const Panel& panel : panels) {
    SCOPED_TRACE(panel.name);
    prepare();
    buildHub();
    panel.open();
    seconds(0.5f);  // pop-in panels reach their full size
    auto fits = captiontest::captionsOn(*hub, alphas_);
    EXPECT_EQ(int(fits.size()), panel.captions);
    for (const auto& fit : fits)
      EXPECT_TRUE(fit.onFace) << "\"" << fit.text << "\" on " << fit.picture << ": " << fit.why;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, HubCaptionsTest, ::testing::ValuesIn(LanguageManager::languages()),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
