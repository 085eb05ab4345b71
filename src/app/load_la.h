// The loading screen: background, a logo fading in, a turning loading icon; two seconds after it
// is built it fades over to the hub.
#pragma once

#include "app/scene_layer.h"

class LoadLa : public SceneLayer {
 public:
  static eng::ScenePtr createScene();
  static std::shared_ptr<LoadLa> create();

  std::string typeName() const override { return "LoadLa"; }
  // Moves on to the hub (scheduled 2 s after the scene is built).
  void Gogo(float dt);

 protected:
  std::string backgroundPath() const override { return "img/load/bgB.png"; }
  void firstCreate() override;
};
