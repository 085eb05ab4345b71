/*
 * Binds a script's steps to the running platform. The input hooks turn the script's plain values,
 * such as phase numbers and key names, into the engine's own and inject them, while results such
 * as focus faults are read back from the same platform. The start choices are applied separately,
 * and a choice the script leaves out keeps whatever was set before.
 */
#include "app/scenario_hooks.h"

#include <iostream>

#include "engine/clock.h"
#include "engine/gamepad.h"
#include "engine/locale.h"
#include "engine/random.h"

eng::ScenarioHooks scenarioHooks(eng::Platform& platform, const std::string& recordPath) {
  // The hooks copy this pointer, so they all drive one platform and own nothing.
  eng::Platform* p = &platform;
  // Along every script, the focus may only ever be on what a tap could press.
  platform.setCheckFocus(true);
  // Key and button names must be ones the engine's lookups know, because the results are
  // dereferenced directly. The time reported is the frame count times a fixed frame length, so it
  // does not depend on how fast the host runs.
  return eng::ScenarioHooks{
      .advance = [p](double s) { p->advance(s); },
      .touch =
          [p](int phase, eng::Vec2 at) {
            // Phase 0 begins a touch, 1 moves it, and any other number ends it.
            p->injectTouch(phase == 0   ? eng::TouchPhase::Began
                           : phase == 1 ? eng::TouchPhase::Moved
                                        : eng::TouchPhase::Ended,
                           at);
          },
      .keyBack = [p] { p->injectBackKey(); },
      .key = [p](const std::string& k) { p->injectKey(*eng::keyNamed(k)); },
      .pad = [p](const std::string& b) { p->injectPadButton(*eng::padButtonNamed(b)); },
      .padStick = [p](eng::Vec2 at) { p->injectPadStick(at); },
      .keyChange = [p](const std::string& k,
                       bool down) { p->injectKeyChange(*eng::keyNamed(k), down); },
      .padChange = [p](const std::string& b,
                       bool down) { p->injectPadButtonChange(*eng::padButtonNamed(b), down); },
      .focusFault = [p] { return p->takeFocusFault(); },
      .typeText = [p](const std::string& t) { p->injectText(t); },
      .screenshot = [p](const std::string& path) { return p->screenshot(path); },
      .print = [](const std::string& line) { std::cout << line << std::endl; },
      .now = [p] { return double(p->frameCount()) * eng::kScenarioFrameSeconds; },
      .recordPath = recordPath,
  };
}

void applyScenarioStart(const eng::ScenarioStart& start) {
  // As a device set to that language: a first start picks it, a stored choice still wins.
  if (!start.lang.empty()) eng::setLanguageOverride(start.lang);
  if (start.hasSeed) eng::seedRandom(start.seed);
  if (start.hasClock) eng::setWallClock(start.clock);
}
