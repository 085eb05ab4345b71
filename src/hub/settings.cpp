#include "hub/settings.h"

#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "data/store_keys.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "hub/languages.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::scaleToWidth;

namespace {

const char* musicIcon(int kmusic) { return kmusic == 1 ? "img/icon/mOff.png" : "img/icon/mOn.png"; }
const char* soundIcon(int ksound) { return ksound == 1 ? "img/icon/sOff.png" : "img/icon/sOn.png"; }

constexpr float kIconWidth = 0.12f;  // a share of the visible width

}  // namespace

Settings::Settings(HubPanelHost& host, eng::Store& store) : SlotPanel(host, store), fast_(*FastCode::getInstance()) {}

bool Settings::handles(const eng::Button& button) const {
  const int tag = button.getTag();
  return tag == kTagMusic || tag == kTagSound || tag == kTagMoreGames;
}

void Settings::buttonPressed(eng::Button& button) {
  switch (button.getTag()) {
    case kTagMusic: toggleMusic(button); break;
    case kTagSound: toggleSound(button); break;
    default: moreGames(); break;
  }
}

void Settings::open() {
  if (unfilled()) build();
  slot().setVisible(true);
}

void Settings::build() {
  eng::Node& panel = slot();
  panel.setName("LaSetting");
  const float w = visible().width, h = visible().height;
  eng::Store& st = store_;

  kit::addBackdrop(host_.scene(), panel);
  kit::addBackCaption(panel, *kit::addBackButton(host_.scene(), panel, 0.12f, kTagHide, "btSettingBack"));

  auto flag = kit::addButton(host_.scene(), panel,
                             {.picture = lang_.getImgLanguage(lang_.currentLanguage()),
                              .anchor = {0, 0.5f},
                              .width = Languages::kFlagWidth * w,
                              .height = Languages::kFlagHeight * h,
                              .name = "createLaLang",
                              .z = 2,
                              .tag = kTagLanguages});
  flag->setPosition(Languages::kFlagLeft * w, Languages::kFlagTop * h - displayedSize(*flag).height);

  // Two rows of three icons.
  auto icon = [&](const std::string& picture, int tag, float x, float y, const char* name) {
    return kit::addButton(host_.scene(), panel,
                          {.picture = picture, .position = {x * w, y * h}, .width = kIconWidth * w, .name = name,
                           .z = 2, .tag = tag});
  };
  icon(musicIcon(st.getInt(keys::kmusic, 0)), kTagMusic, 0.25f, 0.85f, "btMusic");
  icon(soundIcon(st.getInt(keys::ksound, 0)), kTagSound, 0.5f, 0.85f, "btSound");
  auto more = icon("img/icon/btMore.png", kTagMoreGames, 0.75f, 0.85f, "btMore");
  icon("img/icon/bthow.png", kTagHowToPlay, 0.25f, 0.35f, "btHow");
  icon("img/icon/btgift.png", kTagGiftCode, 0.5f, 0.35f, "btGift");
  icon("img/icon/btLike.png", kTagRate, 0.75f, 0.35f, "btLike");

  if (st.getInt(keys::KpromoKataDun, 0) != 1 && st.getInt(keys::kTotalDayLogin, 0) >= 6) {
    // A plain picture on the more-games button's top-right corner: a tap on it still reaches
    // the button.
    kit::addSprite(panel, {.picture = "img/icon/dot.png",
                           .anchor = {0, 1},
                           .position = kit::pointOf(*more, {1, 1}),
                           .width = 0.03f * w,
                           .name = "btNew",
                           .z = 3});
  }
}

void Settings::toggleMusic(eng::Button& button) {
  fast_.MusicOnOff();
  button.loadTextureNormal(musicIcon(store_.getInt(keys::kmusic, 0)));
  scaleToWidth(button, kIconWidth * visible().width);
}

void Settings::toggleSound(eng::Button& button) {
  fast_.soundOnOff();
  button.loadTextureNormal(soundIcon(store_.getInt(keys::ksound, 0)));
  scaleToWidth(button, kIconWidth * visible().width);
}

void Settings::moreGames() {
  fast_.MoreGames();
  eng::Store& st = store_;
  // Following the promotion once retires its dot from the next hub build on.
  if (st.getInt(keys::KpromoKataDun, 0) != 1 && st.getInt(keys::kTotalDayLogin, 0) > 5)
    st.setInt(keys::KpromoKataDun, 1);
}

}  // namespace hub
