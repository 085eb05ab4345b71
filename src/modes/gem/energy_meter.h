// The mine's energy on screen: "energy: cur/max", the add-energy button and the countdown to
// the next point. Each run costs a point; a point comes every five hours up to the maximum, or
// at once for a rewarded advert. The arithmetic is gem_rules.h's; this part reads and writes
// the store and keeps the labels and the countdown timer.
#pragma once

#include <cstdint>

#include "engine/button.h"
#include "engine/label.h"

class SceneLayer;

class EnergyMeter {
 public:
  // The energy label at (3, 0.8 h), the add-energy button after it (tag `addTag`) and the
  // countdown under it, in `layer`.
  void build(SceneLayer& layer, int addTag);

  // Recounts the energy from the store and the clock, shows it, and starts or stops the
  // countdown.
  void GetEcount();
  // One second of the countdown; a point at its end.
  void cdEnergy(float dt);
  // A point for a rewarded advert (requested here); the offer is gone, the button hidden.
  void grantAdEnergy();
  // A run's point, when there is one: true and the energy one less (a full meter starts its
  // countdown); false with nothing changed when it is empty.
  bool takePoint();

 private:
  void showLabel();
  void showCountdown(bool shown);
  void showCountdownTime();
  void stopCountdown();

  SceneLayer* layer_ = nullptr;
  eng::LabelPtr energy_, countdownLabel_;
  eng::ButtonPtr add_;
  int shown_ = 0;
  int64_t countdown_ = 0;  // seconds until the next point while below the maximum
};
