/*
 * Keeps a scene's touch listeners and systems in the order they were added, and takes the screen's
 * name from its children.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/director.h"

namespace eng {

ScenePtr Scene::create() { return std::make_shared<Scene>(); }

Scene::Scene() { setContentSize(director().getVisibleSize()); }

TouchListenerPtr Scene::addTouchListener(TouchListener listener) {
  auto l = std::make_shared<TouchListener>(std::move(listener));
  listeners_.push_back(l);
  return l;
}

void Scene::removeTouchListener(const TouchListenerPtr& listener) {
  std::erase(listeners_, listener);
}

std::vector<TouchListenerPtr> Scene::touchListeners() {
  // A listener whose owner is gone goes with it.
  std::erase_if(listeners_, [](const TouchListenerPtr& l) { return l->owner.expired(); });
  // A copy, so a caller can add or remove listeners while walking it.
  return listeners_;
}

void Scene::addSystem(std::shared_ptr<SceneSystem> system) {
  if (system) systems_.push_back(std::move(system));
}

// The lowest arrival_ wins, wherever that child stands in children_: arrivals 7, 2, 5 give the
// second child's name.
std::string Scene::layerTypeName() const {
  const Node* first = nullptr;
  for (auto& c : children_)
    if (!first || c->arrival_ < first->arrival_) first = c.get();
  return first ? first->typeName() : typeName();
}

}  // namespace eng
