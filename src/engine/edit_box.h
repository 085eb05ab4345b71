// A single-line text box: a background picture stretched to the box, the text (or a placeholder
// while it is empty), and editing while it has the text focus. A tap on the box starts editing;
// Enter or a tap anywhere else ends it; Escape ends it and puts back the text it started with.
// Typed text arrives through the input's text routing (the desktop turns SDL text input on while
// a box has focus); IME composition is shown at the caret, lighter and underlined, until it is
// committed. Left, Right, Home and End move the caret (editing starts with it at the end);
// Backspace and Delete remove the code point before / after it. Lengths count UTF-8 code points;
// a code point is never cut.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input.h"
#include "engine/node.h"

namespace eng {

class EditBox;
using EditBoxPtr = std::shared_ptr<EditBox>;
class Label;
class Sprite;

class EditBox : public Node, public TextInputTarget {
 public:
  // size in design units; an empty or missing background draws nothing. Anchor (0.5, 0.5).
  static EditBoxPtr create(Size size, const std::string& backgroundPath);
  EditBox();
  ~EditBox() override;

  // The font by asset path and its size in design units (default: 60% of the box's height).
  // Without a font the text is kept and reported but not drawn.
  void setFont(const std::string& fontPath, float fontSize);
  void setFontColor(Color3 color);
  Color3 getFontColor() const { return fontColor_; }
  void setPlaceholder(const std::string& text);
  const std::string& getPlaceholder() const { return placeholder_; }
  void setPlaceholderFontColor(Color3 color);

  // Sets the text by code (cut to the maximum length; no callback).
  void setText(const std::string& utf8);
  const std::string& getText() const { return text_; }
  // At most this many code points (0 = no limit). Longer text already there is cut.
  void setMaxLength(int codePoints);
  int getMaxLength() const { return maxLength_; }

  // Starts / ends editing by code, as a tap on the box / elsewhere would.
  void beginEditing();
  void endEditing();
  bool isEditing() const { return editing_; }
  // What the IME is composing (not yet part of the text).
  const std::string& getComposition() const { return composition_; }

  // Called with this box; the box stays alive during the call.
  using Callback = std::function<void(EditBox& box)>;
  void setOnEditingBegan(Callback fn) { onBegan_ = std::move(fn); }
  void setOnEditingEnded(Callback fn) { onEnded_ = std::move(fn); }   // every way editing ends
  void setOnReturn(Callback fn) { onReturn_ = std::move(fn); }        // Enter, after ended
  void setOnTextChanged(Callback fn) { onChanged_ = std::move(fn); }  // typing, Backspace, Escape

  void setContentSize(Size size) override;
  bool takesTouches() const override { return true; }
  bool isPressable() const override { return true; }
  void onTouch(TouchPhase phase, const Touch& touch) override;
  void onTextInput(const std::string& utf8) override;
  void onTextEditing(const std::string& composition, int cursor) override;
  void onEditKey(EditKey key) override;
  void onFocusLost() override;
  void onExit() override;
  void visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity,
             Color3 parentColor) override;
  std::string typeName() const override { return "EditBox"; }

 private:
  enum class End { Quietly, Return };
  void finishEditing(End how);
  void changed();
  void refresh();
  void fire(const Callback& fn);
  void ensureLabels();
  void moveOrDelete(EditKey key);

  std::string text_, placeholder_, composition_, before_;
  size_t cursor_ = 0;  // the caret, a byte offset at a code point's start in text_
  std::string backgroundPath_, fontPath_;
  float fontSize_ = 0;  // 0 = from the height
  Color3 fontColor_ = colors::white;
  Color3 placeholderColor_ = colors::gray;
  int maxLength_ = 0;
  bool editing_ = false;
  std::shared_ptr<Sprite> background_;
  std::shared_ptr<Label> label_, suffixLabel_, placeholderLabel_, compositionLabel_;
  std::shared_ptr<Sprite> underline_, caret_;
  Callback onBegan_, onEnded_, onReturn_, onChanged_;
};

// UTF-8 helpers the text box uses (exposed for tests and other text fields).
// Code points in the text; an invalid byte counts as one.
int utf8Length(const std::string& utf8);
// The longest prefix of at most `codePoints` code points.
std::string utf8Prefix(const std::string& utf8, int codePoints);

}  // namespace eng
