// The hub's panels: each is a class of its own with its state private, opened by one of the
// hub's entry points (createlaDetails, createlaUpdate...) and closed by its buttons, the hub's
// back buttons or the back key. The hub keeps the order of panels (which one is on top, the ten
// slots' fixed closing order) and hands each panel the presses of its own buttons; a panel
// reaches the hub only through HubPanelHost.
#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/geometry.h"
#include "engine/node.h"

class LanguageManager;
namespace eng {
class Store;
}

namespace hub {

class HubPanelHost;

class HubPanel {
 public:
  HubPanel(HubPanelHost& host, eng::Store& store);
  virtual ~HubPanel() = default;
  HubPanel(const HubPanel&) = delete;
  HubPanel& operator=(const HubPanel&) = delete;

  // Builds the panel (or shows the one this visit built already) and shows it.
  virtual void open() = 0;
  // Hides or removes it, with what closing it undoes.
  virtual void close() = 0;
  // The back key, when `layer` (one of this panel's own layers, no slot: the hub closes slots in
  // its fixed order) lies on top of the hub. Removes that layer unless the panel says otherwise.
  virtual void back(eng::Node& layer);
  // Shows the store's values again while it is open; nothing for a panel that shows none.
  virtual void refresh() {}
  // Whether it is on the screen.
  virtual bool isOpen() const = 0;
  // Whether `node` is one of its layers on the hub.
  virtual bool owns(const eng::Node& node) const = 0;
  // Whether the press of `button` is this panel's to act on (by its tag, as every hub button).
  // None by default: a panel whose only button closes it leaves that to the hub (tags 10, 32).
  virtual bool handles(const eng::Button& button) const;
  // A press of one of its buttons (handles() said so), the finger lifted over it.
  virtual void buttonPressed(eng::Button& button);

 protected:
  // The visible area the panel is laid out in (480 x 320).
  eng::Size visible() const;

  HubPanelHost& host_;
  eng::Store& store_;
  LanguageManager& lang_;  // the texts of the current language
};

// A panel in one of the hub's ten slots: a layer the hub makes, hidden and named "111", while it
// is built, and hands over with attach(); the panel fills it on its first open.
class SlotPanel : public HubPanel {
 public:
  using HubPanel::HubPanel;
  void attach(eng::NodePtr slot) { slot_ = std::move(slot); }
  // Hides the slot (a panel that undoes something on closing adds it).
  void close() override;
  bool isOpen() const override;
  bool owns(const eng::Node& node) const override;

 protected:
  eng::Node& slot() const { return *slot_; }
  // True until the first open fills the slot and names it.
  bool unfilled() const;

 private:
  eng::NodePtr slot_;
};

// A panel that is a layer of its own, added to the hub when it opens and removed when it
// closes (by its close button, named like the layer, or the back key).
class LayerPanel : public HubPanel {
 public:
  using HubPanel::HubPanel;
  void close() override;
  bool isOpen() const override;
  bool owns(const eng::Node& node) const override;

 protected:
  // Adds `layer` to the hub at z as this panel's layer.
  void addLayer(const eng::NodePtr& layer, int z);
  eng::NodePtr layer() const { return layer_.lock(); }

 private:
  std::weak_ptr<eng::Node> layer_;  // the hub owns it
};

}  // namespace hub
