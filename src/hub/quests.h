// The quest panel ("laQuest"): the ten quests, claimable ones on top, and their claim buttons.
// Built fresh each time it opens and after every claim; closed by its own back button (tag 32).
#pragma once

#include "hub/hub_panel.h"

class QuestDAO;

namespace hub {

class Quests : public LayerPanel {
 public:
  Quests(HubPanelHost& host, eng::Store& store);
  void open() override;
  // Made again from the store, claims and all.
  void refresh() override;

  // The callback of the quest claim buttons (their tag is the quest): they report here, not to
  // the hub's buttonPressed.
  void onbtPress(eng::Node* sender, eng::TouchEventType type);

 private:
  void addRows(eng::Node& content, float width, float rowHeight);
  // The one place the panel pays: the quest's reward in cash, its claim and its count together.
  void payReward(int quest);

  QuestDAO& quests_;
};

}  // namespace hub
