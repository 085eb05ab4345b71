#include "hub/settings.h"

#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "data/store_keys.h"
#include "engine/store.h"
#include "engine/window_control.h"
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
constexpr int kVolumeCells = 10;     // the bar's cells, one a step
constexpr uint8_t kCellOff = 60;     // the opacity of a cell above the volume

bool isVolumeTag(int tag) { return tag >= kTagMusicVolume && tag <= kTagSoundMore; }

}  // namespace

Settings::Settings(HubPanelHost& host, eng::Store& store)
    : SlotPanel(host, store), fast_(*FastCode::getInstance()) {}

bool Settings::handles(const eng::Button& button) const {
  const int tag = button.getTag();
  return tag == kTagMusic || tag == kTagSound || tag == kTagMoreGames || isVolumeTag(tag) ||
         tag == kTagFullScreen || tag == kTagQuit;
}

void Settings::buttonPressed(eng::Button& button) {
  switch (button.getTag()) {
    case kTagMusic: toggleMusic(button); break;
    case kTagSound: toggleSound(button); break;
    case kTagMusicLess: stepVolume(true, -1); break;
    case kTagMusicMore: stepVolume(true, 1); break;
    case kTagSoundLess: stepVolume(false, -1); break;
    case kTagSoundMore: stepVolume(false, 1); break;
    case kTagMusicVolume:
    case kTagSoundVolume: {
      // A press on the bar (Enter, A, a tap) goes up a step, from full back to silent.
      const bool music = button.getTag() == kTagMusicVolume;
      const int now = music ? fast_.musicVolume() : fast_.soundVolume();
      stepVolume(music, now >= 100 ? -now / kVolumeStep : 1);
      break;
    }
    case kTagFullScreen:
      eng::setFullscreen(!eng::isFullscreen());
      showFullScreen();
      break;
    case kTagQuit: eng::requestQuit(); break;
    default: moreGames(); break;
  }
}

void Settings::open() {
  if (unfilled()) build();
  showFullScreen();  // F11 may have changed it since
  slot().setVisible(true);
}

void Settings::build() {
  eng::Node& panel = slot();
  panel.setName("LaSetting");
  const float w = visible().width, h = visible().height;
  eng::Store& st = store_;

  kit::addBackdrop(host_.scene(), panel);
  kit::addBackCaption(panel,
                      *kit::addBackButton(host_.scene(), panel, 0.12f, kTagHide, "btSettingBack"));

  auto flag = kit::addButton(host_.scene(), panel,
                             {.picture = lang_.getImgLanguage(lang_.currentLanguage()),
                              .anchor = {0, 0.5f},
                              .width = Languages::kFlagWidth * w,
                              .height = Languages::kFlagHeight * h,
                              .name = "createLaLang",
                              .z = 2,
                              .tag = kTagLanguages});
  flag->setPosition(Languages::kFlagLeft * w,
                    Languages::kFlagTop * h - displayedSize(*flag).height);

  // Two rows of three icons.
  auto icon = [&](const std::string& picture, int tag, float x, float y, const char* name) {
    return kit::addButton(host_.scene(), panel,
                          {.picture = picture,
                           .position = {x * w, y * h},
                           .width = kIconWidth * w,
                           .name = name,
                           .z = 2,
                           .tag = tag});
  };
  icon(musicIcon(st.getInt(keys::kmusic, 0)), kTagMusic, 0.25f, 0.85f, "btMusic");
  icon(soundIcon(st.getInt(keys::ksound, 0)), kTagSound, 0.5f, 0.85f, "btSound");
  auto more = icon("img/icon/btMore.png", kTagMoreGames, 0.75f, 0.85f, "btMore");
  icon("img/icon/bthow.png", kTagHowToPlay, 0.25f, 0.35f, "btHow");
  icon("img/icon/btgift.png", kTagGiftCode, 0.5f, 0.35f, "btGift");
  icon("img/icon/btLike.png", kTagRate, 0.75f, 0.35f, "btLike");

  buildVolume(music_, true, 0.67f);
  buildVolume(sound_, false, 0.535f);
  buildWindowButtons();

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

void Settings::buildVolume(VolumeRow& row, bool music, float y) {
  eng::Node& panel = slot();
  const float w = visible().width, h = visible().height;
  const std::string name = music ? "Music" : "Sound";
  kit::addLabel(panel, {.text = lang_.getStringForKey(music ? "volMusic" : "volSound"),
                        .size = 17,
                        .anchor = {1, 0.5f},
                        .position = {0.17f * w, y * h},
                        .fitWidth = 0.15f * w,
                        .name = "lb" + name + "Volume",
                        .z = 2});
  // The row lies under the icons so that Up and Down from each icon come to it: the minus under
  // the music icon, the bar under all three, the plus under the last.
  const float button = 0.065f * w;
  kit::addButton(host_.scene(), panel,
                 {.picture = "img/icon/btLess.png",
                  .position = {0.215f * w, y * h},
                  .width = button,
                  .name = "bt" + name + "Less",
                  .z = 2,
                  .tag = music ? kTagMusicLess : kTagSoundLess});
  kit::addButton(host_.scene(), panel,
                 {.picture = "img/icon/btAdd.png",
                  .position = {0.745f * w, y * h},
                  .width = button,
                  .name = "bt" + name + "More",
                  .z = 2,
                  .tag = music ? kTagMusicMore : kTagSoundMore});
  // The bar: a press target of its own, so the focus can rest on it and Left / Right move it.
  const float left = 0.255f * w, width = 0.45f * w, height = 0.075f * h;
  row.bar = kit::addButton(host_.scene(), panel,
                           {.picture = "img/icon/bgLine.png",
                            .anchor = {0, 0.5f},
                            .position = {left, y * h},
                            .width = width,
                            .height = height,
                            .name = "bt" + name + "Volume",
                            .z = 2,
                            .tag = music ? kTagMusicVolume : kTagSoundVolume});
  row.bar->setSideArrows([this, music](int step) { stepVolume(music, step); });
  row.cells.clear();
  const float cell = width / kVolumeCells;
  for (int i = 0; i < kVolumeCells; ++i) {
    row.cells.push_back(
        kit::addSprite(panel, {.picture = "img/icon/dot.png",
                               .position = {left + cell * (static_cast<float>(i) + 0.5f), y * h},
                               .width = 0.8f * std::min(cell, height),
                               .z = 3}));
  }
  row.number = kit::addLabel(panel, {.text = "",
                                     .size = 16,
                                     .color = eng::colors::yellow,
                                     .anchor = {0, 0.5f},
                                     .position = {0.785f * w, y * h},
                                     .name = "lb" + name + "Percent",
                                     .z = 2});
  showVolume(row, music ? fast_.musicVolume() : fast_.soundVolume());
}

void Settings::buildWindowButtons() {
  eng::Node& panel = slot();
  const float w = visible().width, h = visible().height;
  auto add = [&](int tag, float x, const char* name) {
    auto button = kit::addButton(host_.scene(), panel,
                                 {.picture = "img/icon/btBt1.png",
                                  .position = {x * w, 0.1f * h},
                                  .width = 0.24f * w,
                                  .name = name,
                                  .z = 2,
                                  .tag = tag});
    return button;
  };
  // No quit where the game cannot end itself (a browser tab): the page is closed instead.
  const bool quit = eng::canQuit();
  auto full = add(kTagFullScreen, quit ? 0.36f : 0.5f, "btFullScreen");
  fullScreenCaption_ = kit::addCaption(panel, *full, "", 17, eng::colors::white, 0.85f);
  if (quit) {
    auto button = add(kTagQuit, 0.64f, "btQuit");
    kit::addCaption(panel, *button, lang_.getStringForKey("quitGame"), 17, eng::colors::white,
                    0.85f);
  }
}

void Settings::stepVolume(bool music, int steps) {
  const int now = music ? fast_.musicVolume() : fast_.soundVolume();
  // From a stored value between steps, the first step lands on the step's grid.
  int next = steps > 0 ? (now / kVolumeStep + steps) * kVolumeStep
                       : ((now + kVolumeStep - 1) / kVolumeStep + steps) * kVolumeStep;
  next = std::clamp(next, 0, 100);
  if (music) fast_.setMusicVolume(next);
  else fast_.setSoundVolume(next);
  showVolume(music ? music_ : sound_, next);
  // Heard at once: the sound's own step plays at its new loudness.
  if (!music) fast_.PlaySoundEffec("sound/Pickup_Coin26.wav");
}

void Settings::showVolume(const VolumeRow& row, int percent) {
  for (size_t i = 0; i < row.cells.size(); ++i)
    row.cells[i]->setOpacity(static_cast<int>(i) * kVolumeStep < percent ? 255 : kCellOff);
  if (row.number) row.number->setString(kit::format("%d %%", percent));
}

void Settings::showFullScreen() {
  if (!fullScreenCaption_) return;
  fullScreenCaption_->setScale(1);
  fullScreenCaption_->setString(
      lang_.getStringForKey(eng::isFullscreen() ? "windowed" : "fullScreen"));
  kit::fitWidth(*fullScreenCaption_, 0.85f * 0.24f * visible().width);  // within its button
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
