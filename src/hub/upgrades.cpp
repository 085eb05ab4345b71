#include "hub/upgrades.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "app/panel_kit.h"
#include "common/numbers.h"
#include "common/store_add.h"
#include "data/purse.h"
#include "data/store_keys.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::format;

namespace {

struct Upgrade {
  UpgradeTag tag;         // the buy button's tag
  const char* key;        // the level in the store
  int panelDefault;       // the level shown for an unset key
  const char* nameKey;    // the name's text key
  const char* levelName;  // node names of the level and price labels
  const char* priceName;
  const char* costFormat;  // the effect, a line break and %s for the price
  bool cash;               // paid in cash, else in coins
  int limit;               // the last level, 0 for none
  // The row ends where its price passes 2,147,483,647: more material slots or more speed past
  // that make no sense (five slots and level 5 speed are the rows' practical end).
  bool endsAt32Bits;
  double (*price)(int level);
};

// In list order, top to bottom.
const Upgrade kUpgrades[] = {
    {kUpMaterials, keys::kMaxMate, 1, "upMs", "lbMSlot", "lbMSlot2", "+ 1\n%s", false, 0, true,
     [](int l) { return std::pow(250.0, l); }},
    {kUpHp, keys::kUpHp, 1, "upHp", "lbhP", "lbhP2", "+ 5%%\n%s", false, 0, false,
     [](int l) { return std::pow(1.5, l + 1.0) + 10.0 * l + 10; }},
    {kUpDamage, keys::kUpDame, 1, "upDame", "lbDame", "lbDame2", "+ 5%%\n%s", false, 0, false,
     [](int l) { return std::pow(1.5, l) + 10.0 * l; }},
    {kUpSpeed, keys::KKataSpeed, 1, "upSp", "lbSpeed", "lbSpeed2", "+ 10%%\n%s", false, 0, true,
     [](int l) { return std::pow(100.0, l); }},
    {kUpCrit, keys::kUpCrit, 0, "upCrit", "lbCrit", "lbCrit2", "+ 5%%\n%s $", true, 15, false,
     [](int l) { return 10.0 * l + 10; }},
    {kUpCritDamage, keys::kUpCritDame, 0, "upCritD", "lbCritD", "lbCritD2", "+ 10%%\n%s $", true, 0,
     false, [](int l) { return 5.0 * l + 5; }},
    {kUpMateRare, keys::KupMateC, 0, "mrare", "lbMRare", "lbMRare2", "+ 5%%\n%s $", true, 0, false,
     [](int l) { return 5.0 * l + 5; }},
    {kUpMateRate, keys::KupMateRate, 0, "msppe", "lbMSpeed", "lbMSpeed2", "- 5%%\n%s $", true, 10,
     false, [](int l) { return 8.0 * l + 8; }},
    {kUpCoinDrop, keys::KupCoinDrop, 0, "cfc", "lbCDrop", "lbCDrop2", "+ 10%%\n%s $", true, 0,
     false, [](int l) { return 5.0 * l + 5; }},
    {kUpCashDrop, keys::KupCashDrop, 0, "cfcc", "lbDCash", "lbDCash2", "+ 3%%\n%s $", true, 0,
     false, [](int l) { return 5.0 * l + 5; }},
};

Currency currencyOf(const Upgrade& u) { return u.cash ? Currency::Cash : Currency::Coins; }

// The level as the panel reads it; a negative level (a garbled save) means nothing and reads 0.
int levelOf(const eng::Store& st, const Upgrade& u) {
  return std::max(0, st.getInt(u.key, u.panelDefault));
}

// Whether the row has ended at this level: its limit reached, its level at the top of the
// stored range (one more cannot be kept, so it must not be sold), or its price past its end.
bool ended(const eng::Store& st, const Upgrade& u) {
  if (u.limit > 0 && std::max(0, st.getInt(u.key, 1)) >= u.limit) return true;
  if (levelOf(st, u) == std::numeric_limits<int32_t>::max()) return true;
  return u.endsAt32Bits && u.price(levelOf(st, u)) > 2147483647.0;
}

const Upgrade* upgradeForTag(int tag) {
  for (const Upgrade& u : kUpgrades)
    if (u.tag == tag) return &u;
  return nullptr;
}

}  // namespace

bool Upgrades::handles(const eng::Button& button) const {
  return button.getName() == kUpgradeButtonName;
}

void Upgrades::buttonPressed(eng::Button& button) {
  const int tag = button.getTag();
  if (tag < kUpDamage || tag > kUpCashDrop) return;
  if (updateList_) updateListY_ = updateList_->getInnerContainerPosition().y;
  buyUpgrade(tag);
}

void Upgrades::refresh() { open(); }

void Upgrades::open() {
  const float w = visible().width, h = visible().height;
  eng::Node& panel = slot();
  if (!unfilled()) panel.removeAllChildren();
  panel.setName("laDetail");
  panel.setVisible(true);

  kit::addBackdrop(host_.scene(), panel);
  auto back = kit::addBackButton(host_.scene(), panel, 0.12f, kTagHide);
  kit::addBackCaption(panel, *back);
  const eng::Size bs = displayedSize(*back);

  // Kept between the back button and the money labels in every language.
  kit::addLabel(panel, {.text = format("%s", lang_.getStringForKey("upd").c_str()),
                        .size = 28,
                        .position = {0.4f * w, 0.9f * h},
                        .fitWidth = 2 * std::min(0.4f * w - bs.width - 10, 0.2f * w),
                        .name = "lbUpd"});

  // A row is a little taller than two lines of the price's size.
  const float r = 1.1f * eng::Label::measureText("123\n123", lang_.getFontPath(), 13).height;
  const float contentH = 10.5f * r;
  // The list opens at its bottom, the last rows first, with whole rows in view: the rows' edges
  // lie half a row above the content's foot, so the top of the view cuts a row unless the list is
  // raised onto a row's edge (into the half row of room under the last one, when that suffices)
  // or its view is lowered off the sliver that would show.
  float viewH = 0.8f * h, openY = 0;
  if (const float shown = std::fmod(viewH - 0.5f * r, r); shown > 0.5f * r) openY = shown - r;
  else viewH -= shown;
  updateList_ = eng::ScrollView::create({w, viewH});
  updateList_->setName("KTscrollView");
  updateList_->setAnchorPoint({0, 0});
  updateList_->setPosition(0, 0);
  updateList_->setBounceEnabled(true);
  updateList_->setTouchEnabled(true);
  updateList_->setInnerContainerSize({w, contentH});
  updateList_->setInnerContainerPosition({0, updateListY_.value_or(openY)});
  panel.addChild(updateList_, 3);
  eng::Node& content = *updateList_->innerContainer();

  // A stripe behind every other row.
  for (int row = 0; row <= 8; row += 2)
    kit::addPlainButton(content, {.picture = "img/icon/bgLine.png",
                                  .anchor = {0, 1},
                                  .position = {0, contentH - static_cast<float>(row) * r},
                                  .width = w,
                                  .height = r});

  for (size_t k = 0; k < std::size(kUpgrades); ++k)
    addRow(content, k, contentH - (static_cast<float>(k) + 0.5f) * r);
}

void Upgrades::addRow(eng::Node& content, size_t k, float y) {
  const float w = visible().width;
  const Upgrade& u = kUpgrades[k];
  const int level = levelOf(store_, u);
  const double price = u.price(level);
  // The price as shown: the whole coins the purse takes for it, compact when it is long.
  const auto priceText = lang_.numberTexts(
      [&](const auto& amount) { return format(u.costFormat, amount(costOf(price)).c_str()); });

  kit::addLabel(content, {.text = format(k == 0 ? "%s: Lv%d" : "%s: Lv%d ",
                                         lang_.getStringForKey(u.nameKey).c_str(), level),
                          .size = 20,
                          .anchor = {0, 0.5f},
                          .position = {0.05f * w, y},
                          .fitWidth = 0.7f * w,
                          .name = u.levelName});
  auto priceLabel = kit::addLabel(content, {.text = priceText.shown,
                                            .size = 13,
                                            .anchor = {1, 0.5f},
                                            .position = {0.85f * w, y},
                                            .name = u.priceName,
                                            .exactText = priceText.exact});
  const eng::Size ps = priceLabel->getContentSize();

  auto buy = kit::addButton(host_.scene(), content,
                            {.picture = "img/icon/btUp.png",
                             .anchor = {0, 0.5f},
                             .position = {0.85f * w + 10, y},
                             .height = 0.95f * ps.height,
                             .name = kUpgradeButtonName,
                             .z = 2,
                             .tag = u.tag});
  // Enabled while the purse holds the price (a fractional price needs its next whole number).
  if (!Purse::get().canPay(currencyOf(u), costOf(price))) buy->setEnabled(false);
  if (ended(store_, u)) {
    buy->setEnabled(false);
    priceLabel->setString(lang_.getStringForKey("maxed"));
  }
  // The three coin upgrades below the first show a coin before their price (not before "maxed").
  const eng::Size shown = priceLabel->getContentSize();
  if (k >= 1 && k <= 3 && !ended(store_, u))
    kit::addPlainButton(content, {.picture = "img/icon/coin.png",
                                  .anchor = {1, 0.5f},
                                  .position = {0.85f * w - shown.width, y - 0.25f * shown.height},
                                  .height = 0.45f * shown.height,
                                  .z = 3});
}

void Upgrades::buyUpgrade(int tag) {
  const Upgrade* u = upgradeForTag(tag);
  if (!u) return;
  eng::Store& st = store_;
  if (ended(st, *u)) return;
  // Paid, counted and raised together: a purchase is never paid without its level, and one the
  // purse cannot pay (a press that outran the panel) changes nothing.
  bool bought = false;
  st.batch([&] {
    const int level = levelOf(st, *u);
    if (!Purse::get().spend(currencyOf(*u), costOf(u->price(level)), SpendReason::Upgrade)) return;
    addToStoreInt(keys::qTotalUpdate, 1);
    st.setInt(u->key, saturatingAdd(level, 1));
    bought = true;
  });
  if (!bought)
    eng::logWarn("hub",
                 std::string("upgrade \"") + u->key + "\" not bought: its price is not there");
  host_.refreshMoney();
  refresh();
}

}  // namespace hub
