#include "engine/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace eng {
namespace {

constexpr float kCrossWeight = 2;   // how much a step across the arrow costs against one along
constexpr size_t kMaxCovered = 16;  // panels over panels remembered

Rect worldRect(const Node& n) {
  return transformedBounds(n.nodeToWorldTransform(), n.getContentSize());
}

Vec2 centre(const Rect& r) {
  return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 < x0 || y1 < y0) return std::nullopt;
  return Rect{{x0, y0}, {x1 - x0, y1 - y0}};
}

bool isInside(const Node& n, const Node& ancestor) {
  for (const Node* p = &n; p; p = p->getParent())
    if (p == &ancestor) return true;
  return false;
}

// Where a tap on `area` reaches `target`: its centre, else one of four points around it.
std::optional<Vec2> tapPointOn(const Node& target, const Rect& area, bool orDescendant) {
  const float fx[5] = {0.5f, 0.25f, 0.75f, 0.25f, 0.75f},
              fy[5] = {0.5f, 0.25f, 0.25f, 0.75f, 0.75f};
  for (int i = 0; i < 5; ++i) {
    Vec2 p{area.origin.x + fx[i] * area.size.width, area.origin.y + fy[i] * area.size.height};
    NodePtr hit = input().touchTargetAt(p);
    if (hit && (hit.get() == &target || (orDescendant && isInside(*hit, target)))) return p;
  }
  return std::nullopt;
}

// Whether `n` can take focus now, and where a tap reaches it.
std::optional<FocusCandidate> candidateFor(const NodePtr& n) {
  if (!n->isPressable() || n->getFocusRole() == FocusRole::Skip || n->getDisplayedOpacity() == 0)
    return std::nullopt;
  Rect r = worldRect(*n);
  if (r.size.width <= 0 || r.size.height <= 0) return std::nullopt;
  Size v = director().getVisibleSize();
  std::optional<Rect> area = intersect(r, {{0, 0}, v});
  Node* clipper = nullptr;
  for (Node* a = n->getParent(); a && area; a = a->getParent()) {
    std::optional<Rect> clip = a->hitClipRect();
    if (!clip) continue;
    std::optional<Rect> in = intersect(*area, *clip);
    if (in && in->size.width > 0 && in->size.height > 0) {
      area = in;
    } else {
      // Scrolled out of its view: a candidate while the view itself can be tapped.
      std::optional<Rect> seen = intersect(*clip, {{0, 0}, v});
      if (!seen || !tapPointOn(*a, *seen, true)) return std::nullopt;
      clipper = a;
      area.reset();
    }
  }
  if (clipper) return FocusCandidate{n, r, centre(r), clipper};
  if (!area || area->size.width <= 0 || area->size.height <= 0) return std::nullopt;
  std::optional<Vec2> at = tapPointOn(*n, *area, false);
  if (!at) return std::nullopt;
  return FocusCandidate{n, r, *at, nullptr};
}

// Scrolls every view the node lies in, the innermost first, until the whole node shows.
void showWhole(Node& n) {
  for (Node* a = n.getParent(); a; a = a->getParent()) {
    std::optional<Rect> clip = a->hitClipRect();
    if (!clip) continue;
    Rect r = worldRect(n);
    if (r.minX() < clip->minX() - 0.01f || r.maxX() > clip->maxX() + 0.01f ||
        r.minY() < clip->minY() - 0.01f || r.maxY() > clip->maxY() + 0.01f)
      a->scrollToShow(r);
  }
}

bool coversScreen(const Rect& r) {
  Size v = director().getVisibleSize();
  return r.minX() <= 0.5f && r.minY() <= 0.5f && r.maxX() >= v.width - 0.5f &&
         r.maxY() >= v.height - 0.5f;
}

Vec2 direction(FocusMove m) {
  switch (m) {
    case FocusMove::Up: return {0, 1};
    case FocusMove::Down: return {0, -1};
    case FocusMove::Left: return {-1, 0};
    case FocusMove::Right: return {1, 0};
    default: return {};
  }
}

}  // namespace

std::vector<size_t> readingOrder(const std::vector<Rect>& rects) {
  // Top to bottom by the top edge; a line holds every rectangle whose centre lies within the
  // height of the line's first one; each line left to right.
  std::vector<size_t> byTop(rects.size());
  for (size_t i = 0; i < rects.size(); ++i) byTop[i] = i;
  std::stable_sort(byTop.begin(), byTop.end(),
                   [&](size_t a, size_t b) { return rects[a].maxY() > rects[b].maxY(); });
  std::vector<size_t> out;
  std::vector<bool> placed(rects.size(), false);
  for (size_t first : byTop) {
    if (placed[first]) continue;
    std::vector<size_t> line;
    for (size_t j : byTop) {
      if (placed[j]) continue;
      float cy = centre(rects[j]).y;
      if (j == first || (cy <= rects[first].maxY() && cy >= rects[first].minY())) {
        line.push_back(j);
        placed[j] = true;
      }
    }
    std::stable_sort(line.begin(), line.end(),
                     [&](size_t a, size_t b) { return rects[a].minX() < rects[b].minX(); });
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

int pickInDirection(const Rect& from, const std::vector<Rect>& rects, FocusMove arrow,
                    std::optional<float> straight) {
  Vec2 dir = direction(arrow);
  if (dir.x == 0 && dir.y == 0) return -1;
  std::vector<size_t> order = readingOrder(rects);
  std::vector<size_t> rank(rects.size());
  for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  Vec2 c0 = centre(from);
  int best = -1;
  int bestRank = -1;  // 2: in line with the focused node, 1: in the cone, 0: only ahead
  float bestScore = 0, bestOffset = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    Vec2 d = centre(r) - c0;
    float along = d.x * dir.x + d.y * dir.y;
    // Ahead: its centre beyond the focused node's edge on that side.
    if (along <= (dir.x != 0 ? from.size.width : from.size.height) / 2) continue;
    // The gap between the two rectangles across the arrow (0 when they overlap there).
    float gap = dir.x != 0 ? std::max({0.0f, r.minY() - from.maxY(), from.minY() - r.maxY()})
                           : std::max({0.0f, r.minX() - from.maxX(), from.minX() - r.maxX()});
    // In line: the two overlap across the arrow (a button of the same row or column), so an
    // arrow along a row never leaves it for a nearer button a row below.
    int kind = gap <= 0 ? 2 : gap <= along ? 1 : 0;
    float score = along + kCrossWeight * gap;
    // Among equals, the one straight ahead: its centre nearest the focused one's across the arrow
    // (Down from a wide bar goes to the button under its middle).
    Vec2 c = centre(r);
    float offset = dir.x != 0 ? std::fabs(c.y - straight.value_or(c0.y))
                              : std::fabs(c.x - straight.value_or(c0.x));
    bool tie = kind == bestRank && score == bestScore;
    bool better = best < 0 || kind > bestRank || (kind == bestRank && score < bestScore) ||
                  (tie &&
                   (offset < bestOffset || (offset == bestOffset && rank[i] < rank[size_t(best)])));
    if (better) best = int(i), bestRank = kind, bestScore = score, bestOffset = offset;
  }
  return best;
}

std::vector<FocusCandidate> focusCandidates(Scene& scene) {
  std::vector<FocusCandidate> found, pages;
  for (const NodePtr& n : nodesTopMostFirst(scene)) {
    std::optional<FocusCandidate> c = candidateFor(n);
    if (!c) continue;
    (coversScreen(c->rect) ? pages : found).push_back(*c);
  }
  if (found.empty()) found = pages;
  std::vector<Rect> rects;
  for (const auto& c : found) rects.push_back(c.rect);
  std::vector<FocusCandidate> out;
  for (size_t i : readingOrder(rects)) out.push_back(found[i]);
  return out;
}

Focus& focus() {
  static Focus* f = new Focus();  // never destroyed, like the input
  return *f;
}

void Focus::reset() {
  scene_.reset();
  current_.reset();
  covered_.clear();
  last_ = InputKind::Pointer;
  pressing_ = false;
  waitingGroup_ = 0;
  emptyWait_ = false;
  straight_.reset();
}

bool Focus::takeNearestOfGroup(Scene& scene) {
  const FocusCandidate* best = nullptr;
  float bestD = 0;
  std::vector<FocusCandidate> all = focusCandidates(scene);
  for (const auto& c : all) {
    if (c.node->getFocusGroup() != waitingGroup_) continue;
    Vec2 dv = centre(c.rect) - waitingFrom_;
    float dist = dv.x * dv.x + dv.y * dv.y;
    if (!best || dist < bestD) best = &c, bestD = dist;
  }
  if (!best) return false;
  waitingGroup_ = 0;
  emptyWait_ = false;
  take(*best);
  return true;
}

void Focus::waitForGroup(const std::shared_ptr<Scene>& scene, int group) {
  waitScene_ = scene;
  waitingGroup_ = group;
  emptyWait_ = false;
  Size v = director().getVisibleSize();
  waitingFrom_ = {v.width / 2, v.height / 2};
}

void Focus::take(const FocusCandidate& c) {
  current_ = c.node;
  lastGroup_ = c.node->getFocusGroup();
  showWhole(*c.node);
  lastRect_ = worldRect(*c.node);
}

void Focus::sync() {
  Director& d = director();
  ScenePtr scene = d.runningScene();
  if (!scene || d.isInTransition()) return;  // nothing can be tapped meanwhile either
  if (scene_.lock() != scene) {
    scene_ = scene;
    current_.reset();
    covered_.clear();
    lastRect_ = {};
    if (waitScene_.lock() != scene) waitingGroup_ = 0, emptyWait_ = false;  // another scene's
    straight_.reset();
  }
  // Focus waits for a group that has none on screen: the first of it to come takes focus; after
  // the last one went, nothing has focus meanwhile (a press then picks nothing by mistake).
  if (waitingGroup_ != 0 && waitScene_.lock() == scene) {
    if (takeNearestOfGroup(*scene)) return;
    if (emptyWait_) return;
  }
  NodePtr now = current_.lock();
  if (now && now->getScene() == scene.get()) {
    // Still pressable (a whole-screen page only while nothing else is): nothing to do.
    if (auto c = candidateFor(now); c && !coversScreen(c->rect)) {
      lastGroup_ = now->getFocusGroup();
      showWhole(*now);
      lastRect_ = worldRect(*now);
      return;
    }
  }
  std::vector<FocusCandidate> all = focusCandidates(*scene);
  auto find = [&](const NodePtr& n) -> const FocusCandidate* {
    for (const auto& c : all)
      if (c.node == n) return &c;
    return nullptr;
  };
  // A panel closed: back to what had focus before it opened.
  for (size_t i = covered_.size(); i > 0; --i) {
    NodePtr before = covered_[i - 1].lock();
    if (const FocusCandidate* c = before ? find(before) : nullptr) {
      covered_.resize(i - 1);
      take(*c);
      return;
    }
  }
  covered_.erase(std::remove_if(covered_.begin(), covered_.end(),
                                [&](const std::weak_ptr<Node>& w) {
                                  NodePtr n = w.lock();
                                  return !n || n->getScene() != scene.get();
                                }),
                 covered_.end());
  current_.reset();
  if (now && find(now)) return take(*find(now));  // a page still alone
  // Covered (still pressable but under a panel) comes back; a node of a group that can no longer
  // be pressed (a picked material shrinking away) is as good as gone.
  bool alive = now && now->getScene() == scene.get() &&
               (now->getFocusGroup() == 0 || now->isPressable());
  if (alive) {
    // Covered (or hidden) by a panel: kept for when it comes back; the panel's default first.
    if (covered_.size() >= kMaxCovered) covered_.erase(covered_.begin());
    covered_.push_back(now);
  }
  if (all.empty()) return;
  if (alive) {
    for (const auto& c : all)
      if (c.node->getFocusRole() == FocusRole::Default) return take(c);
    return take(all.front());
  }
  if (now || lastRect_.size.width > 0) {
    // Gone (a list rebuilt): the candidate nearest where it was.
    Vec2 was = centre(lastRect_);
    const FocusCandidate* best = &all.front();
    float bestD = -1;
    bool bestInGroup = false;
    for (const auto& c : all) {
      Vec2 dv = centre(c.rect) - was;
      float dist = dv.x * dv.x + dv.y * dv.y;
      bool inGroup = lastGroup_ != 0 && c.node->getFocusGroup() == lastGroup_;
      if (bestD < 0 || (inGroup && !bestInGroup) || (inGroup == bestInGroup && dist < bestD))
        best = &c, bestD = dist, bestInGroup = inGroup;
    }
    if (lastGroup_ != 0 && !bestInGroup) {
      // None of its group left: nothing has focus until the next of the group comes, or a key.
      waitingGroup_ = lastGroup_, waitingFrom_ = was, waitScene_ = scene, emptyWait_ = true;
      return;
    }
    return take(*best);
  }
  for (const auto& c : all)
    if (c.node->getFocusRole() == FocusRole::Default) return take(c);
  take(all.front());
}

NodePtr Focus::current() {
  sync();
  return current_.lock();
}

bool Focus::focusNode(const NodePtr& node) {
  sync();
  if (!node) return false;
  auto c = candidateFor(node);
  if (!c) return false;
  waitingGroup_ = 0;
  emptyWait_ = false;
  take(*c);
  return true;
}

std::string Focus::pressFault() {
  NodePtr n = current_.lock();
  Director& d = director();
  ScenePtr scene = d.runningScene();
  if (last_ == InputKind::Pointer || !n || !scene || d.isInTransition() || scene_.lock() != scene)
    return "";
  std::string who = n->getName().empty() ? "a node without a name" : n->getName();
  if (n->getScene() != scene.get()) return who + ", no longer in the scene";
  if (!n->isPressable()) return who + ", which cannot be pressed (disabled)";
  if (n->getDisplayedOpacity() == 0) return who + ", faded out";
  std::vector<NodePtr> shown = nodesTopMostFirst(*scene);
  if (std::find(shown.begin(), shown.end(), n) == shown.end()) return who + ", hidden";
  // A tap somewhere on it (on screen) must reach it, or reach the scroll view it waits in: where
  // the ring's press would land first (one walk of the tree on most frames), then a grid over it.
  Rect r = worldRect(*n);
  if (input().touchTargetAt(centre(r)) == n) return "";
  const int steps = 8;
  for (int i = 0; i <= steps; ++i)
    for (int j = 0; j <= steps; ++j) {
      Vec2 p{r.minX() + r.size.width * float(i) / steps,
             r.minY() + r.size.height * float(j) / steps};
      NodePtr hit = input().touchTargetAt(p);
      if (hit == n) return "";
    }
  for (Node* a = n->getParent(); a; a = a->getParent()) {
    std::optional<Rect> clip = a->hitClipRect();
    if (!clip) continue;
    if (!intersect(r, *clip) || intersect(r, *clip)->size.width <= 0) {
      NodePtr hit = input().touchTargetAt(centre(*clip));
      if (hit && isInside(*hit, *a)) return "";
    }
  }
  return who + ", covered: a tap on it reaches something else";
}

void Focus::update() {
  // While the pointer is used nothing is shown: the focus catches up at the next key.
  if (last_ != InputKind::Pointer) sync();
}

bool Focus::ringShown() {
  if (last_ == InputKind::Pointer) return false;
  return current() != nullptr;
}

std::optional<Rect> Focus::ringRect() {
  if (!ringShown()) return std::nullopt;
  return worldRect(*current_.lock());
}

void Focus::move(FocusMove m, InputKind kind) {
  bool shown = ringShown();
  last_ = kind;
  Scene* scene = director().getRunningScene();
  bool arrow = m != FocusMove::Next && m != FocusMove::Previous;
  if (scene && arrow && scene->takesArrows()) return;  // the scene steers with them
  if (emptyWait_) {
    // A key while waiting for a group: the ring comes back on what lies nearest.
    emptyWait_ = false;
    waitingGroup_ = 0;
    lastGroup_ = 0;
  }
  NodePtr now = current();
  if (!shown || !now || !scene) return;
  if ((m == FocusMove::Left || m == FocusMove::Right) && now->sideArrows()) {
    auto fn = now->sideArrows();  // a copy: the control may rebuild itself
    fn(m == FocusMove::Left ? -1 : 1);
    return;
  }
  std::vector<FocusCandidate> all = focusCandidates(*scene);
  std::vector<Rect> rects;
  size_t at = all.size();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].node == now) at = i;
    rects.push_back(all[i].rect);
  }
  const FocusCandidate* next = nullptr;
  if (m == FocusMove::Next || m == FocusMove::Previous) {
    if (all.empty()) return;
    size_t n = all.size();
    size_t i = at == n ? 0 : m == FocusMove::Next ? (at + 1) % n : (at + n - 1) % n;
    next = &all[i];
  } else {
    Rect from = worldRect(*now);
    if (at < all.size()) rects[at] = {{-1e9f, -1e9f}, {0, 0}};  // never itself
    // Arrows one way after another keep the line they started on (the column of Down, Down...),
    // so a wide control passed on the way does not pull the focus to its middle.
    bool vertical = m == FocusMove::Up || m == FocusMove::Down;
    Vec2 c = centre(from);
    if (!straight_ || straightVertical_ != vertical || straightAt_.lock() != now)
      straight_ = vertical ? c.x : c.y;
    straightVertical_ = vertical;
    int i = pickInDirection(from, rects, m, straight_);
    if (i >= 0 && size_t(i) != at) next = &all[size_t(i)];
  }
  if (m == FocusMove::Next || m == FocusMove::Previous) straight_.reset();
  if (!next || next->node == now) return;
  straightAt_ = next->node;  // the run of arrows goes on from there
  waitingGroup_ = 0;         // the player chose where the focus goes
  take(*next);
  // A text box reached by a key takes typing at once, as a tap on it would.
  if (dynamic_cast<TextInputTarget*>(next->node.get())) {
    if (auto c = candidateFor(next->node)) {
      input().touchBegan(c->hitPoint);
      input().touchEnded(c->hitPoint);
    }
  }
}

bool Focus::pressBegan(InputKind kind) {
  bool shown = ringShown();
  last_ = kind;
  ScenePtr scene = director().runningScene();
  if (!shown || !scene || scene->takesActionKeys()) return false;
  NodePtr now = current();
  if (!now) return false;
  auto c = candidateFor(now);
  if (!c) return false;
  if (c->clipper) {
    showWhole(*now);
    c = candidateFor(now);
    if (!c || c->clipper) return false;
  }
  input().touchBegan(c->hitPoint);
  pressing_ = input().touchActive();
  pressAt_ = c->hitPoint;
  return true;
}

void Focus::pressEnded() {
  if (!pressing_) return;
  pressing_ = false;
  if (input().touchActive()) input().touchEnded(pressAt_);
}

void sendBackKey() {
  if (input().hasTextFocus()) input().editKey(EditKey::Escape);
  else input().keyReleased(kKeyBack);
}

}  // namespace eng
