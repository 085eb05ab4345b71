// Runs a parsed scenario against the running game: the director's scene, the store, the clock
// and the random engine directly; input, time and screenshots through the hooks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scenario.h"
#include "engine/scenario_condition.h"
#include "engine/scenario_pattern.h"
#include "engine/scenario_record.h"
#include "engine/scenario_values.h"
#include "engine/scene.h"
#include "engine/store.h"

namespace eng {
namespace {

constexpr int kBegan = 0, kMoved = 1, kEnded = 2;

// Seconds for messages: 20, 0.5, 1.367.
std::string secondsText(double s) { return shortestNumberText(std::round(s * 1000) / 1000); }

class Runner {
 public:
  explicit Runner(const ScenarioHooks& hooks) : hooks_(hooks) {}

  ScenarioResult run(const std::vector<ScenarioCommand>& commands) {
    for (const auto& cmd : commands) {
      if (!result_.message.empty()) break;
      if (cmd.words[0] == "repeat") {
        // `until`: checked before every pass; the block ends as soon as it holds.
        for (int i = 0; i < cmd.count && result_.message.empty(); ++i) {
          if (cmd.condition && evaluateCondition(*cmd.condition).holds) break;
          run(cmd.body);
        }
      } else {
        execute(cmd);
        checkFocus(cmd);
      }
    }
    return result_;
  }

 private:
  void fail(const ScenarioCommand& cmd, const std::string& expected, const std::string& got) {
    if (!result_.message.empty()) return;
    result_.exitCode = 1;
    result_.message = printableText("line " + std::to_string(cmd.line) + ": expected " + expected +
                                    ", got " + got);
  }

  Scene* scene() const { return director().getRunningScene(); }

  // Every frame the command ran (and the moment after it) had the focus on a node a tap could
  // press, or on none.
  void checkFocus(const ScenarioCommand& cmd) {
    if (!hooks_.focusFault) return;
    if (std::string why = hooks_.focusFault(); !why.empty())
      fail(cmd, "the focus on a node a tap can press", why);
  }

  Vec2 fraction(const std::string& fx, const std::string& fy) const {
    Size s = director().getVisibleSize();
    return {static_cast<float>(std::atof(fx.c_str())) * s.width,
            static_cast<float>(std::atof(fy.c_str())) * s.height};
  }

  void advance(double seconds) {
    if (hooks_.advance && seconds > 0) hooks_.advance(seconds);
  }
  void frame() { advance(kScenarioFrameSeconds); }

  // The press of a tap or drag; one log line when the input will drop it, as it drops a
  // player's touches during a scene change.
  void touch(int phase, Vec2 p) {
    if (phase == kBegan && (director().isInTransition() || !scene()))
      logWarn("scenario", "line " + std::to_string(line_) +
                              ": a touch during a scene change is ignored, as a player's would be");
    if (hooks_.touch) hooks_.touch(phase, p);
    last_ = p;
  }

  // Does the node's whole name match the pattern? A name too long to match counts as no match.
  static bool nameMatches(const Node& n, const std::regex& pattern) {
    bool matched = false;
    return matchWhole(pattern, n.getName(), matched).empty() && matched;
  }

  // The top-most visible node with that tag or name (or a name matching `pattern`) that takes
  // touches, else the top-most one.
  NodePtr pick(const std::string& by, const std::string& key, const std::regex* pattern = nullptr) {
    Scene* s = scene();
    if (!s) return nullptr;
    bool byTag = by == "tag";
    int tag = byTag ? std::atoi(key.c_str()) : 0;
    NodePtr first;
    for (const auto& n : nodesTopMostFirst(*s)) {
      bool match = byTag     ? n->getTag() == tag
                   : pattern ? nameMatches(*n, *pattern)
                             : n->getName() == key;
      if (!match) continue;
      if (n->takesTouches()) return n;
      if (!first) first = n;
    }
    return first;
  }

  // Of the visible nodes whose name matches, the one whose centre is nearest to `from`'s centre
  // (the top-most of equally near ones); `from` itself never counts.
  NodePtr nearest(const std::regex& pattern, const Node& from) {
    Scene* s = scene();
    if (!s) return nullptr;
    Vec2 origin = from.getWorldCenter();
    NodePtr best;
    float bestDistance = 0;
    for (const auto& n : nodesTopMostFirst(*s)) {
      if (n.get() == &from || !nameMatches(*n, pattern)) continue;
      Vec2 d = n->getWorldCenter() - origin;
      float distance = d.x * d.x + d.y * d.y;
      if (!best || distance < bestDistance) best = n, bestDistance = distance;
    }
    return best;
  }

  // The node a tap aims at: by tag, name or name pattern, or the matching node nearest another.
  // Null, with the failure said unless the tap is optional, when there is none.
  NodePtr tapTarget(const ScenarioCommand& cmd, bool optional) {
    const auto& w = cmd.words;
    auto missing = [&](const std::string& what) -> NodePtr {
      if (!optional) fail(cmd, "a visible node with " + what, "none");
      return nullptr;
    };
    if (w[1] != "nearest") {
      NodePtr n = pick(w[1], w[2], cmd.pattern.get());
      return n ? n : missing(cmd.pattern ? "name ~ \"" + w[3] + "\"" : w[1] + " " + w[2]);
    }
    NodePtr from = pick(w[6], w[7]);
    if (!from) return missing(w[6] + " " + w[7]);
    NodePtr n = nearest(*cmd.pattern, *from);
    return n ? n : missing("name ~ \"" + w[4] + "\"");
  }

  // A node's centre, clamped into the visible area so the touch lands on its visible edge.
  static Vec2 centreOf(const Node& n) {
    Vec2 c = n.getWorldCenter();
    Size s = director().getVisibleSize();
    return {std::clamp(c.x, 0.0f, s.width), std::clamp(c.y, 0.0f, s.height)};
  }

  // A press at a, a move every frame along the line to b over `seconds`, a release at b.
  void drag(Vec2 a, Vec2 b, double seconds) {
    int steps = std::max(1, static_cast<int>(std::lround(seconds / kScenarioFrameSeconds)));
    touch(kBegan, a);
    for (int i = 1; i <= steps; ++i) {
      if (seconds > 0) frame();
      float t = static_cast<float>(i) / static_cast<float>(steps);
      touch(kMoved, a + (b - a) * t);
    }
    touch(kEnded, b);
  }

  void execute(const ScenarioCommand& cmd) {
    line_ = cmd.line;
    const auto& w = cmd.words;
    const std::string& verb = w[0];
    bool optional = verb.back() == '?';
    if (verb == "wait" || verb == "wait?") {
      if (cmd.condition) waitUntil(cmd, optional);
      else advance(std::atof(w[1].c_str()));
    } else if (verb == "tap" || verb == "tap?") {
      Vec2 at;
      if (w[1] == "at") {
        at = fraction(w[2], w[3]);
      } else {
        NodePtr n = tapTarget(cmd, optional);
        if (!n) return;
        at = centreOf(*n);
      }
      touch(kBegan, at);
      touch(kEnded, at);
    } else if (verb == "press") {
      touch(kBegan, fraction(w[2], w[3]));
    } else if (verb == "release") {
      touch(kEnded, last_);
    } else if (verb == "drag" || verb == "drag?") {
      double seconds = std::atof(w[5].c_str());
      if (w[1] != "name" && w[1] != "tag")
        return drag(fraction(w[1], w[2]), fraction(w[3], w[4]), seconds);
      NodePtr from = pick(w[1], w[2]), to = pick(w[3], w[4]);
      if (!from || !to) {
        const std::string& by = from ? w[3] : w[1];
        const std::string& key = from ? w[4] : w[2];
        if (!optional) fail(cmd, "a visible node with " + by + " " + key, "none");
        return;
      }
      drag(centreOf(*from), centreOf(*to), seconds);
    } else if ((verb == "key" || verb == "pad") &&
               (w[1] == "press" || w[1] == "release" || w[1] == "hold")) {
      // Held down (press), let go (release), or both with frames between (hold).
      const auto& change = verb == "key" ? hooks_.keyChange : hooks_.padChange;
      if (change && w[1] != "release") change(w[2], true);
      if (w[1] == "hold") advance(std::atof(w[3].c_str()));
      if (change && w[1] != "press") change(w[2], false);
    } else if (verb == "key") {
      if (w[1] == "back") {
        if (hooks_.keyBack) hooks_.keyBack();
      } else if (hooks_.key) {
        hooks_.key(w[1]);
      }
    } else if (verb == "pad" && w[1] == "stick") {
      // Held for the time given, frame by frame, then let go.
      Vec2 at{static_cast<float>(std::atof(w[2].c_str())),
              static_cast<float>(std::atof(w[3].c_str()))};
      if (hooks_.padStick) hooks_.padStick(at);
      advance(std::atof(w[4].c_str()));
      if (hooks_.padStick) hooks_.padStick({0, 0});
    } else if (verb == "pad") {
      if (hooks_.pad) hooks_.pad(w[1]);
    } else if (verb == "type") {
      if (hooks_.typeText) hooks_.typeText(w[1]);
    } else if (verb == "store") {
      storeSet(w[2], w[3], w[4]);
    } else if (verb == "print" && w[1] == "live") {
      // What a leak would grow: every node and physics body alive in the process.
      print("live nodes " + std::to_string(Node::liveCount()) + " bodies " +
            std::to_string(PhysicsBody::liveCount()));
    } else if (verb == "print") {
      auto v = store().raw(w[2]);
      print(w[2] + " = " + (v ? storeValueDescribed(*v) : "(never written)"));
    } else if (verb == "dump") {
      for (const auto& [key, v] : store().all()) print(key + " = " + storeValueDescribed(v));
    } else if (verb == "expect") {
      ConditionState s = evaluateCondition(*cmd.condition);
      if (!s.holds) fail(cmd, s.expected, s.got);
    } else if (verb == "clock") {
      int64_t n = std::strtoll(w[2].c_str(), nullptr, 10);
      if (w[1] == "set") setWallClock(n);
      else advanceWallClock(n);
    } else if (verb == "network") {
      if (hooks_.setNetwork) hooks_.setNetwork(w[1] == "on");
    } else if (verb == "pointer") {
      input().setTouchScreen(w[1] == "touch");
    } else if (verb == "seed") {
      seedRandom(static_cast<uint32_t>(std::strtoul(w[1].c_str(), nullptr, 10)));
    } else if (verb == "lang") {
      // Chosen as the game started (ScenarioStart): nothing more to do here.
    } else if (verb == "screenshot") {
      if (!hooks_.screenshot || !hooks_.screenshot(w[1]))
        fail(cmd, "a screenshot written to " + w[1], "a failure to write it");
    } else if (verb == "record") {
      record(cmd);
    }
  }

  // Checked once before the first frame and after every frame; the next command runs on the
  // frame it held, with nothing stepped in between. `wait?` goes on when the time is up.
  void waitUntil(const ScenarioCommand& cmd, bool optional) {
    const auto limit = static_cast<int64_t>(std::ceil(cmd.within / kScenarioFrameSeconds - 1e-6));
    int64_t frames = 0;
    ConditionState s = evaluateCondition(*cmd.condition);
    while (!s.holds && frames < limit) {
      frame();
      ++frames;
      s = evaluateCondition(*cmd.condition);
    }
    if (!s.holds && !optional)
      fail(cmd, s.expected + " within " + secondsText(cmd.within) + " s",
           s.got + " after " + secondsText(double(frames) * kScenarioFrameSeconds) + " s");
  }

  // Accepted when the script is read; without a file to write to, the run fails here.
  void record(const ScenarioCommand& cmd) {
    if (hooks_.recordPath.empty()) return fail(cmd, "--record FILE for record", "no --record");
    if (!recorder_) recorder_.emplace(hooks_.recordPath);
    std::string error;
    double now = hooks_.now ? hooks_.now() : 0;
    if (!recorder_->append(now, {cmd.words.begin() + 1, cmd.words.end()}, error))
      fail(cmd, "a row written to " + hooks_.recordPath, error);
  }

  void storeSet(const std::string& key, const std::string& kind, const std::string& value) {
    Store& s = store();
    if (kind == "int")
      s.setInt(key, static_cast<int64_t>(std::strtoll(value.c_str(), nullptr, 10)));
    else if (kind == "bool") s.setBool(key, value == "true" || value == "1");
    else if (kind == "double") s.setDouble(key, std::strtod(value.c_str(), nullptr));
    else s.setString(key, value);
  }

  void print(const std::string& line) {
    if (hooks_.print) hooks_.print(printableText(line));
  }

  const ScenarioHooks& hooks_;
  ScenarioResult result_;
  Vec2 last_;
  int line_ = 0;
  std::optional<ScenarioRecorder> recorder_;
};

}  // namespace

ScenarioResult runScenario(const ScenarioScript& script, const ScenarioHooks& hooks) {
  if (!script.error.empty()) return {2, script.error};
  return Runner(hooks).run(script.commands);
}

}  // namespace eng
