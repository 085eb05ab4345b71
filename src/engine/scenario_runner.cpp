// Runs a parsed scenario against the running game: the director's scene, the store, the clock
// and the random engine directly; input, time and screenshots through the hooks.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/scenario.h"
#include "engine/scene.h"
#include "engine/store.h"

namespace eng {
namespace {

constexpr int kBegan = 0, kMoved = 1, kEnded = 2;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string kindName(const StoreValue& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "bool";
    case 2: return "double";
    default: return "string";
  }
}

std::string valueText(const StoreValue& v) {
  std::ostringstream out;
  switch (v.index()) {
    case 0: out << std::get<int32_t>(v); break;
    case 1: out << (std::get<bool>(v) ? "true" : "false"); break;
    case 2: {
      out.precision(17);
      out << std::get<double>(v);
      break;
    }
    default: out << quoted(std::get<std::string>(v)); break;
  }
  return out.str();
}

// Does the stored value, read as its own kind, equal the expected text?
bool storeMatches(const StoreValue& v, const std::string& expected) {
  char* end = nullptr;
  switch (v.index()) {
    case 0: {
      long long e = std::strtoll(expected.c_str(), &end, 10);
      return !expected.empty() && *end == '\0' && e == std::get<int32_t>(v);
    }
    case 1: {
      bool b = std::get<bool>(v);
      return expected == (b ? "true" : "false") || expected == (b ? "1" : "0");
    }
    case 2: {
      double e = std::strtod(expected.c_str(), &end);
      double d = std::get<double>(v);
      return !expected.empty() && *end == '\0' &&
             std::fabs(e - d) <= 1e-9 * std::max(1.0, std::fabs(e));
    }
    default: return std::get<std::string>(v) == expected;
  }
}

NodePtr findByName(const NodePtr& node, const std::string& name) {
  for (const auto& child : node->getChildren()) {
    if (child->getName() == name) return child;
    if (auto hit = findByName(child, name)) return hit;
  }
  return nullptr;
}

bool effectivelyVisible(const Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

class Runner {
 public:
  explicit Runner(const ScenarioHooks& hooks) : hooks_(hooks) {}

  ScenarioResult run(const std::vector<ScenarioCommand>& commands) {
    for (const auto& cmd : commands) {
      if (!result_.message.empty()) break;
      if (cmd.words[0] == "repeat") {
        for (int i = 0; i < cmd.count && result_.message.empty(); ++i) run(cmd.body);
      } else {
        execute(cmd);
      }
    }
    return result_;
  }

 private:
  void fail(const ScenarioCommand& cmd, const std::string& expected, const std::string& got) {
    if (!result_.message.empty()) return;
    result_.exitCode = 1;
    result_.message = "line " + std::to_string(cmd.line) + ": expected " + expected + ", got " + got;
  }

  Scene* scene() const { return director().getRunningScene(); }

  Vec2 fraction(const std::string& fx, const std::string& fy) const {
    Size s = director().getVisibleSize();
    return {static_cast<float>(std::atof(fx.c_str())) * s.width,
            static_cast<float>(std::atof(fy.c_str())) * s.height};
  }

  void advance(double seconds) {
    if (hooks_.advance && seconds > 0) hooks_.advance(seconds);
  }

  void touch(int phase, Vec2 p) {
    if (hooks_.touch) hooks_.touch(phase, p);
    last_ = p;
  }

  // The top-most visible node with that tag or name that takes touches, else the top-most one.
  NodePtr pick(bool byTag, const std::string& key) {
    Scene* s = scene();
    if (!s) return nullptr;
    int tag = byTag ? std::atoi(key.c_str()) : 0;
    NodePtr first;
    for (const auto& n : nodesTopMostFirst(*s)) {
      bool match = byTag ? n->getTag() == tag : n->getName() == key;
      if (!match) continue;
      if (n->takesTouches()) return n;
      if (!first) first = n;
    }
    return first;
  }

  void execute(const ScenarioCommand& cmd) {
    const auto& w = cmd.words;
    const std::string& verb = w[0];
    if (verb == "wait") {
      advance(std::atof(w[1].c_str()));
    } else if (verb == "tap" || verb == "tap?") {
      Vec2 at;
      if (w[1] == "at") {
        at = fraction(w[2], w[3]);
      } else {
        NodePtr n = pick(w[1] == "tag", w[2]);
        if (!n) {
          if (verb == "tap") fail(cmd, "a visible node with " + w[1] + " " + w[2], "none");
          return;
        }
        at = n->getWorldCenter();
      }
      touch(kBegan, at);
      touch(kEnded, at);
    } else if (verb == "press") {
      touch(kBegan, fraction(w[2], w[3]));
    } else if (verb == "release") {
      touch(kEnded, last_);
    } else if (verb == "drag") {
      Vec2 a = fraction(w[1], w[2]), b = fraction(w[3], w[4]);
      double seconds = std::atof(w[5].c_str());
      int steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
      touch(kBegan, a);
      for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        float t = static_cast<float>(i) / steps;
        touch(kMoved, a + (b - a) * t);
      }
      touch(kEnded, b);
    } else if (verb == "key") {
      if (hooks_.keyBack) hooks_.keyBack();
    } else if (verb == "type") {
      if (hooks_.typeText) hooks_.typeText(w[1]);
    } else if (verb == "store") {
      storeSet(w[2], w[3], w[4]);
    } else if (verb == "print") {
      auto v = store().raw(w[2]);
      print(w[2] + " = " + (v ? kindName(*v) + " " + valueText(*v) : "(never written)"));
    } else if (verb == "dump") {
      for (const auto& [key, v] : store().all()) print(key + " = " + kindName(v) + " " + valueText(v));
    } else if (verb == "expect") {
      expect(cmd);
    } else if (verb == "clock") {
      int64_t n = std::strtoll(w[2].c_str(), nullptr, 10);
      if (w[1] == "set") setWallClock(n);
      else advanceWallClock(n);
    } else if (verb == "network") {
      if (hooks_.setNetwork) hooks_.setNetwork(w[1] == "on");
    } else if (verb == "seed") {
      seedRandom(static_cast<uint32_t>(std::strtoul(w[1].c_str(), nullptr, 10)));
    } else if (verb == "screenshot") {
      if (!hooks_.screenshot || !hooks_.screenshot(w[1]))
        fail(cmd, "a screenshot written to " + w[1], "a failure to write it");
    }
  }

  void storeSet(const std::string& key, const std::string& kind, const std::string& value) {
    Store& s = store();
    if (kind == "int") s.setInt(key, static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
    else if (kind == "bool") s.setBool(key, value == "true" || value == "1");
    else if (kind == "double") s.setDouble(key, std::strtod(value.c_str(), nullptr));
    else s.setString(key, value);
  }

  void expect(const ScenarioCommand& cmd) {
    const auto& w = cmd.words;
    const std::string& what = w[1];
    if (what == "store") {
      auto v = store().raw(w[2]);
      if (!v) return fail(cmd, w[2] + " = " + w[3], "a key never written");
      if (!storeMatches(*v, w[3])) fail(cmd, w[2] + " = " + w[3], kindName(*v) + " " + valueText(*v));
      return;
    }
    if (what == "scene") {
      std::string got = scene() ? scene()->layerTypeName() : "no scene";
      if (got != w[2]) fail(cmd, "scene " + w[2], got);
      return;
    }
    NodePtr node = scene() ? findByName(director().runningScene(), w[2]) : nullptr;
    if (what == "node") {
      const std::string& state = w[3];
      if (state == "absent") {
        if (node) fail(cmd, w[2] + " absent", "it exists");
        return;
      }
      if (!node) return fail(cmd, w[2] + " " + state, "no such node");
      if (state == "exists") return;
      if (state == "visible" || state == "hidden") {
        bool visible = effectivelyVisible(node.get());
        if (visible != (state == "visible")) fail(cmd, w[2] + " " + state, visible ? "visible" : "hidden");
        return;
      }
      auto* button = dynamic_cast<Button*>(node.get());
      if (!button) return fail(cmd, w[2] + " " + state, "a " + node->typeName() + ", not a button");
      bool enabled = button->isEnabled();
      if (enabled != (state == "enabled")) fail(cmd, w[2] + " " + state, enabled ? "enabled" : "disabled");
      return;
    }
    if (what == "text") {
      if (!node) return fail(cmd, w[2] + " showing " + quoted(w[3]), "no such node");
      std::string got;
      if (auto* label = dynamic_cast<Label*>(node.get())) got = label->getString();
      else if (auto* box = dynamic_cast<EditBox*>(node.get())) got = box->getText();
      else return fail(cmd, w[2] + " showing " + quoted(w[3]), "a " + node->typeName() + ", not a label");
      if (got != w[3]) fail(cmd, w[2] + " showing " + quoted(w[3]), quoted(got));
    }
  }

  void print(const std::string& line) {
    if (hooks_.print) hooks_.print(line);
  }

  const ScenarioHooks& hooks_;
  ScenarioResult result_;
  Vec2 last_;
};

}  // namespace

ScenarioResult runScenario(const ScenarioScript& script, const ScenarioHooks& hooks) {
  if (!script.error.empty()) return {2, script.error};
  return Runner(hooks).run(script.commands);
}

}  // namespace eng
