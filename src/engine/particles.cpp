#include "engine/particles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_map>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr const char* kModule = "particles";

}  // namespace

// ---------------------------------------------------------------------------------------------
// The effect file: an XML property list whose root <plist> holds one <dict> of <key>/value
// pairs. Every key is optional (a missing one keeps its default, see EmitterSettings); a key we
// do not know, or a value of the wrong kind, makes the file malformed so that typos show.
//
//   texture                    <string>  asset path of the particle picture (PNG)
//   maxParticles               <integer> most particles alive at once
//   emissionRate               <real>    particles per second (default maxParticles / life)
//   duration                   <real>    seconds of emission, -1 for ever
//   life, lifeVariance         <real>    seconds
//   startSize, startSizeVariance, endSize, endSizeVariance   <real>  node units (endSize -1: as start)
//   startColor, startColorVariance, endColor, endColorVariance
//                              <array> of 4 <real> RGBA, 0..1
//   speed, speedVariance       <real>    units per second
//   angle, angleVariance       <real>    degrees counter-clockwise from +x (90 is up)
//   gravity                    <array> of 2 <real>: x, y in units per second squared
//   radialAcceleration, radialAccelerationVariance           <real>  away from the emitter
//   tangentialAcceleration, tangentialAccelerationVariance   <real>  counter-clockwise
//   positionVariance           <array> of 2 <real>: half-width and half-height of the birth area
//   sourceOffset               <array> of 2 <real>: the birth area's centre from the node origin
//   startSpin, startSpinVariance, endSpin, endSpinVariance   <real>  degrees, clockwise
//   blend                      <string>  "additive" or "normal"
//   positionType               <string>  "local" (particles follow the node) or "free" (they
//                                        stay in the world where they were born)
//
// Numbers may be written as <real> or <integer>. A variance v spreads a value uniformly over
// [value - v, value + v].
// ---------------------------------------------------------------------------------------------

namespace {

bool readNumber(const pugi::xml_node& v, float& out) {
  std::string kind = v.name();
  if (kind != "real" && kind != "integer") return false;
  const char* text = v.child_value();
  char* end = nullptr;
  double d = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
  if (*end != '\0' || !std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

bool readNumbers(const pugi::xml_node& v, float* out, int count) {
  if (std::string(v.name()) != "array") return false;
  int i = 0;
  for (pugi::xml_node item = v.first_child(); item; item = item.next_sibling()) {
    if (item.type() != pugi::node_element) continue;
    if (i >= count || !readNumber(item, out[i])) return false;
    ++i;
  }
  return i == count;
}

bool readString(const pugi::xml_node& v, std::string& out) {
  if (std::string(v.name()) != "string") return false;
  out = v.child_value();
  return true;
}

}  // namespace

bool parseEmitterSettings(const std::string& xml, EmitterSettings& out, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    error = std::string("not XML: ") + parsed.description();
    return false;
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) {
    error = "no <plist><dict> at the root";
    return false;
  }
  EmitterSettings s;
  auto color = [](ColorF& c) {
    return [&c](const pugi::xml_node& v) {
      float f[4];
      if (!readNumbers(v, f, 4)) return false;
      c = {f[0], f[1], f[2], f[3]};
      return true;
    };
  };
  auto vec = [](Vec2& p) {
    return [&p](const pugi::xml_node& v) {
      float f[2];
      if (!readNumbers(v, f, 2)) return false;
      p = {f[0], f[1]};
      return true;
    };
  };
  auto num = [](float& f) { return [&f](const pugi::xml_node& v) { return readNumber(v, f); }; };
  using Reader = std::function<bool(const pugi::xml_node&)>;
  const std::map<std::string, Reader> fields = {
      {"texture", [&s](const pugi::xml_node& v) { return readString(v, s.texture); }},
      {"maxParticles",
       [&s](const pugi::xml_node& v) {
         float f;
         if (!readNumber(v, f) || f < 0 || f > 100000) return false;
         s.maxParticles = static_cast<int>(f);
         return true;
       }},
      {"emissionRate", num(s.emissionRate)},
      {"duration", num(s.duration)},
      {"life", num(s.life)},
      {"lifeVariance", num(s.lifeVar)},
      {"startSize", num(s.startSize)},
      {"startSizeVariance", num(s.startSizeVar)},
      {"endSize", num(s.endSize)},
      {"endSizeVariance", num(s.endSizeVar)},
      {"startColor", color(s.startColor)},
      {"startColorVariance", color(s.startColorVar)},
      {"endColor", color(s.endColor)},
      {"endColorVariance", color(s.endColorVar)},
      {"speed", num(s.speed)},
      {"speedVariance", num(s.speedVar)},
      {"angle", num(s.angle)},
      {"angleVariance", num(s.angleVar)},
      {"gravity", vec(s.gravity)},
      {"radialAcceleration", num(s.radialAccel)},
      {"radialAccelerationVariance", num(s.radialAccelVar)},
      {"tangentialAcceleration", num(s.tangentialAccel)},
      {"tangentialAccelerationVariance", num(s.tangentialAccelVar)},
      {"positionVariance", vec(s.positionVar)},
      {"sourceOffset", vec(s.sourceOffset)},
      {"startSpin", num(s.startSpin)},
      {"startSpinVariance", num(s.startSpinVar)},
      {"endSpin", num(s.endSpin)},
      {"endSpinVariance", num(s.endSpinVar)},
      {"blend",
       [&s](const pugi::xml_node& v) {
         std::string b;
         if (!readString(v, b)) return false;
         if (b == "additive") s.blend = BlendMode::Additive;
         else if (b == "normal") s.blend = BlendMode::Alpha;
         else return false;
         return true;
       }},
      {"positionType",
       [&s](const pugi::xml_node& v) {
         std::string t;
         if (!readString(v, t)) return false;
         if (t == "local") s.positionType = ParticlePositionType::Local;
         else if (t == "free") s.positionType = ParticlePositionType::Free;
         else return false;
         return true;
       }},
  };
  pugi::xml_node child = dict.first_child();
  while (child) {
    if (child.type() != pugi::node_element) {
      child = child.next_sibling();
      continue;
    }
    if (std::string(child.name()) != "key") {
      error = std::string("expected <key>, found <") + child.name() + ">";
      return false;
    }
    std::string key = child.child_value();
    pugi::xml_node value = child.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) {
      error = "key \"" + key + "\" has no value";
      return false;
    }
    auto it = fields.find(key);
    if (it == fields.end()) {
      error = "unknown key \"" + key + "\"";
      return false;
    }
    if (!it->second(value)) {
      error = "bad value for \"" + key + "\"";
      return false;
    }
    child = value.next_sibling();
  }
  out = s;
  return true;
}

// --- the node ---------------------------------------------------------------------------------

ParticleSystem::ParticleSystem() = default;

namespace {
// Parsed effect files by full path. Only good files are kept: a missing one may yet appear.
std::unordered_map<std::string, EmitterSettings>& parsedEffects() {
  static std::unordered_map<std::string, EmitterSettings> cache;
  return cache;
}
}  // namespace

ParticleSystemPtr ParticleSystem::create(const std::string& plistAssetPath) {
  auto ps = std::make_shared<ParticleSystem>();
  ps->setName(plistAssetPath);
  const std::string full = assetFullPath(plistAssetPath);
  auto& cache = parsedEffects();
  if (auto hit = cache.find(full); !full.empty() && hit != cache.end()) {
    ps->init(hit->second, true);
    return ps;
  }
  EmitterSettings settings;
  bool valid = false;
  if (auto text = readAsset(plistAssetPath)) {  // readAsset logs a missing file itself
    std::string error;
    valid = parseEmitterSettings(*text, settings, error);
    if (!valid)
      logOnce(LogLevel::Warning, kModule, "malformed effect " + plistAssetPath + ": " + error);
  }
  if (valid) cache.emplace(full, settings);
  ps->init(valid ? settings : EmitterSettings{}, valid);
  return ps;
}

ParticleSystemPtr ParticleSystem::createWithSettings(const EmitterSettings& settings) {
  auto ps = std::make_shared<ParticleSystem>();
  ps->init(settings, true);
  return ps;
}

void ParticleSystem::init(const EmitterSettings& settings, bool valid) {
  settings_ = settings;
  valid_ = valid;
  emitting_ = valid;
  autoRemove_ = settings_.duration >= 0;
  // Each effect draws from its own stream, seeded from the process-wide engine, so a seeded run
  // replays the same effects.
  rng_.seed(randomEngine()());
  if (valid_) schedule([this](float dt) { tick(dt); }, 0, "particles");
}

void ParticleSystem::tick(float dt) {
  if (settings_.duration < 0 && !mayBeSeen()) return;
  update(dt);
}

float ParticleSystem::reach() const {
  const EmitterSettings& s = settings_;
  float life = std::max(0.0f, s.life + std::fabs(s.lifeVar));
  float speed = std::fabs(s.speed) + std::fabs(s.speedVar);
  float accel = s.gravity.length() + std::fabs(s.radialAccel) + std::fabs(s.radialAccelVar) +
                std::fabs(s.tangentialAccel) + std::fabs(s.tangentialAccelVar);
  float size = std::max(std::fabs(s.startSize) + std::fabs(s.startSizeVar),
                        std::fabs(s.endSize) + std::fabs(s.endSizeVar));
  return speed * life + 0.5f * accel * life * life + 0.75f * size;
}

namespace {
Rect spanning(Vec2 lo, Vec2 hi) { return {lo, {hi.x - lo.x, hi.y - lo.y}}; }

Rect grown(const Rect& r, float by) {
  return {{r.minX() - by, r.minY() - by}, {r.size.width + 2 * by, r.size.height + 2 * by}};
}

Rect united(const Rect& a, const Rect& b) {
  Vec2 lo{std::min(a.minX(), b.minX()), std::min(a.minY(), b.minY())};
  Vec2 hi{std::max(a.maxX(), b.maxX()), std::max(a.maxY(), b.maxY())};
  return spanning(lo, hi);
}

}  // namespace

Rect ParticleSystem::reachArea() const {
  const EmitterSettings& s = settings_;
  const float r = reach();
  Rect birth{{s.sourceOffset.x - std::fabs(s.positionVar.x),
              s.sourceOffset.y - std::fabs(s.positionVar.y)},
             {2 * std::fabs(s.positionVar.x), 2 * std::fabs(s.positionVar.y)}};
  Rect area = grown(birth, r);
  if (!particles_.empty()) {
    Rect live = spanning(particleMin_, particleMax_);
    if (s.positionType == ParticlePositionType::Free)
      live = transformedBounds(worldToNodeTransform(), live);
    area = united(area, grown(live, r));
  }
  return area;
}

Rect ParticleSystem::drawnArea() const {
  if (!valid_) return Node::drawnArea();
  return united(Node::drawnArea(), reachArea());
}

bool ParticleSystem::mayBeSeen() const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  const Size screen = director().getVisibleSize();
  return rectsMeet(transformedBounds(nodeToWorldTransform(), reachArea()), {{0, 0}, screen});
}

void ParticleSystem::scaleToFit(float factor) {
  if (!(factor > 0)) return;
  EmitterSettings& s = settings_;
  if (s.emissionRate < 0 && s.life > 0)
    s.emissionRate = static_cast<float>(s.maxParticles) / s.life;
  if (s.emissionRate > 0) s.emissionRate *= factor;
  s.maxParticles = std::max(1, static_cast<int>(std::ceil(s.maxParticles * factor)));
  s.startSize *= factor;
  s.startSizeVar *= factor;
  if (s.endSize >= 0) s.endSize *= factor;
  s.endSizeVar *= factor;
  s.positionVar = s.positionVar * factor;
  s.sourceOffset = s.sourceOffset * factor;
  s.speed *= factor;
  s.speedVar *= factor;
  s.gravity = s.gravity * factor;
  s.radialAccel *= factor;
  s.radialAccelVar *= factor;
  s.tangentialAccel *= factor;
  s.tangentialAccelVar *= factor;
}

void ParticleSystem::setDuration(float seconds) {
  settings_.duration = seconds;
  elapsed_ = 0;
  emitting_ = valid_;
}

void ParticleSystem::stopSystem() {
  emitting_ = false;
  emitCarry_ = 0;
}

float ParticleSystem::var(float base, float variance) {
  if (variance == 0) return base;
  return base + variance * uniformFloat(rng_, -1.0f, 1.0f);
}

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

ColorF drawColor(const ColorF& c, const ColorF& v, const std::function<float(float, float)>& var) {
  return {clamp01(var(c.r, v.r)), clamp01(var(c.g, v.g)), clamp01(var(c.b, v.b)),
          clamp01(var(c.a, v.a))};
}

}  // namespace

void ParticleSystem::emitOne() {
  const EmitterSettings& s = settings_;
  auto v = [this](float b, float vv) { return var(b, vv); };
  Particle p;
  p.left = std::max(0.0f, var(s.life, s.lifeVar));
  Vec2 birth = s.sourceOffset + Vec2{var(0, s.positionVar.x), var(0, s.positionVar.y)};
  float a = var(s.angle, s.angleVar) * kDegToRad;
  Vec2 dir{std::cos(a), std::sin(a)};
  float speed = var(s.speed, s.speedVar);
  float size = std::max(0.0f, var(s.startSize, s.startSizeVar));
  float endSize = s.endSize < 0 ? size : std::max(0.0f, var(s.endSize, s.endSizeVar));
  p.origin = s.sourceOffset;
  p.gravity = s.gravity;
  float k = 1;  // how much larger a node unit is in the world (Free particles)
  if (s.positionType == ParticlePositionType::Free) {
    Affine w = nodeToWorldTransform();
    k = std::sqrt(std::fabs(w.a * w.d - w.b * w.c));
    birth = w.apply(birth);
    p.origin = w.apply(p.origin);
    Vec2 wd{w.a * dir.x + w.c * dir.y, w.b * dir.x + w.d * dir.y};
    float len = wd.length();
    dir = len > 0 ? wd * (1.0f / len) : Vec2{0, 0};
    p.gravity = s.gravity * k;
  }
  p.pos = birth;
  p.velocity = dir * (speed * k);
  p.radial = var(s.radialAccel, s.radialAccelVar) * k;
  p.tangential = var(s.tangentialAccel, s.tangentialAccelVar) * k;
  p.size = size * k;
  p.color = drawColor(s.startColor, s.startColorVar, v);
  ColorF end = drawColor(s.endColor, s.endColorVar, v);
  p.spin = var(s.startSpin, s.startSpinVar);
  float endSpin = var(s.endSpin, s.endSpinVar);
  float life = p.left > 0 ? p.left : 1.0f;
  p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                  (end.b - p.color.b) / life, (end.a - p.color.a) / life};
  p.deltaSize = (endSize * k - p.size) / life;
  p.deltaSpin = (endSpin - p.spin) / life;
  particles_.push_back(p);
  ++totalEmitted_;
}

void ParticleSystem::update(float dt) {
  if (!valid_ || dt < 0) return;
  // Age and move the live particles.
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.left -= dt;
    if (p.left <= 0) {
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    Vec2 out = p.pos - p.origin;
    float len = out.length();
    Vec2 radialDir = len > 0 ? out * (1.0f / len) : Vec2{0, 0};
    Vec2 tangentDir{-radialDir.y, radialDir.x};
    Vec2 accel = p.gravity + radialDir * p.radial + tangentDir * p.tangential;
    p.velocity = p.velocity + accel * dt;
    p.pos = p.pos + p.velocity * dt;
    p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
               clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.spin += p.deltaSpin * dt;
    ++i;
  }
  // Emit for the part of dt that lies inside the emission time.
  if (emitting_) {
    double active = dt;
    if (settings_.duration >= 0)
      active = std::min<double>(dt, std::max(0.0, settings_.duration - elapsed_));
    elapsed_ += dt;
    double rate = settings_.emissionRate >= 0
                      ? settings_.emissionRate
                      : (settings_.life > 0
                             ? settings_.maxParticles / static_cast<double>(settings_.life)
                             : 0.0);
    emitCarry_ += rate * active;
    // A tiny slack so that rate x time landing on a whole number counts that particle.
    while (emitCarry_ >= 1.0 - 1e-9) {
      emitCarry_ -= 1.0;
      if (static_cast<int>(particles_.size()) < settings_.maxParticles) emitOne();
    }
    if (settings_.duration >= 0 && elapsed_ >= settings_.duration) emitting_ = false;
  }
  trackBounds();
  if (!emitting_ && particles_.empty() && autoRemove_ && getParent()) {
    unschedule("particles");
    auto keep = shared_from_this();  // the parent may hold the last reference
    removeFromParent();
  }
}

void ParticleSystem::trackBounds() {
  if (particles_.empty()) return;
  Vec2 lo = particles_.front().pos, hi = lo;
  for (const Particle& p : particles_) {
    // A quad turned by its spin reaches at most its half diagonal from its centre.
    float h = 0.71f * p.size;
    lo = {std::min(lo.x, p.pos.x - h), std::min(lo.y, p.pos.y - h)};
    hi = {std::max(hi.x, p.pos.x + h), std::max(hi.y, p.pos.y + h)};
  }
  particleMin_ = lo;
  particleMax_ = hi;
}

void ParticleSystem::draw(Renderer& r, const Affine& world, const Color4& tint) {
  if (!valid_ || particles_.empty()) return;
  if (!textureLoaded_) {
    textureLoaded_ = true;
    if (!settings_.texture.empty()) texture_ = r.texture(settings_.texture);  // logs when missing
  }
  if (!settings_.texture.empty() && !texture_) return;
  const bool free = settings_.positionType == ParticlePositionType::Free;
  vertices_.clear();
  vertices_.reserve(particles_.size() * 6);
  const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f,
              ta = tint.a / 255.0f;
  for (const Particle& p : particles_) {
    float h = p.size * 0.5f;
    if (h <= 0 || p.color.a <= 0) continue;
    // Clockwise spin in a y-up space.
    float rad = p.spin * kDegToRad, c = std::cos(rad), sn = std::sin(rad);
    auto corner = [&](float x, float y) {
      Vec2 q{p.pos.x + x * c + y * sn, p.pos.y - x * sn + y * c};
      return free ? q : world.apply(q);
    };
    Color4 col{static_cast<uint8_t>(std::lround(p.color.r * tr * 255)),
               static_cast<uint8_t>(std::lround(p.color.g * tg * 255)),
               static_cast<uint8_t>(std::lround(p.color.b * tb * 255)),
               static_cast<uint8_t>(std::lround(p.color.a * ta * 255))};
    Vertex tl{corner(-h, h), col, 0, 0}, trv{corner(h, h), col, 1, 0};
    Vertex br{corner(h, -h), col, 1, 1}, bl{corner(-h, -h), col, 0, 1};
    vertices_.insert(vertices_.end(), {tl, trv, br, tl, br, bl});
  }
  if (vertices_.empty()) return;
  r.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                  settings_.blend);
}

}  // namespace eng
