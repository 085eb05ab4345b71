// Every caption of the hub's panels lies on its button's face, in all eight languages: the ink
// of "Keep", "Sell", "Rename", the back and go captions, the gift code's "Continue" and
// "Return", the quests' rewards... measured against the opaque pixels of the button pictures.
#include <functional>

#include "caption_check.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

struct Panel {
  const char* name;
  std::function<void(MainMenu&)> open;
  int captions;  // how many captions sit on captioned buttons once it is open
};

class HubCaptionsTest : public HubTest, public ::testing::WithParamInterface<LanguageManager::Language> {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    st().setString(keys::kListID, "Kt1");
    st().setString("Kt1", "1|Dawn|img/kata/normal/12.png|120|480|480|0|0");
    st().setString(keys::kListGemID, "Gem1|Gem2");
    st().setString("Gem1", "Gem1|img/gem/red/r1.png|1|10|0|0");
    st().setString("Gem2", "Gem2|img/gem/red/r1.png|1|10|0|0");
    setLanguage(GetParam().number);
  }
  captiontest::Alphas alphas_;
};

const Panel kPanels[] = {
    {"gem detail with its socket button",
     [](MainMenu& m) {
       m.selectedKata_ = "Kt1";
       m.createlaAddGemDetail("Kt1", "Gem1");
     },
     1},
    {"rating", [](MainMenu& m) { m.createlaRate(); }, 2},
    {"gift code", [](MainMenu& m) { m.createLaGiftCode(); }, 2},
    {"login reward", [](MainMenu& m) { m.createLALoginBouns(); }, 1},
    {"new gem", [](MainMenu& m) { m.createLaNewGem("Gem1"); }, 1},
    {"material choice", [](MainMenu& m) { m.createChoseMAte(); }, 2},
    {"collection", [](MainMenu& m) { m.createlaLibary(); }, 1},
    {"upgrades", [](MainMenu& m) { m.createlaUpdate(); }, 1},
    {"settings", [](MainMenu& m) { m.createlaSetting(); }, 1},
    {"quests", [](MainMenu& m) { m.createQuestLa(); }, 11},
};

TEST_P(HubCaptionsTest, EveryCaptionLiesOnItsButtonsFace) {
  for (const Panel& panel : kPanels) {
    SCOPED_TRACE(panel.name);
    buildHub();
    panel.open(*hub);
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
