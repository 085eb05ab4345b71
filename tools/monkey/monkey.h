// The monkey: seeded random input played on the running game, headless, frame by frame on the
// simulated clock. It taps pressable nodes and random points, drags, presses the back key,
// types into text boxes, waits, walks through the hub's doors into every mode, jumps the wall
// clock by hours and days, turns the network off and on and sends the game to the background.
// Now and then, and at the end, it must find its way back to the hub. A frame that takes
// seconds of real time, or a way home that is not found, fails the run; a crash or a sanitizer
// report ends the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/random.h"

namespace eng {
class Platform;
}

namespace monkey {

class FrameWatchdog;

struct MonkeyOptions {
  uint32_t seed = 1;
  double minutes = 2;             // simulated minutes of play
  double slowFrameSeconds = 2;    // a frame slower than this (real time) fails the run
  double homeWithinSeconds = 60;  // simulated seconds the way back to the hub may take
  // A tour: every door of the hub gets an equal share of the run, and the run fails when a
  // play mode was never reached.
  bool requireEveryScene = false;
  bool trace = true;     // one line per input on stdout
  std::string shotsDir;  // when set: a screenshot after every scene change
  int drawEvery = 4;     // draw one frame in this many (drawing is most of the cost)
};

// What a run did, for its summary.
struct MonkeyReport {
  long inputs = 0;
  long frames = 0;
  std::vector<std::pair<std::string, long>> inputsByKind;
  std::vector<std::pair<std::string, double>> secondsByScene;  // simulated seconds in each scene
  double slowestFrameSeconds = 0;
  std::string slowestFrameScene;
  int homings = 0;
  double longestHomingSeconds = 0;
  std::vector<std::string> failures;  // empty when the run passed
};

class Monkey {
 public:
  Monkey(eng::Platform& platform, const MonkeyOptions& options);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  // Plays until the simulated minutes are over, then goes home once more.
  MonkeyReport run();

 private:
  // One kind of input: its name in the trace and summary, and its weight in the draw.
  struct Move {
    const char* name;
    int weight;
    void (Monkey::*play)();
  };

  // --- time ---
  void frames(int count);
  void draw();
  void shoot(const std::string& what);
  void wait(double seconds);
  // --- what is on screen ---
  std::string sceneName() const;
  std::vector<eng::NodePtr> pressables() const;
  std::vector<eng::NodePtr> namedTargets() const;
  // The top-most pressable with that tag, one a tap reaches first; onLayer: only the scene
  // layer's own buttons (the hub's doors), not those of its panels.
  eng::NodePtr pressableWithTag(int tag, bool onLayer = false) const;
  // Would a tap at the node's centre reach the node itself (nothing covers it)?
  bool reachable(const eng::NodePtr& node) const;
  // Mostly a pressable a tap can reach; now and then any, covered or scrolled away.
  eng::NodePtr pickPressable(std::vector<eng::NodePtr> from);
  eng::Vec2 randomPoint();
  eng::Vec2 onScreen(eng::Vec2 p) const;
  // --- input ---
  void touchAt(eng::Vec2 p, int holdFrames);
  void tapNode(const eng::NodePtr& node, const char* why);
  void trace(const std::string& what);
  // --- the moves ---
  void tapPressable();
  void tapNamed();
  void tapPoint();
  void drag();
  void backKey();
  void shortWait();
  void longWait();
  void jumpClock();
  void toggleNetwork();
  bool textBoxShown() const;
  bool focusTextBox();  // the focused box, or a tap on one that can be reached
  void typeText();
  void editKey();
  void wheel();
  void strikeKey();
  void background();
  void visitMode();
  void openTextBox();                // in the hub: a katana's rename or the gift code
  void goThrough(size_t doorIndex);  // from the hub, through one of its doors
  // --- going home ---
  bool goHome();
  // A pressable a tap reaches that this way home has not pressed yet (all again once each was).
  eng::NodePtr untried(std::vector<std::string>& tried);

  template <typename T>
  T pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(eng::uniformInt(rng_, 0, static_cast<int>(from.size()) - 1))];
  }
  double uniform(double lo, double hi) { return eng::uniformReal(rng_, lo, hi); }
  int between(int lo, int hi) { return eng::uniformInt(rng_, lo, hi); }
  void count(const char* kind);
  // A player stays a while in a mode before leaving it: the way back is left alone until then.
  bool mayLeave() const;
  bool isWayBack(const eng::Node& n) const;

  eng::Platform& platform_;
  MonkeyOptions options_;
  eng::RandomEngine rng_;
  MonkeyReport report_;
  std::vector<Move> moves_;
  std::vector<size_t> doorsTried_;  // this round of the hub's doors
  int shots_ = 0;
  long shotAt_ = -1;  // frame of the next scene's screenshot
  bool online_ = true;
  std::string lastScene_;
  long leaveAllowedAt_ = 0;  // frame
  std::vector<std::string> scenesSeen_;
  std::unique_ptr<FrameWatchdog> watchdog_;
};

// The summary a run prints at its end.
std::string summaryText(const MonkeyReport& report);

}  // namespace monkey
