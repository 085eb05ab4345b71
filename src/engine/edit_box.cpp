#include "engine/edit_box.h"

#include <algorithm>
#include <vector>

#include "engine/label.h"
#include "engine/render/renderer.h"
#include "engine/sprite.h"

namespace eng {

namespace {

constexpr float kPadding = 4;        // design units between the box's edge and the text
constexpr float kCaretBlink = 0.5f;  // seconds on, seconds off
const char* kBlinkKey = "eng.editbox.caret";

// Bytes in the code point starting at s[i]: 1 for an invalid or truncated sequence. Invalid
// includes the forms UTF-8 forbids: overlong ones (E0 80-9F, F0 80-8F; C0 and C1 never lead),
// UTF-16 surrogates (ED A0-BF) and beyond U+10FFFF (F4 90-BF).
size_t codePointBytes(const std::string& s, size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t n = b < 0x80                   ? 1
             : (b >= 0xC2 && b <= 0xDF) ? 2
             : (b >= 0xE0 && b <= 0xEF) ? 3
             : (b >= 0xF0 && b <= 0xF4) ? 4
                                        : 0;
  if (n == 0 || i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  if (n > 2) {
    auto second = static_cast<unsigned char>(s[i + 1]);
    unsigned char lo = 0x80, hi = 0xBF;
    if (b == 0xE0) lo = 0xA0;
    else if (b == 0xED) hi = 0x9F;
    else if (b == 0xF0) lo = 0x90;
    else if (b == 0xF4) hi = 0x8F;
    if (second < lo || second > hi) return 1;
  }
  return n;
}

bool validAt(const std::string& s, size_t i, size_t n) {
  auto b = static_cast<unsigned char>(s[i]);
  return n > 1 || b < 0x80;
}

// Typed text as the box keeps it: valid code points only, no control characters (one line).
std::string cleanTyped(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    size_t n = codePointBytes(in, i);
    auto b = static_cast<unsigned char>(in[i]);
    if (validAt(in, i, n) && !(n == 1 && (b < 0x20 || b == 0x7F))) out.append(in, i, n);
    i += n;
  }
  return out;
}

// Where the code point before byte i starts (walking forward, so an invalid byte counts as one).
size_t previousStart(const std::string& s, size_t i) {
  size_t last = 0;
  for (size_t k = 0; k < i && k < s.size(); k += codePointBytes(s, k)) last = k;
  return last;
}

Color3 lighter(Color3 c) {
  auto mix = [](uint8_t v) { return static_cast<uint8_t>((v + 2 * 160) / 3); };
  return {mix(c.r), mix(c.g), mix(c.b)};
}

}  // namespace

int utf8Length(const std::string& utf8) {
  int count = 0;
  for (size_t i = 0; i < utf8.size(); i += codePointBytes(utf8, i)) ++count;
  return count;
}

std::string utf8Prefix(const std::string& utf8, int codePoints) {
  size_t i = 0;
  for (int k = 0; k < codePoints && i < utf8.size(); ++k) i += codePointBytes(utf8, i);
  return utf8.substr(0, i);
}

EditBoxPtr EditBox::create(Size size, const std::string& backgroundPath) {
  auto box = std::make_shared<EditBox>();
  box->backgroundPath_ = backgroundPath;
  if (!backgroundPath.empty()) {
    box->background_ = Sprite::create(backgroundPath);
    box->background_->setAnchorPoint({0, 0});
    box->addChild(box->background_, -1);
  }
  box->setContentSize(size);
  return box;
}

EditBox::EditBox() { setAnchorPoint({0.5f, 0.5f}); }

EditBox::~EditBox() = default;

void EditBox::setContentSize(Size size) {
  Node::setContentSize(size);
  if (background_) {
    // The picture is stretched over the whole box.
    Size pic = background_->getContentSize();
    background_->setScale(pic.width > 0 ? size.width / pic.width : 1,
                          pic.height > 0 ? size.height / pic.height : 1);
  }
  refresh();
}

void EditBox::setFont(const std::string& fontPath, float fontSize) {
  fontPath_ = fontPath;
  fontSize_ = fontSize;
  refresh();
}

void EditBox::setFontColor(Color3 color) {
  fontColor_ = color;
  refresh();
}

void EditBox::setPlaceholder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void EditBox::setPlaceholderFontColor(Color3 color) {
  placeholderColor_ = color;
  refresh();
}

void EditBox::setText(const std::string& utf8) {
  text_ = maxLength_ > 0 ? utf8Prefix(utf8, maxLength_) : utf8;
  cursor_ = text_.size();
  refresh();
}

void EditBox::setMaxLength(int codePoints) {
  maxLength_ = std::max(0, codePoints);
  if (maxLength_ > 0 && utf8Length(text_) > maxLength_) setText(text_);
}

void EditBox::fire(const Callback& fn) {
  if (!fn) return;
  auto keep = shared_from_this();  // the callback may remove this box
  auto call = fn;                  // and may replace itself
  call(*this);
}

void EditBox::changed() {
  refresh();
  fire(onChanged_);
}

void EditBox::beginEditing() {
  if (editing_) return;
  editing_ = true;
  before_ = text_;
  cursor_ = text_.size();
  composition_.clear();
  // Focus moves here; a box that had it ends its own editing.
  input().setTextFocus(std::shared_ptr<TextInputTarget>(shared_from_this(), this));
  if (!editing_) return;  // a callback of the old box's ending took focus away again
  schedule(
      [this](float) {
        if (caret_) caret_->setVisible(!caret_->isVisible());
      },
      kCaretBlink, kBlinkKey);
  refresh();
  fire(onBegan_);
}

void EditBox::endEditing() { finishEditing(End::Quietly); }

void EditBox::finishEditing(End how) {
  if (!editing_) return;
  editing_ = false;
  composition_.clear();
  unschedule(kBlinkKey);
  auto keep = shared_from_this();
  if (input().isTextFocus(this)) input().clearTextFocus();
  refresh();
  fire(onEnded_);
  if (how == End::Return) fire(onReturn_);
}

void EditBox::onFocusLost() { finishEditing(End::Quietly); }

void EditBox::onExit() {
  // A box leaving the screen stops taking text.
  finishEditing(End::Quietly);
}

void EditBox::onTouch(TouchPhase phase, const Touch& touch) {
  if (phase == TouchPhase::Ended && hitTest(touch.location)) beginEditing();
}

void EditBox::onTextInput(const std::string& utf8) {
  if (!editing_) return;
  composition_.clear();
  std::string add = cleanTyped(utf8);
  if (maxLength_ > 0) add = utf8Prefix(add, std::max(0, maxLength_ - utf8Length(text_)));
  if (add.empty()) {
    refresh();
    return;
  }
  text_.insert(cursor_, add);
  cursor_ += add.size();
  changed();
}

void EditBox::onTextEditing(const std::string& composition, int) {
  if (!editing_) return;
  composition_ = cleanTyped(composition);
  refresh();
}

void EditBox::onEditKey(EditKey key) {
  if (!editing_) return;
  switch (key) {
    case EditKey::Enter: finishEditing(End::Return); break;
    case EditKey::Escape: {
      bool differs = text_ != before_;
      text_ = before_;
      cursor_ = text_.size();
      if (differs) changed();
      finishEditing(End::Quietly);
      break;
    }
    default:
      if (composition_.empty()) moveOrDelete(key);  // while composing the keys are the IME's
      break;
  }
}

void EditBox::moveOrDelete(EditKey key) {
  // The caret moves by code points (not by clusters: a caret inside a Devanagari cluster splits
  // its shaping for as long as it stays there, which a one-line name or code box can live with).
  size_t at = cursor_;
  switch (key) {
    case EditKey::Backspace:
      if (cursor_ == 0) return;
      at = previousStart(text_, cursor_);
      text_.erase(at, cursor_ - at);
      cursor_ = at;
      changed();
      return;
    case EditKey::Delete:
      if (cursor_ >= text_.size()) return;
      text_.erase(cursor_, codePointBytes(text_, cursor_));
      changed();
      return;
    case EditKey::Left: at = cursor_ > 0 ? previousStart(text_, cursor_) : 0; break;
    case EditKey::Right:
      at = cursor_ < text_.size() ? cursor_ + codePointBytes(text_, cursor_) : text_.size();
      break;
    case EditKey::Home: at = 0; break;
    case EditKey::End: at = text_.size(); break;
    default: return;
  }
  if (at == cursor_) return;
  cursor_ = at;
  refresh();
}

void EditBox::ensureLabels() {
  if (label_ || fontPath_.empty()) return;
  auto make = [this](int z) {
    auto l = Label::create("", fontPath_, 12);
    l->setAnchorPoint({0, 0.5f});
    addChild(l, z);
    return l;
  };
  label_ = make(1);
  suffixLabel_ = make(1);
  compositionLabel_ = make(1);
  placeholderLabel_ = make(1);
  underline_ = Sprite::createSolid({1, 1}, {255, 255, 255, 255});
  underline_->setAnchorPoint({0, 1});
  addChild(underline_, 1);
  caret_ = Sprite::createSolid({1, 1}, {255, 255, 255, 255});
  caret_->setAnchorPoint({0, 0.5f});
  addChild(caret_, 2);
}

void EditBox::refresh() {
  ensureLabels();
  if (!label_) return;
  Size box = getContentSize();
  float size = fontSize_ > 0 ? fontSize_ : std::max(1.0f, box.height * 0.6f);
  float mid = box.height / 2;
  for (auto* l :
       {label_.get(), suffixLabel_.get(), compositionLabel_.get(), placeholderLabel_.get()}) {
    if (l->getFontPath() != fontPath_) l->setFontPath(fontPath_);
    if (l->getFontSize() != size) l->setFontSize(size);
  }
  // With the caret at the end (the usual case) one label shows the whole text. A caret inside it
  // splits the text there only while the IME composes between the halves; otherwise the caret is
  // placed at the measured width of the text before it.
  cursor_ = std::min(cursor_, text_.size());
  bool split = !composition_.empty() && cursor_ < text_.size();
  label_->setString(split ? text_.substr(0, cursor_) : text_);
  label_->setColor(fontColor_);
  suffixLabel_->setString(split ? text_.substr(cursor_) : std::string());
  suffixLabel_->setColor(fontColor_);
  compositionLabel_->setString(composition_);
  compositionLabel_->setColor(lighter(fontColor_));
  placeholderLabel_->setString(placeholder_);
  placeholderLabel_->setColor(placeholderColor_);
  placeholderLabel_->setVisible(text_.empty() && composition_.empty());

  float textW = label_->getContentSize().width, compW = compositionLabel_->getContentSize().width;
  float before = textW;  // from the text's start to where typing goes
  if (!split && cursor_ < text_.size())
    before = cursor_ == 0 ? 0 : Label::measureText(text_.substr(0, cursor_), fontPath_, size).width;
  // While editing, text wider than the box slides left so the caret (where typing happens) stays
  // in view; otherwise it shows from its start.
  float room = box.width - 2 * kPadding;
  float shift = editing_ ? std::min(0.0f, room - (before + compW)) : 0.0f;
  label_->setPosition(kPadding + shift, mid);
  compositionLabel_->setPosition(kPadding + shift + before, mid);
  suffixLabel_->setPosition(kPadding + shift + before + compW, mid);
  placeholderLabel_->setPosition(kPadding, mid);

  underline_->setVisible(!composition_.empty());
  underline_->setColor(lighter(fontColor_));
  underline_->setPosition(kPadding + shift + before, mid - size * 0.5f);
  underline_->setScale(std::max(compW, 1.0f), 1);

  caret_->setVisible(editing_);
  caret_->setColor(fontColor_);
  caret_->setPosition(kPadding + shift + before + compW, mid);
  caret_->setScale(std::max(1.0f, size / 12), size);
}

void EditBox::visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity,
                    Color3 parentColor) {
  if (!isVisible()) return;
  // Text is kept inside the box.
  r.pushClip(transformedBounds(parentWorld * nodeToParentTransform(), getContentSize()));
  Node::visit(r, parentWorld, parentOpacity, parentColor);
  r.popClip();
}

}  // namespace eng
