// Node names the scenarios and tests find the forge's parts by.
#pragma once

namespace forge::names {
inline constexpr const char* kBar = "btBar";
inline constexpr const char* kPointer = "spPointer";
inline constexpr const char* kMark = "spMark";
inline constexpr const char* kStatus = "lbStatus";
inline constexpr const char* kPauseButton = "btPause";
inline constexpr const char* kHelpButton = "btHelp";
inline constexpr const char* kAnvil = "spAnvil";
inline constexpr const char* kSun = "fxSun";
inline constexpr const char* kSpark = "fxTap";        // the sparks of a strike
inline constexpr const char* kFlyingUnit = "spUnit";  // a unit flying into the bar
inline constexpr const char* kPauseUnfilled = "aa";   // the pause panel before its first use
inline constexpr const char* kPause = "wqe";          // and after
inline constexpr const char* kPauseTitle = "lbPause";
inline constexpr const char* kPauseWarning = "lbReturnW";
inline constexpr const char* kHelp = "laHelp";  // the help panel and its picture
inline constexpr const char* kResult = "laResult";
inline constexpr const char* kDesign = "spKata";      // the design on the result panel
inline constexpr const char* kKatanaText = "lbKata";  // its number, HP and damage
inline constexpr const char* kNew = "lbNew";
inline constexpr const char* kPrice = "lbPrice";
inline constexpr const char* kPriceX2 = "lbPriceX2";
inline constexpr const char* kSellX2 = "btSellX2";
}  // namespace forge::names
