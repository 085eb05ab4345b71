/*
 * Lets the player choose units of material to take to the forge, one press per unit. The choice is
 * held three ways that must agree: the '|'-separated list of material indices in the store, the
 * total in choseMateCount_ and the number on each material's counter. Opening fills the slot once
 * with an icon and a counter for each kind in stock. A press then updates all three together, and
 * closing resets them. The go button only checks the total before asking the host to change mode,
 * so the list in the store is what outlives the panel.
 */
#include "hub/material_choice.h"

#include <algorithm>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "data/materials.h"
#include "data/store_keys.h"
#include "engine/label.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::format;

std::string MaterialChoice::materialCounterName(int index) { return format("lb%d", index); }

bool MaterialChoice::handles(const eng::Button& button) const {
  return button.getTag() == kTagMaterial || button.getTag() == kTagGoForge;
}

// Whatever is not a material press goes to the forge, so this relies on handles() admitting just
// the two tags; a third one would need its own branch here.
void MaterialChoice::buttonPressed(eng::Button& button) {
  if (button.getTag() == kTagMaterial) addMateUnit(button);
  else goForge();
}

// A slot filled earlier is shown again as it stands, which is why close() has to leave its
// counters and the stored list cleared.
void MaterialChoice::open() {
  if (unfilled()) build();
  slot().setVisible(true);
}

void MaterialChoice::close() {
  SlotPanel::close();
  // A total left over would use up the next choice's limit and let goForge() leave with an empty
  // list.
  choseMateCount_ = 0;
  // Kinds without stock have no counter.
  for (const Material& m : kMaterials)
    if (auto lb = eng::findDescendantAs<eng::Label>(slot(), materialCounterName(m.index)))
      lb->setString("0");
  store_.setString(keys::klistCraftMate, "");
}

void MaterialChoice::build() {
  eng::Node& panel = slot();
  SceneLayer& hub = host_.scene();
  const float w = visible().width, h = visible().height;

  // A list left from a visit that never reached the forge would go to the forge on top of
  // this choice: a new panel starts with nothing chosen, in the store as on its counters.
  if (!store_.getString(keys::klistCraftMate, "").empty())
    store_.setString(keys::klistCraftMate, "");

  kit::addBackdrop(hub, panel);
  auto back = kit::addBackButton(hub, panel, 0.15f, kTagHide);
  kit::addBackCaption(panel, *back);
  const eng::Size bs = displayedSize(*back);

  // The go button: the back arrow turned to the right, in the top-right corner.
  auto go = kit::addButton(hub, panel,
                           {.picture = "img/icon/btBack.png",
                            .anchor = {0.5f, 1},
                            .height = 0.15f * h,
                            .z = 2,
                            .tag = kTagGoForge});
  go->setFlippedX(true);
  const eng::Size gs = displayedSize(*go);
  // The anchor is the top centre, so half the displayed width comes off: with w = 800 and a width
  // of 80, x is 755 and the right edge ends 5 units short of the screen's.
  go->setPosition(w - 0.5f * gs.width - 5, h - 5);
  kit::addLabel(panel, {.text = lang_.getStringForKey("go"),
                        .size = 20,
                        .color = eng::colors::black,
                        .anchor = {0.5f, 1},
                        .position = {go->getPositionX(), go->getPositionY() - 8.5f},
                        .fitWidth = 0.95f * gs.width,
                        .z = 3});

  // The title keeps clear of the two buttons beside it, whatever the language.
  kit::addLabel(panel, {.text = lang_.getStringForKey("choseM"),
                        .size = 30,
                        .color = eng::colors::yellow,
                        .anchor = {0.5f, 1},
                        .position = {0.5f * w, h - 3},
                        .fitWidth = w - 2 * (std::max(bs.width, gs.width) + 10),
                        .name = "lbChoseM",
                        .z = 2});
  addMaterials();
  panel.setName("laChosemate");
}

void MaterialChoice::addMaterials() {
  eng::Node& panel = slot();
  const float w = visible().width, h = visible().height;
  // Five columns 0.15 W apart, rows 0.25 H apart from 0.65 H down; kinds without stock are left out.
  eng::Vec2 point{0.15f * w, 0.65f * h};
  // Counts icons made, not kinds passed, so kinds left out leave no gaps in the grid.
  int placed = 0;
  for (const Material& m : kMaterials) {
    if (store_.getInt(m.name, 0) < 1) continue;
    auto icon = kit::addButton(host_.scene(), panel,
                               {.picture = materialPicture(m),
                                .anchor = {0, 0},
                                .position = point,
                                .width = 0.1f * w,
                                .name = std::to_string(m.index),
                                .tag = kTagMaterial});
    if (placed == 0) icon->setFocusRole(eng::FocusRole::Default);  // the ring opens on a material
    kit::addLabel(panel,
                  {.text = "0",
                   .size = 18,
                   .anchor = {0.5f, 0},
                   .position = {point.x + 0.1f * w, point.y + 0.8f * displayedSize(*icon).height},
                   .name = materialCounterName(m.index)});

    ++placed;
    // The fifth icon stands at 0.75 w; the sixth returns to 0.15 w, one row down at 0.40 h.
    if (placed % 5 == 0) {
      point = {0.15f * w, point.y - 0.25f * h};
    } else {
      point.x += 0.15f * w;
    }
  }
}

void MaterialChoice::addMateUnit(const eng::Button& icon) {
  const std::string& name = icon.getName();
  // The icon's name carries the material index. It must also print back identically, since this
  // same text is appended to the list.
  const Material* kind = materialAt(codec::fieldToInt(name));
  if (!kind || name != std::to_string(kind->index)) return;

  eng::Store& st = store_;
  auto counter = eng::childAs<eng::Label>(slot(), materialCounterName(kind->index));
  int shown = counter ? codec::fieldToInt(counter->getString()) : 0;

  std::string list = st.getString(keys::klistCraftMate, "");
  bool accepted = false;
  if (list.empty()) {
    // The first unit goes in without a separator: pressing 3, 3 and 5 stores "3", then "3|3", then
    // "3|3|5".
    st.setString(keys::klistCraftMate, name);
    accepted = true;
  } else if (choseMateCount_ < st.getInt(keys::kMaxMate, 1)) {
    // The limit above spans all kinds, while this one is per kind: with 2 in stock, a third press
    // is refused. Stock itself is not reduced here.
    if (shown < st.getInt(kind->name, 0)) {
      st.setString(keys::klistCraftMate, format("%s|%s", list.c_str(), name.c_str()));
      accepted = true;
    } else {
      popup(lang_.getStringForKey("oos"));
    }
  } else {
    popup(format("%s %d %s!!", lang_.getStringForKey("Max").c_str(), st.getInt(keys::kMaxMate, 1),
                 lang_.getStringForKey("mater").c_str()));
  }
  // A refused press changes neither the total nor the number shown, keeping both in step with the
  // list.
  if (accepted) ++choseMateCount_;
  if (counter) counter->setString(format("%d", shown + (accepted ? 1 : 0)));
}

void MaterialChoice::goForge() {
  if (choseMateCount_ > 0) {
    host_.goToMode(kTagGoForge);
    return;
  }
  popup(lang_.getStringForKey("choseMa"));
}

void MaterialChoice::popup(const std::string& message) {
  // Fitted, so that long translations stay on the screen.
  const float w = visible().width, h = visible().height;
  kit::showPopup(host_.scene(), message, {0.5f * w, 0.58f * h}, 0.85f * w);
}

}  // namespace hub
