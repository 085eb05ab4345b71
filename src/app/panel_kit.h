// The panel kit: the blocks every scene's panels are built from, the hub's and the play modes'
// alike, so no scene keeps helpers of its own. Labels and pictures placed by a placement
// description (LabelSpec, PictureSpec, written with designated initialisers), backdrops, back
// buttons and their captions, captions on buttons, pop-in layers, the floating pop-up message
// ("lbPopup"), the coin rain, closing a layer by its name. Buttons made here report to their
// scene's buttonPressed with the tag they are given (each scene names its tags in one enum).
// Positions and sizes are design units of the visible area (480 x 320, origin bottom-left).
// Texts are shown in the current language's font; pass them already translated.
#pragma once

#include <cstdint>
#include <string>

#include "app/layout.h"
#include "app/scene_layer.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace kit {

// A label and where it goes, written with designated initialisers:
//   kit::addLabel(*this, {.text = t, .size = 30, .color = eng::colors::yellow,
//                         .position = {0.5f * w, 0.93f * h}, .fitWidth = 0.35f * w});
struct LabelSpec {
  std::string text;
  float size = 20;
  eng::Color3 color = eng::colors::white;
  eng::Vec2 anchor{0.5f, 0.5f};
  eng::Vec2 position{};
  float fitWidth = -1;  // shrunk (FastCode::scaleText) until no wider; below 0: not fitted
  // Shrunk further, if need be, until no taller (a plaque's words in a tall script); below 0: not.
  float fitHeight = -1;
  std::string name;
  int z = 0;
  // The exact number(s) a shortened text stands for: shown by the pointer (app/amount_tips.h).
  std::string exactText;
};
// Makes the label and adds it to `parent`.
eng::LabelPtr addLabel(eng::Node& parent, const LabelSpec& spec);

// The height of the inside of the plaque in the sky of the gate's help picture (h4), as a share of
// the screen's height: its words (the gate's help, the settings' fourth page) are kept to it.
constexpr float kGatePlaqueWordsHeight = 0.12f;

// A picture (sprite or button) and where it goes. With width alone or height alone the scale
// is uniform; with both the picture is stretched to that size.
struct PictureSpec {
  std::string picture;
  eng::Vec2 anchor{0.5f, 0.5f};
  eng::Vec2 position{};
  float width = 0;   // displayed width; 0: not set by width
  float height = 0;  // displayed height; 0: not set by height
  std::string name;
  int z = 0;
  int tag = -1;
};
eng::SpritePtr addSprite(eng::Node& parent, const PictureSpec& spec);
// A button reporting to scene.buttonPressed, added to `parent`.
eng::ButtonPtr addButton(SceneLayer& scene, eng::Node& parent, const PictureSpec& spec);
// A button without action, added to `parent`: it shows its picture (zooming when pressed like
// any button) and takes the touches that reach it, so nothing below it can be pressed there.
// Trays, planks, frames and pictures that must not let touches through.
eng::ButtonPtr addPlainButton(eng::Node& parent, const PictureSpec& spec);
// Scales and places a node as a PictureSpec says (its picture field is not used).
void place(eng::Node& node, const PictureSpec& spec);

// `picture` stretched over the visible area from (0, 0), added to `panel` at z: it takes the
// touches that reach it. tag < 0: a button that does nothing; otherwise it reports that tag.
eng::ButtonPtr addBackdrop(SceneLayer& scene, eng::Node& panel,
                           const std::string& picture = "img/bg/bgB80.png", int tag = -1,
                           int z = 0);

// A back button: "img/icon/btBack.png" `heightShare` x H tall, top-left corner at (5, H - 5),
// added to `panel` at z; an empty name leaves it unnamed.
eng::ButtonPtr addBackButton(SceneLayer& scene, eng::Node& panel, float heightShare, int tag,
                             const std::string& name = "", int z = 2);
// A mode's help button: "img/icon/bthow.png" 0.1 x W wide, its top-right corner at
// (0.985 W, 0.985 H), added to `panel` at z.
eng::ButtonPtr addHelpButton(SceneLayer& scene, eng::Node& panel, int tag, const std::string& name,
                             int z = 100);
// The black "back" caption (language key "back") centred on `back`, fitted to 0.85 of its width.
eng::LabelPtr addBackCaption(eng::Node& panel, const eng::Node& back, float size = 15, int z = 3);

// A label of `text` centred on `button` (a sibling in `panel`), fitted to `widthShare` of the
// button's displayed width.
eng::LabelPtr addCaption(eng::Node& panel, const eng::Node& button, const std::string& text,
                         float size, eng::Color3 color, float widthShare, int z = 3);

// The face of a sell-for-double plate (a captioned button such as "img/icon/btBt1.png", a sibling
// in `panel`): the coins-times-two picture "img/icon/btX2.png" on the plate's left end, greyed
// with a disabled plate, and `caption` (white, `size`) centred on the rest of the plate and
// fitted to it. Both take no touches: a press there reaches the plate. Returns the caption.
eng::LabelPtr addDoubleSaleFace(eng::Node& panel, const eng::Button& plate,
                                const std::string& caption, float size, int z = 3);

// A layer named `name` the size of the screen that grows from `fromScale` to 1 in `seconds`
// around the screen's centre; its children use screen units. The caller adds it.
eng::NodePtr makePopLayer(const std::string& name, eng::Size visible, float fromScale,
                          float seconds);

// The floating message: FastCode::fastLB(text, size) named "lbPopup" at the screen's centre,
// z 999 in `parent`, moving to `target` in 1.5 s and then removed. maxWidth < 0: not scaled.
eng::LabelPtr showPopup(eng::Node& parent, const std::string& text, eng::Vec2 target,
                        float maxWidth, float size = 35);

// A dark plate under the label's words, a child of the label (so it moves, scales and fades
// with it), named `name`: the words read over any picture. `opacity` 0 to 255; the plate reaches
// `pad` times the words' height beyond them on the left and right, half that above and below.
eng::SpritePtr addPlate(eng::Label& label, const std::string& name, uint8_t opacity = 230,
                        float pad = 0.25f);

// Coins paid: "sound/Pickup_Coin26.wav" and the "img/effect/GoldRain.plist" effect at `at`,
// scale 0.3, in `parent` at z.
void coinRain(eng::Node& parent, eng::Vec2 at, int z = 999);

// Removes parent's direct child of that name (the close buttons named like their layer).
// Logs one line when there is none.
void closeByName(eng::Node& parent, const std::string& name);

// A tooltip: `text` (size 14, outlined) on a dark plate, in a node named `name` whose label is
// `labelName`; both are centred on the node's position, and the node's content size is the
// plate's. placeTip puts it under `box` (a rectangle on the screen), or over it when there is no
// room below, and keeps it inside the visible area.
eng::NodePtr makeTip(const std::string& text, const std::string& name,
                     const std::string& labelName);
void placeTip(eng::Node& tip, const eng::Rect& box, eng::Size visible);

// Shrinks the label (FastCode::scaleText) until it is no wider than `width`.
void fitWidth(eng::Node& label, float width);

// A socketed gem's glow on a katana picture: the effect file at 0.285 of the picture's width and
// half its height, z 55, its particles shrunk to suit the picture (the effect files are drawn for
// a blade 360 units wide; the picture's own scale then shrinks the whole effect with it).
void attachGemEffect(eng::Node& picture, const std::string& effectFile);

}  // namespace kit
