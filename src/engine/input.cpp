/*
 * Routes one finger, the wheel, keys and text to the running scene. A touch goes either to one
 * node, whose ancestors may take it over, or, when no node is hit, to the scene listeners that
 * claim it; the choice made in touchBegan holds until the touch ends or is cancelled. State lives
 * in a lazily created Impl. Callbacks may change that state or the scene, so the code works on
 * copies of targets, listeners and functions while it calls out.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace eng {

namespace {

// Walks the drawing order backwards: children above the node, the node, then those below it.
// Children with z -1, 0 and 2 come out as 2, 0, the node, -1. A null point turns the clipping test
// off.
void collectTopMost(const NodePtr& n, std::vector<NodePtr>& out, const Vec2* at) {
  if (!n->isVisible()) return;
  const auto& kids = n->getChildren();  // drawing order: z < 0 below the node, the rest above
  bool descend = !at || n->clipsHit(*at);
  size_t firstAbove = 0;
  while (firstAbove < kids.size() && kids[firstAbove]->getLocalZOrder() < 0) ++firstAbove;
  if (descend)
    for (size_t i = kids.size(); i > firstAbove; --i) collectTopMost(kids[i - 1], out, at);
  // A node whose clip excludes the point is still listed itself; only its descendants are left
  // out.
  out.push_back(n);
  if (descend)
    for (size_t i = firstAbove; i > 0; --i) collectTopMost(kids[i - 1], out, at);
}

// The ancestors of a node, nearest first, held alive for the duration of a dispatch.
std::vector<NodePtr> ancestorsOf(Node& n) {
  std::vector<NodePtr> out;
  for (Node* p = n.getParent(); p; p = p->getParent()) out.push_back(p->shared_from_this());
  return out;
}

}  // namespace

std::vector<NodePtr> nodesTopMostFirst(Node& root) {
  std::vector<NodePtr> out;
  collectTopMost(root.shared_from_this(), out, nullptr);
  return out;
}

std::vector<NodePtr> nodesTopMostFirst(Node& root, Vec2 at) {
  std::vector<NodePtr> out;
  collectTopMost(root.shared_from_this(), out, &at);
  return out;
}

// A touch has either a target or claimers, not both.
struct Input::Impl {
  bool active = false;
  Touch touch;
  NodePtr target;                          // a node that took the touch
  std::vector<TouchListenerPtr> claimers;  // or the scene listeners that claimed it
  std::weak_ptr<Scene> scene;              // the scene the touch began in

  std::weak_ptr<TextInputTarget> focus;
  std::function<void(bool)> focusListener;
  std::optional<Vec2> pointer;
  bool touchScreen = false;
  float eventTime = 0;

  void clearTouch() {
    active = false;
    target.reset();
    claimers.clear();
  }
};

Input& input() {
  // Never destroyed, like the director: a text box destroyed at exit may still clear its focus.
  static Input* in = new Input();
  return *in;
}

// Changing calls create the state on first use; the const queries test impl_ instead and answer
// with defaults.
Input::Impl& Input::impl() {
  if (!impl_) impl_ = std::make_shared<Impl>();
  return *impl_;
}

bool Input::touchActive() const { return impl_ && impl_->active; }

void Input::setEventTime(float secondsAfterFrame) {
  // A negative, infinite or NaN time becomes 0.
  impl().eventTime = std::isfinite(secondsAfterFrame) ? std::max(0.0f, secondsAfterFrame) : 0.0f;
}

float Input::eventTime() const { return impl_ ? impl_->eventTime : 0.0f; }

namespace {
// The node a touch at this point goes to: the top-most that takes touches and is hit.
NodePtr touchTargetIn(const std::vector<NodePtr>& order, Vec2 design) {
  for (auto& n : order)
    if (n->takesTouches() && n->hitTest(design)) return n;
  return nullptr;
}
}  // namespace

void Input::touchBegan(Vec2 design) {
  Impl& s = impl();
  // Runs before the checks below, so the old touch is cancelled even when the new one is then
  // ignored.
  if (s.active) touchCancelled();
  Director& d = director();
  ScenePtr scene = d.runningScene();
  if (!scene || d.isInTransition() || d.isPaused()) return;
  BusyScope busy;

  s.touch = {design, design, design, s.eventTime};
  s.scene = scene;
  // One snapshot serves both the search for a target and the ranking of listeners.
  auto order = nodesTopMostFirst(*scene, design);
  // With no target, or one that takes no text, the cast below gives null, so editing ends before
  // any touch callback runs.
  NodePtr target = touchTargetIn(order, design);
  // A touch anywhere but on the focused text box ends its editing.
  if (auto f = s.focus.lock(); f && dynamic_cast<TextInputTarget*>(target.get()) != f.get())
    clearTextFocus();
  if (target) {
    s.active = true;
    s.target = target;
    // Ancestors see the touch first; one may take it before the target hears of it.
    for (auto& a : ancestorsOf(*target)) {
      // The nearest ancestor that accepts becomes the target and gets Began through onTouch as
      // well; those farther out are not asked.
      if (a->interceptTouch(TouchPhase::Began, s.touch)) {
        s.target = a;
        break;
      }
    }
    // The local copy keeps the node alive if its callback clears the touch.
    NodePtr t = s.target;
    t->onTouch(TouchPhase::Began, s.touch);
    return;
  }

  // No node took it: the scene's listeners, ordered by their owners, top-most first.
  std::unordered_map<const Node*, size_t> rank;
  // A rank is a position in the touch order, so 0 is the top-most node.
  for (size_t i = 0; i < order.size(); ++i) rank.emplace(order[i].get(), i);
  struct Entry {
    TouchListenerPtr l;
    size_t rank;
    NodePtr owner;
  };
  // Gathered before any call, so callbacks may add or remove listeners without disturbing the
  // loop.
  std::vector<Entry> entries;
  for (auto& l : scene->touchListeners()) {
    NodePtr owner = l->owner.lock();
    if (!owner) continue;
    auto it = rank.find(owner.get());
    if (it == rank.end()) continue;  // not in this scene, or hidden
    entries.push_back({l, it->second, owner});
  }
  // Stable, so listeners of the same owner keep the scene's order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
  for (auto& e : entries) {
    if (!e.l->began) continue;
    auto began = e.l->began;  // the call may remove the listener
    if (began(s.touch)) {
      s.active = true;
      s.claimers.push_back(e.l);
      // Without swallow, listeners further down may claim the same touch too. If the first of
      // three declines and the second claims and swallows, the third is never asked.
      if (e.l->swallow) break;
    }
  }
}

void Input::touchMoved(Vec2 design) {
  Impl& s = impl();
  if (!s.active) return;
  BusyScope busy;
  s.touch.previousLocation = s.touch.location;
  s.touch.location = design;
  s.touch.time = s.eventTime;
  if (s.target) {
    NodePtr t = s.target;
    for (auto& a : ancestorsOf(*t)) {
      if (a->interceptTouch(TouchPhase::Moved, s.touch)) {
        // The ancestor takes over from here: the old target gets Cancelled, and later moves go to
        // the ancestor. It sees this move only through interceptTouch.
        s.target = a;
        t->onTouch(TouchPhase::Cancelled, s.touch);
        return;
      }
    }
    t->onTouch(TouchPhase::Moved, s.touch);
    return;
  }
  // A callback may cancel the touch, which empties the stored list.
  auto claimers = s.claimers;
  for (auto& l : claimers)
    if (l->moved) {
      auto fn = l->moved;
      fn(s.touch);
    }
}

void Input::touchEnded(Vec2 design) {
  Impl& s = impl();
  if (!s.active) return;
  BusyScope busy;
  s.touch.previousLocation = s.touch.location;
  s.touch.location = design;
  s.touch.time = s.eventTime;
  Touch touch = s.touch;
  NodePtr t = s.target;
  auto claimers = s.claimers;
  s.clearTouch();  // callbacks may start the next touch
  if (t) {
    // The answers are ignored: ancestors are told of the end but can no longer take the touch.
    for (auto& a : ancestorsOf(*t)) a->interceptTouch(TouchPhase::Ended, touch);
    t->onTouch(TouchPhase::Ended, touch);
    return;
  }
  for (auto& l : claimers)
    if (l->ended) {
      auto fn = l->ended;
      fn(touch);
    }
}

void Input::touchCancelled() {
  Impl& s = impl();
  if (!s.active) return;
  BusyScope busy;
  // The finger's last known location and time are reported, since a cancel brings none of its own.
  Touch touch = s.touch;
  NodePtr t = s.target;
  auto claimers = s.claimers;
  s.clearTouch();
  if (t) {
    for (auto& a : ancestorsOf(*t)) a->interceptTouch(TouchPhase::Cancelled, touch);
    t->onTouch(TouchPhase::Cancelled, touch);
    return;
  }
  for (auto& l : claimers)
    if (l->cancelled) {
      auto fn = l->cancelled;
      fn(touch);
    }
}

void Input::cancelActiveTouch() { touchCancelled(); }

namespace {

// Hands a key to one of the running scene's key callbacks, at a safe point for scene changes.
void deliverKey(int keyCode, const std::function<void(int)>& (Scene::*callback)() const) {
  Director& d = director();
  ScenePtr scene = d.runningScene();
  if (!scene || d.isInTransition() || d.isPaused()) return;
  // Copied, so the callback may replace itself on the scene while it runs.
  auto fn = ((*scene).*callback)();
  if (!fn) return;
  BusyScope busy;
  fn(keyCode);
}

}  // namespace

void Input::keyReleased(int keyCode) { deliverKey(keyCode, &Scene::keyReleasedCallback); }

void Input::keyPressed(int keyCode) { deliverKey(keyCode, &Scene::keyPressedCallback); }

void Input::wheel(Vec2 design, float dy) {
  Director& d = director();
  ScenePtr scene = d.runningScene();
  if (!scene || d.isInTransition() || d.isPaused()) return;
  BusyScope busy;
  // A node that declines the wheel lets it fall to the next one under the point.
  for (auto& n : nodesTopMostFirst(*scene, design))
    if (n->hitTest(design) && n->onWheel(design, dy)) return;
}

void Input::setPointer(std::optional<Vec2> design) { impl().pointer = design; }

std::optional<Vec2> Input::pointer() const { return impl_ ? impl_->pointer : std::nullopt; }

void Input::setTouchScreen(bool touch) { impl().touchScreen = touch; }

bool Input::isTouchScreen() const { return impl_ && impl_->touchScreen; }

NodePtr Input::touchTargetAt(Vec2 design) const {
  Director& d = director();
  ScenePtr scene = d.runningScene();
  // Unlike touchBegan, this lookup still answers while the director is paused.
  if (!scene || d.isInTransition()) return nullptr;
  return touchTargetIn(nodesTopMostFirst(*scene, design), design);
}

NodePtr Input::pressableAt(Vec2 design) const {
  NodePtr target = touchTargetAt(design);
  return target && target->isPressable() ? target : nullptr;
}

void Input::setTextFocus(std::weak_ptr<TextInputTarget> target) {
  Impl& s = impl();
  auto old = s.focus.lock();
  auto now = target.lock();
  // Setting the current target again tells nobody.
  if (old == now) return;
  // Stored before the calls below, so the old target already sees the new focus from onFocusLost.
  s.focus = now;
  BusyScope busy;
  if (old) old->onFocusLost();
  // Also called with true when focus passes straight from one target to another.
  if (s.focusListener) s.focusListener(now != nullptr);
}

void Input::clearTextFocus() { setTextFocus({}); }

bool Input::hasTextFocus() const { return impl_ && !impl_->focus.expired(); }

bool Input::isTextFocus(const TextInputTarget* target) const {
  // Without the null check, a null target would match when nothing has focus.
  if (!impl_ || !target) return false;
  auto f = impl_->focus.lock();
  return f.get() == target;
}

void Input::textInput(const std::string& utf8) {
  // The locked pointer keeps the target alive through the call, even if it gives up its focus
  // there.
  auto f = impl().focus.lock();
  if (!f) return;
  BusyScope busy;
  f->onTextInput(utf8);
}

void Input::textEditing(const std::string& composition, int cursor) {
  auto f = impl().focus.lock();
  if (!f) return;
  BusyScope busy;
  f->onTextEditing(composition, cursor);
}

void Input::editKey(EditKey key) {
  auto f = impl().focus.lock();
  if (!f) return;
  BusyScope busy;
  f->onEditKey(key);
}

void Input::setTextFocusListener(std::function<void(bool)> listener) {
  impl().focusListener = std::move(listener);
}

// The focus listener and the touch-screen flag survive a reset.
void Input::reset() {
  Impl& s = impl();
  s.clearTouch();
  s.focus.reset();
  s.pointer.reset();
  s.eventTime = 0;
}

}  // namespace eng
