// A vertical scrolling list: a viewport (the node's content size) over a taller inner container
// that holds the rows. Drag to scroll, with inertia after release and a bounce back at the ends;
// the mouse wheel scrolls too. Rows are drawn and touched only inside the viewport. A drag that
// starts on a button in the list and goes beyond a few units cancels the button's press and
// scrolls instead.
//
// A row (a direct child of the inner container) that lies wholly outside the viewport, with
// everything under it, is neither stepped nor drawn: its actions, timers and effects stand still
// and go on from where they were when it scrolls back in. So a long list costs a frame about
// what its visible rows cost, plus a bounds test per row.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/node.h"

namespace eng {

class ScrollView;
using ScrollViewPtr = std::shared_ptr<ScrollView>;

class ScrollView : public Node {
 public:
  // Finger travel (design units) past which a press on a row becomes a scroll.
  static constexpr float kDragThreshold = 6;
  // Content moved by one wheel notch, in the view's own units.
  static constexpr float kWheelStep = 24;

  static ScrollViewPtr create(Size viewport);
  ScrollView();

  // The viewport. The inner container is kept at least this big; the view shows its top.
  void setContentSize(Size viewport) override;

  // Add rows here; their positions are in the inner container's units (origin bottom-left).
  Node* getInnerContainer() const { return inner_.get(); }
  const NodePtr& innerContainer() const { return inner_; }
  // The scrolled content's size (at least the viewport). Shows the top of the content.
  void setInnerContainerSize(Size size);
  Size getInnerContainerSize() const { return inner_->getContentSize(); }

  // Where the inner container's bottom-left corner sits in the viewport: y = 0 puts the content's
  // bottom at the viewport's bottom; y = viewport height - content height shows the top. Setting
  // clamps to that range and stops any motion, so a saved position reopens the same place.
  Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
  void setInnerContainerPosition(Vec2 position);
  void scrollToTop();
  void scrollToBottom();

  // Without bounce the content stops hard at the ends. On by default.
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  // A view that is not touch enabled neither scrolls nor takes touches (rows still do).
  void setTouchEnabled(bool on) { touchEnabled_ = on; }
  bool isTouchEnabled() const { return touchEnabled_; }
  // A finger is dragging the content, or it is still gliding or bouncing back.
  bool isScrolling() const { return dragging_ || gliding_ || returning_; }

  bool takesTouches() const override { return touchEnabled_; }
  void onTouch(TouchPhase phase, const Touch& touch) override;
  bool interceptTouch(TouchPhase phase, const Touch& touch) override;
  bool clipsHit(Vec2 world) const override { return hitTest(world); }
  std::optional<Rect> hitClipRect() const override;
  // Scrolls (at once, clamped) so that the world rectangle shows; one taller than the view shows
  // its top. Rows the focus moves to come into view so.
  void scrollToShow(const Rect& world) override;
  bool onWheel(Vec2 world, float dy) override;
  void visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity,
             Color3 parentColor) override;
  void onEnter() override;
  std::string typeName() const override { return "ScrollView"; }

  // Does any part of this row (a child of the inner container) or of its subtree lie inside the
  // viewport? Rows that do not are culled (see above).
  bool isRowInView(const Node& row) const;

  // --- rows made as they come into view ---
  // A long list need not hold every row: the view makes them on demand. There are `count` rows
  // of `rowHeight` units, row 0 at the top of the content; make(i) adds the nodes of row i to
  // the inner container (where it likes, within the row's band) and returns them. A row is made
  // once it comes within a row of the viewport and removed (with the nodes make gave) once it
  // is more than two rows away, so the list holds about as many rows as it shows. Calling it
  // again drops the rows made so far; a count of 0 ends it. The content size stays as set.
  using RowMaker = std::function<std::vector<NodePtr>(size_t row)>;
  void setRows(size_t count, float rowHeight, RowMaker make);
  // The rows made now, by number (tests and tools).
  std::vector<size_t> madeRows() const;

 private:
  float minY() const;  // the lowest position (the top of the content shows); at most 0
  float clampY(float y) const;
  void stopMotion();
  void dragBy(float dy);
  float localDy(Vec2 fromWorld, Vec2 toWorld) const;
  void release();
  void step(float dt);
  // Makes the rows that have come near the view and drops those far from it.
  void updateRows();
  void dropRows();

  NodePtr inner_;
  Size requestedInner_;  // the content size as last set (the container is at least the viewport)
  bool bounce_ = true;
  bool touchEnabled_ = true;
  bool tracking_ = false;  // a finger is down on the view or one of its rows
  bool dragging_ = false;  // and it is moving the content
  bool gliding_ = false;
  bool returning_ = false;  // bouncing back into range
  float velocity_ = 0;      // units per second, while dragging and gliding
  float pendingMove_ = 0;   // finger movement since the last frame

  RowMaker makeRow_;
  size_t rowCount_ = 0;
  float rowHeight_ = 0;
  std::map<size_t, std::vector<NodePtr>> made_;
};

}  // namespace eng
