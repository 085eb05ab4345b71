// The desktop host: what the phone's host activity answers, done with what a desktop has.
#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

#include "engine/log.h"
#include "host/host.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace host {
namespace {
constexpr const char* kModule = "host";

// Empty means no override; a set value, even false, takes the place of the interface check in
// callBool.
std::optional<bool>& connectivityOverride() {
  static std::optional<bool> v;
  return v;
}

UrlOpener& urlOpener() {
  static UrlOpener opener;
  return opener;
}

// Builds a method's full name for the log: class path com/example/Host, method share and signature
// ()V give com/example/Host.share()V.
std::string qualified(const std::string& method, const char* signature) {
  return settings().hostClassPath + "." + method + signature;
}

// Video drivers with no desktop behind them: a browser is not started from such a run.
bool realDesktop() {
  // The driver is asked for only once video is initialised; without it the name stays empty and
  // the answer is false.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  std::string name = driver ? driver : "";
  return !name.empty() && name != "offscreen" && name != "dummy";
}

void share() {
  std::string address = sharedAddress();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    eng::logInfo(kModule, "share: " + address + " (no video, so no clipboard)");
    return;
  }
  if (SDL_SetClipboardText(address.c_str()) != 0) {
    eng::logWarn(kModule, "share: cannot copy " + address + " to the clipboard: " + SDL_GetError());
    return;
  }
  eng::logInfo(kModule, "share: copied " + address + " to the clipboard");
}
}  // namespace

// True means the method is known, not that it had its effect: share counts as handled even when
// the clipboard copy fails.
bool callVoid(const std::string& method) {
  if (method == "showAdPopup" || method == "showRewardedAdmobVideo") {
    // No advert service on the desktop: the request is all there is.
    eng::logInfo(kModule, qualified(method, "()V") + ": advert requested (none on the desktop)");
    return true;
  }
  if (method == "share") {
    share();
    return true;
  }
  eng::logOnce(eng::LogLevel::Warning, kModule, "no void method " + qualified(method, "()V"));
  return false;
}

// An empty result marks an unknown method, which a caller can tell apart from a real false.
std::optional<bool> callBool(const std::string& method) {
  if (method == "getConnectivityStatus") {
    if (connectivityOverride()) return *connectivityOverride();
    return networkInterfaceUp();
  }
  eng::logOnce(eng::LogLevel::Warning, kModule, "no boolean method " + qualified(method, "()Z"));
  return std::nullopt;
}

void setConnectivityOverride(std::optional<bool> online) { connectivityOverride() = online; }

bool networkInterfaceUp() {
#ifdef __EMSCRIPTEN__
  // The browser's own word: it tells no interfaces to a page.
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  // Stops at the first interface that is up and not loopback. This shows a network is configured,
  // not that the internet can be reached. The walk uses its own pointer because freeifaddrs needs
  // the head of the list.
  for (ifaddrs* i = list; i && !up; i = i->ifa_next)
    up = (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
#endif
}

std::string sharedAddress() {
  std::string package = settings().hostClassPath;
  // Drops the class name and keeps the package: com/example/game/Host becomes com.example.game. A
  // path with no slash leaves the id empty.
  size_t slash = package.rfind('/');
  package = slash == std::string::npos ? std::string() : package.substr(0, slash);
  std::replace(package.begin(), package.end(), '/', '.');
  return "https://" + settings().storeHost + "/store/apps/details?id=" + package;
}

bool isOpenableUrl(const std::string& url) {
  const std::string scheme = "https://";
  if (url.compare(0, scheme.size(), scheme) != 0 || url.size() == scheme.size()) return false;
  if (url[scheme.size()] == '/') return false;  // no host
  // Refuses spaces, control characters and DEL anywhere in the address. Bytes above 0x7f pass,
  // which relies on the char being unsigned.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }

bool openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    eng::logWarn(kModule, "refused to open \"" + url + "\": only https addresses are opened");
    return false;
  }
  // An installed opener replaces the desktop entirely, and its result is returned as is. It sees
  // only addresses that passed the check above.
  if (urlOpener()) return urlOpener()(url);
  // Reports success although nothing opens, so a run without a desktop follows the same path in
  // the caller as a real one.
  if (!realDesktop()) {
    eng::logInfo(kModule, "would open " + url + " (no desktop in this run)");
    return true;
  }
  // SDL starts the desktop's opener directly with the address as one argument, no shell.
  if (SDL_OpenURL(url.c_str()) != 0) {
    eng::logWarn(kModule, "cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  eng::logInfo(kModule, "opened " + url);
  return true;
}

}  // namespace host
