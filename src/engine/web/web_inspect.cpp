/*
 * Answers one text query about the running game with JSON. tessavor_inspect turns a null query
 * into an empty one and hands it to inspect, which splits it at the first space into a kind and a
 * key. A store query reads the value straight from the store; a node or tag query searches the
 * running scene with find and passes the hit to describe. Whatever cannot be answered comes back
 * as the text null.
 */
#include "engine/web/web_inspect.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/render/renderer.h"
#include "engine/scenario_values.h"
#include "engine/scene.h"
#include "engine/store.h"

namespace eng::web {
namespace {

std::string jsonText(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += char(c);
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else out += char(c);
  }
  return out + "\"";
}

const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int: return "int";
    case ValueKind::Bool: return "bool";
    case ValueKind::Double: return "double";
    case ValueKind::String: return "string";
  }
  return "?";
}

Node* find(Node& node, const std::function<bool(const Node&)>& match) {
  if (match(node)) return &node;
  for (const NodePtr& child : node.getChildren())
    if (Node* found = find(*child, match)) return found;
  return nullptr;
}

// A node counts as shown only if it and every ancestor are visible.
bool shown(const Node& node) {
  for (const Node* n = &node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

std::string describe(const Node& node) {
  // The content rectangle's corners, design units to CSS pixels through the letterboxing.
  Size size = node.getContentSize();
  Affine world = node.nodeToWorldTransform();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 corner :
       {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height}, Vec2{size.width, size.height}}) {
    // All four corners are needed: under rotation any of them can be the outermost, and the result
    // is the upright box around them.
    Vec2 p = world.apply(corner);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  double cw = 0, ch = 0;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  Viewport v = fitViewport(float(cw), float(ch), director().getVisibleSize());
  char buf[200];
  // Design y points up and page y down, so the top edge comes from y1. With v.y 0, v.height 600,
  // scale 2 and y1 250, the top is 600 - 500 = 100.
  std::snprintf(buf, sizeof buf,
                "{\"visible\":%s,\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f",
                shown(node) ? "true" : "false", v.x + x0 * v.scale, v.y + v.height - y1 * v.scale,
                (x1 - x0) * v.scale, (y1 - y0) * v.scale);
  std::string out = buf;
  if (auto* label = dynamic_cast<const Label*>(&node))
    out += ",\"text\":" + jsonText(label->getString());
  if (auto* box = dynamic_cast<const EditBox*>(&node))
    out += ",\"text\":" + jsonText(box->getText());
  return out + "}";
}

}  // namespace

std::string inspect(const std::string& query) {
  size_t space = query.find(' ');
  std::string what = query.substr(0, space),
              key = space == std::string::npos ? "" : query.substr(space + 1);
  if (what == "store") {
    auto value = store().raw(key);
    if (!value) return "null";
    return "{\"kind\":" + jsonText(kindName(kindOf(*value))) +
           ",\"value\":" + jsonText(storeValuePlain(*value)) + "}";
  }
  Scene* scene = director().getRunningScene();
  if (!scene || (what != "node" && what != "tag")) return "null";
  int tag = what == "tag" ? std::atoi(key.c_str()) : 0;
  Node* node = find(*scene, [&](const Node& n) {
    return what == "node" ? n.getName() == key : n.getTag() == tag;
  });
  return node ? describe(*node) : "null";
}

}  // namespace eng::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* tessavor_inspect(const char* query) {
  // Static so that the returned pointer outlives the call; the next query overwrites it, so the
  // caller must copy the text first.
  static std::string answer;
  answer = eng::web::inspect(query ? query : "");
  return answer.c_str();
}
