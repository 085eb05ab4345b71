// The order of the hub's panels: the ten slots and their fixed closing order, and what the back
// key closes.
#include <algorithm>

#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/store.h"
#include "hub/main_menu.h"
#include "hub/panel_set.h"

void MainMenu::createSlots() {
  hub::PanelSet& p = *panels_;
  // Hidden, unfilled, and where the hub always had them; handed to its panel, if it has one.
  auto slot = [this](hub::SlotPanel* panel, int z, const char* name = "111") {
    auto node = eng::Node::create();
    node->setName(name);
    node->setVisible(false);
    node->setCascadeOpacityEnabled(true);
    addChild(node, z);
    if (panel) panel->attach(node);
    return hub::PanelSet::Slot{node, panel};
  };
  const hub::PanelSet::Slot materials = slot(&p.materialChoice, 999), slot2 = slot(nullptr, 999),
                            details = slot(&p.details, 13), upgrades = slot(&p.upgrades, 13),
                            collection = slot(&p.collection, 999), rating = slot(&p.rating, 999),
                            settings = slot(&p.settings, 999);

  // The rating prompt opens by itself on the build after every fifth katana, once.
  const int totalKata = store_->getInt(keys::kTotalKata, 0);
  if (totalKata != 0 && totalKata % 5 == 0 && store_->getInt(keys::showrate, 0) != 1) {
    createlaRate();
    store_->setInt(keys::showrate, 1);
  }

  const hub::PanelSet::Slot languages = slot(&p.languages, 999),
                            giftCode = slot(&p.giftCode, 9999, "LaGiftCode");
  checkLoginTime();
  const hub::PanelSet::Slot gemChoice = slot(&p.gemChoice, 111);

  // Whenever a player can have several open (the language list or the gift code over the
  // settings, the gem choice over the details), they lie in this order.
  p.closingOrder = {materials,  slot2,  gemChoice, details,   upgrades,
                    collection, rating, giftCode,  languages, settings};
}

bool MainMenu::isSlot(const eng::Node& node) const {
  return std::any_of(panels_->closingOrder.begin(), panels_->closingOrder.end(),
                     [&node](const hub::PanelSet::Slot& s) { return s.node.get() == &node; });
}

void MainMenu::HideLa() {
  for (const hub::PanelSet::Slot& s : panels_->closingOrder) {
    if (!s.node->isVisible()) continue;
    if (s.panel) s.panel->close();
    else s.node->setVisible(false);
    return;
  }
}

void MainMenu::closeTopPanel() {
  // What the player sees on top: the last visible panel in drawing order (z, then the order
  // they were added), slot or not; a panel under another one is never closed first. A slot on
  // top closes the slots in their fixed order.
  const auto& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const eng::NodePtr top = *it;  // kept alive while its panel closes it
    if (!top->isVisible()) continue;
    if (isSlot(*top)) {
      HideLa();
      return;
    }
    for (hub::HubPanel* panel : panels_->all()) {
      if (!panel->owns(*top)) continue;
      panel->back(*top);
      return;
    }
  }
}

void MainMenu::onKeyReleased(int keyCode) {
  if (keyCode == eng::kKeyBack) closeTopPanel();
}

void MainMenu::queueArrivals() {
  hub::PanelSet& p = *panels_;
  const hub::HubPanel* arriving[] = {&p.rating, &p.updateBonus, &p.loginReward, &p.storeNotice};
  std::vector<eng::NodePtr> open;  // top first
  const auto& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->isVisible() && std::any_of(std::begin(arriving), std::end(arriving),
                                          [&it](const hub::HubPanel* a) { return a->owns(**it); }))
      open.push_back(*it);
  if (open.size() < 2) return;
  arrivalShown_ = open.front();
  for (size_t i = 1; i < open.size(); ++i) {
    open[i]->setVisible(false);
    arrivals_.push_back(open[i]);
  }
  schedule([this](float) { showNextArrival(); }, 0, "arrivals");
}

void MainMenu::showNextArrival() {
  // The one in sight is still up: closed panels are hidden (slots) or taken off the hub.
  if (arrivalShown_ && arrivalShown_->isVisible() && arrivalShown_->getParent()) return;
  arrivalShown_.reset();
  while (!arrivals_.empty() && !arrivalShown_) {
    arrivalShown_ = arrivals_.front().lock();
    arrivals_.erase(arrivals_.begin());
    if (arrivalShown_ && !arrivalShown_->getParent()) arrivalShown_.reset();
  }
  if (!arrivalShown_) {
    unschedule("arrivals");
    return;
  }
  arrivalShown_->setVisible(true);
}
