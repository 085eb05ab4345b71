// What a hub panel may ask of the hub, and nothing more: panels talk back through this, never
// through MainMenu itself, so a panel's files include none of the hub's.
#pragma once

#include <string>

#include "engine/node.h"

class SceneLayer;

namespace hub {

class HubPanelHost {
 public:
  // The hub's layer: buttons made on it report to its buttonPressed, which hands each panel's
  // buttons back to that panel; the panels' own layers, pop-ups and coin rain go on it.
  virtual SceneLayer& scene() = 0;
  // The coin and cash labels show the stored balance again (after anything earned or spent).
  virtual void refreshMoney() = 0;
  // The katana shelf is made again from the store (after a sale or a socketed gem).
  virtual void rebuildShelf() = 0;
  // Closes the open slot panel that comes first in the hub's fixed order, as a back button does.
  virtual void closeTopSlot() = 0;
  // Opens the details of the katana stored under that key.
  virtual void openDetails(const std::string& kataKey) = 0;
  // The katana whose details the shelf opened last, which the gem panels socket into; empty
  // while the gem bag is browsed from the hub.
  virtual const std::string& selectedKata() const = 0;
  // The hub's room stretched under `panel` (at its bottom), for a panel that opens over another
  // one: what lies below stays hidden instead of showing through the veil.
  virtual void coverRoom(eng::Node& panel) = 0;
  // Leaves the hub by the door of that mode button (a hub::Tag).
  virtual void goToMode(int tag) = 0;

 protected:
  ~HubPanelHost() = default;
};

}  // namespace hub
