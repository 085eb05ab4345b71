/*
 * Builds the panel that ends a run, and settles the run's gem while doing so. The counts come from
 * the caller and the record from the store; the reward's chance then decides between making a gem,
 * shown with picture and text, and a plain "no gem" line. By the time the panel is visible the
 * outcome is already stored, so the confirm has nothing left to pay.
 */
#include "modes/gem/end_panel.h"

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/gem_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/gem/gem_names.h"
#include "modes/gem/gem_rules.h"

namespace gemend {

// Call it once per run: each call rolls anew and may make another gem. The best combo ever is read
// from the store, so a new record has to be saved before the call to appear here.
void open(SceneLayer& scene, int hits, int bestCombo) {
  const float w = scene.visibleSize().width, h = scene.visibleSize().height;
  eng::Store& st = eng::store();
  FastCode* fast = FastCode::getInstance();
  GemDAO* gems = GemDAO::getInstance();
  LanguageManager* lang = LanguageManager::getInstance();
  auto layer = eng::Node::create();
  layer->setName(gemnames::kEnd);
  scene.addChild(layer, 999);
  // The veil takes the touches that reach it: only the confirm closes the panel, and nothing
  // under it (the start button) can be pressed through it.
  kit::addBackdrop(scene, *layer);

  kit::addLabel(*layer, {.text = lang->getStringForKey("cTimeEnd"),
                         .size = 23,
                         .position = {0.5f * w, 0.9f * h},
                         .fitWidth = 0.9f * w,
                         .z = 1});
  kit::addLabel(*layer, {.text = kit::format("%s: %d  %s: %d\n%s: %d",
                                             lang->getStringForKey("tCombo").c_str(), hits,
                                             lang->getStringForKey("mCombo").c_str(), bestCombo,
                                             lang->getStringForKey("bCombo").c_str(),
                                             st.getInt(keys::kbestCb, 0)),
                         .size = 23,
                         // Hung from 0.8 H: two lines centred there would reach into the title.
                         .anchor = {0.5f, 1},
                         .position = {0.5f * w, 0.8f * h},
                         .fitWidth = 0.9f * w,
                         .name = gemnames::kEndStats,
                         .z = 1});

  const gem::Reward reward = gem::rewardFor(hits, bestCombo);
  // Stays empty in one case: a gem was made but its record came back too short to show.
  std::string result;
  if (fast->getranDom(reward.chance)) {
    std::string id;
    // The bonus is stored before the gem is made, and both writes share one batch.
    st.batch([&] {
      st.setInt(keys::kGemBonuss, reward.bonus);
      id = gems->getNewGems();
    });
    const std::vector<std::string> fields = gems->fields(id);
    // Guards the indexed reads below. With too few fields the picture and the description are left
    // out, yet the panel still opens and can be confirmed.
    if (fields.size() >= kGemFieldCount) {
      const int kind = codec::fieldToInt(fields[kGemKind]),
                level = codec::fieldToInt(fields[kGemLevel]);
      kit::addSprite(*layer, {.picture = fields[kGemPicture],
                              .anchor = {0, 1},
                              .position = {0.1f * w, 0.5f * h},
                              .width = 0.15f * w,
                              .name = gemnames::kGemPicture,
                              .z = 1});
      result = gems->getGemName(kind, level) + "\n" + gems->getGemString(kind, level);
    }
  } else {
    result = lang->getStringForKey("noGemC");
  }
  // Shares its top edge, 0.5 H, with the gem's picture. On a screen 1000 wide the picture covers
  // 100 to 250 and the text starts at 350, reaching 950 at most.
  kit::addLabel(*layer, {.text = result,
                         .size = 23,
                         .anchor = {0, 1},
                         .position = {0.35f * w, 0.5f * h},
                         .fitWidth = 0.6f * w,  // within the right edge
                         .name = gemnames::kGemResult,
                         .z = 1});

  // The panel does not close itself: the confirm only sends kGemClose to the scene, the same tag
  // the advert offer's back button uses, so the handler of that tag serves both.
  auto confirm = kit::addButton(scene, *layer,
                                {.picture = "img/icon/btBt1.png",
                                 .position = {0.5f * w, 0.15f * h},
                                 .height = 0.12f * h,
                                 .name = gemnames::kEnd,
                                 .z = 1,
                                 .tag = kGemClose});
  kit::addCaption(*layer, *confirm, lang->getStringForKey("confirm"), 25, eng::colors::white,
                  0.85f);
}

}  // namespace gemend
