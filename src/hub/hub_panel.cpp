/*
 * Shared defaults for the hub's panels: a slot panel shows and hides one node it keeps, while a
 * layer panel only watches a node the scene holds.
 */
#include "hub/hub_panel.h"

#include "app/scene_layer.h"
#include "hub/hub_panel_host.h"
#include "i18n/language_manager.h"

namespace hub {

HubPanel::HubPanel(HubPanelHost& host, eng::Store& store)
    : host_(host), store_(store), lang_(*LanguageManager::getInstance()) {}

void HubPanel::back(eng::Node& layer) { layer.removeFromParent(); }

bool HubPanel::handles(const eng::Button&) const { return false; }

void HubPanel::buttonPressed(eng::Button&) {}

eng::Size HubPanel::visible() const { return host_.scene().visibleSize(); }

void SlotPanel::close() { slot_->setVisible(false); }

// Also false before attach(), when there is no slot yet.
bool SlotPanel::isOpen() const { return slot_ && slot_->isVisible(); }

bool SlotPanel::owns(const eng::Node& node) const { return slot_.get() == &node; }

// The name is the flag, so open() must rename the slot or it would be filled again.
bool SlotPanel::unfilled() const { return slot_->getName() == "111"; }

void LayerPanel::close() {
  if (auto layer = layer_.lock()) layer->removeFromParent();
}

bool LayerPanel::isOpen() const {
  auto layer = layer_.lock();
  // A removed layer that something else still holds counts as closed.
  return layer && layer->getParent();
}

bool LayerPanel::owns(const eng::Node& node) const { return layer_.lock().get() == &node; }

void LayerPanel::addLayer(const eng::NodePtr& layer, int z) {
  host_.scene().addChild(layer, z);
  layer_ = layer;
}

}  // namespace hub
