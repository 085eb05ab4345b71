// The desktop stand-in for the phone's host activity: adverts, sharing, connectivity, web pages.
// Game code reaches it only through common/host_calls (FastCode's adverts, sharing and pages).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace host {

struct HostSettings {
  std::string hostClassPath = "com/orvalle/tessavor/HostActivity";
  std::string storeHost = "store.orvalle.com";
};

// Reads settings.ini in the given folder (the settings folder); a missing file gives the defaults,
// a malformed one logs a clear line and gives the defaults.
void loadSettings(const std::string& folder);
const HostSettings& settings();

// The settings in a settings.ini text: "key = value" lines ("hostClassPath", "storeHost"),
// blank lines, "#" or ";" comments and "[section]" lines. Unknown keys are logged and skipped.
// A malformed text (a line that is none of these, an empty or invalid value) gives nullopt and
// the reason in *error.
std::optional<HostSettings> parseSettings(const std::string& text, std::string* error);

// Calls a static void method of the host ("showAdPopup", "showRewardedAdmobVideo", "share").
// False when the host has no such method (nothing happens then).
bool callVoid(const std::string& method);
// Calls a static boolean method ("getConnectivityStatus"); nullopt when the host lacks it.
std::optional<bool> callBool(const std::string& method);

// Opens an https address in the browser (never through a shell). Refuses anything else.
bool openUrl(const std::string& url);

// Scenario "network on|off": overrides what getConnectivityStatus answers; nullopt = real check.
void setConnectivityOverride(std::optional<bool> online);

// --- for tests and headless runs ---

// True when a non-loopback network interface is up (what getConnectivityStatus answers when
// not overridden).
bool networkInterfaceUp();
// What "share" copies: the store page of the application, whose id is the package of the host
// class ("com/orvalle/tessavor/HostActivity" -> "com.orvalle.tessavor").
std::string sharedAddress();
// Replaces what opens an accepted address (SDL_OpenURL by default; in runs without a real video
// driver the address is only logged). nullptr restores the default.
using UrlOpener = std::function<bool(const std::string& url)>;
void setUrlOpener(UrlOpener opener);
// Whether an address would be opened: "https://", a host, and no spaces or control characters.
bool isOpenableUrl(const std::string& url);

}  // namespace host
