#include "hub/settings.h"

#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "data/store_keys.h"
#include "engine/input.h"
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

constexpr float kIconWidth = 0.12f;     // a share of the visible width
constexpr float kCaptionWidth = 0.22f;  // an icon's caption at most, short of the next one's
constexpr int kVolumeCells = 10;        // the bar's cells, one a step
constexpr uint8_t kCellOff = 60;        // the opacity of a cell above the volume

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
  // A finger that cannot hover sees the icons' names under them.
  for (const IconCaption& caption : iconCaptions_)
    caption.label->setVisible(eng::input().isTouchScreen());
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
  addIcon(musicIcon(st.getInt(keys::kmusic, 0)), kTagMusic, {0.25f, 0.85f}, "btMusic", "tipMusic");
  addIcon(soundIcon(st.getInt(keys::ksound, 0)), kTagSound, {0.5f, 0.85f}, "btSound", "tipSound");
  auto more = addIcon("img/icon/btMore.png", kTagMoreGames, {0.75f, 0.85f}, "btMore", "tipMore");
  addIcon("img/icon/bthow.png", kTagHowToPlay, {0.25f, 0.35f}, "btHow", "HTP");
  addIcon("img/icon/btgift.png", kTagGiftCode, {0.5f, 0.35f}, "btGift", "tipGift");
  addIcon("img/icon/btLike.png", kTagRate, {0.75f, 0.35f}, "btLike", "rate");
  tips_ = std::make_unique<Tooltips>(panel, tipKeys_);
  tips_->start();

  buildVolume(music_, true, 0.67f);
  buildVolume(sound_, false, 0.535f);
  buildWindowButtons();
  placeIconCaptions();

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

eng::ButtonPtr Settings::addIcon(const std::string& picture, int tag, eng::Vec2 at,
                                 const char* name, const char* tipKey) {
  eng::Node& panel = slot();
  const float w = visible().width, h = visible().height;
  auto icon = kit::addButton(host_.scene(), panel,
                             {.picture = picture,
                              .position = {at.x * w, at.y * h},
                              .width = kIconWidth * w,
                              .name = name,
                              .z = 2,
                              .tag = tag});
  tipKeys_.push_back({tag, tipKey});
  // Placed once the panel is whole (placeIconCaptions): it needs to know what lies below.
  auto caption = kit::addLabel(panel, {.text = lang_.getStringForKey(tipKey),
                                       .size = 13,
                                       .anchor = {0.5f, 0},
                                       .name = std::string("lb") + (name + 2) + "Icon",
                                       .z = 2});
  caption->setOutline(eng::colors::black, 1);
  iconCaptions_.push_back({caption, icon});
  return icon;
}

void Settings::placeIconCaptions() {
  const eng::Size screen = visible();
  constexpr float kGap = 1.5f;  // between a caption's ink and its neighbours
  auto box = [](const eng::Node& n) {
    const eng::Vec2 low = kit::pointOf(n, {0, 0}), high = kit::pointOf(n, {1, 1});
    return eng::Rect{low, {high.x - low.x, high.y - low.y}};
  };
  // What a caption must keep clear of: the panel's other buttons and labels (not the backdrop,
  // not the captions themselves).
  std::vector<eng::Rect> others;
  for (const auto& child : slot().getChildren()) {
    if (!dynamic_cast<eng::Button*>(child.get()) && !dynamic_cast<eng::Label*>(child.get()))
      continue;
    const eng::Rect r = box(*child);
    if (r.size.width >= 0.9f * screen.width) continue;
    bool caption = false;
    for (const IconCaption& c : iconCaptions_) caption = caption || c.label == child;
    if (!caption) others.push_back(r);
  }
  for (const IconCaption& c : iconCaptions_) {
    const eng::Rect icon = box(*c.icon);
    const float x = icon.minX() + 0.5f * icon.size.width, top = icon.minY() - kGap;
    const float reach = 0.5f * kCaptionWidth * screen.width;
    // The band under the icon, down to the first thing below it; then as wide as the things
    // beside that band allow.
    float floor = kGap, left = std::max(kGap, x - reach),
          right = std::min(screen.width - kGap, x + reach);
    for (const eng::Rect& r : others)
      if (r.maxY() <= icon.minY() && r.maxX() > left && r.minX() < right)
        floor = std::max(floor, r.maxY() + kGap);
    for (const eng::Rect& r : others) {
      if (r.maxY() <= floor || r.minY() >= top) continue;
      if (r.minX() >= x) right = std::min(right, r.minX() - kGap);
      else if (r.maxX() <= x) left = std::max(left, r.maxX() + kGap);
    }
    eng::Label& label = *c.label;
    const eng::Rect ink = label.inkBounds(2);
    if (ink.size.width <= 0 || top <= floor || right <= left) {
      label.setString("");  // no room: the tooltip alone tells the name
      continue;
    }
    // One scale for both ways, so the words keep their shape; centred under the icon as far as
    // its neighbours let it.
    const float scale = std::min(
        {1.0f, (right - left) / ink.size.width, (top - floor) / ink.size.height});
    label.setScale(scale);
    const float width = scale * ink.size.width;
    const float centre = std::clamp(x, left + 0.5f * width, right - 0.5f * width);
    label.setPosition(
        centre - (ink.minX() + 0.5f * ink.size.width - 0.5f * label.getContentSize().width) * scale,
        top - ink.maxY() * scale);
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
