/*
 * Builds the pieces panels are made of: labels, pictures, buttons, tips, popups and effects.
 * Larger builders lean on small ones: addLabel makes and fits a text, and place sizes, anchors and
 * names a picture or button before it joins its parent. Captions are laid out from the drawn
 * rectangle of a button that is already placed. That rectangle is read once and the caption joins
 * the panel, not the button, so it does not follow a later move.
 */
#include "app/panel_kit.h"

#include <algorithm>

#include "app/amount_tips.h"
#include "common/fast_code.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "i18n/language_manager.h"

namespace kit {

eng::LabelPtr addLabel(eng::Node& parent, const LabelSpec& spec) {
  auto label = eng::Label::create(spec.text, LanguageManager::getInstance()->getFontPath(),
                                  spec.size, spec.color);
  label->setAnchorPoint(spec.anchor);
  label->setPosition(spec.position);
  if (!spec.name.empty()) label->setName(spec.name);
  if (spec.fitWidth >= 0) fitWidth(*label, spec.fitWidth);
  // Measured after the width fit, so the two limits combine and the tighter one wins. A text 20
  // high at scale 0.9 stands 18 tall; with a limit of 12 its scale becomes 0.9 * 12 / 18 = 0.6.
  const float tall = label->getContentSize().height * label->getScaleY();
  if (spec.fitHeight > 0 && tall > spec.fitHeight)
    label->setScale(label->getScaleX() * spec.fitHeight / tall);
  parent.addChild(label, spec.z);
  // The tip is tied to spec.text: once the label shows another text, the tip no longer appears.
  if (!spec.exactText.empty()) setAmountTip(*label, {spec.text, spec.exactText});
  return label;
}

// Returns the tip without a parent; the caller adds it to a scene and then calls placeTip. The
// plate's size becomes the node's content size because placeTip reads it from there.
eng::NodePtr makeTip(const std::string& text, const std::string& name,
                     const std::string& labelName) {
  constexpr float kPad = 4;
  auto tip = eng::Node::create();
  tip->setName(name);
  auto label = addLabel(*tip, {.text = text, .size = 14, .name = labelName, .z = 1});
  label->setOutline(FastCode::kMessageOutlineColor, 1.5f);
  const eng::Size ls = label->getContentSize();
  const eng::Size plate{ls.width + 2 * kPad, ls.height + kPad};
  tip->addChild(eng::Sprite::createSolid(plate, {20, 12, 10, 200}), 0);
  tip->setContentSize(plate);
  return tip;
}

// Centres the tip under `box`, 2 units away, and moves it above when it would come within 2 units
// of the bottom edge. With a plate 20 high and a box from y 10 to 30, the middle would be at -2,
// so it goes to 30 + 10 + 2 = 42. The clamps then keep it 2 units inside the visible area.
void placeTip(eng::Node& tip, const eng::Rect& box, eng::Size visible) {
  const eng::Size plate = tip.getContentSize();
  float y = box.minY() - plate.height / 2 - 2;
  if (y - plate.height / 2 < 2) y = box.maxY() + plate.height / 2 + 2;
  y = std::clamp(y, plate.height / 2 + 2, visible.height - plate.height / 2 - 2);
  const float x = std::clamp(box.minX() + box.size.width / 2, plate.width / 2 + 2,
                             visible.width - plate.width / 2 - 2);
  tip.setPosition(x, y);
}

// With both width and height the picture is stretched to them; with one it keeps its proportions;
// with neither it keeps its scale. An empty name or a negative tag leaves the node's own
// untouched.
void place(eng::Node& node, const PictureSpec& spec) {
  eng::Size cs = node.getContentSize();
  if (spec.width > 0 && spec.height > 0) {
    if (cs.width > 0 && cs.height > 0)
      node.setScale(spec.width / cs.width, spec.height / cs.height);
  } else if (spec.width > 0) {
    scaleToWidth(node, spec.width);
  } else if (spec.height > 0) {
    scaleToHeight(node, spec.height);
  }
  node.setAnchorPoint(spec.anchor);
  node.setPosition(spec.position);
  if (!spec.name.empty()) node.setName(spec.name);
  if (spec.tag >= 0) node.setTag(spec.tag);
}

eng::SpritePtr addSprite(eng::Node& parent, const PictureSpec& spec) {
  auto sprite = eng::Sprite::create(spec.picture);
  place(*sprite, spec);
  parent.addChild(sprite, spec.z);
  return sprite;
}

eng::ButtonPtr addButton(SceneLayer& scene, eng::Node& parent, const PictureSpec& spec) {
  auto button = scene.makeButton(spec.picture, spec.tag);
  place(*button, spec);
  parent.addChild(button, spec.z);
  return button;
}

eng::ButtonPtr addPlainButton(eng::Node& parent, const PictureSpec& spec) {
  auto button = eng::Button::create(spec.picture);
  place(*button, spec);
  parent.addChild(button, spec.z);
  return button;
}

// With a negative tag the button is made without the scene's makeButton. The stretch starts at the
// panel's own origin, so the backdrop covers the screen only when that origin is the screen's
// bottom-left corner.
eng::ButtonPtr addBackdrop(SceneLayer& scene, eng::Node& panel, const std::string& picture, int tag,
                           int z) {
  eng::ButtonPtr backdrop = tag < 0 ? eng::Button::create(picture) : scene.makeButton(picture, tag);
  stretchOver(*backdrop, scene.visibleSize());
  panel.addChild(backdrop, z);
  return backdrop;
}

// Hangs the button by its top-left corner, 5 units in from the visible area's corner. A
// heightShare of 0.15 makes it 48 units high on a screen 320 high.
eng::ButtonPtr addBackButton(SceneLayer& scene, eng::Node& panel, float heightShare, int tag,
                             const std::string& name, int z) {
  const eng::Size v = scene.visibleSize();
  return addButton(scene, panel,
                   {.picture = "img/icon/btBack.png",
                    .anchor = {0, 1},
                    .position = {5, v.height - 5},
                    .height = heightShare * v.height,
                    .name = name,
                    .z = z,
                    .tag = tag});
}

eng::ButtonPtr addHelpButton(SceneLayer& scene, eng::Node& panel, int tag, const std::string& name,
                             int z) {
  const eng::Size v = scene.visibleSize();
  return addButton(scene, panel,
                   {.picture = "img/icon/bthow.png",
                    .anchor = {1, 1},
                    .position = {0.985f * v.width, 0.985f * v.height},
                    .width = 0.1f * v.width,
                    .name = name,
                    .z = z,
                    .tag = tag});
}

eng::LabelPtr addBackCaption(eng::Node& panel, const eng::Node& back, float size, int z) {
  return addCaption(panel, back, LanguageManager::getInstance()->getStringForKey("back"), size,
                    eng::colors::black, 0.85f, z);
}

// `button` must be placed and scaled before this call and share the panel's coordinates. A
// widthShare of 0.85 on a button drawn 100 wide limits the text to 85.
eng::LabelPtr addCaption(eng::Node& panel, const eng::Node& button, const std::string& text,
                         float size, eng::Color3 color, float widthShare, int z) {
  return addLabel(panel, {.text = text,
                          .size = size,
                          .color = color,
                          .position = pointOf(button, {0.5f, 0.5f}),
                          .fitWidth = widthShare * displayedSize(button).width,
                          .z = z});
}

eng::LabelPtr addDoubleSaleFace(eng::Node& panel, const eng::Button& plate,
                                const std::string& caption, float size, int z) {
  const eng::Size ps = displayedSize(plate);
  const eng::Vec2 low = pointOf(plate, {0, 0});
  // The badge stands inside the plate's left end, clear of its rim.
  const float badgeH = 0.72f * ps.height;
  auto badge = addSprite(panel, {.picture = "img/icon/btX2.png",
                                 .anchor = {0, 0.5f},
                                 .position = {low.x + 0.05f * ps.width, low.y + 0.5f * ps.height},
                                 .height = badgeH,
                                 .z = z});
  // The badge takes the plate's state at the time of this call; enabling the plate later does not
  // recolour it.
  if (!plate.isEnabled()) badge->setColor(eng::colors::gray);
  const float textLeft = badge->getPositionX() + displayedSize(*badge).width;
  const float textRight = low.x + 0.97f * ps.width;
  auto label = addLabel(panel,
                        {.text = caption,
                         .size = size,
                         .position = {0.5f * (textLeft + textRight), low.y + 0.5f * ps.height},
                         .z = z});
  // A long word is squeezed as the plates' captions are, and past a quarter it shrinks too.
  const float width = label->getContentSize().width, room = 0.95f * (textRight - textLeft);
  // With room 60 a word 75 wide gets fit 0.8 and is only narrowed. One 100 wide gets 0.6, so its
  // height shrinks as well, to 0.6 / 0.75 = 0.8. At exactly 0.75 the height factor is 1, so there
  // is no jump between the two cases.
  if (width > room) {
    constexpr float kMostSqueeze = 0.75f;
    const float fit = room / width;
    label->setScaleX(fit);
    if (fit < kMostSqueeze) label->setScaleY(fit / kMostSqueeze);
  }
  return label;
}

// Anchored at its middle, the layer grows from the screen's centre, and at scale 1 its origin
// falls on the parent's, so children can use screen positions. The caller adds it to a parent.
eng::NodePtr makePopLayer(const std::string& name, eng::Size visible, float fromScale,
                          float seconds) {
  auto layer = eng::Node::create();
  layer->setName(name);
  layer->setContentSize(visible);
  layer->setAnchorPoint({0.5f, 0.5f});
  layer->setPosition(0.5f * visible.width, 0.5f * visible.height);
  layer->setScale(fromScale);
  layer->runAction(eng::scaleTo(seconds, 1));
  return layer;
}

eng::LabelPtr showPopup(eng::Node& parent, const std::string& text, eng::Vec2 target,
                        float maxWidth, float size) {
  FastCode* fast = FastCode::getInstance();
  const eng::Size v = eng::director().getVisibleSize();
  auto label = fast->fastLB(text, size);
  label->setName("lbPopup");  // lets a scenario read the message
  label->setPosition(0.5f * v.width, 0.5f * v.height);
  // A negative maxWidth leaves the label's scale alone.
  if (maxWidth >= 0) label->setScale(fast->scaleText(*label, maxWidth));
  // The message reads over any picture and over the labels it passes (the material choice's
  // counters, the hub's money).
  addPlate(*label, "spPopupPlate");
  parent.addChild(label, 999);
  label->runAction(fast->LBup(target));
  return label;
}

// Sized from the label's unscaled content, because a child is scaled along with its parent. The
// pad is added whole at each side but halved above and below: words 100 x 20 with a padShare of
// 0.3 get a plate of 112 x 26.
eng::SpritePtr addPlate(eng::Label& label, const std::string& name, uint8_t opacity,
                        float padShare) {
  const eng::Size words = label.getContentSize();
  const float pad = padShare * words.height;
  auto plate = eng::Sprite::create("img/bg/bgB80.png");
  plate->setName(name);
  plate->setAnchorPoint({0.5f, 0.5f});
  plate->setPosition(0.5f * words.width, 0.5f * words.height);
  const eng::Size picture = plate->getContentSize();
  if (picture.width > 0 && picture.height > 0)
    plate->setScale((words.width + 2 * pad) / picture.width, (words.height + pad) / picture.height);
  plate->setOpacity(opacity);
  label.addChild(plate, -1);
  return plate;
}

void coinRain(eng::Node& parent, eng::Vec2 at, int z) {
  FastCode::getInstance()->PlaySoundEffec("sound/Pickup_Coin26.wav");
  auto rain = eng::ParticleSystem::create("img/effect/GoldRain.plist");
  rain->setPosition(at);
  rain->setScale(0.3f);
  parent.addChild(rain, z);
}

// A missing child is only logged, so closing the same panel twice leaves a warning and changes
// nothing.
void closeByName(eng::Node& parent, const std::string& name) {
  if (!parent.getChildByName(name)) {
    eng::logWarn("panel", "nothing named \"" + name + "\" to close");
    return;
  }
  parent.removeChildByName(name);
}

// Sets both scales anew, so a further shrink has to come after it, as the height limit in addLabel
// does.
void fitWidth(eng::Node& label, float width) {
  label.setScale(FastCode::getInstance()->scaleText(label, width));
}

void attachGemEffect(eng::Node& picture, const std::string& effectFile) {
  eng::Size cs = picture.getContentSize();
  auto effect = eng::ParticleSystem::create(effectFile);
  effect->setPosition(0.285f * cs.width, 0.5f * cs.height);
  // The effect is sized in proportion to the picture: one 180 wide gets 180 / 360 = 0.5. A picture
  // without a width is left out, as it would give 0.
  if (cs.width > 0) effect->scaleToFit(cs.width / 360.0f);
  picture.addChild(effect, 55);
}

}  // namespace kit
