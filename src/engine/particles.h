// Particle effects: an emitter node whose settings come from a ".plist" file (an XML property
// list; the format is described at the loader in particles.cpp). The node is placed, scaled and
// rotated like any other; it simulates its particles on its own timer, so pausing the node
// pauses the effect, and draws them as one batch of textured triangles. A file is read and
// parsed once; later effects of the same file copy its settings.
//
// An endless effect stands still while nothing of it could be seen: while it or an ancestor is
// hidden, or while its reach (see drawnArea) lies outside the visible area. It goes on from where it was when it can be seen again. (A finite effect
// always plays out, so that it leaves its parent when it is over.)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/random.h"
#include "engine/render/renderer.h"

namespace eng {

// A colour with float channels in 0..1 (particles blend them smoothly over their life).
struct ColorF {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const ColorF&) const = default;
};

// Where particles live once emitted.
enum class ParticlePositionType {
  Local,  // in the emitter's own space: they move, turn and scale with the node
  Free,   // in world space: once emitted they stay where they were born when the node moves
};

// Every setting of one emitter. Units: lengths in the node's units (design units for Free
// particles at emission), times in seconds, angles in degrees counter-clockwise from +x
// (90 = straight up), colours 0..1. A "...Var" is a variance: the value is drawn uniformly in
// [value - var, value + var].
struct EmitterSettings {
  std::string texture;  // asset path of the particle picture; empty: flat squares
  int maxParticles = 50;
  float emissionRate = -1;  // particles per second; below 0: maxParticles / life
  float duration = -1;      // seconds of emission; -1 emits for ever
  float life = 1, lifeVar = 0;
  float startSize = 16, startSizeVar = 0;
  float endSize = -1, endSizeVar = 0;  // endSize below 0: keeps the start size
  ColorF startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
  ColorF endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
  float speed = 0, speedVar = 0;
  float angle = 90, angleVar = 0;
  Vec2 gravity{0, 0};
  float radialAccel = 0, radialAccelVar = 0;          // away from the emitter (negative: towards)
  float tangentialAccel = 0, tangentialAccelVar = 0;  // counter-clockwise around the emitter
  Vec2 positionVar{0, 0};   // birth place: emitter origin + uniform in [-var, var] on each axis
  Vec2 sourceOffset{0, 0};  // moves the birth area from the node's origin
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
  BlendMode blend = BlendMode::Additive;
  ParticlePositionType positionType = ParticlePositionType::Local;
};

// Parses a ".plist" file's text. Fields it lacks keep the defaults above. False (and `error` set)
// when the text is not a property list with a dictionary at its root, or a field has the wrong
// kind of value.
bool parseEmitterSettings(const std::string& xml, EmitterSettings& out, std::string& error);

class ParticleSystem;
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

class ParticleSystem : public Node {
 public:
  // Loads the effect from an asset path. A missing or malformed file logs one line and gives an
  // empty node that emits and draws nothing. Never null.
  static ParticleSystemPtr create(const std::string& plistAssetPath);
  // An effect from settings made in code.
  static ParticleSystemPtr createWithSettings(const EmitterSettings& settings);
  ParticleSystem();

  const EmitterSettings& settings() const { return settings_; }
  bool isValid() const { return valid_; }

  // Shrinks (or grows) the effect to suit a smaller picture: particle sizes, spread (position
  // variance, source offset, speeds, gravity, radial and tangential acceleration), emission rate
  // and the particle budget are multiplied by factor. Life is kept, so every path is exactly
  // factor times as long and the effect keeps its timing. (Scaling life as well would shrink the
  // paths by factor squared and make a small effect flicker faster than the big one; the rate
  // alone carries the change in particle count.) Affects particles emitted afterwards;
  // call it right after create. factor must be above 0.
  void scaleToFit(float factor);

  // Seconds of emission from now on (-1: for ever); restarts the clock of a finished emitter.
  void setDuration(float seconds);
  // Stops emitting; live particles play out (and a finite effect then removes itself).
  void stopSystem();
  // Emission has ended (finite duration over, or stopped).
  bool isEmitting() const { return emitting_; }
  // Whether the node leaves its parent once emission is over and the last particle died.
  // Default: true for a finite duration, false for an endless one.
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }

  int getParticleCount() const { return static_cast<int>(particles_.size()); }
  // Particles emitted since creation (for tests and tuning).
  long getTotalEmitted() const { return totalEmitted_; }

  // Advances the simulation by dt seconds. The node's own timer calls it every frame while the
  // node is running and not paused; tests may call it directly.
  void update(float dt);

  void draw(Renderer& r, const Affine& world, const Color4& tint) override;
  std::string typeName() const override { return "ParticleSystem"; }
  // Where it draws now or may draw within one particle life, in the node's units: its live
  // particles and its birth area, each grown by the farthest a particle travels in a life.
  Rect drawnArea() const override;
  // Could anything of this effect be seen now or within one particle life (see above)?
  bool mayBeSeen() const;

 private:
  struct Particle {
    Vec2 pos, origin;  // origin: the emitter point it was born around (radial reference)
    Vec2 velocity;
    Vec2 gravity;  // in the particle's space (Free particles: scaled to the world)
    float radial = 0, tangential = 0;
    ColorF color, deltaColor;
    float size = 0, deltaSize = 0;
    float spin = 0, deltaSpin = 0;
    float left = 0;  // seconds of life left
  };

  void init(const EmitterSettings& settings, bool valid);
  void tick(float dt);
  void emitOne();
  void trackBounds();
  float var(float base, float variance);
  // The farthest a particle can travel from its birth in one life, plus its half diagonal.
  float reach() const;
  Rect reachArea() const;

  EmitterSettings settings_;
  bool valid_ = false;
  bool emitting_ = true;
  bool autoRemove_ = false;
  double elapsed_ = 0;
  double emitCarry_ = 0;  // fractional particles owed by the rate
  long totalEmitted_ = 0;
  std::vector<Particle> particles_;
  // The live particles' bounds as of the last update (their space: node units, or world units
  // for Free particles); empty when none.
  Vec2 particleMin_, particleMax_;
  std::vector<Vertex> vertices_;
  RandomEngine rng_;
  TexturePtr texture_;
  bool textureLoaded_ = false;
};

}  // namespace eng
