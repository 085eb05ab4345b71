// Button tags and node names of the mine, its panels and its parts.
#pragma once

// Button tags of the scene and its layers.
enum GemTag : int {
  kGemBack = 0,       // to the hub
  kGemAdConfirm = 1,  // the advert offer's confirm
  kGemAddEnergy = 2,  // opens the advert offer
  kGemNothing = 3,
  kGemStart = 4,  // starts a run
  kGemClose = 5,  // closes the layer named like the button
  kGemHelp = 6,   // opens the help layer
};

// Node names scenarios and tests find.
namespace gemnames {
inline constexpr const char* kStart = "btStartt";
inline constexpr const char* kAddEnergy = "rf";
inline constexpr const char* kEnergy = "lbEnergy";
inline constexpr const char* kCountdown = "lbCountdown";
inline constexpr const char* kCombo = "lbCombo";
inline constexpr const char* kTimer = "lbTimer";
inline constexpr const char* kGemResult = "lbGemResult";
inline constexpr const char* kEndStats = "lbEndStats";
inline constexpr const char* kGemPicture = "spGemResult";
inline constexpr const char* kHelp = "laHelp";
inline constexpr const char* kHelpWords = "lbHelp";
inline constexpr const char* kHelpPlate = "spHelpPlate";
inline constexpr const char* kHelpButton = "btHow";
inline constexpr const char* kEnd = "laEnd";
inline constexpr const char* kAdOffer = "laAdCf";
}  // namespace gemnames
