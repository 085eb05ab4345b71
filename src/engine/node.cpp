#include "engine/node.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace eng {

namespace {
// Insertion rank shared by all nodes, so siblings with equal z keep the order they were added in.
uint64_t gNextArrival = 1;
// Goes up when a child is added or detached or a parented node changes z, so two equal readings
// mean the same tree and order.
uint64_t gTreeGeneration = 0;
// Slack for the due test in stepTimers: summed float steps may end a hair short of the due time
// and would otherwise cost a whole extra frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// One scheduled callback. Clearing `alive` cancels it at once, even while its entry has to stay in
// the list; `serial` records the director step it was made in, so that it does not fire within
// that step.
struct Node::Timer {
  std::string key;
  std::function<void(float)> fn;
  double interval = 0;
  double delay = 0;  // first call after this when useDelay
  bool useDelay = false;
  bool once = false;
  bool alive = true;
  double elapsed = 0;
  uint64_t serial = 0;
};

NodePtr Node::create() { return std::make_shared<Node>(); }

uint64_t Node::treeGeneration() { return gTreeGeneration; }

namespace {
std::atomic<size_t> liveNodes{0};
}  // namespace

size_t Node::liveCount() { return liveNodes.load(std::memory_order_relaxed); }

Node::Node() { liveNodes.fetch_add(1, std::memory_order_relaxed); }

Node::~Node() {
  liveNodes.fetch_sub(1, std::memory_order_relaxed);
  // Children someone else still holds must not point back at us.
  for (auto& c : children_) {
    if (c->parent_ == this) c->parent_ = nullptr;
    else if (c->staleIn_ == this) c->staleIn_ = nullptr;
  }
  for (auto& a : actions_) a.action->stop();
}

void Node::setLocalZOrder(int z) {
  if (z_ == z) return;
  z_ = z;
  // Without a parent there is nothing to re-sort; the stored z is used by the addChild that takes
  // no z.
  if (parent_) {
    parent_->childrenDirty_ = true;
    ++gTreeGeneration;
  }
}

uint8_t Node::getDisplayedOpacity() const {
  unsigned o = opacity_;
  // Climbs until a parent does not cascade; ancestors above that one no longer count. Each level
  // rounds down: 128 under a parent of 128 gives 128 * 128 / 255 = 64.
  for (const Node* n = this; n->parent_ && n->parent_->cascadeOpacity_; n = n->parent_)
    o = o * n->parent_->opacity_ / 255;
  return static_cast<uint8_t>(o);
}

Color3 Node::getDisplayedColor() const {
  unsigned r = color_.r, g = color_.g, b = color_.b;
  for (const Node* n = this; n->parent_ && n->parent_->cascadeColor_; n = n->parent_) {
    r = r * n->parent_->color_.r / 255;
    g = g * n->parent_->color_.g / 255;
    b = b * n->parent_->color_.b / 255;
  }
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// --- tree ---

void Node::addChild(const NodePtr& child) {
  if (child) addChild(child, child->z_);
}

void Node::addChild(const NodePtr& child, int z) {
  if (!child) return;
  if (child->parent_) {
    logWarn("node", "addChild: the node already has a parent; remove it first");
    assert(!"addChild: the node already has a parent; remove it first");
    return;
  }
  for (const Node* n = this; n; n = n->parent_) {
    if (n == child.get()) {
      logWarn("node", "addChild: a node cannot be added below itself");
      assert(!"addChild: a node cannot be added below itself");
      return;
    }
  }
  // Still listed, removed, by a parent this frame (maybe this one): that list is tidied first.
  if (child->staleIn_) child->staleIn_->dropStaleChildren();
  if (staleChildren_) dropStaleChildren();
  child->parent_ = this;
  child->z_ = z;
  child->arrival_ = gNextArrival++;
  if (childrenDirty_) {
    children_.push_back(child);
  } else {
    // Into drawing order at once (after every sibling of its z or lower: it is the newest), so a
    // crowd of a thousand is not sorted again for each label or effect added among it.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zv, const NodePtr& c) { return zv < c->z_; });
    children_.insert(at, child);
  }
  ++gTreeGeneration;
  if (running_) child->setRunning(true);
}

void Node::addChild(const NodePtr& child, int z, int tag) {
  if (!child) return;
  // Set before the add, so onEnter can already read the tag.
  child->tag_ = tag;
  addChild(child, z);
}

void Node::addChild(const NodePtr& child, int z, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  addChild(child, z);
}

void Node::dropStaleChildren() const {
  std::erase_if(children_, [this](const NodePtr& c) {
    if (c->parent_ == this) return false;
    if (c->staleIn_ == this) c->staleIn_ = nullptr;
    return true;
  });
  staleChildren_ = 0;
}

void Node::sortChildrenIfNeeded() const {
  if (staleChildren_) dropStaleChildren();
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
    if (a->z_ != b->z_) return a->z_ < b->z_;
    return a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

NodePtr Node::getChildByName(const std::string& name) const {
  // Looks at direct children only; with duplicate names the one lowest in z order wins.
  for (auto& c : getChildren())
    if (c->name_ == name) return c;
  return nullptr;
}

NodePtr Node::getChildByTag(int tag) const {
  for (auto& c : getChildren())
    if (c->tag_ == tag) return c;
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // Gives null when the topmost ancestor is not a Scene, as in a subtree not yet added to one.
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::detachChild(NodePtr child, size_t index, bool cleanup) {
  // `child` is held by value: alive until the end of this call at least.
  if (child->running_) child->setRunning(false);
  if (cleanup) child->cleanupSubtree();
  // onExit may already have moved the child elsewhere: only erase it if it is still ours.
  if (child->parent_ != this) return;
  child->parent_ = nullptr;
  ++gTreeGeneration;
  // Inside a frame or a callback the node may be on someone's stack: release it afterwards.
  const bool busy = director().isBusy();
  if (busy) director().deferRelease(child);
  const bool atIndex = index < children_.size() && children_[index] == child;
  if (atIndex && (!busy || index + 1 == children_.size())) {
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  } else if (!busy) {
    std::erase(children_, child);
  } else {
    // Its entry goes with the others of the frame (see staleChildren_).
    child->staleIn_ = this;
    if (staleChildren_++ == 0) director().deferTidy(weak_from_this());
  }
}

void Node::removeFromParent(bool cleanup) {
  if (!parent_) return;
  auto keep = shared_from_this();  // the parent's reference goes; ours lasts this call
  parent_->removeChild(keep, cleanup);
}

void Node::removeChild(const NodePtr& child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  // During a frame the entry is left where it is: no need to find it.
  if (director().isBusy()) {
    detachChild(child, children_.size(), cleanup);
    return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i] == child) {
      detachChild(child, i, cleanup);
      return;
    }
  }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (auto c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (auto c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // Detach from the back: onExit callbacks may look at their siblings, never at a half-erased list.
  while (!children_.empty()) {
    const NodePtr& last = children_.back();
    if (last->parent_ != this) {  // removed earlier this frame: only its entry is left
      if (last->staleIn_ == this) last->staleIn_ = nullptr;
      if (staleChildren_) --staleChildren_;
      children_.pop_back();
      continue;
    }
    detachChild(last, children_.size() - 1, cleanup);
  }
}

void Node::setRunning(bool running) {
  if (running_ == running) return;
  running_ = running;
  auto keep = shared_from_this();
  if (running) onEnter();
  else onExit();
  // A callback may have changed the children: walk a copy.
  if (staleChildren_) dropStaleChildren();
  std::vector<NodePtr> kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this) c->setRunning(running);
}

void Node::cleanupSubtree() {
  stopAllActions();
  unscheduleAllCallbacks();
  if (staleChildren_) dropStaleChildren();
  std::vector<NodePtr> kids = children_;
  for (auto& c : kids) c->cleanupSubtree();
}

// --- transforms ---

Affine Node::nodeToParentTransform() const {
  // Unrotated nodes keep these exact values and skip the trigonometry.
  float cs = 1, sn = 0;
  if (rotation_ != 0) {
    double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    cs = static_cast<float>(std::cos(rad));
    sn = static_cast<float>(std::sin(rad));
  }
  // Clockwise in a y-up space: (1, 0) turns towards (cos, -sin).
  Affine t;
  t.a = cs * scaleX_;
  t.b = -sn * scaleX_;
  t.c = sn * scaleY_;
  t.d = cs * scaleY_;
  // The translation puts the anchor point on position_. Size 100 x 40, anchor (0.5, 0.5), scale 2
  // and position (300, 200) give an anchor offset of (50, 20), so tx = 300 - 100 = 200 and ty =
  // 200 - 40 = 160.
  float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
  t.tx = position_.x - (t.a * ax + t.c * ay);
  t.ty = position_.y - (t.b * ax + t.d * ay);
  return t;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  // Each parent multiplies from the left, so a point passes through this node's transform first
  // and the root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Rect Node::getBoundingBox() const {
  return transformedBounds(nodeToParentTransform(), contentSize_);
}

Vec2 Node::getWorldCenter() const {
  return convertToWorldSpace({contentSize_.width / 2, contentSize_.height / 2});
}

bool Node::hitTest(Vec2 world) const {
  Affine t = nodeToWorldTransform();
  if (t.a * t.d - t.b * t.c == 0) return false;  // squashed flat: nothing to touch
  // Moving the point into the node's own space lets a rotated or scaled box be tested as a plain
  // rectangle, edges included. Visibility plays no part here.
  Vec2 p = t.inverse().apply(world);
  return p.x >= 0 && p.y >= 0 && p.x <= contentSize_.width && p.y <= contentSize_.height;
}

// --- drawing ---

void Node::draw(Renderer&, const Affine&, const Color4&) {}

void Node::visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity,
                 Color3 parentColor) {
  if (!visible_) return;
  Affine world = parentWorld * nodeToParentTransform();
  uint8_t op = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
  Color3 col{static_cast<uint8_t>(unsigned(color_.r) * parentColor.r / 255),
             static_cast<uint8_t>(unsigned(color_.g) * parentColor.g / 255),
             static_cast<uint8_t>(unsigned(color_.b) * parentColor.b / 255)};
  // A node that does not cascade still draws itself with the combined value, but its children
  // start afresh from full opacity; colour works the same way with white.
  uint8_t childOp = cascadeOpacity_ ? op : 255;
  Color3 childCol = cascadeColor_ ? col : colors::white;
  sortChildrenIfNeeded();
  // Drawing never changes the tree, so the children are walked in place.
  size_t i = 0;
  // Relies on the sort: children with negative z come first and lie behind this node's own
  // drawing, the rest in front.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i)
    if (isChildShown(*children_[i])) children_[i]->visit(r, world, childOp, childCol);
  draw(r, world, Color4{col.r, col.g, col.b, op});
  for (; i < children_.size(); ++i)
    if (isChildShown(*children_[i])) children_[i]->visit(r, world, childOp, childCol);
}

// --- actions ---

ActionPtr Node::runAction(const ActionPtr& action) {
  if (!action) return nullptr;
  // An action object belongs to one node at a time: taking it over stops it on the old one.
  if (Node* old = action->getTarget()) old->stopAction(action);
  action->start(this);
  // The stored serial lets stepActions pass over an action started in the current director step,
  // so its first step comes a frame later.
  actions_.push_back({action, director().stepSerial()});
  return action;
}

// The target test spares an action that another node has taken over while its entry still waits in
// this list.
void Node::stopAllActions() {
  // Stopping may run nothing, but a step in progress may still hold the list: only erase when idle.
  for (auto& a : actions_)
    if (a.action->getTarget() == this) a.action->stop();
  if (!steppingActions_) actions_.clear();
}

void Node::stopAction(const ActionPtr& action) {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i].action == action) {
      if (action->getTarget() == this) action->stop();
      // During a step the entry stays, so the indexes of the walk hold; stepActions drops it at
      // the end.
      if (!steppingActions_) actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void Node::stopActionByTag(int tag) {
  for (auto& a : actions_) {
    if (a.action->getTag() == tag && a.action->isRunning()) {
      // stopAction takes a reference and may erase the very entry it refers to, so a separate
      // pointer is passed.
      ActionPtr keep = a.action;
      stopAction(keep);
      return;
    }
  }
}

void Node::stopAllActionsByTag(int tag) {
  // Matches are gathered first because stopAction may erase from the list being searched.
  std::vector<ActionPtr> hits;
  for (auto& a : actions_)
    if (a.action->getTag() == tag && a.action->isRunning()) hits.push_back(a.action);
  for (auto& a : hits) stopAction(a);
}

ActionPtr Node::getActionByTag(int tag) const {
  for (auto& a : actions_)
    if (a.action->getTag() == tag && a.action->isRunning()) return a.action;
  return nullptr;
}

int Node::getNumberOfRunningActions() const {
  int n = 0;
  for (auto& a : actions_)
    if (a.action->isRunning() && a.action->getTarget() == this) ++n;
  return n;
}

void Node::stepActions(float dt) {
  if (paused_ || actions_.empty()) return;
  uint64_t serial = director().stepSerial();
  steppingActions_ = true;
  // Actions started during this step are appended and wait for the next frame.
  size_t count = actions_.size();
  for (size_t i = 0; i < count && i < actions_.size(); ++i) {
    if (serial != 0 && actions_[i].serial == serial) continue;
    // The list keeps the action alive through its own step: nothing is erased from it while
    // it is being stepped.
    Action* a = actions_[i].action.get();
    if (!a->isRunning() || a->getTarget() != this) continue;
    a->step(dt);
    if (!running_ || paused_) break;
  }
  steppingActions_ = false;
  std::erase_if(actions_, [this](const RunningAction& a) {
    return !a.action->isRunning() || a.action->getTarget() != this;
  });
}

// --- timers ---

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key,
                    float firstDelay) {
  // A key names one timer at most: scheduling it again replaces the old one and starts counting
  // from zero.
  unschedule(key);
  auto t = std::make_shared<Timer>();
  t->key = key;
  t->fn = std::move(fn);
  t->interval = std::max(0.0f, interval);
  // Without a first delay the first call comes after one interval. Interval 2 with a first delay
  // of 0.5 calls at about 0.5, 2.5 and 4.5.
  if (firstDelay > 0) {
    t->useDelay = true;
    t->delay = firstDelay;
  }
  t->serial = director().stepSerial();
  timers_.push_back(std::move(t));
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
  unschedule(key);
  auto t = std::make_shared<Timer>();
  t->key = key;
  t->fn = std::move(fn);
  t->useDelay = true;
  // A zero or negative delay means the first step after the one that scheduled it.
  t->delay = std::max(0.0f, delay);
  t->once = true;
  t->serial = director().stepSerial();
  timers_.push_back(std::move(t));
}

void Node::unschedule(const std::string& key) {
  for (auto& t : timers_)
    if (t->alive && t->key == key) t->alive = false;
  // While stepTimers walks the list by index, dead entries stay in place and are erased when it
  // ends.
  if (!steppingTimers_) std::erase_if(timers_, [](auto& t) { return !t->alive; });
}

void Node::unscheduleAllCallbacks() {
  for (auto& t : timers_) t->alive = false;
  if (!steppingTimers_) timers_.clear();
}

bool Node::isScheduled(const std::string& key) const {
  for (auto& t : timers_)
    if (t->alive && t->key == key) return true;
  return false;
}

// Holds this node's own actions and timers only; children carry on, and elapsed time stands still
// until resume.
void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

void Node::stepTimers(float dt) {
  if (paused_ || timers_.empty()) return;
  uint64_t serial = director().stepSerial();
  steppingTimers_ = true;
  size_t count = timers_.size();
  for (size_t i = 0; i < count && i < timers_.size(); ++i) {
    std::shared_ptr<Timer> t = timers_[i];  // the callback may unschedule it
    if (!t->alive || (serial != 0 && t->serial == serial)) continue;
    t->elapsed += dt;
    double due = t->useDelay ? t->delay : t->interval;
    if (t->elapsed < due - kTimeEpsilon) continue;
    // Read before the reset below, so the callback gets the full time counted, carried overshoot
    // included.
    float since = static_cast<float>(t->elapsed);
    if (t->once) {
      // Dead before its call, so the callback sees the key as free and may schedule it again.
      t->alive = false;
    } else {
      // Carry the overshoot so a repeating timer keeps its period, but never fire twice a frame.
      t->elapsed = std::max(0.0, t->elapsed - due);
      // Drops whole missed periods. With interval 1 and 3.4 elapsed, 2.4 is left after the
      // subtraction and 0.4 here: one call covers the gap and the next is due 0.6 later.
      if (t->interval > 0) t->elapsed = std::fmod(t->elapsed, t->interval);
      else t->elapsed = 0;
      // The delay applies to the first call only; from here on the interval decides.
      t->useDelay = false;
    }
    auto fn = t->fn;  // the callback may replace the timer under the same key
    fn(since);
    if (!running_ || paused_) break;
  }
  steppingTimers_ = false;
  std::erase_if(timers_, [](auto& t) { return !t->alive; });
}

void logMissingChild(const Node& parent, const std::string& name, const Node* found) {
  std::string under = "\"" + parent.getName() + "\" (" + parent.typeName() + ")";
  if (found)
    logWarn("node", "the child \"" + name + "\" of " + under + " is a " + found->typeName() +
                        ", not the kind asked for");
  else logWarn("node", "no child \"" + name + "\" under " + under);
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// an earlier child beats a direct child further on. The root's own name is not tested.
NodePtr findDescendant(const Node& root, const std::string& name) {
  for (const auto& child : root.getChildren()) {
    if (child->getName() == name) return child;
    if (auto hit = findDescendant(*child, name)) return hit;
  }
  return nullptr;
}

}  // namespace eng
