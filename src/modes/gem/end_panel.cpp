// The end of a run: the visit's hits and best combo, the best combo ever, and the gem roll.
#include "app/layout.h"
#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/gem_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/gem/mine_reward.h"
#include "modes/gem/play_gem.h"

// endRun calls this inside its own batch, after storing a new best combo, so the record read here
// already includes this visit. The counts shown and rolled are those of the whole visit, not of
// the last run alone.
void PlayGem::createLaEnd() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;
  auto layer = eng::Node::create();
  layer->setName(gemnames::kEnd);
  addChild(layer, 999);
  // The veil takes the touches that reach it: only the confirm closes the panel, and nothing
  // under it (the start button) can be pressed through it.
  kit::addBackdrop(*this, *layer);

  kit::addLabel(*layer, {.text = lang_->getStringForKey("cTimeEnd"), .size = 23, .position = {0.5f * w, 0.9f * h},
                         .fitWidth = 0.9f * w, .z = 1});
  // The order matters to the format: hits_ goes under "tCombo", the visit's best under "mCombo",
  // and the stored best on the second line under "bCombo".
  kit::addLabel(*layer, {.text = kit::format("%s: %d  %s: %d\n%s: %d", lang_->getStringForKey("tCombo").c_str(),
                                             hits_, lang_->getStringForKey("mCombo").c_str(), bestCombo_,
                                             lang_->getStringForKey("bCombo").c_str(),
                                             st.getInt(keys::kbestCb, 0)),
                         .size = 23,
                         // Hung from 0.8 H: two lines centred there would reach into the title.
                         .anchor = {0.5f, 1},
                         .position = {0.5f * w, 0.8f * h},
                         .fitWidth = 0.9f * w,
                         .name = gemnames::kEndStats,
                         .z = 1});

  // With 30 hits and a best combo of 11, s is 52: a chance of 26 percent and a bonus of 15 (15.6
  // truncated). Neither count falls between runs of a visit, so a later run never rolls with less.
  const minereward::Reward reward = minereward::rewardFor(hits_, bestCombo_);
  std::string result;
  if (fast_->getranDom(reward.chance)) {
    std::string id;
    // The bonus is written before the gem is drawn, because the gem's level roll takes it from the
    // store.
    st.batch([&] {
      st.setInt(keys::kGemBonuss, reward.bonus);
      id = gem_->getNewGems();
    });
    // getNewGems hands back a store key, not the gem: the record under it is one string with its
    // fields parted by '|'.
    const std::vector<std::string> fields = fast_->splitString(st.getString(id), '|');
    // The fields are read by index, so a record that is too short is passed over: no picture, an
    // empty result label, and a panel that still closes as usual.
    if (fields.size() >= kGemFieldCount) {
      const int kind = codec::fieldToInt(fields[kGemKind]), level = codec::fieldToInt(fields[kGemLevel]);
      kit::addSprite(*layer, {.picture = fields[kGemPicture],
                              .anchor = {0, 1},
                              .position = {0.1f * w, 0.5f * h},
                              .width = 0.15f * w,
                              .name = gemnames::kGemPicture,
                              .z = 1});
      result = gem_->getGemName(kind, level) + "\n" + gem_->getGemString(kind, level);
    }
  } else {
    result = lang_->getStringForKey("noGemC");
  }
  // One label serves a gem, a failed roll and a short record. The picture spans 0.1 W to 0.25 W,
  // so text from 0.35 W stays clear of it.
  kit::addLabel(*layer, {.text = result,
                         .size = 23,
                         .anchor = {0, 1},
                         .position = {0.35f * w, 0.5f * h},
                         .fitWidth = 0.6f * w,  // within the right edge
                         .name = gemnames::kGemResult,
                         .z = 1});

  // The name must equal the layer's, since kGemClose closes by name. Closing only removes the
  // panel: endRun brings the start button back without waiting for it.
  auto confirm = kit::addButton(*this, *layer, {.picture = "img/icon/btBt1.png",
                                                .position = {0.5f * w, 0.15f * h},
                                                .height = 0.12f * h,
                                                .name = gemnames::kEnd,
                                                .z = 1,
                                                .tag = kGemClose});
  kit::addCaption(*layer, *confirm, lang_->getStringForKey("confirm"), 25, eng::colors::white, 0.85f);
}
