/*
 * Changes nodes over time. An action is bound to its node by start and then fed frame time through
 * step, which turns elapsed time into a fraction and hands it to update. step returns the time
 * left over after the end, so that a sequence or repeat can pass it to the next part. Composite
 * actions drive their children's start, step and stop, and look at isRunning again after a child's
 * step, because a callback may have stopped them. The builder functions at the end wrap the
 * concrete types in shared pointers.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/node.h"

namespace eng {

namespace {
// Frame steps are floats summed in double; a step that lands within this of the end is the end.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Clears all progress, so a finished action can be run again; Repeat relies on this. onStart comes
// last because overrides read the node through getTarget.
void Action::start(Node* target) {
  target_ = target;
  elapsed_ = 0;
  done_ = false;
  onStart();
}

// Returns the unused part of dt: an action of 1 second that reaches 1.25 returns 0.25. One of no
// duration ends on its first step, even with dt 0, and gives back all of dt.
double Action::step(double dt) {
  if (!isRunning()) return 0;
  elapsed_ += dt;
  // Testing for a duration of 0 or less here also keeps the division below from dividing by zero.
  if (duration_ <= 0 || elapsed_ >= duration_ - kTimeEpsilon) {
    // Set before update, so code called from update already finds the action done.
    done_ = true;
    update(1.0f);
    return std::max(0.0, elapsed_ - std::max(0.0f, duration_));
  }
  update(static_cast<float>(elapsed_ / duration_));
  return 0;
}

// Leaves done_ as it was, so a stopped action does not pass for a finished one.
void Action::stop() { target_ = nullptr; }

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Serves both moves and jumps. Each update sets a position worked out from the start point instead
// of adding to the current one, so rounding does not build up, and two of these on one node
// overwrite each other.
class MoveAction : public Action {
 public:
  MoveAction(float d, Vec2 v, bool relative, float height = 0, int jumps = 0)
      : Action(d), value_(v), relative_(relative), height_(height), jumps_(jumps) {}

 protected:
  void onStart() override {
    // Read at start, not at construction, so a relative move inside a repeat goes on from where
    // the last round ended.
    from_ = getTarget()->getPosition();
    to_ = relative_ ? from_ + value_ : value_;
  }
  void update(float t) override {
    Node* n = getTarget();
    if (!n) return;
    // The last update writes the exact end point, free of interpolation rounding and of any jump
    // height.
    if (t >= 1) {
      n->setPosition(to_);
      return;
    }
    Vec2 p{lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)};
    if (jumps_ > 0 && height_ != 0) {
      // frac is the progress within one jump, and 4 x frac x (1 - frac) is a parabola that peaks
      // at 1. With 2 jumps, t = 0.25 gives frac 0.5 and the full height; t = 0.5 gives frac 0,
      // back on the line.
      double frac = std::fmod(static_cast<double>(t) * jumps_, 1.0);
      p.y += static_cast<float>(height_ * 4 * frac * (1 - frac));
    }
    n->setPosition(p);
  }

 private:
  Vec2 value_, from_, to_;
  bool relative_;
  float height_;
  int jumps_;
};

class ScaleAction : public Action {
 public:
  ScaleAction(float d, float x, float y, bool relative)
      : Action(d), vx_(x), vy_(y), relative_(relative) {}

 protected:
  void onStart() override {
    fx_ = getTarget()->getScaleX();
    fy_ = getTarget()->getScaleY();
    // A relative scale multiplies: starting at 2 with a factor of 1.5 it ends at 3, and a start of
    // 0 stays 0.
    tx_ = relative_ ? fx_ * vx_ : vx_;
    ty_ = relative_ ? fy_ * vy_ : vy_;
  }
  void update(float t) override {
    Node* n = getTarget();
    if (!n) return;
    if (t >= 1) n->setScale(tx_, ty_);
    else n->setScale(lerp(fx_, tx_, t), lerp(fy_, ty_, t));
  }

 private:
  float vx_, vy_, fx_ = 1, fy_ = 1, tx_ = 1, ty_ = 1;
  bool relative_;
};

class RotateAction : public Action {
 public:
  RotateAction(float d, float deg, bool relative) : Action(d), value_(deg), relative_(relative) {}

 protected:
  void onStart() override {
    from_ = getTarget()->getRotation();
    // A relative turn keeps its full angle, so 720 makes two whole turns; the absolute branch
    // never turns by more than 180.
    if (relative_) {
      to_ = from_ + value_;
      diff_ = value_;
    } else {
      to_ = value_;
      // The short way round.
      diff_ = std::fmod(value_ - from_, 360.0f);
      // From 350 to 10 the difference is -340, which becomes 20. The node turns up towards 370,
      // and the last update writes 10, the same direction.
      if (diff_ > 180) diff_ -= 360;
      if (diff_ < -180) diff_ += 360;
    }
  }
  void update(float t) override {
    Node* n = getTarget();
    if (!n) return;
    n->setRotation(t >= 1 ? to_ : from_ + diff_ * t);
  }

 private:
  float value_, from_ = 0, to_ = 0, diff_ = 0;
  bool relative_;
};

class FadeAction : public Action {
 public:
  FadeAction(float d, uint8_t to) : Action(d), to_(to) {}

 protected:
  // Fading starts from the opacity the node has now, so fadeIn on a fully opaque node changes
  // nothing.
  void onStart() override { from_ = getTarget()->getOpacity(); }
  void update(float t) override {
    Node* n = getTarget();
    if (!n) return;
    if (t >= 1) n->setOpacity(to_);
    else n->setOpacity(static_cast<uint8_t>(std::lround(lerp(from_, to_, t))));
  }

 private:
  uint8_t to_;
  float from_ = 255;
};

class TintAction : public Action {
 public:
  TintAction(float d, Color3 to) : Action(d), to_(to) {}

 protected:
  void onStart() override { from_ = getTarget()->getColor(); }
  void update(float t) override {
    Node* n = getTarget();
    if (!n) return;
    if (t >= 1) {
      n->setColor(to_);
      return;
    }
    // Each channel is blended in float and rounded, so falling values cannot wrap as bytes: 200 to
    // 100 at t = 0.25 gives 175.
    auto ch = [t](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(std::lround(lerp(a, b, t)));
    };
    n->setColor({ch(from_.r, to_.r), ch(from_.g, to_.g), ch(from_.b, to_.b)});
  }

 private:
  Color3 to_, from_;
};

// Adds nothing to the base class, whose step does the waiting.
class DelayAction : public Action {
 public:
  explicit DelayAction(float d) : Action(d) {}
};

// The function runs on the first step, not in start, so an action that is started and then stopped
// before a step never calls it.
class InstantAction : public Action {
 public:
  explicit InstantAction(std::function<void(Node&)> fn) : Action(0), fn_(std::move(fn)) {}

 protected:
  void update(float) override {
    if (Node* n = getTarget()) {
      auto fn = fn_;  // the call may drop the last reference to this action's owner
      fn(*n);
    }
  }

 private:
  std::function<void(Node&)> fn_;
};

class Sequence : public Action {
 public:
  // The duration is summed here, not in the base initialiser, because null entries must be dropped
  // first. repeat and the ease builders can return null.
  explicit Sequence(std::vector<ActionPtr> list) : Action(0), list_(std::move(list)) {
    std::erase(list_, nullptr);
    double d = 0;
    for (auto& a : list_) d += a->getDuration();
    duration_ = static_cast<float>(d);
  }
  double step(double dt) override {
    if (!isRunning()) return 0;
    elapsed_ += dt;
    double left = dt;
    // One frame may finish several parts. With parts of 0.1 and 0.3 and a dt of 0.25, the first
    // returns 0.15 and the second is started and stepped by that. An empty list finishes at once
    // and returns all of dt.
    while (index_ < list_.size()) {
      // The list never changes and this sequence is held by whoever steps it: no copy needed.
      Action* cur = list_[index_].get();
      double over = cur->step(left);
      if (!isRunning()) return 0;  // stopped from inside (remove, stopAllActions)
      if (!cur->isDone()) return 0;
      left = over;
      // A part is started only when its turn comes, so it reads the node as the part before left
      // it.
      if (++index_ < list_.size()) list_[index_]->start(getTarget());
    }
    finish();
    return left;
  }
  void stop() override {
    // Only the current part can be running; after the last one index_ equals the list's size and
    // there is none to stop.
    if (index_ < list_.size()) list_[index_]->stop();
    Action::stop();
  }

 protected:
  void onStart() override {
    index_ = 0;
    if (!list_.empty()) list_[0]->start(getTarget());
  }

 private:
  std::vector<ActionPtr> list_;
  size_t index_ = 0;
};

class Spawn : public Action {
 public:
  explicit Spawn(std::vector<ActionPtr> list) : Action(0), list_(std::move(list)) {
    std::erase(list_, nullptr);
    // The longest child sets the duration.
    for (auto& a : list_) duration_ = std::max(duration_, a->getDuration());
  }
  double step(double dt) override {
    if (!isRunning()) return 0;
    elapsed_ += dt;
    bool all = true;
    for (auto& a : list_) {
      // Holds the child through its own step, whatever a callback does to the owners.
      ActionPtr keep = a;
      if (!keep->isDone()) {
        keep->step(dt);
        if (!isRunning()) return 0;
      }
      if (!keep->isDone()) all = false;
    }
    if (!all) return 0;
    finish();
    // Time left is counted from the longest child: children of 0.2 and 0.5 stepped once by 0.6
    // leave 0.1.
    return std::max(0.0, elapsed_ - duration_);
  }
  void stop() override {
    for (auto& a : list_)
      if (!a->isDone()) a->stop();
    Action::stop();
  }

 protected:
  void onStart() override {
    for (auto& a : list_) a->start(getTarget());
  }

 private:
  std::vector<ActionPtr> list_;
};

class Repeat : public Action {
 public:
  // The base is initialised before the members, so inner is still set when its duration is read
  // and is moved from only afterwards. Repeating forever gives an infinite duration, which a
  // sequence or spawn around it takes on.
  Repeat(ActionPtr inner, int times)
      : Action(times > 0 ? inner->getDuration() * static_cast<float>(times)
                         : std::numeric_limits<float>::infinity()),
        inner_(std::move(inner)),
        times_(times) {}
  double step(double dt) override {
    if (!isRunning()) return 0;
    elapsed_ += dt;
    double left = dt;
    // A long frame may cover several rounds: an inner action of 0.5 stepped by 1.2 ends two rounds
    // and gives the third 0.2.
    while (true) {
      double over = inner_->step(left);
      if (!isRunning()) return 0;  // stopped from inside
      if (!inner_->isDone()) return 0;
      ++count_;
      if (times_ > 0 && count_ >= times_) {
        finish();
        return over;
      }
      // The next round starts now with what is left of this step (a step of 0 still gives it
      // its start: instant first parts fire).
      inner_->start(getTarget());
      // Rounds of no duration forever would never end a frame: one round per frame for them.
      if (times_ <= 0 && inner_->getDuration() <= kTimeEpsilon) return 0;
      left = over;
    }
  }
  void stop() override {
    inner_->stop();
    Action::stop();
  }

 protected:
  void onStart() override {
    count_ = 0;
    inner_->start(getTarget());
  }

 private:
  ActionPtr inner_;
  int times_;  // 0 or less: forever
  int count_ = 0;
};

enum class EaseKind { In, Out, InOut };

// Eases by warping time, not values, so it works on composite actions too. The inner action
// receives uneven steps that add up to its whole duration.
class Ease : public Action {
 public:
  Ease(ActionPtr inner, float rate, EaseKind kind)
      : Action(inner->getDuration()),
        inner_(std::move(inner)),
        rate_(rate > 0 ? rate : 1),
        kind_(kind) {}
  double step(double dt) override {
    if (!isRunning()) return 0;
    elapsed_ += dt;
    bool end = duration_ <= 0 || elapsed_ >= duration_ - kTimeEpsilon;
    // goal is the inner time that should have been reached by now, and fed_ is what has been
    // handed over. With duration 2, rate 2 and In, elapsed 1 gives shape 0.25 and a goal of 0.5.
    double goal = end ? duration_ : duration_ * shape(elapsed_ / duration_);
    // Time cannot be taken back from the inner action, so a goal behind fed_ feeds it 0.
    double delta = std::max(0.0, goal - fed_);
    fed_ = std::max(fed_, goal);
    inner_->step(delta);
    if (!isRunning()) return 0;
    if (!end) return 0;
    if (!inner_->isDone()) inner_->step(kTimeEpsilon);  // rounding left it a hair short
    if (!isRunning()) return 0;
    finish();
    return std::max(0.0, elapsed_ - std::max(0.0f, duration_));
  }
  void stop() override {
    inner_->stop();
    Action::stop();
  }

 protected:
  void onStart() override {
    fed_ = 0;
    inner_->start(getTarget());
  }

 private:
  // Maps 0 to 0 and 1 to 1 for each kind. InOut joins two mirrored halves at 0.5: with rate 2, t =
  // 0.25 gives 0.125 and t = 0.75 gives 0.875. The constructor turns rates of 0 or less into 1, so
  // 1 / rate_ is defined.
  double shape(double t) const {
    switch (kind_) {
      case EaseKind::In: return std::pow(t, rate_);
      case EaseKind::Out: return std::pow(t, 1.0 / rate_);
      case EaseKind::InOut:
        t *= 2;
        if (t < 1) return 0.5 * std::pow(t, rate_);
        return 1.0 - 0.5 * std::pow(2 - t, rate_);
    }
    return t;
  }
  ActionPtr inner_;
  double rate_;
  EaseKind kind_;
  double fed_ = 0;
};

}  // namespace

// In these builders the flag after the value is `relative`: false takes the value as the end
// state, true applies it to the state found at start.
ActionPtr moveTo(float d, Vec2 p) { return std::make_shared<MoveAction>(d, p, false); }
ActionPtr moveBy(float d, Vec2 v) { return std::make_shared<MoveAction>(d, v, true); }
ActionPtr jumpTo(float d, Vec2 p, float h, int jumps) {
  return std::make_shared<MoveAction>(d, p, false, h, jumps);
}
ActionPtr jumpBy(float d, Vec2 v, float h, int jumps) {
  return std::make_shared<MoveAction>(d, v, true, h, jumps);
}
ActionPtr scaleTo(float d, float s) { return std::make_shared<ScaleAction>(d, s, s, false); }
ActionPtr scaleTo(float d, float sx, float sy) {
  return std::make_shared<ScaleAction>(d, sx, sy, false);
}
ActionPtr scaleBy(float d, float f) { return std::make_shared<ScaleAction>(d, f, f, true); }
ActionPtr scaleBy(float d, float fx, float fy) {
  return std::make_shared<ScaleAction>(d, fx, fy, true);
}
ActionPtr rotateTo(float d, float deg) { return std::make_shared<RotateAction>(d, deg, false); }
ActionPtr rotateBy(float d, float deg) { return std::make_shared<RotateAction>(d, deg, true); }
ActionPtr fadeIn(float d) { return std::make_shared<FadeAction>(d, 255); }
ActionPtr fadeOut(float d) { return std::make_shared<FadeAction>(d, 0); }
ActionPtr fadeTo(float d, uint8_t o) { return std::make_shared<FadeAction>(d, o); }
ActionPtr tintTo(float d, Color3 c) { return std::make_shared<TintAction>(d, c); }
ActionPtr delayTime(float d) { return std::make_shared<DelayAction>(d); }

ActionPtr callFunc(std::function<void()> fn) {
  return std::make_shared<InstantAction>([fn = std::move(fn)](Node&) {
    // Calling an empty std::function throws, so an empty one is passed over and the action simply
    // ends.
    if (fn) fn();
  });
}
ActionPtr show() {
  return std::make_shared<InstantAction>([](Node& n) { n.setVisible(true); });
}
ActionPtr hide() {
  return std::make_shared<InstantAction>([](Node& n) { n.setVisible(false); });
}
ActionPtr removeSelf(bool cleanup) {
  return std::make_shared<InstantAction>([cleanup](Node& n) { n.removeFromParent(cleanup); });
}

// An action object holds its own target and progress, so the same object must not be placed in two
// lists that run at the same time.
ActionPtr sequence(std::vector<ActionPtr> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}
ActionPtr spawn(std::vector<ActionPtr> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}
ActionPtr repeat(ActionPtr action, int times) {
  if (!action) return nullptr;
  // Repeat reads 0 or less as forever, so a count below 1 is raised to 1 here; only repeatForever
  // passes 0.
  return std::make_shared<Repeat>(std::move(action), std::max(1, times));
}
ActionPtr repeatForever(ActionPtr action) {
  if (!action) return nullptr;
  return std::make_shared<Repeat>(std::move(action), 0);
}
// Null in gives null out, and sequence and spawn drop such entries.
ActionPtr easeIn(ActionPtr a, float rate) {
  return a ? std::make_shared<Ease>(std::move(a), rate, EaseKind::In) : nullptr;
}
ActionPtr easeOut(ActionPtr a, float rate) {
  return a ? std::make_shared<Ease>(std::move(a), rate, EaseKind::Out) : nullptr;
}
ActionPtr easeInOut(ActionPtr a, float rate) {
  return a ? std::make_shared<Ease>(std::move(a), rate, EaseKind::InOut) : nullptr;
}

}  // namespace eng
