/*
 * Fills the rating prompt's slot with a title, a text and a confirm button, and carries out the
 * rating when a button tagged kTagRate is pressed. That tag is on the prompt's confirm button and
 * on the settings' like button, so a rating can arrive without the prompt having been opened. The
 * reward hangs on the stored showrate flag, which MainMenu::createSlots also reads and sets for
 * the automatic prompt.
 */
#include "hub/rating.h"

#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/purse.h"
#include "data/store_keys.h"
#include "engine/label.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::format;

// The back button carries kTagHide, so its press is not claimed here.
bool Rating::handles(const eng::Button& button) const { return button.getTag() == kTagRate; }

void Rating::buttonPressed(eng::Button&) { rateGame(); }

void Rating::open() {
  eng::Node& panel = slot();
  // The slot's node outlives each opening, so without this a second open would stack new widgets
  // on the old ones.
  if (!unfilled()) panel.removeAllChildren();
  panel.setName("laRate");
  panel.setVisible(true);
  const float w = visible().width, h = visible().height;

  kit::addBackdrop(host_.scene(), panel);
  kit::addBackCaption(panel,
                      *kit::addBackButton(host_.scene(), panel, 0.12f, kTagHide, "btRateBack"));

  auto title = kit::addLabel(panel, {.text = format("%s", lang_.getStringForKey("rate").c_str()),
                                     .size = 35,
                                     .position = {0.5f * w, 0.9f * h},
                                     .fitWidth = 0.95f * w,
                                     .name = "lbRateTitle",
                                     .z = 2});
  auto body = kit::addLabel(panel,
                            {.text = lang_.getStringForKey("rates"),
                             .size = 25,
                             .position = {0.5f * w, 0.9f * h - 1.2f * displayedSize(*title).height},
                             .fitWidth = 0.95f * w,
                             .name = "lbRateBody",
                             .z = 2});

  // Each piece hangs from the measured height of the one above, so longer translations push the
  // button down. With h = 640, a title 40 high and a body 60 high, the body sits at 576 - 48 = 528
  // and the button's top edge at 528 - 90 = 438.
  auto confirm = kit::addButton(host_.scene(), panel,
                                {.picture = "img/icon/btBt1.png",
                                 .anchor = {0.5f, 1},
                                 .position = {0.5f * w, body->getPositionY() -
                                                            1.5f * displayedSize(*body).height},
                                 .height = 0.12f * h,
                                 .name = "btRateConfirm",
                                 .z = 2,
                                 .tag = kTagRate});
  confirm->setFocusRole(eng::FocusRole::Default);  // the ring opens on the prompt's answer
  // The caption stands on the button's bottom edge.
  const eng::Size cs = displayedSize(*confirm);
  kit::addLabel(panel, {.text = lang_.getStringForKey("confirm"),
                        .size = 25,
                        .anchor = {0.5f, 0},
                        .position = {confirm->getPositionX(), confirm->getPositionY() - cs.height},
                        .fitWidth = 0.95f * cs.width,
                        .z = 3});
}

void Rating::rateGame() {
  eng::Store& st = store_;
  FastCode::getInstance()->RateGame();
  close();
  // The coins and the flag that they were given together: never paid twice. The one place the
  // panel pays.
  st.batch([&] {
    st.setInt(keys::qRateGame, 1);
    // Only a player who rates before the automatic prompt ever showed gets the coins.
    if (st.getInt(keys::showrate, 0) == 0)
      Purse::get().earn(Currency::Coins, int64_t{50000}, EarnReason::Rating);
    // Must follow the check above: set first, it would rule out the coins every time. Once it is
    // 1, a further rating pays nothing and createSlots no longer opens the prompt.
    st.setInt(keys::showrate, 1);
  });
  host_.refreshMoney();
}

}  // namespace hub
