// The katana design a forge draws, and the collection of every design ever forged. A design is
// its picture path: "img/kata/wood/<n>.png" (1 to 27 from the forge) or "img/kata/normal/<n>.png"
// (1 to 115).
#pragma once

#include <string>

namespace forge {

inline constexpr int kWoodDesigns = 27;   // the forge never draws wood 28 (a collection-only design)
inline constexpr int kMetalDesigns = 115;

std::string woodDesign(int number);
std::string metalDesign(int number);

// A metal design's number: the top range (100 to 115) with (rarity + 0.05)%, else 85 to 100
// with (rarity + 2.5)%, 70 to 85 with (rarity + 15.5)%, 50 to 70 with (rarity + 25)%, 30 to 50
// with (rarity + 38.5)%, else 1 to 30. Neighbouring ranges share their end numbers.
int drawMetalNumber(float rarity);

// A wood design's number: from 27 down to 1, design n with a chance of
// 100 x power / (3 x n x 1.3^n) percent, the first success winning; 1 when none succeeds. A
// stronger forge reaches higher designs.
int drawWoodNumber(float power);

// The chance in percent (single precision) that the wood test for design n succeeds.
float woodChance(float power, int n);

// Records a design in "kListUnlock" (every design once, in ascending byte order) and counts it
// in "qTotalKatanaUnlocked" when it is new. True when it was new.
bool recordDesign(const std::string& path);

}  // namespace forge
