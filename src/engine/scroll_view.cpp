#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace eng {

namespace {
constexpr float kGlideFriction = 3;     // per second: a glide covers about velocity / 3 units
constexpr float kOverrunFriction = 25;  // per second, past an end
constexpr float kReturnRate = 12;       // per second, bouncing back
constexpr float kMinGlideSpeed = 8;     // units per second below which a glide stops
constexpr float kSnap = 0.25f;          // units from the end at which a bounce settles
const char* kStepKey = "eng.scrollview.step";

// Is any node of the subtree inside `view`?
bool subtreeMeets(const Node& n, const Affine& toView, const Rect& view) {
  if (rectsMeet(transformedBounds(toView, n.drawnArea()), view)) return true;
  for (const auto& c : n.getChildren())
    if (subtreeMeets(*c, toView * c->nodeToParentTransform(), view)) return true;
  return false;
}

// The inner container: asks its view which rows a frame reaches.
class ScrollContent final : public Node {
 public:
  explicit ScrollContent(const ScrollView* view) : view_(view) { setCullsChildren(true); }
  bool showsChild(const Node& child) const override {
    return getParent() != view_ || view_->isRowInView(child);
  }

 private:
  const ScrollView* view_;  // its owner, while it is the owner's child
};
}  // namespace

ScrollViewPtr ScrollView::create(Size viewport) {
  auto v = std::make_shared<ScrollView>();
  v->setContentSize(viewport);
  return v;
}

ScrollView::ScrollView() : inner_(std::make_shared<ScrollContent>(this)) { addChild(inner_); }

void ScrollView::setContentSize(Size viewport) {
  Node::setContentSize(viewport);
  setInnerContainerSize(requestedInner_);
}

void ScrollView::setInnerContainerSize(Size size) {
  // Kept as asked, so a viewport that shrinks later does not keep content grown to the old one.
  requestedInner_ = size;
  Size view = getContentSize();
  inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
  scrollToTop();
}

float ScrollView::minY() const {
  return std::min(0.0f, getContentSize().height - inner_->getContentSize().height);
}

float ScrollView::clampY(float y) const { return std::clamp(y, minY(), 0.0f); }

void ScrollView::setInnerContainerPosition(Vec2 position) {
  stopMotion();
  inner_->setPosition(0, clampY(position.y));
  updateRows();
}

std::optional<Rect> ScrollView::hitClipRect() const {
  return transformedBounds(nodeToWorldTransform(), getContentSize());
}

void ScrollView::scrollToShow(const Rect& world) {
  Rect local = transformedBounds(worldToNodeTransform(), world);
  float view = getContentSize().height;
  float y = inner_->getPositionY();
  if (local.maxY() > view || local.size.height > view) y -= local.maxY() - view;  // its top shows
  else if (local.minY() < 0) y -= local.minY();
  if (y != inner_->getPositionY()) setInnerContainerPosition({0, y});
}

void ScrollView::scrollToTop() { setInnerContainerPosition({0, minY()}); }
void ScrollView::scrollToBottom() { setInnerContainerPosition({0, 0}); }

void ScrollView::stopMotion() {
  gliding_ = returning_ = false;
  velocity_ = pendingMove_ = 0;
}

float ScrollView::localDy(Vec2 fromWorld, Vec2 toWorld) const {
  return convertToNodeSpace(toWorld).y - convertToNodeSpace(fromWorld).y;
}

void ScrollView::dragBy(float dy) {
  pendingMove_ += dy;
  float y = inner_->getPositionY();
  float lo = minY();
  if (!bounce_) {
    inner_->setPositionY(clampY(y + dy));
    return;
  }
  // Past an end the content follows the finger at half speed.
  bool outside = y < lo || y > 0;
  bool goingOut = (y + dy < lo && dy < 0) || (y + dy > 0 && dy > 0);
  inner_->setPositionY(y + ((outside || goingOut) ? dy * 0.5f : dy));
}

void ScrollView::release() {
  tracking_ = dragging_ = false;
  pendingMove_ = 0;
  float y = inner_->getPositionY();
  if (y != clampY(y)) {
    returning_ = true;
    velocity_ = 0;
  } else if (std::fabs(velocity_) > kMinGlideSpeed) {
    gliding_ = true;
  } else {
    velocity_ = 0;
  }
}

void ScrollView::onEnter() {
  // Rows follow where the content stands after the frame's move (and any drag before it).
  if (!isScheduled(kStepKey))
    schedule(
        [this](float dt) {
          step(dt);
          updateRows();
        },
        0, kStepKey);
}

void ScrollView::step(float dt) {
  if (dt <= 0) return;
  if (dragging_) {
    // The release velocity is a smoothed average of the last frames' finger speed.
    velocity_ = 0.5f * velocity_ + 0.5f * (pendingMove_ / dt);
    pendingMove_ = 0;
    return;
  }
  float y = inner_->getPositionY();
  float lo = minY();
  if (gliding_) {
    bool outside = y < lo || y > 0;
    if (outside && !bounce_) {
      inner_->setPositionY(clampY(y));
      stopMotion();
      return;
    }
    y += velocity_ * dt;
    velocity_ *= std::exp(-(outside ? kOverrunFriction : kGlideFriction) * dt);
    if (!bounce_ && y != clampY(y)) {
      inner_->setPositionY(clampY(y));
      stopMotion();
      return;
    }
    inner_->setPositionY(y);
    if (std::fabs(velocity_) < kMinGlideSpeed) {
      gliding_ = false;
      velocity_ = 0;
      returning_ = y != clampY(y);
    }
    return;
  }
  if (returning_) {
    float target = clampY(y);
    y += (target - y) * (1 - std::exp(-kReturnRate * dt));
    if (std::fabs(target - y) < kSnap) {
      y = target;
      returning_ = false;
    }
    inner_->setPositionY(y);
  }
}

void ScrollView::onTouch(TouchPhase phase, const Touch& touch) {
  switch (phase) {
    case TouchPhase::Began:
      // A touch on the view itself (between rows) scrolls from the first move.
      stopMotion();
      tracking_ = dragging_ = true;
      break;
    case TouchPhase::Moved:
      if (dragging_) dragBy(localDy(touch.previousLocation, touch.location));
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (tracking_) release();
      break;
  }
}

bool ScrollView::interceptTouch(TouchPhase phase, const Touch& touch) {
  if (!touchEnabled_) return false;
  switch (phase) {
    case TouchPhase::Began:
      // A finger on a row stops the glide; the row keeps the touch for now.
      stopMotion();
      tracking_ = true;
      dragging_ = false;
      return false;
    case TouchPhase::Moved:
      if (!tracking_ || dragging_) return false;
      if ((touch.location - touch.startLocation).length() <= kDragThreshold) return false;
      // Take the touch from the row: the content catches up with the finger from where it went
      // down, and every later move comes to onTouch.
      dragging_ = true;
      dragBy(localDy(touch.startLocation, touch.location));
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      // The row kept the touch: nothing moved.
      tracking_ = dragging_ = false;
      return false;
  }
  return false;
}

bool ScrollView::onWheel(Vec2, float dy) {
  if (!touchEnabled_ || minY() == 0) return false;
  // Wheel away from the player (dy > 0) shows what is above: the content moves down.
  setInnerContainerPosition({0, inner_->getPositionY() - dy * kWheelStep});
  return true;
}

void ScrollView::setRows(size_t count, float rowHeight, RowMaker make) {
  dropRows();
  makeRow_ = std::move(make);
  rowCount_ = makeRow_ && rowHeight > 0 ? count : 0;
  rowHeight_ = rowHeight;
  updateRows();
}

std::vector<size_t> ScrollView::madeRows() const {
  std::vector<size_t> rows;
  for (const auto& [row, nodes] : made_) rows.push_back(row);
  return rows;
}

void ScrollView::dropRows() {
  for (auto& [row, nodes] : made_)
    for (auto& n : nodes)
      if (n->getParent() == inner_.get()) n->removeFromParent();
  made_.clear();
}

void ScrollView::updateRows() {
  if (rowCount_ == 0) return;
  // The content's visible band, from its top, in rows.
  const float top = inner_->getContentSize().height + inner_->getPositionY() -
                    getContentSize().height;
  const float bottom = top + getContentSize().height;
  const auto firstSeen = static_cast<long>(std::floor(top / rowHeight_));
  const auto lastSeen = static_cast<long>(std::floor(bottom / rowHeight_));
  const long last = static_cast<long>(rowCount_) - 1;
  // Dropped beyond two rows away, made within one.
  for (auto it = made_.begin(); it != made_.end();) {
    const auto row = static_cast<long>(it->first);
    if (row < firstSeen - 2 || row > lastSeen + 2 || row > last) {
      for (auto& n : it->second)
        if (n->getParent() == inner_.get()) n->removeFromParent();
      it = made_.erase(it);
    } else {
      ++it;
    }
  }
  for (long row = std::max(0L, firstSeen - 1); row <= std::min(last, lastSeen + 1); ++row) {
    const auto r = static_cast<size_t>(row);
    if (!made_.count(r)) made_[r] = makeRow_(r);
  }
}

bool ScrollView::isRowInView(const Node& row) const {
  if (row.getParent() != inner_.get()) return true;
  const Rect view{{0, 0}, getContentSize()};
  return subtreeMeets(row, inner_->nodeToParentTransform() * row.nodeToParentTransform(), view);
}

void ScrollView::visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity,
                       Color3 parentColor) {
  if (!isVisible()) return;
  r.pushClip(transformedBounds(parentWorld * nodeToParentTransform(), getContentSize()));
  Node::visit(r, parentWorld, parentOpacity, parentColor);
  r.popClip();
}

}  // namespace eng
