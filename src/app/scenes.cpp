/*
 * Looks scene makers up in a table indexed by kind: setMaker fills a slot, create calls what it
 * holds, and go replaces the running scene only once create has returned one.
 */
#include "app/scenes.h"

#include <array>

#include "engine/log.h"

namespace scenes {

namespace {

constexpr size_t kKinds = size_t(Id::Tower) + 1;

std::array<Maker, kKinds>& makers() {
  // Built on first call with null slots, so setMaker needs no earlier setup.
  static std::array<Maker, kKinds> table{};
  return table;
}

}  // namespace

void setMaker(Id id, Maker maker) { makers()[size_t(id)] = maker; }

eng::ScenePtr create(Id id) {
  const size_t kind = size_t(id);
  if (kind < kKinds && makers()[kind]) return makers()[kind]();
  eng::logInfo("scenes", "this mode is not built yet");
  return nullptr;
}

bool go(Id id, eng::Transition transition) {
  eng::ScenePtr scene = create(id);
  if (!scene) return false;
  eng::director().replaceScene(std::move(scene), transition);
  return true;
}

}  // namespace scenes
