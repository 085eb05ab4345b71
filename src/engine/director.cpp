#include "engine/director.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6;
// Of each frame, the time spent making decoded pictures into textures.
constexpr double kTextureBudgetSeconds = 0.006;
// The most frames a scene change waits for the pictures being decoded.
constexpr uint64_t kMaxPictureWaitFrames = 60;

// Pre-order walk in drawing order: every node the frame steps. A subtree its parent does not
// show (a row scrolled out of view) is left out whole. Plain pointers are enough: a node taken
// out of the tree during the frame is kept by the graveyard until the frame is over, and the
// scene holds the rest.
void collect(Node* n, std::vector<Node*>& out) {
  out.push_back(n);
  for (auto& c : n->getChildren())
    if (n->isChildShown(*c)) collect(c.get(), out);
}
}  // namespace

Director& Director::get() {
  // Never destroyed: nodes that outlive main (a scene still held at exit) must not find it gone.
  static Director* d = new Director();
  return *d;
}

void Director::runWithScene(ScenePtr scene) { changeScene(std::move(scene), {}); }
void Director::replaceScene(ScenePtr scene) { changeScene(std::move(scene), {}); }
void Director::replaceScene(ScenePtr scene, Transition transition) {
  changeScene(std::move(scene), transition);
}

void Director::changeScene(ScenePtr scene, Transition transition) {
  if (!scene) {
    logWarn("director", "replaceScene: no scene given; ignored");
    return;
  }
  // The newest request wins; it waits for a safe point (and for a running transition).
  pendingScene_ = std::move(scene);
  pendingTransition_ = transition;
  if (!havePending_) pendingSince_ = frames_;
  havePending_ = true;
  if (!isBusy()) applyPending();
}

void Director::enterScene(const ScenePtr& scene) { scene->setRunning(true); }

void Director::exitScene(const ScenePtr& scene) {
  scene->setRunning(false);
  // Stopping the old scene's actions and timers also drops callbacks that hold its nodes.
  scene->cleanupSubtree();
  deferRelease(scene);
}

void Director::applyPending() {
  while (havePending_ && !outgoing_) {
    // The old scene goes on (or, for the first, the screen stays clear) while the new one's
    // pictures arrive.
    const Renderer* r = currentRenderer();
    if (r && r->pendingTextures() > 0 && frames_ - pendingSince_ < kMaxPictureWaitFrames) return;
    enterBusy();
    ScenePtr next = std::move(pendingScene_);
    Transition tr = pendingTransition_;
    havePending_ = false;
    pendingScene_.reset();
    input().cancelActiveTouch();
    ScenePtr old = running_;
    if (old == next) {
      --busy_;
      continue;
    }
    bool animated = old && tr.kind != Transition::Kind::None && tr.duration > 0;
    running_ = next;
    if (animated) {
      outgoing_ = old;
      transition_ = tr;
      transitionElapsed_ = 0;
    } else if (old) {
      exitScene(old);
    }
    enterScene(next);
    --busy_;
    tidyChildren();
    graveyard_.clear();
  }
}

void Director::tidyChildren() {
  // Tidying may release nodes whose own lists are untidy: those join the end of the list.
  for (size_t i = 0; i < untidy_.size(); ++i)
    if (NodePtr n = untidy_[i].lock(); n && n->staleChildren_) n->dropStaleChildren();
  untidy_.clear();
}

void Director::leaveBusy() {
  if (busy_ > 0) --busy_;
  if (busy_ > 0) return;
  walk_.clear();
  tidyChildren();
  graveyard_.clear();
  applyPending();
  tidyChildren();
  graveyard_.clear();
}

void Director::deferRelease(NodePtr node) {
  if (node) graveyard_.push_back(std::move(node));
}

void Director::deferTidy(std::weak_ptr<Node> parent) { untidy_.push_back(std::move(parent)); }

void Director::stepFrame(float dt) {
  if (paused_ || inStep_) return;
  enterBusy();
  inStep_ = true;
  ++serial_;
  ++frames_;
  if (Renderer* r = currentRenderer()) r->finishTextures(kTextureBudgetSeconds);

  if (outgoing_) {
    transitionElapsed_ += dt;
    if (transitionElapsed_ >= transition_.duration - kTimeEpsilon) {
      ScenePtr old = std::move(outgoing_);
      outgoing_.reset();
      exitScene(old);
    }
  }

  ScenePtr scene = running_;
  if (scene) {
    // The old scene of a transition stands still: only the incoming one lives.
    // One walk serves timers and actions, unless a timer changed the tree: then the actions
    // see the tree as the timers left it.
    walk_.clear();
    collect(scene.get(), walk_);
    const uint64_t generation = Node::treeGeneration();
    for (Node* n : walk_)
      if (n->running_) n->stepTimers(dt);
    if (Node::treeGeneration() != generation) {
      walk_.clear();
      collect(scene.get(), walk_);
    }
    for (Node* n : walk_)
      if (n->running_) n->stepActions(dt);
    auto systems = scene->systems();
    for (auto& s : systems)
      if (scene == running_) s->step(*scene, dt);
  }

  inStep_ = false;
  leaveBusy();  // releases detached nodes, then applies queued scene changes
}

void Director::render(Renderer& r) {
  r.beginFrame(clear_);
  drawScenes(r);
  r.endFrame();
}

namespace {
void drawScene(Scene& s, Renderer& r, float offsetX) {
  Affine base;
  base.tx = offsetX;
  s.visit(r, base, 255, colors::white);
}

void drawVeil(Renderer& r, Size area, Color3 c, float alpha) {
  uint8_t a = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
  if (a == 0) return;
  Color4 col{c.r, c.g, c.b, a};
  Vertex v[6] = {{{0, 0}, col, 0, 1},
                 {{area.width, 0}, col, 1, 1},
                 {{area.width, area.height}, col, 1, 0},
                 {{0, 0}, col, 0, 1},
                 {{area.width, area.height}, col, 1, 0},
                 {{0, area.height}, col, 0, 0}};
  r.drawTriangles(nullptr, v, 6);
}
}  // namespace

void Director::drawScenes(Renderer& r) {
  if (!outgoing_) {
    if (running_) drawScene(*running_, r, 0);
    return;
  }
  float p = transition_.duration > 0
                ? static_cast<float>(
                      std::clamp(transitionElapsed_ / transition_.duration, 0.0, 1.0))
                : 1.0f;
  float w = designSize_.width;
  switch (transition_.kind) {
    case Transition::Kind::Fade:
      if (p < 0.5f) {
        drawScene(*outgoing_, r, 0);
        drawVeil(r, designSize_, transition_.color, p * 2);
      } else {
        drawScene(*running_, r, 0);
        drawVeil(r, designSize_, transition_.color, (1 - p) * 2);
      }
      break;
    case Transition::Kind::SlideInLeft:
      drawScene(*outgoing_, r, w * p);
      drawScene(*running_, r, -w * (1 - p));
      break;
    case Transition::Kind::SlideInRight:
      drawScene(*outgoing_, r, -w * p);
      drawScene(*running_, r, w * (1 - p));
      break;
    case Transition::Kind::None: drawScene(*running_, r, 0); break;
  }
}

void Director::reset() {
  ++busy_;
  input().reset();
  ScenePtr run = std::move(running_), out = std::move(outgoing_);
  running_.reset();
  outgoing_.reset();
  if (out) {
    out->setRunning(false);
    out->cleanupSubtree();
  }
  if (run) {
    run->setRunning(false);
    run->cleanupSubtree();
  }
  pendingScene_.reset();
  havePending_ = false;
  transitionElapsed_ = 0;
  busy_ = 0;
  inStep_ = false;
  walk_.clear();
  tidyChildren();
  graveyard_.clear();
  designSize_ = {480, 320};
  contentScale_ = 1.0f;
  interval_ = 1.0f / 60.0f;
  clear_ = colors::black;
  paused_ = false;
  frames_ = 0;
}

}  // namespace eng
