/*
 * Builds the panel where a gift code is typed in and pays out its coins. open() fills the reused
 * slot with a title, an edit box and two buttons. The continue button leads through
 * redeemGiftCode() to payCode(), whose result is written over the title. The box and the title are
 * found again by the names open() gave them.
 */
#include "hub/gift_code.h"

#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/purse.h"
#include "data/store_keys.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::format;

bool GiftCode::handles(const eng::Button& button) const {
  return button.getTag() == kTagGiftContinue;
}

void GiftCode::buttonPressed(eng::Button&) { redeemGiftCode(); }

void GiftCode::open() {
  eng::Node& panel = slot();
  // The slot node outlives a visit, so old children go first; otherwise a second "ebGift" and
  // "lbGift" would join the earlier ones.
  if (!unfilled()) panel.removeAllChildren();
  panel.setName("LaGiftCode");
  panel.setVisible(true);
  const float w = visible().width, h = visible().height;

  kit::addBackdrop(host_.scene(), panel);

  auto title = kit::addLabel(panel, {.text = lang_.getStringForKey("eGC"),
                                     .size = 35,
                                     .color = eng::colors::yellow,
                                     .anchor = {0.5f, 0},
                                     .position = {0.5f * w, 0.75f * h},
                                     .fitWidth = 0.85f * w,
                                     .name = "lbGift",
                                     .z = 2});

  const eng::Size ts = displayedSize(*title);
  // Sized from the title as displayed, after its width was fitted: equally wide and half as high.
  // The font's 0.3 of the title height is therefore 60% of the box.
  auto box = eng::EditBox::create({ts.width, 0.5f * ts.height}, "img/icon/btEditBox.png");
  box->setAnchorPoint({0.5f, 1});
  box->setPosition(0.5f * w, 0.65f * h);
  box->setFont(lang_.getFontPath(), 0.3f * ts.height);
  box->setFontColor(eng::colors::black);
  box->setName("ebGift");
  box->setFocusRole(eng::FocusRole::Default);  // the ring opens on the box: Enter, then type
  panel.addChild(box, 2);

  // Two big buttons side by side, each with its caption just above its bottom edge.
  auto bigButton = [&](int tag, float x, const std::string& caption, const char* name) {
    auto b = kit::addButton(host_.scene(), panel,
                            {.picture = "img/icon/btBt1.png",
                             .anchor = {0.5f, 0},
                             .position = {x * w, 0.25f * h},
                             .height = 0.13f * h,
                             .name = name,
                             .z = 2,
                             .tag = tag});
    const eng::Size bs = displayedSize(*b);
    // The button is anchored at its bottom centre, so its position plus a tenth of its height puts
    // the caption just inside the lower edge.
    kit::addLabel(panel, {.text = caption,
                          .size = 20,
                          .anchor = {0.5f, 0},
                          .position = {b->getPositionX(), b->getPositionY() + 0.1f * bs.height},
                          .fitWidth = 0.95f * bs.width,
                          .z = 13});
  };
  bigButton(kTagGiftContinue, 0.75f, lang_.getStringForKey("continue"), "btGiftContinue");
  bigButton(kTagHide, 0.25f, lang_.getStringForKey("return"), "btGiftReturn");
}

void GiftCode::redeemGiftCode() {
  const float w = visible().width, h = visible().height;
  auto box = eng::childAs<eng::EditBox>(slot(), "ebGift");
  auto result = eng::childAs<eng::Label>(slot(), "lbGift");
  // Checked before paying, so a code is not redeemed when its result could not be shown.
  if (!box || !result) return;

  // The sign tells the cases apart: above 0 is the amount paid, below 0 a used code, 0 an unknown
  // one.
  const int coins = payCode(box->getText());
  if (coins > 0) {
    result->setString(format("%s %d %s", lang_.getStringForKey("get").c_str(), coins,
                             lang_.getStringForKey("coin").c_str()));
    host_.refreshMoney();
    kit::coinRain(host_.scene(), {0.5f * w, 0.5f * h}, 99999);
  } else {
    result->setString(lang_.getStringForKey(coins < 0 ? "cUsed" : "invalGC"));
  }
  // The result takes the title's place and fits it the same way.
  result->setScale(1);
  // An earlier long text may have left the label shrunk, so the fit starts from full scale.
  kit::fitWidth(*result, 0.85f * w);
}

int GiftCode::payCode(const std::string& code) {
  int coins = 0;
  // Redeeming the code and earning the coins share one store batch, so keep both inside it. The
  // lambda sets `coins` by reference, and the return below relies on it having run by then.
  store_.batch([&] {
    coins = FastCode::getInstance()->getCoinGift(code);
    // Zero and negative results are answers, not amounts, and must not reach the purse.
    if (coins > 0) Purse::get().earn(Currency::Coins, int64_t{coins}, EarnReason::GiftCode);
  });
  return coins;
}

}  // namespace hub
