// A pressable picture: normal, pressed and disabled pictures. Without a pressed picture a press
// zooms the picture slightly (x1.1, drawing only). Disabled: drawn greyed, takes touches but never
// reports them. Not touchable: touches pass through to what is below. A button without a
// callback still takes the touches that reach it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/render/renderer.h"

namespace eng {

class Button;
using ButtonPtr = std::shared_ptr<Button>;

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Button : public Node {
 public:
  // Empty paths mean "none". Content size = normal picture pixels / content-scale factor.
  static ButtonPtr create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
  Button();

  void loadTextureNormal(const std::string& path);  // the content size follows the picture
  void loadTexturePressed(const std::string& path);
  void loadTextureDisabled(const std::string& path);
  const std::string& getNormalPath() const { return normalPath_; }

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  bool isPressed() const { return pressed_; }  // a finger is down on it and over it
  // Zoom factor when there is no pressed picture (1.1 by default).
  void setPressedZoom(float zoom) { zoom_ = zoom; }

  // Began, Moved, Ended (finger lifted over the button), Canceled (lifted elsewhere, or the touch
  // was taken away). The sender is this button; it stays alive during the call.
  using Callback = std::function<void(Node* sender, TouchEventType type)>;
  void addTouchEventListener(Callback cb) { callback_ = std::move(cb); }

  bool takesTouches() const override { return touchEnabled_; }
  bool isPressable() const override { return touchEnabled_ && enabled_ && callback_ != nullptr; }
  void onTouch(TouchPhase phase, const Touch& touch) override;
  void draw(Renderer& r, const Affine& world, const Color4& tint) override;
  std::string typeName() const override { return "Button"; }

 private:
  void fire(TouchEventType type);
  TexturePtr normal_, pressedTex_, disabledTex_;
  std::string normalPath_;
  bool enabled_ = true;
  bool touchEnabled_ = true;
  bool pressed_ = false;
  bool tracking_ = false;
  float zoom_ = 1.1f;
  Callback callback_;
};

}  // namespace eng
