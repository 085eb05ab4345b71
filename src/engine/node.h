// The scene graph's element: a transform, a look (visibility, opacity, tint), children drawn in
// z-order then insertion order, its own actions and timers, and hooks for drawing and touches.
// Nodes live in shared pointers; a parent owns its children. A node removed from inside one of
// its own callbacks is detached at once and destroyed only after the callback returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/input.h"

namespace eng {

class Renderer;
class Action;
class Scene;
class PhysicsBody;  // defined by the physics module; a node only holds it
using ActionPtr = std::shared_ptr<Action>;

class Node;
using NodePtr = std::shared_ptr<Node>;

// How the keyboard and pad focus treats a node that can be pressed (see focus.h).
enum class FocusRole : uint8_t {
  Auto,     // takes focus when a tap could press it
  Skip,     // never takes focus (a press the keys have another way to, such as the back key)
  Default,  // takes focus first when its panel opens, before the reading order's first
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  static NodePtr create();
  Node();
  virtual ~Node();
  // Nodes alive in the process now, of every kind (soak runs and leak checks read it).
  static size_t liveCount();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- transform (parent's space; anchor is a fraction of the content size) ---
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Vec2 getPosition() const { return position_; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  Size getContentSize() const { return contentSize_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getScale() const { return scaleX_; }  // the x scale (equal to y unless set apart)
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
  float getRotation() const { return rotation_; }

  // --- identity and look ---
  void setLocalZOrder(int z);  // re-sorts among siblings; keeps its insertion rank
  int getLocalZOrder() const { return z_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  // With cascading on, children's opacity is multiplied by this node's displayed opacity.
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  // Opacity as drawn: own opacity times the cascading ancestors'.
  uint8_t getDisplayedOpacity() const;
  // Tint multiplying the picture (white = as drawn).
  void setColor(Color3 c) { color_ = c; }
  Color3 getColor() const { return color_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  Color3 getDisplayedColor() const;
  // Mirrors the node's own picture left-right (not its children, not its hit area).
  void setFlippedX(bool f) { flippedX_ = f; }
  bool isFlippedX() const { return flippedX_; }

  // --- tree ---
  // Adds a child (which must have no parent). z defaults to the child's own z-order.
  void addChild(const NodePtr& child);
  void addChild(const NodePtr& child, int z);
  void addChild(const NodePtr& child, int z, int tag);
  void addChild(const NodePtr& child, int z, const std::string& name);
  Node* getParent() const { return parent_; }  // non-owning; null for a root
  // Children in drawing order (z, then insertion order). Do not keep the reference across changes.
  const std::vector<NodePtr>& getChildren() const {
    if (staleChildren_ || childrenDirty_) sortChildrenIfNeeded();
    return children_;
  }
  size_t getChildrenCount() const { return children_.size() - staleChildren_; }
  // Direct children only; the first match in drawing order; null when none.
  NodePtr getChildByName(const std::string& name) const;
  NodePtr getChildByTag(int tag) const;
  // cleanup stops the removed subtree's actions and timers; without it they resume when the node
  // is added to a running scene again.
  void removeFromParent(bool cleanup = true);
  void removeChild(const NodePtr& child, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  // True while the node is in a scene the director runs (or is fading out).
  bool isRunning() const { return running_; }
  // The scene at the root of this node's tree, if the root is a scene.
  Scene* getScene() const;

  // --- transforms ---
  // Local to parent: translate(position) * rotate * scale * translate(-anchor in units).
  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;  // up to the root
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  // The content rectangle's axis-aligned bounds in the parent's space.
  Rect getBoundingBox() const;
  // World position of the content rectangle's centre.
  Vec2 getWorldCenter() const;

  // --- actions (run while the node is running and not paused) ---
  // Starts the action on this node now (its start values are taken now); returns it.
  ActionPtr runAction(const ActionPtr& action);
  void stopAllActions();
  void stopAction(const ActionPtr& action);
  void stopActionByTag(int tag);  // the first running action with that tag
  void stopAllActionsByTag(int tag);
  ActionPtr getActionByTag(int tag) const;
  int getNumberOfRunningActions() const;

  // --- timers (run while the node is running and not paused) ---
  // Calls fn every `interval` seconds (0 = every frame), the first time after firstDelay when it
  // is above 0, else after one interval. fn receives the time since its last call. A key already
  // scheduled is replaced.
  void schedule(std::function<void(float dt)> fn, float interval, const std::string& key,
                float firstDelay = 0);
  // Calls fn once, `delay` seconds from now.
  void scheduleOnce(std::function<void(float dt)> fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // Pauses this node's actions and timers together (not its children's).
  void pause();
  void resume();
  bool isPaused() const { return paused_; }

  // --- physics (the physics module walks the scene for bodies) ---
  void setPhysicsBody(std::shared_ptr<PhysicsBody> body) { physicsBody_ = std::move(body); }
  const std::shared_ptr<PhysicsBody>& getPhysicsBody() const { return physicsBody_; }

  // --- hooks for subclasses ---
  // Draws this node only (children are drawn by visit). world maps content units to design
  // units; tint = displayed colour and opacity. Default draws nothing.
  virtual void draw(Renderer& r, const Affine& world, const Color4& tint);
  // Draws the node and its visible subtree. Override to wrap children (clipping).
  virtual void visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity,
                     Color3 parentColor);
  // Touch targets (buttons, scroll views, text boxes) answer true.
  virtual bool takesTouches() const { return false; }
  // A target a press does something with (an enabled button that reports, a text box): the
  // pointer shows a hand over it. A backdrop that only stops touches is not.
  virtual bool isPressable() const { return false; }
  // Is this world point on the node? Default: inside the content rectangle.
  virtual bool hitTest(Vec2 world) const;
  // Asked for each child when setCullsChildren is on; see isChildShown.
  virtual bool showsChild(const Node& child) const {
    (void)child;
    return true;
  }
  // A touch this node took at Began; Moved/Ended/Cancelled follow to the same node.
  virtual void onTouch(TouchPhase phase, const Touch& touch) {
    (void)phase;
    (void)touch;
  }
  // Ancestors of the touch's target see every phase first; returning true for Began or Moved
  // takes the touch over (the target gets Cancelled, this node gets the rest).
  virtual bool interceptTouch(TouchPhase phase, const Touch& touch) {
    (void)phase;
    (void)touch;
    return false;
  }
  // False when descendants cannot be hit at this world point (a scroll view outside its view).
  virtual bool clipsHit(Vec2 world) const {
    (void)world;
    return true;
  }
  // Mouse wheel over this node; true when it used the wheel.
  virtual bool onWheel(Vec2 world, float dy) {
    (void)world;
    (void)dy;
    return false;
  }
  // The world rectangle outside which this node's descendants cannot be hit (a scroll view's
  // viewport); none for a node that clips nothing.
  virtual std::optional<Rect> hitClipRect() const { return std::nullopt; }
  // Moves this node's content so that the world rectangle (a descendant's) shows inside
  // hitClipRect; a node that clips nothing does nothing.
  virtual void scrollToShow(const Rect& world) { (void)world; }
  void setFocusRole(FocusRole role) { focusRole_ = role; }
  FocusRole getFocusRole() const { return focusRole_; }
  // A control that takes Left and Right itself while it has focus (a volume bar): they call
  // `fn` with -1 or +1 instead of moving the focus; Up, Down and Tab still move it.
  // Nodes of one group (the materials of a field, say; 0 is none): when the focused one goes
  // away or can no longer be pressed, focus goes to the nearest of its group still there.
  void setFocusGroup(int group) { focusGroup_ = group; }
  int getFocusGroup() const { return focusGroup_; }
  void setSideArrows(std::function<void(int step)> fn) { sideArrows_ = std::move(fn); }
  const std::function<void(int)>& sideArrows() const { return sideArrows_; }
  // The class name scenarios compare with "expect scene".
  virtual std::string typeName() const { return "Node"; }
  // Called when the node joins / leaves a running scene: this node first, then its children.
  virtual void onEnter() {}
  virtual void onExit() {}

  // --- what a frame reaches ---
  // False for a direct child this frame neither steps (timers, actions) nor draws: a scroll
  // view's rows outside its view. Such a subtree stands still and goes on where it was when it
  // is shown again. Only nodes that turned on setCullsChildren are asked.
  bool isChildShown(const Node& child) const { return !cullsChildren_ || showsChild(child); }
  // The rectangle this node draws in, in its own units: its content rectangle unless it draws
  // outside it (a particle effect).
  virtual Rect drawnArea() const { return {{0, 0}, contentSize_}; }
  // Counts changes to any node's children (adds, removals, z-order), so a walk can tell whether
  // the tree it collected is still the tree.
  static uint64_t treeGeneration();

 private:
  // One frame's share of this node's timers / actions (the director calls these).
  void stepTimers(float dt);
  void stepActions(float dt);
  struct Timer;
  struct RunningAction {
    ActionPtr action;
    uint64_t serial;  // frame it was started in (it begins counting the next one)
  };
  void setRunning(bool running);
  void cleanupSubtree();
  void sortChildrenIfNeeded() const;
  // Takes the child out of this node (`index`: where it is listed, if known; else any value).
  void detachChild(NodePtr child, size_t index, bool cleanup);

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  int z_ = 0;
  int tag_ = -1;
  std::string name_;
  bool visible_ = true;
  bool cascadeOpacity_ = false, cascadeColor_ = false;
  bool flippedX_ = false;
  bool paused_ = false;
  bool running_ = false;
  bool cullsChildren_ = false;
  FocusRole focusRole_ = FocusRole::Auto;
  std::function<void(int)> sideArrows_;
  int focusGroup_ = 0;
  uint8_t opacity_ = 255;
  Color3 color_;

  Node* parent_ = nullptr;
  mutable std::vector<NodePtr> children_;
  mutable bool childrenDirty_ = false;
  uint64_t arrival_ = 0;
  // Children removed during a frame leave their entries behind (their parent_ is no longer this)
  // until the list is next read or the frame ends: one pass for all of a frame's removals, not a
  // search and a shift for each. staleIn_ is the parent whose list still holds this node.
  mutable size_t staleChildren_ = 0;
  Node* staleIn_ = nullptr;
  void dropStaleChildren() const;

  std::vector<RunningAction> actions_;
  std::vector<std::shared_ptr<Timer>> timers_;
  bool steppingActions_ = false, steppingTimers_ = false;
  std::shared_ptr<PhysicsBody> physicsBody_;

  friend class Scene;
  friend class Director;

 protected:
  // Turns on asking showsChild for every child, each frame.
  void setCullsChildren(bool on) { cullsChildren_ = on; }
};

// Logs that `parent` has no child named `name` of the asked type (one line); `found` is the
// child of that name when it exists but is of another type.
void logMissingChild(const Node& parent, const std::string& name, const Node* found);

// The direct child of that name as a T (the first in drawing order). Null, with one log line
// naming it, when there is none or it is not a T.
template <typename T>
std::shared_ptr<T> childAs(const Node& parent, const std::string& name) {
  NodePtr child = parent.getChildByName(name);
  auto typed = std::dynamic_pointer_cast<T>(child);
  if (!typed) logMissingChild(parent, name, child.get());
  return typed;
}

// The first node named `name` below `root` (any depth), searching depth first in drawing order;
// null when there is none. `root` itself is not considered. Quiet: a search may come up empty.
NodePtr findDescendant(const Node& root, const std::string& name);

// The same, as a T: null when the first node of that name is not a T.
template <typename T>
std::shared_ptr<T> findDescendantAs(const Node& root, const std::string& name) {
  return std::dynamic_pointer_cast<T>(findDescendant(root, name));
}

}  // namespace eng
