// What the play modes' pure rules are handed instead of reaching for the store or the random
// engine themselves: the values they read and write, and the draws they make. The scenes hand
// them the game's store and its random engine (store_values.h); tests hand them an in-memory
// store and an engine of their own seed. Nothing here knows the scene graph or the store.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace rules {

// Keyed values with a default for a key never written, as the store reads them.
class Values {
 public:
  virtual ~Values() = default;
  virtual int32_t getInt(const std::string& key, int32_t def) const = 0;
  virtual std::string getString(const std::string& key, const std::string& def) const = 0;
  virtual void setInt(const std::string& key, int32_t value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  // The writes `writes` makes land together, or not at all.
  virtual void batch(const std::function<void()>& writes) = 0;

  // key += amount, saturating at the int32 range; the new value.
  int32_t add(const std::string& key, int64_t amount, int32_t def = 0);
};

// The draws a rule makes, in the order it makes them.
class Dice {
 public:
  virtual ~Dice() = default;
  // The game's percentage roll: true with `chance` percent (0.001 to 100 in single precision).
  virtual bool percent(float chance) = 0;
  // Uniform integer in [lo, hi]; lo when hi < lo.
  virtual int between(int lo, int hi) = 0;
  // Uniform real in [lo, hi); lo when the range is empty.
  virtual double real(double lo, double hi) = 0;
};

// Dice over a Mersenne Twister, drawing exactly as the process-wide engine's helpers do, so a
// seeded engine gives the same game either way.
class EngineDice : public Dice {
 public:
  explicit EngineDice(std::mt19937& engine) : engine_(engine) {}
  bool percent(float chance) override;
  int between(int lo, int hi) override;
  double real(double lo, double hi) override;

 private:
  std::mt19937& engine_;
};

}  // namespace rules
