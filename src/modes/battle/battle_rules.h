// The values in which gate defence and the tower differ; each scene gives its own set to the
// battle core. Differences of behaviour are the hooks of BattleLayer.
#pragma once

#include <cstdint>

struct BattleRules {
  const char* levelKey;     // where the level is kept ("lvOut", "lvTower")
  int bossTag;              // a boss slime's tag
  double coinFactor;        // coins of a kill: (power x coinFactor + 1) x the coin upgrade
  bool tipBand;             // the far half of the blade doubles damage and halves wear
  const char* cashText;     // the cash label of a kill ("+%d $", "+%d")
  float deadLinger;         // seconds a dead slime stays hidden before it is removed
  int backZ;                // the back button's z-order (its caption one above)
  int choiceZ;              // the katana choice panel's z-order
  int endZ;                 // the end layer's z-order
  bool adReturnVideo;       // the pause panel's "ad" return asks for a video
  bool adContinueOverlay;   // a continue after an advert shows the loading overlay
};
