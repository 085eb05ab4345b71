// The panels of one hub visit and the slots they sit in, owned by MainMenu and included by its
// files alone; panels never see it.
#pragma once

#include <vector>

#include "engine/node.h"
#include "hub/collection.h"
#include "hub/first_help.h"
#include "hub/gem_choice.h"
#include "hub/gem_combine.h"
#include "hub/gift_code.h"
#include "hub/help_pages.h"
#include "hub/kata_details.h"
#include "hub/languages.h"
#include "hub/login_reward.h"
#include "hub/material_choice.h"
#include "hub/quests.h"
#include "hub/rating.h"
#include "hub/settings.h"
#include "hub/store_notice.h"
#include "hub/tooltips.h"
#include "hub/update_bonus.h"
#include "hub/upgrades.h"

namespace hub {

struct PanelSet {
  PanelSet(SceneLayer& hub, HubPanelHost& host, eng::Store& store)
      : materialChoice(host, store),
        details(host, store),
        upgrades(host, store),
        collection(host, store),
        gemChoice(host, store),
        combine(host, store, gemChoice),
        quests(host, store),
        loginReward(host, store),
        updateBonus(host, store),
        settings(host, store),
        languages(host, store),
        helpPages(host, store),
        rating(host, store),
        giftCode(host, store),
        firstHelp(host, store),
        storeNotice(host, store),
        tooltips(hub, Tooltips::hubTips()) {}

  MaterialChoice materialChoice;
  KataDetails details;
  Upgrades upgrades;
  Collection collection;
  GemChoice gemChoice;
  GemCombine combine;
  Quests quests;
  LoginReward loginReward;
  UpdateBonus updateBonus;
  Settings settings;
  Languages languages;
  HelpPages helpPages;
  Rating rating;
  GiftCode giftCode;
  FirstHelp firstHelp;
  StoreNotice storeNotice;
  Tooltips tooltips;

  // Every panel: whose buttons a press may be, whose layer may lie on top. The upgrades come
  // first: their buy buttons go by their name, whatever their tag.
  std::vector<HubPanel*> all() {
    return {&upgrades, &materialChoice, &details,     &collection, &gemChoice, &combine,
            &quests,   &loginReward,    &updateBonus, &settings,   &languages, &helpPages,
            &rating,   &giftCode,       &firstHelp,   &storeNotice};
  }

  // A slot and the panel in it; slot 2 has none (no panel ever used it, but the back key knows it).
  struct Slot {
    eng::NodePtr node;
    SlotPanel* panel = nullptr;
  };
  // In the fixed order the back buttons and the back key close them.
  std::vector<Slot> closingOrder;
};

}  // namespace hub
