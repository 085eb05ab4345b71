// Captions on their buttons: for every visible label whose ink sits over a visible sibling button
// of a captioned picture that is not covered by another panel, whether that ink lies on the
// picture's opaque face. The ink box is where
// the glyphs fall (Label::inkBounds), carried to the screen and into the picture's own pixels,
// where every pixel under it must be opaque.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace captiontest {

// The pictures that carry captions.
inline const std::set<std::string> kCaptioned = {"img/icon/btBt1.png", "img/icon/btBack.png",
                                                 "img/icon/btQbt.png"};

struct Fit {
  std::string text, picture;
  bool onFace = false;
  std::string why;  // where the ink leaves the face, when it does
};

// Alpha of a picture by asset path (decoded once).
class Alphas {
 public:
  // Row-major alpha; empty when the picture cannot be read.
  const std::vector<uint8_t>& of(const std::string& path, int& w, int& h) {
    auto it = cache_.find(path);
    if (it == cache_.end()) {
      Entry e;
      if (SDL_Surface* raw = IMG_Load(eng::assetFullPath(path).c_str())) {
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (s) {
          e.w = s->w, e.h = s->h;
          e.alpha.resize(size_t(e.w) * e.h);
          for (int y = 0; y < e.h; ++y)
            for (int x = 0; x < e.w; ++x)
              e.alpha[size_t(y) * e.w + x] = static_cast<const uint8_t*>(
                  s->pixels)[y * s->pitch + x * 4 + 3];
          SDL_FreeSurface(s);
        }
      }
      it = cache_.emplace(path, std::move(e)).first;
    }
    w = it->second.w, h = it->second.h;
    return it->second.alpha;
  }

 private:
  struct Entry {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
  };
  std::map<std::string, Entry> cache_;
};

inline bool shownOnScreen(const eng::Node& n) {
  for (const eng::Node* p = &n; p; p = p->getParent())
    if (!p->isVisible()) return false;
  return true;
}

inline void walk(const eng::Node& root, std::vector<const eng::Node*>& out) {
  for (const auto& child : root.getChildren()) {
    out.push_back(child.get());
    walk(*child, out);
  }
}

// The screen rectangle of a node-local rectangle.
inline eng::Rect onScreen(const eng::Node& n, eng::Rect local) {
  eng::Affine t = n.nodeToWorldTransform();
  eng::Vec2 c[4] = {t.apply({local.minX(), local.minY()}), t.apply({local.maxX(), local.minY()}),
                    t.apply({local.minX(), local.maxY()}), t.apply({local.maxX(), local.maxY()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c)
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// Every caption over a captioned button below root, with whether its ink is on the face.
inline std::vector<Fit> captionsOn(const eng::Node& root, Alphas& alphas) {
  std::vector<const eng::Node*> nodes;
  walk(root, nodes);
  std::vector<const eng::Button*> buttons;
  for (const eng::Node* n : nodes)
    if (auto* b = dynamic_cast<const eng::Button*>(n);
        b && shownOnScreen(*b) && kCaptioned.count(b->getNormalPath()))
      buttons.push_back(b);
  std::vector<Fit> fits;
  for (const eng::Node* n : nodes) {
    auto* label = dynamic_cast<const eng::Label*>(n);
    if (!label || !shownOnScreen(*label) || label->getString().empty()) continue;
    eng::Rect ink = label->inkBounds(4);
    if (ink.size.width <= 0) continue;
    eng::Rect screen = onScreen(*label, ink);
    eng::Vec2 centre{screen.origin.x + screen.size.width / 2,
                     screen.origin.y + screen.size.height / 2};
    // A caption is laid on its button by the same panel: a sibling (labels of the screen below an
    // open panel are covered by it, not captions of its buttons).
    const eng::Button* on = nullptr;
    for (const eng::Button* b : buttons)
      if (b->getParent() == label->getParent() &&
          onScreen(*b, {{0, 0}, b->getContentSize()}).contains(centre))
        on = b;
    if (!on) continue;
    // Only what the player sees: a caption on a panel covered by another one is not looked at
    // (the touch there would go to the cover).
    if (const eng::Scene* scene = on->getScene()) {
      bool covered = true;
      for (const auto& n : eng::nodesTopMostFirst(const_cast<eng::Scene&>(*scene), centre))
        if (n->takesTouches() && n->hitTest(centre)) {
          covered = n.get() != on;
          break;
        }
      if (covered) continue;
    }
    Fit fit{label->getString(), on->getNormalPath()};
    int pw = 0, ph = 0;
    const std::vector<uint8_t>& alpha = alphas.of(on->getNormalPath(), pw, ph);
    if (alpha.empty()) {
      fit.why = "the picture cannot be read";
      fits.push_back(fit);
      continue;
    }
    // The ink's corners in the button's own units, then in its picture's pixels (row 0 on top).
    eng::Affine toButton = on->worldToNodeTransform();
    eng::Size cs = on->getContentSize();
    float lx0 = 1e9f, lx1 = -1e9f, ly0 = 1e9f, ly1 = -1e9f;
    for (eng::Vec2 p :
         {eng::Vec2{screen.minX(), screen.minY()}, eng::Vec2{screen.maxX(), screen.minY()},
          eng::Vec2{screen.minX(), screen.maxY()}, eng::Vec2{screen.maxX(), screen.maxY()}}) {
      eng::Vec2 q = toButton.apply(p);
      lx0 = std::min(lx0, q.x), lx1 = std::max(lx1, q.x), ly0 = std::min(ly0, q.y),
      ly1 = std::max(ly1, q.y);
    }
    auto px = [&](float x) {
      float u = x / cs.width * pw;
      return on->isFlippedX() ? pw - u : u;
    };
    auto py = [&](float y) { return (1 - y / cs.height) * ph; };
    int x0 = int(std::floor(std::min(px(lx0), px(lx1)))),
        x1 = int(std::ceil(std::max(px(lx0), px(lx1))));
    int y0 = int(std::floor(py(ly1))), y1 = int(std::ceil(py(ly0)));
    int worst = 255, wx = 0, wy = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        int a = (x < 0 || y < 0 || x >= pw || y >= ph) ? 0 : alpha[size_t(y) * pw + x];
        if (a < worst) worst = a, wx = x, wy = y;
      }
    fit.onFace = worst >= 250;
    if (!fit.onFace) {
      std::ostringstream why;
      why << "ink box x " << x0 << ".." << x1 << " y " << y0 << ".." << y1 << " of a " << pw
          << " x " << ph << " picture; alpha " << worst << " at (" << wx << ", " << wy << ")";
      fit.why = why.str();
    }
    fits.push_back(fit);
  }
  return fits;
}

}  // namespace captiontest
