// The desktop stand-in for the phone's host activity: adverts, sharing, connectivity, web pages.
// Game code reaches it only through FastCode.
#pragma once

#include <optional>
#include <string>

namespace host {

struct HostSettings {
  std::string hostClassPath = "com/orvalle/tessavor/HostActivity";
  std::string storeHost = "store.orvalle.com";
};

// Reads settings.ini in the given folder (the store's folder); a missing file gives the defaults,
// a malformed one logs a clear line and gives the defaults.
void loadSettings(const std::string& folder);
const HostSettings& settings();

// Calls a static void method of the host ("showAdPopup", "showRewardedAdmobVideo", "share").
// False when the host has no such method (nothing happens then).
bool callVoid(const std::string& method);
// Calls a static boolean method ("getConnectivityStatus"); nullopt when the host lacks it.
std::optional<bool> callBool(const std::string& method);

// Opens an https address in the browser (never through a shell). Refuses anything else.
bool openUrl(const std::string& url);

// Scenario "network on|off": overrides what getConnectivityStatus answers; nullopt = real check.
void setConnectivityOverride(std::optional<bool> online);

}  // namespace host
