/*
 * Plays the game by itself with weighted random input and reports what went wrong. run() picks
 * moves, the moves inject touches, keys, text or clock changes, and game time passes only through
 * frames(), which steps the engine, times the step and keeps the per-scene records. Moves find
 * their targets in the running scene's node tree and tap them through tapNode. goHome() checks
 * from time to time that the hub can still be reached, and goThrough() enters a play mode from
 * there. Failures gather in report_, and the first one makes run() stop choosing moves.
 */
#include "monkey/monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/render/renderer.h"
#include "engine/scenario.h"
#include "engine/scene.h"
#include "host/host.h"
#include "monkey/watchdog.h"

namespace monkey {
namespace {

using Clock = std::chrono::steady_clock;
// Simulated seconds per engine step. Deadlines are kept as frame counts, so every span in seconds
// is divided by this, and frame counts are multiplied by it for the report.
constexpr double kFrame = eng::kScenarioFrameSeconds;
// Compared with sceneName(), so it must equal what layerTypeName() gives for the hub. A mismatch
// would make goHome() fail every time.
constexpr const char* kHub = "MainMenu";
// The screens a full run must reach: the hub and every play mode.
const std::vector<std::string> kEveryScene = {"MainMenu", "PlayCollect", "PlayCraft",
                                              "PlayGem",  "PlayOut",     "PlayTower"};

// The hub's doors, by the tags of its buttons (hub/hub_tags.h): the forest, the mine, gem
// mining, gate defence, the tower, and the forge through its material choice.
struct Door {
  const char* name;
  int tag;
};
// The order matters: a tour goes through the doors from first to last, doorsTried_ stores indexes
// into this table, and goThrough() takes the last entry to be the forge, which needs extra taps.
// Add new doors before it.
constexpr Door kDoors[] = {{"forest", 0}, {"mine", 1},  {"gem mining", 2},
                           {"gate", 5},   {"tower", 6}, {"forge", 8}};
// Looked up only after the forge door has been tapped: the material may be tapped several times,
// then the other button starts the mode.
constexpr int kTagMaterial = 9, kTagGoForge = 4;
// The hub's two text boxes: a katana's rename (shelf, then rename) and the gift code (settings,
// then gift code).
constexpr int kTagKatana = 11, kTagRename = 17, kTagSettings = 30, kTagGiftCode = 26;
// In every play mode the button that leads back to the hub carries tag 0.
constexpr int kTagWayBack = 0;

// Texts a player might type or paste: plain, empty, the record separator, very long, other
// scripts, broken UTF-8, control bytes.
const std::vector<std::string> kTexts = {"Blade of dawn",
                                         "",
                                         "|",
                                         "a|b|c",
                                         std::string(200, 'x'),
                                         "刀 сталь ✓ Tiếng",
                                         "\xff\xfe",
                                         "\xe2\x82",
                                         "line\nbreak\ttab",
                                         "%s%d%n",
                                         "'; DROP TABLE store; --",
                                         "🗡️🔥",
                                         "GIFT2024",
                                         "   "};

// Besides feeding the trace, this text is the key by which untried() remembers what it pressed.
// Changing what goes into it changes which nodes count as the same. A negative tag is treated as
// no tag.
std::string describe(const eng::Node& n) {
  std::string s = n.typeName();
  if (!n.getName().empty()) s += " '" + eng::printableText(n.getName()) + "'";
  if (n.getTag() >= 0) s += " tag " + std::to_string(n.getTag());
  if (auto* b = dynamic_cast<const eng::Button*>(&n); b && !b->isEnabled()) s += " (disabled)";
  return s;
}

std::string pointText(eng::Vec2 p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", double(p.x), double(p.y));
  return buf;
}

}  // namespace

// All random choices draw from rng_, so the seed fixes the sequence of draws. Adding or reordering
// a draw anywhere changes every later choice for the same seed.
Monkey::Monkey(eng::Platform& platform, const MonkeyOptions& options)
    : platform_(platform), options_(options), rng_(options.seed) {
  // The numbers are relative weights, not percentages. They add up to 109 here, so "tap button" is
  // drawn about 34 times in 109. run() sums them itself, so a weight can change without touching
  // the others.
  moves_ = {
      {"tap button", 34, &Monkey::tapPressable}, {"tap named", 10, &Monkey::tapNamed},
      {"tap point", 10, &Monkey::tapPoint},      {"drag", 9, &Monkey::drag},
      {"back key", 6, &Monkey::backKey},         {"wait", 8, &Monkey::shortWait},
      {"long wait", 2, &Monkey::longWait},       {"clock jump", 2, &Monkey::jumpClock},
      {"network", 2, &Monkey::toggleNetwork},    {"type", 3, &Monkey::typeText},
      {"edit key", 2, &Monkey::editKey},         {"wheel", 2, &Monkey::wheel},
      {"strike key", 3, &Monkey::strikeKey},     {"background", 1, &Monkey::background},
      {"visit mode", 12, &Monkey::visitMode},    {"open text box", 3, &Monkey::openTextBox},
  };
  // A frame stuck ten times past the slow limit (and never under half a minute) is a hang.
  watchdog_ = std::make_unique<FrameWatchdog>(std::max(30.0, options.slowFrameSeconds * 10));
}

// Defined in this file because destroying the watchdog needs its complete type, which
// monkey/watchdog.h supplies.
Monkey::~Monkey() = default;

// --- time ---

void Monkey::frames(int count) {
  for (int i = 0; i < count; ++i) {
    // Read before the step, so a frame that switches scenes is still charged to the scene it
    // started in, and the watchdog is told that name too.
    const std::string scene = sceneName();
    watchdog_->begin(scene);
    // Real time, unlike kFrame: it measures how long the machine took over the step and the
    // drawing. The bookkeeping below is left out of the measure.
    const auto t0 = Clock::now();
    platform_.advance(kFrame);
    // Zero turns drawing off, and the test for it must come first because it also guards the
    // modulo. With drawEvery at 3, the frames numbered 0, 3, 6 and so on are drawn.
    if (options_.drawEvery > 0 && report_.frames % options_.drawEvery == 0) draw();
    const double spent = std::chrono::duration<double>(Clock::now() - t0).count();
    watchdog_->end();
    ++report_.frames;
    auto it = std::find_if(report_.secondsByScene.begin(), report_.secondsByScene.end(),
                           [&](const auto& e) { return e.first == scene; });
    if (it == report_.secondsByScene.end()) report_.secondsByScene.emplace_back(scene, kFrame);
    else it->second += kFrame;
    if (std::find(scenesSeen_.begin(), scenesSeen_.end(), scene) == scenesSeen_.end())
      scenesSeen_.push_back(scene);
    // A new scene sets two frame deadlines: one for its picture and one before which mayLeave()
    // holds the monkey there, 8 to 45 simulated seconds. If the scene changes again within 90
    // frames, shotAt_ is overwritten and the scene passed through gets no picture.
    if (scene != lastScene_) {
      lastScene_ = scene;
      shotAt_ = report_.frames + 90;  // once the transition is over
      leaveAllowedAt_ = report_.frames + long(uniform(8, 45) / kFrame);
    }
    if (report_.frames == shotAt_) shoot(scene);
    if (spent > report_.slowestFrameSeconds) {
      report_.slowestFrameSeconds = spent;
      report_.slowestFrameScene = scene;
    }
    // One long wait can hold many slow frames before run() looks at the failures again, so no more
    // slow frames are added once the list holds ten.
    if (spent > options_.slowFrameSeconds && report_.failures.size() < 10) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "a frame in %s took %.2f s (limit %.2f s) at %.2f s",
                    scene.c_str(), spent, options_.slowFrameSeconds,
                    double(report_.frames) * kFrame);
      report_.failures.push_back(buf);
      trace(std::string("SLOW ") + buf);
    }
  }
}

// The design size is copied from the director before each render, so the picture follows a change
// of visible size. A platform without a renderer simply skips drawing.
void Monkey::draw() {
  eng::Renderer* r = platform_.renderer();
  if (!r) return;
  r->designWidth = eng::director().getVisibleSize().width;
  r->designHeight = eng::director().getVisibleSize().height;
  eng::director().render(*r);
}

// Rounds to the nearest whole frame but always runs at least one, so a loop that waits keeps
// moving game time forward.
void Monkey::wait(double seconds) { frames(std::max(1, int(std::lround(seconds / kFrame)))); }

// Pictures are numbered in the order taken, as in "/0007-MainMenu.png", so they sort by time.
// After 500 of them, or with no directory set, the call does nothing.
void Monkey::shoot(const std::string& what) {
  if (options_.shotsDir.empty() || shots_ >= 500) return;
  char name[64];
  std::snprintf(name, sizeof name, "/%04d-%s.png", shots_++, what.c_str());
  platform_.screenshot(options_.shotsDir + name);
}

// --- what is on screen ---

std::string Monkey::sceneName() const {
  eng::Scene* scene = eng::director().getRunningScene();
  return scene ? scene->layerTypeName() : "(no scene)";
}

// Keeps the topmost-first order of the walk, on which pressableWithTag() and focusTextBox() rely
// when they take the first match. The list is a snapshot: a tap or a wait can change the scene, so
// callers ask again afterwards.
std::vector<eng::NodePtr> Monkey::pressables() const {
  std::vector<eng::NodePtr> out;
  eng::Scene* scene = eng::director().getRunningScene();
  if (!scene) return out;
  for (auto& n : eng::nodesTopMostFirst(*scene))
    if (n->takesTouches()) out.push_back(n);
  return out;
}

// The complement of pressables(): nodes that take no touches themselves but carry a name or a tag.
// Tapping them checks that touches on labels and decorations do no harm.
std::vector<eng::NodePtr> Monkey::namedTargets() const {
  std::vector<eng::NodePtr> out;
  eng::Scene* scene = eng::director().getRunningScene();
  if (!scene) return out;
  for (auto& n : eng::nodesTopMostFirst(*scene))
    if (!n->takesTouches() && (!n->getName().empty() || n->getTag() >= 0)) out.push_back(n);
  return out;
}

// Prefers a match that a tap would reach; failing that it returns the topmost covered one, and
// null only if there is no match. A non-null result may therefore be covered, so callers that care
// ask reachable() as well. With onLayer set, only direct children of the scene's first child
// count, which keeps out buttons inside panels that use the same tag number.
eng::NodePtr Monkey::pressableWithTag(int tag, bool onLayer) const {
  eng::Scene* scene = eng::director().getRunningScene();
  const eng::Node* layer = scene && scene->getChildrenCount() ? scene->getChildren().front().get()
                                                              : nullptr;
  eng::NodePtr covered;
  for (auto& n : pressables()) {
    if (n->getTag() != tag || (onLayer && n->getParent() != layer)) continue;
    if (reachable(n)) return n;
    if (!covered) covered = n;
  }
  return covered;
}

// Tests the same clamped centre point that tapNode() will press. The first touch-taking node hit
// there, going from the top down, must be this one; anything else above it means the tap would go
// elsewhere.
bool Monkey::reachable(const eng::NodePtr& node) const {
  eng::Scene* scene = eng::director().getRunningScene();
  if (!scene) return false;
  const eng::Vec2 p = onScreen(node->getWorldCenter());
  for (auto& n : eng::nodesTopMostFirst(*scene, p))
    if (n->takesTouches() && n->hitTest(p)) return n == node;
  return false;
}

// One time in seven the choice ignores reachability, so covered buttons get tapped too. Otherwise
// the list is shuffled and the first reachable node wins. Each test walks the scene, so at most 40
// are tried before settling for whatever came first.
eng::NodePtr Monkey::pickPressable(std::vector<eng::NodePtr> from) {
  if (from.empty()) return nullptr;
  if (between(0, 6) == 0) return pick(from);
  eng::shuffle(rng_, from.begin(), from.end());
  for (size_t i = 0; i < from.size() && i < 40; ++i)
    if (reachable(from[i])) return from[i];
  return from.front();
}

// One time in ten each axis takes its low, middle or high value, which gives nine possible points,
// the centre among them.
eng::Vec2 Monkey::randomPoint() {
  const eng::Size s = eng::director().getVisibleSize();
  // Now and then exactly on an edge or a corner.
  if (between(0, 9) == 0)
    return {float(pick(std::vector<double>{0, s.width / 2, s.width})),
            float(pick(std::vector<double>{0, s.height / 2, s.height}))};
  return {float(uniform(0, s.width)), float(uniform(0, s.height))};
}

// Pulls a point to the nearest place inside the visible area, so (-12, 300) becomes (0, 300).
// Nodes scrolled partly out of view can still be pressed at the edge.
eng::Vec2 Monkey::onScreen(eng::Vec2 p) const {
  const eng::Size s = eng::director().getVisibleSize();
  return {std::clamp(p.x, 0.0f, s.width), std::clamp(p.y, 0.0f, s.height)};
}

// --- input ---

void Monkey::count(const char* kind) {
  // Moves call this after their fallback check, so a move that turns into another is counted once,
  // under the kind really played. Taps made by goHome() and goThrough() are not counted here.
  // Kinds stay in the order they first occurred, which is the order of the summary.
  ++report_.inputs;
  auto it = std::find_if(report_.inputsByKind.begin(), report_.inputsByKind.end(),
                         [&](const auto& e) { return e.first == kind; });
  if (it == report_.inputsByKind.end()) report_.inputsByKind.emplace_back(kind, 1);
  else ++it->second;
}

void Monkey::trace(const std::string& what) {
  if (!options_.trace) return;
  std::printf("%9.2f  %-12s %s\n", double(report_.frames) * kFrame, sceneName().c_str(),
              what.c_str());
}

// With holdFrames at 0 no frame runs between press and release, so the game gets both before its
// next step.
void Monkey::touchAt(eng::Vec2 p, int holdFrames) {
  platform_.injectTouch(eng::TouchPhase::Began, p);
  frames(holdFrames);
  platform_.injectTouch(eng::TouchPhase::Ended, p);
}

void Monkey::tapNode(const eng::NodePtr& node, const char* why) {
  const eng::Vec2 p = onScreen(node->getWorldCenter());
  // Mostly quick taps; sometimes a long press.
  const int hold = between(0, 7) == 0 ? between(20, 90) : between(0, 4);
  // The text is put together before the touch, because the tap may rebuild the scene and
  // reachable() would then answer for a different screen. Only nodes that take touches can be
  // marked covered.
  trace(std::string(why) + " " + describe(*node) +
        (!node->takesTouches() || reachable(node) ? "" : " (covered)") + " at " + pointText(p) +
        (hold > 10 ? " held " + std::to_string(hold) + " frames" : ""));
  touchAt(p, hold);
}

// --- the moves ---

bool Monkey::mayLeave() const { return sceneName() == kHub || report_.frames >= leaveAllowedAt_; }

// The hub is excluded because tag 0 there is the forest door, not a way out.
bool Monkey::isWayBack(const eng::Node& n) const {
  return sceneName() != kHub && n.getTag() == kTagWayBack;
}

// Until leaving is allowed, the way back is taken out of the candidates. If nothing is left, a
// random point is tapped instead, so the move still makes an input.
void Monkey::tapPressable() {
  auto targets = pressables();
  if (!mayLeave()) std::erase_if(targets, [&](const eng::NodePtr& n) { return isWayBack(*n); });
  if (targets.empty()) return tapPoint();
  count("tap button");
  tapNode(pickPressable(std::move(targets)), "tap");
}

void Monkey::tapNamed() {
  auto targets = namedTargets();
  if (targets.empty()) return tapPoint();
  count("tap named");
  tapNode(pick(targets), "tap");
}

void Monkey::tapPoint() {
  count("tap point");
  const eng::Vec2 p = randomPoint();
  trace("tap at " + pointText(p));
  touchAt(p, between(0, 3));
}

// Half the time the drag starts on a pressable, if there is one, so that buttons and sliders feel
// a finger sliding off them.
void Monkey::drag() {
  count("drag");
  eng::Vec2 from = randomPoint();
  auto targets = pressables();
  if (!targets.empty() && between(0, 1) == 0) from = onScreen(pick(targets)->getWorldCenter());
  // The mouse may leave the window while the button is held.
  const eng::Size s = eng::director().getVisibleSize();
  eng::Vec2 to = between(0, 7) == 0 ? eng::Vec2{float(uniform(-40, s.width + 40)),
                                                float(uniform(-40, s.height + 40))}
                                    : randomPoint();
  const int steps = between(2, 60);
  const bool cancelled = between(0, 19) == 0;  // the window loses focus mid-drag
  trace("drag " + pointText(from) + " to " + pointText(to) + " over " + std::to_string(steps) +
        " frames" + (cancelled ? ", cancelled" : ""));
  platform_.injectTouch(eng::TouchPhase::Began, from);
  // A frame runs before each step. With 4 steps the finger is seen at 0.25, 0.5, 0.75 and 1 of the
  // way, so the last move already lies on the end point where the touch is then released.
  for (int i = 1; i <= steps; ++i) {
    frames(1);
    const float f = float(i) / float(steps);
    platform_.injectTouch(eng::TouchPhase::Moved, from + (to - from) * f);
  }
  platform_.injectTouch(cancelled ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, to);
}

void Monkey::backKey() {
  if (!mayLeave()) return tapNamed();
  count("back key");
  trace("back key");
  platform_.injectBackKey();
}

void Monkey::shortWait() {
  count("wait");
  const double s = uniform(0.2, 4);
  trace("wait " + std::to_string(s).substr(0, 4) + " s");
  wait(s);
}

void Monkey::longWait() {
  count("long wait");
  const double s = uniform(10, 45);
  trace("wait " + std::to_string(int(s)) + " s");
  wait(s);
}

// Moves only the wall clock; no frames run, so the report's simulated time stays as it was. Of the
// ten kinds, 0 goes back a day, 1 to 5 go ahead 1 to 30 hours, and 6 to 9 go ahead 1 to 10 days.
void Monkey::jumpClock() {
  count("clock jump");
  // Hours or days ahead; rarely the device's clock set back a day.
  const int kind = between(0, 9);
  const int64_t seconds = kind == 0  ? -86400
                          : kind < 6 ? int64_t(between(1, 30)) * 3600
                                     : int64_t(between(1, 10)) * 86400;
  trace("clock advance " + std::to_string(seconds));
  eng::advanceWallClock(seconds);
}

void Monkey::toggleNetwork() {
  count("network");
  online_ = !online_;
  trace(std::string("network ") + (online_ ? "on" : "off"));
  host::setConnectivityOverride(online_);
}

bool Monkey::textBoxShown() const {
  for (auto& n : pressables())
    if (dynamic_cast<eng::EditBox*>(n.get()) && reachable(n)) return true;
  return false;
}

// Focus already held is kept. Otherwise only the topmost reachable box is tapped, and the engine
// is asked again, since a tap need not give focus. On false the callers play tapPressable()
// instead.
bool Monkey::focusTextBox() {
  if (eng::input().hasTextFocus()) return true;
  // A player taps the box before typing.
  for (auto& n : pressables()) {
    if (!dynamic_cast<eng::EditBox*>(n.get()) || !reachable(n)) continue;
    tapNode(n, "tap text box");
    return eng::input().hasTextFocus();
  }
  return false;
}

void Monkey::typeText() {
  if (!focusTextBox()) return tapPressable();
  count("type");
  const std::string text = pick(kTexts);
  trace("type \"" + eng::printableText(text) + "\"");
  platform_.injectText(text);
}

void Monkey::editKey() {
  if (!focusTextBox()) return tapPressable();
  count("edit key");
  const auto key = pick(std::vector<eng::EditKey>{eng::EditKey::Backspace, eng::EditKey::Delete,
                                                  eng::EditKey::Left, eng::EditKey::Right,
                                                  eng::EditKey::Home, eng::EditKey::End,
                                                  eng::EditKey::Enter, eng::EditKey::Escape});
  trace("edit key " + std::to_string(int(key)));
  eng::input().editKey(key);
}

void Monkey::wheel() {
  count("wheel");
  const eng::Vec2 p = randomPoint();
  const float dy = float(pick(std::vector<int>{-3, -1, 1, 3, 12}));
  trace("wheel " + std::to_string(int(dy)) + " at " + pointText(p));
  platform_.injectWheel(p, dy);
}

void Monkey::strikeKey() {
  count("strike key");
  const int key = between(0, 1) ? eng::kKeySpace : eng::kKeyEnter;
  trace(key == eng::kKeySpace ? "space" : "enter");
  // Zero to three frames pass between press and release, so a stroke can also begin and end within
  // one step.
  eng::input().keyPressed(key);
  frames(between(0, 3));
  eng::input().keyReleased(key);
}

// Frames keep being stepped between the two calls, so the game is driven while it believes itself
// in the background. Each departure is paired with a return before the move ends.
void Monkey::background() {
  count("background");
  const double away = uniform(0.5, 5);
  trace("to the background for " + std::to_string(away).substr(0, 4) + " s");
  platform_.enterBackground();
  wait(away);
  platform_.enterForeground();
}

// Works only from a settled hub; anywhere else it becomes a button tap.
void Monkey::visitMode() {
  if (sceneName() != kHub || eng::director().isInTransition()) return tapPressable();
  count("visit mode");
  // Doors not yet gone through come first.
  std::vector<size_t> fresh;
  for (size_t i = 0; i < std::size(kDoors); ++i)
    if (std::find(doorsTried_.begin(), doorsTried_.end(), i) == doorsTried_.end())
      fresh.push_back(i);
  // Once every door has been used the record is emptied and a new cycle starts. goThrough() does
  // the recording, so doors opened by a tour count here as well.
  if (fresh.empty()) {
    doorsTried_.clear();
    for (size_t i = 0; i < std::size(kDoors); ++i) fresh.push_back(i);
  }
  goThrough(pick(fresh));
}

void Monkey::openTextBox() {
  if (sceneName() != kHub || eng::director().isInTransition()) return tapPressable();
  count("open text box");
  const bool rename = between(0, 1) == 0;
  trace(rename ? "rename a katana" : "enter a gift code");
  // The second button is looked up only after the first was tapped and half a second has passed,
  // because the first tap is what brings it up. If either is absent or covered, the move ends
  // there.
  for (int tag : rename ? std::vector<int>{kTagKatana, kTagRename}
                        : std::vector<int>{kTagSettings, kTagGiftCode}) {
    auto button = pressableWithTag(tag);
    if (!button || !reachable(button)) return trace("not there");
    tapNode(button, "tap");
    wait(0.5);
  }
}

// Both callers make sure beforehand that the hub is running and no transition is under way. The
// door is marked as tried at once, even if it then turns out not to be visible.
void Monkey::goThrough(size_t doorIndex) {
  doorsTried_.push_back(doorIndex);
  const Door& door = kDoors[doorIndex];
  trace(std::string("visit the ") + door.name);
  // Panels open over the doors close first.
  for (int i = 0; i < 3; ++i) {
    platform_.injectBackKey();
    wait(0.3);
  }
  auto button = pressableWithTag(door.tag, true);
  // A panel that the back key leaves open (a reward, the quests) is answered first.
  for (int tries = 0; button && !reachable(button) && tries < 4; ++tries) {
    // The panel's own buttons rather than its backdrop, which fills the screen.
    std::vector<eng::NodePtr> open, small;
    const eng::Size screen = eng::director().getVisibleSize();
    for (auto& n : pressables()) {
      if (!reachable(n)) continue;
      open.push_back(n);
      const eng::Rect box = n->getBoundingBox();
      // Small means under a quarter of the screen's area: on a 1000 by 600 screen, below 150000.
      // If no reachable node is that small, every reachable one stays a candidate, the backdrop
      // included.
      if (box.size.width * box.size.height < screen.width * screen.height / 4) small.push_back(n);
    }
    if (!small.empty()) open = small;
    if (open.empty()) break;
    tapNode(pick(open), "tap to clear the way");
    wait(0.5);
    button = pressableWithTag(door.tag, true);
  }
  if (!button) return trace("no door visible");
  // A door still covered after four tries is pictured and tapped anyway, so the run goes on and
  // the trace shows what lay over it.
  if (!reachable(button)) shoot("door-covered");
  tapNode(button, "tap door");
  if (door.tag != kDoors[std::size(kDoors) - 1].tag) return wait(1.5);
  // The forge: a few units of whatever is offered, then go.
  wait(0.6);
  // The button is looked up anew for each unit, since a tap may change the panel. Fewer units are
  // put in if it disappears.
  for (int i = between(1, 5); i > 0; --i)
    if (auto unit = pressableWithTag(kTagMaterial)) tapNode(unit, "tap material");
  if (auto go = pressableWithTag(kTagGoForge)) tapNode(go, "tap go");
  wait(1);
}

// --- going home ---

eng::NodePtr Monkey::untried(std::vector<std::string>& tried) {
  // What was pressed is remembered by description rather than by pointer, so a button recreated
  // between rounds still counts as tried. Two nodes with equal descriptions count as one. When
  // everything reachable has been tried, the memory is cleared and the turn starts over; null
  // means nothing on screen can be pressed.
  std::vector<eng::NodePtr> open, fresh;
  for (auto& n : pressables())
    if (reachable(n)) open.push_back(n);
  if (open.empty()) return nullptr;
  for (auto& n : open)
    if (std::find(tried.begin(), tried.end(), describe(*n)) == tried.end()) fresh.push_back(n);
  if (fresh.empty()) {
    tried.clear();
    fresh = open;
  }
  eng::NodePtr chosen = pick(fresh);
  tried.push_back(describe(*chosen));
  return chosen;
}

bool Monkey::goHome() {
  ++report_.homings;
  const long start = report_.frames;
  std::vector<std::string> tried;  // what this way home has pressed, so each is tried in turn
  trace("going home");
  for (int round = 0;; ++round) {
    const double took = double(report_.frames - start) * kFrame;
    // Tested before the time limit, so arriving during the last wait still counts as home. It also
    // keeps the way-back tag from being pressed on the hub, where it belongs to a door.
    if (sceneName() == kHub && !eng::director().isInTransition()) {
      report_.longestHomingSeconds = std::max(report_.longestHomingSeconds, took);
      trace("home after " + std::to_string(took).substr(0, 5) + " s");
      return true;
    }
    if (took > options_.homeWithinSeconds) break;
    if (eng::director().isInTransition()) {
      wait(0.25);
      continue;
    }
    // In turn: the mode's own way back when a tap reaches it, the back key, whatever else the
    // screen offers (a pause panel, a result to keep, a help page to close), each in turn.
    auto back = pressableWithTag(kTagWayBack);
    auto* button = dynamic_cast<eng::Button*>(back.get());
    // With the way back reachable, even rounds press it, rounds 1, 5, 9 send the back key, and
    // rounds 3, 7, 11 try something else. Without it, even rounds also try something else. Rounds
    // spent waiting for a transition advance the number too.
    if (back && reachable(back) && (!button || button->isEnabled()) && round % 2 == 0) {
      tapNode(back, "tap way back");
    } else if (round % 4 == 1) {
      trace("back key");
      platform_.injectBackKey();
    } else if (auto next = untried(tried); next) {
      tapNode(next, "tap");
    } else {
      // Reached only when nothing on screen can be pressed; a tap anywhere may still dismiss what
      // is showing.
      const eng::Vec2 p = randomPoint();
      trace("tap at " + pointText(p));
      touchAt(p, 1);
    }
    wait(1.2);
  }
  char buf[160];
  std::snprintf(buf, sizeof buf, "no way back to the hub from %s within %.0f s (at %.2f s)",
                sceneName().c_str(), options_.homeWithinSeconds, double(report_.frames) * kFrame);
  report_.failures.push_back(buf);
  trace(std::string("FAIL ") + buf);
  return false;
}

MonkeyReport Monkey::run() {
  int total = 0;
  for (const Move& m : moves_) total += m.weight;
  const long end = long(options_.minutes * 60 / kFrame);
  // The loading scene hands over to the hub by itself.
  wait(3);
  // The first check that the hub can be reached falls 40 to 80 simulated seconds from now; each
  // later one is drawn again after the hub was reached.
  long nextHome = report_.frames + long(uniform(40, 80) / kFrame);
  // A tour gives every door an equal share of the run, starting from the hub.
  const long slice = (end - report_.frames) / long(std::size(kDoors));
  long nextSlice = report_.frames;
  size_t sliceDoor = 0;
  const bool touring = options_.requireEveryScene;
  // A tour runs on past its minutes until every door had its turn.
  while ((report_.frames < end || (touring && sliceDoor < std::size(kDoors))) &&
         report_.failures.empty()) {
    if (touring && report_.frames >= nextSlice && sliceDoor < std::size(kDoors)) {
      if (!goHome()) break;
      goThrough(sliceDoor++);
      nextSlice = report_.frames + slice;
      // Leaves the newly entered mode at least 20 simulated seconds before a regular homing may
      // pull the monkey out.
      nextHome = std::max(nextHome, report_.frames + long(20 / kFrame));
      continue;
    }
    if (report_.frames >= nextHome) {
      if (!goHome()) break;
      nextHome = report_.frames + long(uniform(40, 80) / kFrame);
      continue;
    }
    // A text box on screen draws the fingers to the keyboard.
    if (textBoxShown() && between(0, 9) < 4) {
      if (between(0, 2)) typeText();
      else editKey();
      frames(between(1, 25));
      continue;
    }
    // Walks the weights, subtracting each until the draw falls inside one. A draw of 50 passes
    // "tap button" (34, leaving 16) and "tap named" (10, leaving 6), and lands in "tap point".
    int draw = between(0, total - 1);
    for (const Move& m : moves_) {
      if (draw < m.weight) {
        (this->*m.play)();
        break;
      }
      draw -= m.weight;
    }
    frames(between(1, 25));  // a player's pause between two inputs
  }
  // A run without failures must also end at the hub. Missing scenes are reported only if that
  // worked too, so an earlier failure is not buried under scenes the cut-short run had no time
  // for.
  if (report_.failures.empty()) goHome();
  if (options_.requireEveryScene && report_.failures.empty()) {
    for (const auto& s : kEveryScene)
      if (std::find(scenesSeen_.begin(), scenesSeen_.end(), s) == scenesSeen_.end())
        report_.failures.push_back("the run never reached " + s);
  }
  return report_;
}

// Game time is given as simulated and frame cost as real seconds. The closing "passed" line
// appears only when there are no failures; otherwise each failure gets its own line.
std::string summaryText(const MonkeyReport& r) {
  std::ostringstream out;
  char buf[200];
  std::snprintf(buf, sizeof buf, "monkey: %ld inputs over %.1f simulated minutes (%ld frames)\n",
                r.inputs, double(r.frames) * kFrame / 60, r.frames);
  out << buf << "  inputs:";
  for (const auto& [kind, n] : r.inputsByKind) out << " " << kind << " " << n << ",";
  out << "\n  scenes (simulated s):";
  for (const auto& [scene, s] : r.secondsByScene) {
    std::snprintf(buf, sizeof buf, " %s %.0f,", scene.c_str(), s);
    out << buf;
  }
  std::snprintf(buf, sizeof buf,
                "\n  slowest frame %.3f s (real) in %s; %d ways home, the longest %.1f s\n",
                r.slowestFrameSeconds, r.slowestFrameScene.c_str(), r.homings,
                r.longestHomingSeconds);
  out << buf;
  for (const auto& f : r.failures) out << "monkey: FAIL " << f << "\n";
  if (r.failures.empty()) out << "monkey: passed\n";
  return out.str();
}

}  // namespace monkey
