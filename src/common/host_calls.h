// What the game asks of the host: adverts, sharing, the connectivity check and the store's pages.
// The only unit of the game that reaches src/host.
#pragma once

#include <string>

namespace host_calls {

// Counts the request in "qTotalAdsWatched" and asks the host for an advert (one in five from the
// rewarded source, by a draw of the process-wide engine). Callers grant their reward at once.
void requestAdvert();
void share();
// False when the host cannot tell.
bool online();
void openGamePage();       // the game's page in the store
void openDeveloperPage();  // the developer's page in the store
// The two addresses those open, on the store host of settings.ini.
std::string gamePageUrl();
std::string developerPageUrl();

}  // namespace host_calls
