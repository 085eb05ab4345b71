// Contacts between shapes attached to nodes. Every body here is moved by its node (actions,
// positions), never by forces: each frame the world puts each body where its node is and tells a
// listener about pairs that have just started to overlap. Design units throughout.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/geometry.h"
#include "engine/scene.h"

namespace eng {

class Node;
class PhysicsWorld;

// Material values a game may give a body. Nothing here is simulated; they are kept for the record.
struct PhysicsMaterial {
  float density = 0;
  float restitution = 0;
  float friction = 0;
};

// A circle or a box centred on its node's picture (the centre of its content rectangle), in the
// node's own units: it moves, turns and scales with the node's world transform. A box under a
// skewing transform becomes the exact parallelogram; a circle under a non-uniform scale keeps
// the area's radius (the geometric mean of the two scales).
class PhysicsBody {
 public:
  enum class Shape { Circle, Box };

  static std::shared_ptr<PhysicsBody> createCircle(float radius, PhysicsMaterial material = {});
  static std::shared_ptr<PhysicsBody> createBox(Size size, PhysicsMaterial material = {});
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;
  ~PhysicsBody();
  // Bodies alive in the process now (soak runs and leak checks read it).
  static size_t liveCount();

  Shape shape() const { return shape_; }
  float radius() const { return radius_; }  // circles; node units
  Size size() const { return size_; }       // boxes; node units
  const PhysicsMaterial& material() const { return material_; }

  // A disabled body touches nothing. Enabling it again makes its current overlaps begin anew.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

  // A pair reports a contact when each body's test mask shares a bit with the other's category.
  // Defaults: category all bits, test mask none (a body reports nothing until given a mask).
  void setCategoryBitmask(uint32_t mask) { category_ = mask; }
  uint32_t getCategoryBitmask() const { return category_; }
  void setContactTestBitmask(uint32_t mask) { contactTest_ = mask; }
  uint32_t getContactTestBitmask() const { return contactTest_; }

  // Kept for the record only: dynamic and static bodies report contacts alike.
  void setDynamic(bool dynamic) { dynamic_ = dynamic; }
  bool isDynamic() const { return dynamic_; }

 private:
  PhysicsBody();
  friend class PhysicsWorld;

  Shape shape_ = Shape::Circle;
  float radius_ = 0;
  Size size_;
  PhysicsMaterial material_;
  bool enabled_ = true;
  uint32_t category_ = 0xFFFFFFFFu;
  uint32_t contactTest_ = 0;
  bool dynamic_ = false;

  uint32_t id_ = 0;           // unique per body; orders a pair
  uint32_t enableEpoch_ = 0;  // counts re-enables: a new epoch makes old overlaps new
  // The world that last placed this body and its record's index there (saves a lookup each
  // frame).
  const void* slotOwner_ = nullptr;
  uint32_t slot_ = 0;
};

using PhysicsBodyPtr = std::shared_ptr<PhysicsBody>;

// The scene system that finds contacts. Add one to a scene (scene->addSystem); each frame, after
// actions, it walks the scene for nodes holding enabled bodies (hidden or transparent nodes
// included), follows their world transforms and calls the listener once for each pair that
// starts to overlap (touching counts).
class PhysicsWorld : public SceneSystem {
 public:
  // a and b are the two nodes (in no promised order) and the point is where they meet, in world
  // units. Called after the frame's contacts are all found. The listener may remove or disable
  // nodes; a contact whose node has left the scene, or whose body was disabled or replaced by an
  // earlier call of the same frame, is not delivered. The return value is ignored (every contact
  // proceeds).
  using ContactBegin = std::function<bool(Node& a, Node& b, Vec2 worldPoint)>;

  static std::shared_ptr<PhysicsWorld> create();
  PhysicsWorld();
  ~PhysicsWorld() override;

  void setContactBeginListener(ContactBegin listener) { listener_ = std::move(listener); }

  void step(Scene& scene, float dt) override;

  // Bodies the last step placed, and pairs it saw overlapping (tests and benchmarks).
  size_t bodyCount() const;
  size_t touchingPairCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  ContactBegin listener_;
};

// A scene with a physics world already added, and the shorthand to find it.
ScenePtr createSceneWithPhysics();
PhysicsWorld* physicsWorldOf(Scene& scene);  // null when the scene has none

}  // namespace eng
