#include "engine/button.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace eng {

namespace {
TexturePtr load(const std::string& path) {
  if (path.empty()) return nullptr;
  Renderer* r = currentRenderer();
  if (!r) {
    logOnce(LogLevel::Warning, "button", "no renderer to load " + path);
    return nullptr;
  }
  return r->texture(path);
}
// Still on screen: in a running scene with no hidden ancestor (a panel may close mid-touch).
bool shown(const Node& n) {
  if (!n.isRunning()) return false;
  for (const Node* p = &n; p; p = p->getParent())
    if (!p->isVisible()) return false;
  return true;
}
// How a disabled button without its own picture is greyed: darker and partly see-through, so it
// reads as shut even beside a button that is only tinted grey.
constexpr Color3 kDisabledGrey{140, 140, 140};
constexpr unsigned kDisabledAlpha = 150;
}  // namespace

ButtonPtr Button::create(const std::string& normal, const std::string& pressed,
                         const std::string& disabled) {
  auto b = std::make_shared<Button>();
  b->loadTextureNormal(normal);
  b->loadTexturePressed(pressed);
  b->loadTextureDisabled(disabled);
  return b;
}

Button::Button() {
  setAnchorPoint({0.5f, 0.5f});
  // Labels put on a button fade and tint with it.
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
}

void Button::loadTextureNormal(const std::string& path) {
  normalPath_ = path;
  normal_ = load(path);
  float f = director().getContentScaleFactor();
  if (normal_) setContentSize({normal_->pixelWidth() / f, normal_->pixelHeight() / f});
  else setContentSize({0, 0});
}

void Button::loadTexturePressed(const std::string& path) { pressedTex_ = load(path); }
void Button::loadTextureDisabled(const std::string& path) { disabledTex_ = load(path); }

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) pressed_ = tracking_ = false;
}

void Button::fire(TouchEventType type) {
  if (!callback_) return;
  auto keep = shared_from_this();  // the callback may remove this button
  auto cb = callback_;             // and may replace its own callback
  cb(this, type);
}

void Button::onTouch(TouchPhase phase, const Touch& touch) {
  switch (phase) {
    case TouchPhase::Began:
      tracking_ = enabled_;
      pressed_ = tracking_;
      if (tracking_) fire(TouchEventType::Began);
      break;
    case TouchPhase::Moved:
      if (!tracking_) return;
      pressed_ = hitTest(touch.location);
      fire(TouchEventType::Moved);
      break;
    case TouchPhase::Ended: {
      if (!tracking_) return;
      bool over = shown(*this) && hitTest(touch.location);
      tracking_ = pressed_ = false;
      fire(over ? TouchEventType::Ended : TouchEventType::Canceled);
      break;
    }
    case TouchPhase::Cancelled:
      if (!tracking_) return;
      tracking_ = pressed_ = false;
      fire(TouchEventType::Canceled);
      break;
  }
}

void Button::draw(Renderer& r, const Affine& world, const Color4& tint) {
  Size size = getContentSize();
  const Texture* tex = normal_.get();
  Color4 color = tint;
  Affine at = world;
  if (!enabled_) {
    if (disabledTex_) {
      tex = disabledTex_.get();
    } else {
      color.r = static_cast<uint8_t>(unsigned(color.r) * kDisabledGrey.r / 255);
      color.g = static_cast<uint8_t>(unsigned(color.g) * kDisabledGrey.g / 255);
      color.b = static_cast<uint8_t>(unsigned(color.b) * kDisabledGrey.b / 255);
      color.a = static_cast<uint8_t>(unsigned(color.a) * kDisabledAlpha / 255);
    }
  } else if (pressed_) {
    if (pressedTex_) {
      tex = pressedTex_.get();
    } else {
      // Zoom about the centre; drawing only, so layout and hit tests keep the real scale.
      float cx = size.width / 2, cy = size.height / 2;
      Affine zoom{zoom_, 0, 0, zoom_, cx - zoom_ * cx, cy - zoom_ * cy};
      at = world * zoom;
    }
  }
  if (!tex) return;
  drawTexturedQuad(r, tex, at, size, color, isFlippedX());
}

}  // namespace eng
