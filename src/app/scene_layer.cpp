/*
 * Builds a scene around a layer and routes the scene's events to the layer's virtual methods.
 * wrapInScene sets the order: the physics world goes in first, the layer is initialised, and only
 * then is it added and its callbacks attached. Callbacks hold the layer weakly and lock it for
 * each event, so they neither keep it alive nor reach it once it is gone.
 */
#include "app/scene_layer.h"

#include "app/amount_tips.h"
#include "app/save_warning.h"
#include "engine/director.h"
#include "engine/physics.h"
#include "engine/store.h"

eng::ScenePtr SceneLayer::wrapInScene(const std::shared_ptr<SceneLayer>& layer) {
  auto scene = eng::Scene::create();
  scene->addSystem(std::make_shared<eng::PhysicsWorld>());
  // A null layer or a failed init still returns a scene, holding just the physics world. During
  // init the layer has no parent yet, so firstCreate cannot reach the scene through it.
  if (layer && layer->init()) {
    scene->addChild(layer);
    layer->attachToScene(*scene);
  }
  return scene;
}

// The size, the store and the background are set before firstCreate, which may therefore use them;
// content it adds at the same z comes after the background.
bool SceneLayer::init() {
  visibleSize_ = eng::director().getVisibleSize();
  store_ = &eng::store();
  background_ = eng::Sprite::create(backgroundPath());
  eng::Size img = background_->getContentSize();
  background_->setAnchorPoint({0, 0});
  background_->setPosition(0, 0);
  // Each axis is scaled on its own, so the picture's proportions may change: 960 x 480 on a 480 x
  // 320 area gets 0.5 across and about 0.67 up.
  if (img.width > 0 && img.height > 0)
    background_->setScale(visibleSize_.width / img.width, visibleSize_.height / img.height);
  addChild(background_);
  firstCreate();
  savewarning::showPending(*this);  // a write that failed while this scene was built
  return true;
}

eng::ButtonPtr SceneLayer::makeButton(const std::string& picture, int tag) {
  auto button = eng::Button::create(picture);
  button->setTag(tag);
  // Needs a layer already owned by a shared pointer, so this cannot be called from a constructor.
  // A strong pointer here would form a cycle once the button is added under the layer.
  std::weak_ptr<eng::Node> self = shared_from_this();
  button->addTouchEventListener([self](eng::Node* sender, eng::TouchEventType type) {
    if (auto layer = std::static_pointer_cast<SceneLayer>(self.lock()))
      layer->buttonPressed(sender, type);
  });
  return button;
}

void SceneLayer::attachToScene(eng::Scene& scene) {
  // The scene holds the callbacks; they reach the layer only while it lives.
  std::weak_ptr<eng::Node> self = shared_from_this();
  kit::watchAmountTips(scene);
  scene.setTakesActionKeys([self] {
    auto layer = std::static_pointer_cast<SceneLayer>(self.lock());
    return layer && layer->takesActionKeys();
  });
  scene.setTakesArrows([self] {
    auto layer = std::static_pointer_cast<SceneLayer>(self.lock());
    return layer && layer->takesArrows();
  });
  scene.setKeyReleasedCallback([self](int code) {
    if (auto layer = std::static_pointer_cast<SceneLayer>(self.lock())) layer->onKeyReleased(code);
  });
  scene.setKeyPressedCallback([self](int code) {
    if (auto layer = std::static_pointer_cast<SceneLayer>(self.lock())) layer->onKeyPressed(code);
  });
  if (auto* world = scene.getSystem<eng::PhysicsWorld>()) {
    // A contact that arrives after the layer is gone is accepted, the same answer as the default
    // onContactBegin.
    world->setContactBeginListener([self](eng::Node& a, eng::Node& b, eng::Vec2 p) {
      auto layer = std::static_pointer_cast<SceneLayer>(self.lock());
      return layer ? layer->onContactBegin(a, b, p) : true;
    });
  }
  // Asked once, while the scene is being wrapped: a layer that changes its answer later neither
  // gains nor loses the listener.
  if (wantsTouches()) {
    eng::TouchListener listener;
    listener.owner = self;
    listener.swallow = true;
    // Wraps a handler without a result so that it runs only while the layer lives; began is
    // written out because it must also return whether the touch is taken.
    auto with = [self](auto fn) {
      return [self, fn](const eng::Touch& t) {
        if (auto layer = std::static_pointer_cast<SceneLayer>(self.lock())) fn(*layer, t);
      };
    };
    listener.began = [self](const eng::Touch& t) {
      auto layer = std::static_pointer_cast<SceneLayer>(self.lock());
      return layer && layer->onTouchBegan(t);
    };
    listener.moved = with([](SceneLayer& l, const eng::Touch& t) { l.onTouchMoved(t); });
    listener.ended = with([](SceneLayer& l, const eng::Touch& t) { l.onTouchEnded(t); });
    listener.cancelled = with([](SceneLayer& l, const eng::Touch& t) { l.onTouchCancelled(t); });
    scene.addTouchListener(std::move(listener));
  }
}
