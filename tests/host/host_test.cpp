// The desktop host: settings.ini, the method table, connectivity, sharing and web addresses.
#include "host/host.h"

#include <SDL.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the host's free functions with their outside effects redirected into the fixture: log lines
// go to lines_, addresses to open go to opened_, and settings files sit in a temporary folder.
// Settings, connectivity override, opener and log sink outlive a single test, so SetUp replaces
// them and TearDown puts them back. Tests judge a call by its result and by the number of matching
// log lines. Those that need SDL video start and stop it themselves.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.str();
    eng::setLogQuiet(true);
    // The sink captures this, so TearDown has to remove it while the fixture exists. Module and
    // message are joined as "module: message", so linesWith can match either part.
    eng::setLogSink([this](eng::LogLevel level, const std::string& module, const std::string& m) {
      lines_.push_back({level, module + ": " + m});
    });
    host::setConnectivityOverride(std::nullopt);
    // Takes the browser's place: it records the address and reports success, so a test sees
    // exactly what openUrl let through.
    host::setUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }
  // The settings are reset before the sink goes, so anything that load logs still lands in lines_.
  void TearDown() override {
    host::setUrlOpener(nullptr);
    host::setConnectivityOverride(std::nullopt);
    host::loadSettings(dir_ + "/nothing-here");  // back to the defaults
    eng::setLogSink(nullptr);
    eng::setLogQuiet(false);
  }
  void writeSettings(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadSettings reads it. Binary mode keeps line ends as given, and an earlier file is
    // replaced.
    std::ofstream(dir_ + "/settings.ini", std::ios::binary) << text;
  }
  int linesWith(const std::string& part, eng::LogLevel level) const {
    int n = 0;
    // Adds 1 for each line of exactly this level that contains the text; a line containing it
    // twice still counts once.
    for (const auto& [l, text] : lines_) n += l == level && text.find(part) != std::string::npos;
    return n;
  }

  testsupport::TempFolder tmp_;
  std::string dir_;
  // Grows for the whole test and is not cleared between steps, so counts cover everything logged
  // since SetUp.
  std::vector<std::pair<eng::LogLevel, std::string>> lines_;
  std::vector<std::string> opened_;
};

// Expected defaults come from the type itself, so changing a default does not break the settings
// tests.
const host::HostSettings kDefaults;

// ---- settings.ini -------------------------------------------------------------------------

struct SettingsCase {
  const char* what;
  std::string text;
  bool good;
  std::string classPath, storeHost;  // expected when good
};

// A good case gives the parsed values, a bad one an error. In the BOM case the three leading
// bytes, the comments, the section line, the outer spaces, the quotes and the CR all drop away,
// leaving a-b.example.org:8443 with its port.
TEST_F(HostTest, ParsesSettingsText) {
  const std::vector<SettingsCase> cases = {
      {"empty", "", true, kDefaults.hostClassPath, kDefaults.storeHost},
      {"both keys", "hostClassPath = com/example/game/Host\nstoreHost = shop.example.org\n", true,
       "com/example/game/Host", "shop.example.org"},
      {"one key keeps the other's default", "storeHost=shop.example.org", true,
       kDefaults.hostClassPath, "shop.example.org"},
      {"comments, section, blank lines, CRLF, quotes, BOM",
       "\xEF\xBB\xBF# settings\r\n; more\r\n\r\n[host]\r\n  storeHost = \"a-b.example.org:8443\"  \r\n",
       true, kDefaults.hostClassPath, "a-b.example.org:8443"},
      {"unknown key is skipped", "colour = blue\nstoreHost = x.example\n", true,
       kDefaults.hostClassPath, "x.example"},
      {"line without =", "storeHost shop.example.org\n", false, "", ""},
      {"empty key", "= value\n", false, "", ""},
      {"empty host", "storeHost =\n", false, "", ""},
      {"host with a path", "storeHost = evil.example/steal?x=\n", false, "", ""},
      {"host with a space", "storeHost = a b\n", false, "", ""},
      {"host with a scheme", "storeHost = https://x.example\n", false, "", ""},
      {"bad port", "storeHost = x.example:99999\n", false, "", ""},
      {"class path with dots", "hostClassPath = com.example.Host\n", false, "", ""},
      {"unclosed section", "[host\n", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    auto parsed = host::parseSettings(c.text, &error);
    // ASSERT, not EXPECT, because parsed is dereferenced below when the case is good.
    ASSERT_EQ(parsed.has_value(), c.good) << c.what << ": " << error;
    if (c.good) {
      EXPECT_EQ(parsed->hostClassPath, c.classPath) << c.what;
      EXPECT_EQ(parsed->storeHost, c.storeHost) << c.what;
      // A skipped unknown key is not an error: it leaves this text empty and only logs a warning.
      EXPECT_TRUE(error.empty()) << c.what;
    } else {
      EXPECT_NE(error.find("line "), std::string::npos) << c.what << ": " << error;
    }
  }
  EXPECT_EQ(linesWith("unknown key \"colour\"", eng::LogLevel::Warning), 1);
}

// The steps build on each other: the valid file sets values that differ from the defaults, so the
// malformed file after it can show that they are reset.
TEST_F(HostTest, LoadsSettingsBesideTheStore) {
  host::loadSettings(dir_);  // no file: defaults, no complaint
  EXPECT_EQ(host::settings().storeHost, kDefaults.storeHost);
  EXPECT_EQ(linesWith("settings.ini", eng::LogLevel::Warning), 0);

  writeSettings("storeHost = shop.example.org\nhostClassPath = org/example/Main\n");
  host::loadSettings(dir_);
  EXPECT_EQ(host::settings().storeHost, "shop.example.org");
  EXPECT_EQ(host::settings().hostClassPath, "org/example/Main");

  // A malformed file: one clear line naming the file and the fault, and every default back
  // (not half of the file).
  writeSettings("storeHost = other.example.org\nthis is not a setting\n");
  host::loadSettings(dir_);
  EXPECT_EQ(host::settings().storeHost, kDefaults.storeHost);
  EXPECT_EQ(host::settings().hostClassPath, kDefaults.hostClassPath);
  EXPECT_EQ(linesWith(dir_ + "/settings.ini\" is malformed (line 2", eng::LogLevel::Warning), 1);

  // The file has to go first, since a folder cannot be created over it. The settings are already
  // at their defaults here, so the warning is what marks this case.
  fs::remove(dir_ + "/settings.ini");
  fs::create_directory(dir_ + "/settings.ini");
  host::loadSettings(dir_);
  EXPECT_EQ(host::settings().storeHost, kDefaults.storeHost);
  EXPECT_EQ(linesWith("not a file", eng::LogLevel::Warning), 1);
}

// ---- methods ------------------------------------------------------------------------------

TEST_F(HostTest, MethodTable) {
  struct Call {
    const char* method;
    bool asVoid;  // false: called as a boolean method
    // What callVoid returns, or whether callBool's result holds a value; the boolean answer itself
    // is not compared here.
    bool exists;
  };
  const std::vector<Call> calls = {
      {"showAdPopup", true, true},
      {"showRewardedAdmobVideo", true, true},
      {"share", true, true},
      {"getConnectivityStatus", false, true},
      {"getConnectivityStatus", true, false},  // a boolean method is not a void one
      {"share", false, false},
      {"showInterstitial", true, false},
      {"", true, false},
      {"isPremium", false, false},
  };
  for (const auto& c : calls) {
    if (c.asVoid) EXPECT_EQ(host::callVoid(c.method), c.exists) << c.method;
    else EXPECT_EQ(host::callBool(c.method).has_value(), c.exists) << c.method;
  }
  // "()V" is the JNI signature of a method that takes nothing and returns void.
  EXPECT_EQ(linesWith("HostActivity.showAdPopup()V: advert requested", eng::LogLevel::Info), 1);
  EXPECT_EQ(linesWith("HostActivity.showRewardedAdmobVideo()V", eng::LogLevel::Info), 1);
  EXPECT_EQ(linesWith("no void method com/orvalle/tessavor/HostActivity.showInterstitial()V",
                      eng::LogLevel::Warning),
            1);
  EXPECT_TRUE(opened_.empty());  // adverts open nothing
}

TEST_F(HostTest, ConnectivityOverride) {
  // Read once and compared again at the end, so the test relies on the interfaces staying as they
  // are meanwhile.
  const bool real = host::networkInterfaceUp();
  EXPECT_EQ(host::callBool("getConnectivityStatus"), real);
  host::setConnectivityOverride(false);
  // An empty optional does not equal false, so this also proves the method was found. Forcing both
  // values means one of them differs from the real state on any machine.
  EXPECT_EQ(host::callBool("getConnectivityStatus"), false);
  host::setConnectivityOverride(true);
  EXPECT_EQ(host::callBool("getConnectivityStatus"), true);
  host::setConnectivityOverride(std::nullopt);
  EXPECT_EQ(host::callBool("getConnectivityStatus"), real);
}

// The real check agrees with the kernel's interface flags, asked another way (by name).
TEST_F(HostTest, ConnectivityFollowsTheInterfaces) {
  // Only a handle for the ioctl below; a datagram socket needs no connection for that.
  int sock = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(sock, 0);
  bool anyUp = false;
  struct if_nameindex* names = if_nameindex();
  ASSERT_NE(names, nullptr);
  // The array has no length; an entry with index 0 ends it.
  for (struct if_nameindex* i = names; i->if_index != 0; ++i) {
    ifreq req{};
    std::snprintf(req.ifr_name, IFNAMSIZ, "%s", i->if_name);
    // An interface whose flags cannot be read is passed over. Loopback is left out, so a machine
    // with only "lo" up counts as offline.
    if (ioctl(sock, SIOCGIFFLAGS, &req) == 0 && (req.ifr_flags & IFF_UP) &&
        !(req.ifr_flags & IFF_LOOPBACK))
      anyUp = true;
  }
  if_freenameindex(names);
  close(sock);
  EXPECT_EQ(host::networkInterfaceUp(), anyUp);
}

TEST_F(HostTest, ShareCopiesTheStorePageToTheClipboard) {
  // SDL's clipboard belongs to the video subsystem, so video must be running before share is
  // called.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  writeSettings("storeHost = shop.example.org\n");
  // Loading another host shows that the address is built from the current settings and not from a
  // fixed one.
  host::loadSettings(dir_);
  EXPECT_EQ(host::sharedAddress(),
            "https://shop.example.org/store/apps/details?id=com.orvalle.tessavor");
  EXPECT_TRUE(host::callVoid("share"));
  char* clip = SDL_GetClipboardText();
  EXPECT_STREQ(clip, "https://shop.example.org/store/apps/details?id=com.orvalle.tessavor");
  // SDL allocated this text, so SDL_free has to release it.
  SDL_free(clip);
  EXPECT_EQ(
      linesWith("share: copied https://shop.example.org/store/apps/details?id=com.orvalle.tessavor",
                eng::LogLevel::Info),
      1);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Without video there is no clipboard: logged, and the game goes on.
  EXPECT_TRUE(host::callVoid("share"));
  // The first share had a clipboard, so the single line comes from the second call, which still
  // returns true.
  EXPECT_EQ(linesWith("no clipboard", eng::LogLevel::Info), 1);
}

// ---- web addresses ------------------------------------------------------------------------

TEST_F(HostTest, OnlyHttpsAddressesAreOpened) {
  const std::vector<std::pair<std::string, bool>> urls = {
      {"https://store.orvalle.com/store/apps/details?id=com.orvalle.tessavor", true},
      {"https://store.orvalle.com/store/apps/developer?id=OrvalleHan", true},
      {"http://store.orvalle.com/", false},
      {"HTTPS://store.orvalle.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"", false},
      {"store.orvalle.com", false},
      {"https://x.example/a b", false},
      {"https://x.example/;rm -rf ~", false},
      {"https://x.example/\nline", false},
      {" https://x.example/", false},
      {"--help https://x.example/", false},
  };
  for (const auto& [url, accepted] : urls) {
    // Emptied for each address, so the size below is 1 or 0 for this address alone.
    opened_.clear();
    EXPECT_EQ(host::openUrl(url), accepted) << url;
    EXPECT_EQ(opened_.size(), accepted ? 1u : 0u) << url;
    if (accepted) {
      EXPECT_EQ(opened_[0], url);
    }
  }
  EXPECT_EQ(linesWith("refused to open \"http://store.orvalle.com/\"", eng::LogLevel::Warning), 1);
}

// A headless run (no real desktop) logs the address instead of starting a browser.
TEST_F(HostTest, HeadlessRunOpensNoBrowser) {
  // Without the recorder, openUrl takes the host's own route, which is what this test is about.
  host::setUrlOpener(nullptr);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The run must use SDL's offscreen driver. With any other the test stops here, before openUrl
  // could start a real browser.
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  EXPECT_TRUE(host::openUrl("https://store.orvalle.com/store/apps/developer?id=OrvalleHan"));
  EXPECT_EQ(linesWith("would open https://store.orvalle.com/", eng::LogLevel::Info), 1);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
