/*
 * Passes the game's requests to the host by method name and builds the store page addresses from
 * the configured host and fixed ids. Only requestAdvert changes the store.
 */
#include "common/host_calls.h"

#include "common/store_add.h"
#include "data/store_keys.h"
#include "engine/random.h"
#include "host/host.h"

namespace host_calls {

namespace {
constexpr const char* kAppId = "com.orvalle.tessavor";
constexpr const char* kDeveloperId = "OrvalleHan";
}  // namespace

void requestAdvert() {
  // Counted before the host is called, so the total is of requests, whatever comes of them.
  addToStoreInt(keys::qTotalAdsWatched, int64_t{1});
  const int n = eng::randomInt(1, 5);
  // Only a draw of 5 picks the rewarded source; 1 to 4 ask for the popup.
  host::callVoid(n == 5 ? "showRewardedAdmobVideo" : "showAdPopup");
}

void share() { host::callVoid("share"); }

bool online() { return host::callBool("getConnectivityStatus").value_or(false); }

std::string gamePageUrl() {
  return "https://" + host::settings().storeHost + "/store/apps/details?id=" + kAppId;
}

std::string developerPageUrl() {
  return "https://" + host::settings().storeHost + "/store/apps/developer?id=" + kDeveloperId;
}

void openGamePage() { host::openUrl(gamePageUrl()); }
void openDeveloperPage() { host::openUrl(developerPageUrl()); }

}  // namespace host_calls
