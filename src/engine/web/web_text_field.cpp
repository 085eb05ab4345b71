#include "engine/web/web_text_field.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include <functional>
#include <memory>

#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/input.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace eng::web {
namespace {

std::weak_ptr<EditBox>& editedBox() {
  static std::weak_ptr<EditBox> box;
  return box;
}

// The box being edited in the running scene, if any.
std::shared_ptr<EditBox> findEditing(const NodePtr& node) {
  if (auto box = std::dynamic_pointer_cast<EditBox>(node); box && box->isEditing()) return box;
  for (const NodePtr& child : node->getChildren())
    if (auto found = findEditing(child)) return found;
  return nullptr;
}

// JavaScript inside: the C++ layout would break it ("!==" into "!= =").
// clang-format off
EM_JS(void, showField, (double x, double y, double w, double h, const char* text, int maxLength,
                        double fontPx), {
  if (Module.tessavorPage) Module.tessavorPage.showTextField(x, y, w, h, UTF8ToString(text), maxLength, fontPx);
});
EM_JS(void, hideField, (), {
  if (Module.tessavorPage) Module.tessavorPage.hideTextField();
});
// clang-format on

void show() {
  Scene* scene = director().getRunningScene();
  if (!scene) return;
  std::shared_ptr<EditBox> box;
  for (const NodePtr& child : scene->getChildren())
    if ((box = findEditing(child))) break;
  if (!box) return;
  editedBox() = box;
  // The box's rectangle from design units to the canvas's CSS pixels (y down), through the
  // same letterboxing as the picture.
  Size size = box->getContentSize();
  Affine world = box->nodeToWorldTransform();
  Vec2 a = world.apply({0, 0}), b = world.apply({size.width, size.height});
  double cw = 0, ch = 0;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  Size design = director().getVisibleSize();
  Viewport v = fitViewport(float(cw), float(ch), design);
  double left = v.x + std::min(a.x, b.x) * v.scale, right = v.x + std::max(a.x, b.x) * v.scale;
  double top = v.y + v.height - std::max(a.y, b.y) * v.scale;
  double bottom = v.y + v.height - std::min(a.y, b.y) * v.scale;
  showField(left, top, right - left, bottom - top, box->getText().c_str(), box->getMaxLength(),
            0.6 * (bottom - top));
}

}  // namespace

void installTextField() {
  input().setTextFocusListener([](bool focused) {
    if (focused) {
      show();
    } else {
      editedBox().reset();
      hideField();
    }
  });
}

}  // namespace eng::web

extern "C" {

// The field's whole text after a change (a composition only once committed): the box's text is
// replaced through its editing keys, so its change callbacks run as for typing.
EMSCRIPTEN_KEEPALIVE void tessavor_text_changed(const char* utf8) {
  auto box = eng::web::editedBox().lock();
  if (!box || !box->isEditing() || !eng::input().hasTextFocus()) return;
  std::string text = utf8 ? utf8 : "";
  if (text == box->getText()) return;
  eng::input().editKey(eng::EditKey::End);
  for (int n = eng::utf8Length(box->getText()); n > 0; --n)
    eng::input().editKey(eng::EditKey::Backspace);
  if (!text.empty()) eng::input().textInput(text);
}

// The field was left: 1 Enter, 2 Escape (the text as it was), 0 the field lost focus (the
// keyboard closed, or a tap elsewhere, which ends editing as a tap beside the box does).
EMSCRIPTEN_KEEPALIVE void tessavor_text_done(int how) {
  auto box = eng::web::editedBox().lock();
  if (!box || !box->isEditing()) return;
  if (how == 1) eng::input().editKey(eng::EditKey::Enter);
  else if (how == 2) eng::input().editKey(eng::EditKey::Escape);
  else box->endEditing();
}

}  // extern "C"
