// Tells the player, once a run, that progress is not being saved: when the store's writes start
// failing (a full disk, a file made read-only), a banner at the top of whatever scene runs, for a
// few seconds. The cause goes to the log (the store writes it).
#pragma once

#include <string>

namespace eng {
class Node;
class Store;
}  // namespace eng

namespace savewarning {

// Node names of the banner and its text, for tests and scenarios.
inline constexpr const char* kBannerName = "laSaveWarning";
inline constexpr const char* kTextName = "lbSaveWarning";

// Hooks the store's report of a failing write. Call once at start.
void install(eng::Store& store);
// Puts the banner on `layer` when a failure is still to be told. Every scene layer calls it once
// built, so a failure met while a scene was being built reaches that scene.
void showPending(eng::Node& layer);
// The banner's text for a failure's cause.
std::string bannerText(const std::string& why);
// Forgets that the banner was shown this run (tests).
void reset();

}  // namespace savewarning
