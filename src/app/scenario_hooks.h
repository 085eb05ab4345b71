// What a scenario drives, on the running platform: the simulated clock, input through the real
// dispatch (touch, keys, gamepad, text), screenshots, and prints on stdout. The desktop's entry
// and the browser's play scenarios through these same hooks; each sets the network switch
// (setNetwork) to its host's.
#pragma once

#include <string>

#include "engine/platform.h"
#include "engine/scenario.h"

// The hooks on `platform`, which must outlive them; `recordPath` is the --record file ("" none).
// Turns on the platform's focus check, which the script's focus faults are read from.
eng::ScenarioHooks scenarioHooks(eng::Platform& platform, const std::string& recordPath);

// Applies what the script's first lines choose (eng::ScenarioStart: the clock, the seed, the
// device's language), over the command line's clock and seed, before the store and the first
// scene open.
void applyScenarioStart(const eng::ScenarioStart& start);
