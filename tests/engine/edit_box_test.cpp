// The single-line text box through the real director, input dispatch and text routing, with a
// real font and the headless renderer: focus by tap, typing, the maximum length with multibyte
// text, Backspace by code point, Escape, Enter, a tap elsewhere, and IME composition.
#include "engine/edit_box.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/render/null_renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// A system font that must be installed. Without it the copy in SetUp throws and every test of this
// fixture fails.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A 200 x 30 box centred at (240, 160), black text, with a 100 x 20 background picture.
class EditBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    fs::create_directories(dir_ / "fonts");
    fs::create_directories(dir_ / "img");
    fs::copy_file(kFont, dir_ / "fonts/sans.ttf", fs::copy_options::overwrite_existing);
    // Four bytes a pixel, all 200. At 100 x 20 the picture is smaller than the box, so the
    // stretching has something to show.
    Image pic{100, 20, std::vector<uint8_t>(100 * 20 * 4, 200)};
    ASSERT_TRUE(writePng(pic, (dir_ / "img/box.png").string()));
    setAssetRoot(dir_.string());

    director().reset();
    setCurrentRenderer(&renderer);
    // Input reports here when text entry starts and stops; the recorded list lets tests check the
    // order as well as the final state.
    input().setTextFocusListener([this](bool on) { focusCalls.push_back(on); });
    scene = Scene::create();
    director().runWithScene(scene);
    box = EditBox::create({200, 30}, "img/box.png");
    box->setPosition(240, 160);
    box->setFont("fonts/sans.ttf", 18);
    box->setFontColor(colors::black);
    box->setPlaceholder("Name");
    // The four callbacks write to one log, so a test can compare their order across kinds, for
    // example "changed:Kiku" before "ended:Kiku" before "return".
    box->setOnEditingBegan([this](EditBox&) { log.push_back("began"); });
    box->setOnEditingEnded([this](EditBox& b) { log.push_back("ended:" + b.getText()); });
    box->setOnReturn([this](EditBox&) { log.push_back("return"); });
    box->setOnTextChanged([this](EditBox& b) { log.push_back("changed:" + b.getText()); });
    scene->addChild(box);
  }
  // The box and scene go while input and renderer are still set up. The focus listener captures
  // this fixture and input() is shared between tests, so it must be cleared before the fixture is
  // destroyed.
  void TearDown() override {
    box.reset();
    scene.reset();
    director().reset();
    input().setTextFocusListener(nullptr);
    setCurrentRenderer(nullptr);
    Label::closeFonts();
  }
  void tap(Vec2 p) {
    input().touchBegan(p);
    input().touchEnded(p);
  }
  void tapBox() { tap({240, 160}); }
  // The box's visible label showing exactly this text, or null.
  Label* labelShowing(const std::string& text) {
    // Looks at direct children only and skips hidden labels, so a placeholder that is merely
    // hidden counts as not shown.
    for (auto& c : box->getChildren())
      if (auto* l = dynamic_cast<Label*>(c.get()); l && l->isVisible() && l->getString() == text)
        return l;
    return nullptr;
  }

  testsupport::TempFolder tmp_;
  fs::path dir_;
  NullRenderer renderer;
  ScenePtr scene;
  EditBoxPtr box;
  std::vector<std::string> log;
  std::vector<bool> focusCalls;
};

TEST_F(EditBoxTest, ATapFocusesTheBoxAndTypedTextArrives) {
  EXPECT_FALSE(box->isEditing());
  // Without a focused box the text is dropped, not stored for the box that gets focus next.
  input().textInput("ignored");  // nothing has focus yet
  EXPECT_EQ(box->getText(), "");
  ASSERT_NE(labelShowing("Name"), nullptr) << "the placeholder shows while empty";

  tapBox();
  EXPECT_TRUE(box->isEditing());
  EXPECT_TRUE(input().isTextFocus(box.get()));
  EXPECT_EQ(focusCalls, std::vector<bool>{true}) << "the desktop starts text input";

  input().textInput("Blade ");
  input().textInput("of dawn");
  EXPECT_EQ(box->getText(), "Blade of dawn");
  EXPECT_NE(labelShowing("Blade of dawn"), nullptr);
  EXPECT_EQ(labelShowing("Name"), nullptr);
  // One change is reported per input call, each carrying the whole text so far and not just the
  // new piece.
  EXPECT_EQ(log, (std::vector<std::string>{"began", "changed:Blade ", "changed:Blade of dawn"}));
  director().render(renderer);  // draws with the real font
}

TEST_F(EditBoxTest, BackgroundIsStretchedOverTheBox) {
  Sprite* bg = nullptr;
  for (auto& c : box->getChildren())
    if (auto* s = dynamic_cast<Sprite*>(c.get()); s && s->getTexturePath() == "img/box.png") bg = s;
  ASSERT_NE(bg, nullptr);
  EXPECT_FLOAT_EQ(bg->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(bg->getScaleY(), 1.5f);
  // Resizing must stretch the picture anew: 300 / 100 = 3 and 60 / 20 = 3, from 2 and 1.5 before.
  box->setContentSize({300, 60});
  EXPECT_FLOAT_EQ(bg->getScaleX(), 3.0f);
  EXPECT_FLOAT_EQ(bg->getScaleY(), 3.0f);
}

TEST_F(EditBoxTest, MaximumLengthCountsCodePointsAndNeverCutsOne) {
  // The limit counts code points, not bytes: with 5 allowed, the first three characters (nine
  // bytes) leave room for two of the next three, and the rest of that input is dropped. A maximum
  // of 0 means no limit.
  const struct {
    int max;
    std::vector<std::string> typed;
    std::string expected;
  } cases[] = {
      {5, {"日本語", "ðñ€"}, "日本語ðñ"},          {3, {"a😀b😀"}, "a😀b"}, {2, {"ab", "c"}, "ab"},
      {4, {"Ñ", "\xE2\x82", "x"}, "Ñx"},  // a broken sequence is dropped, not counted
      {0, {"no limit at all"}, "no limit at all"},
  };
  for (const auto& c : cases) {
    box->setText("");
    box->setMaxLength(c.max);
    tapBox();
    for (auto& t : c.typed) input().textInput(t);
    EXPECT_EQ(box->getText(), c.expected) << "max " << c.max;
    // 1000 merely stands in as a bound for the case without a limit.
    EXPECT_LE(utf8Length(box->getText()), c.max > 0 ? c.max : 1000);
    // Enter gives up focus, so the next round's tap begins a fresh edit.
    input().editKey(EditKey::Enter);
  }
}

TEST_F(EditBoxTest, TypingIntoAFullBoxChangesNothing) {
  box->setMaxLength(2);
  tapBox();
  input().textInput("ab");
  // Forgets "began" and "changed:ab", so an empty log below speaks for the third letter alone.
  log.clear();
  input().textInput("c");
  EXPECT_EQ(box->getText(), "ab");
  EXPECT_TRUE(log.empty()) << "no change, no callback";
}

TEST_F(EditBoxTest, SetTextByCodeIsCutToTheMaximumWithoutCallbacks) {
  box->setMaxLength(3);
  box->setText("ÅÄÖÜ");
  EXPECT_EQ(box->getText(), "ÅÄÖ");
  box->setMaxLength(0);
  box->setText("ÅÄÖÜ");
  // Lowering the maximum cuts text that is already there, from four letters to two, and again
  // without a callback.
  box->setMaxLength(2);
  EXPECT_EQ(box->getText(), "ÅÄ");
  EXPECT_TRUE(log.empty());
}

TEST_F(EditBoxTest, BackspaceDeletesOneCodePoint) {
  box->setText("a€😀");
  tapBox();
  // The characters take 1, 3 and 4 bytes, yet each key press removes a whole one. The fourth press
  // meets an empty box and must do nothing.
  const char* after[] = {"a€", "a", "", ""};
  for (const char* expected : after) {
    input().editKey(EditKey::Backspace);
    EXPECT_EQ(box->getText(), expected);
  }
  // Unlike typing, setText keeps an invalid byte. It is set while the box is being edited, and the
  // caret must follow to the new end for Backspace to remove that byte and not the "b".
  box->setText("ab\xFF");  // an invalid byte set by code counts as one
  input().editKey(EditKey::Backspace);
  EXPECT_EQ(box->getText(), "ab");
}

TEST_F(EditBoxTest, CaretKeysMoveByCodePointAndTypingGoesWhereTheCaretIs) {
  using K = EditKey;
  // Every row starts with the caret at the end of the text, though the tap lands in the middle of
  // the box. For the euro row with Delete, two Left presses move the caret from 3 to 1 and Delete
  // takes the euro sign, leaving "a" and the emoji.
  const struct {
    const char* start;
    std::vector<K> keys;
    const char* typed;
    const char* expected;
  } cases[] = {
      {"abc", {K::Left}, "X", "abXc"},
      {"abc", {K::Home}, "X", "Xabc"},
      {"abc", {K::Home, K::End}, "X", "abcX"},
      {"abc", {K::Left, K::Left, K::Left, K::Left}, "X", "Xabc"},  // stops at the start
      {"abc", {K::Home, K::Right, K::Right, K::Right, K::Right}, "X", "abcX"},  // and at the end
      {"a€😀", {K::Left}, "X", "a€X😀"},                                          // whole code points
      {"a€😀", {K::Home, K::Right, K::Right}, "X", "a€X😀"},
      {"abc", {K::Left, K::Backspace}, "", "ac"},   // deletes before the caret
      {"abc", {K::Home, K::Backspace}, "", "abc"},  // nothing before it
      {"abc", {K::Home, K::Delete}, "", "bc"},      // deletes after the caret
      {"a€😀", {K::Left, K::Left, K::Delete}, "", "a😀"},
      {"abc", {K::Delete}, "", "abc"},  // nothing after it
      {"abc", {K::Home, K::Delete, K::Delete, K::Delete, K::Delete}, "yz", "yz"},
  };
  for (const auto& c : cases) {
    box->setText(c.start);
    tapBox();
    for (K k : c.keys) input().editKey(k);
    // Rows that only delete type an empty string here, which must leave the text as it is.
    input().textInput(c.typed);
    EXPECT_EQ(box->getText(), c.expected)
        << "from \"" << c.start << "\" typing \"" << c.typed << "\"";
    input().editKey(EditKey::Enter);
  }
}

TEST_F(EditBoxTest, TheCaretSitsAfterTheTextBeforeIt) {
  box->setText("Blade");
  tapBox();
  // Looked up afresh on each call, since the caret moves between checks; -1 means that none was
  // found.
  auto caretX = [&] {
    // The caret is the one thin solid sprite without a picture other than the underline.
    float x = -1;
    for (auto& c : box->getChildren())
      if (auto* s = dynamic_cast<Sprite*>(c.get());
          s && s->getTexturePath() != "img/box.png" && s->getLocalZOrder() == 2)
        x = s->getPositionX();
    return x;
  };
  Label* text = labelShowing("Blade");
  ASSERT_NE(text, nullptr);
  float atEnd = caretX();
  // The label's position is its left edge, so adding its width gives the end of the text.
  EXPECT_NEAR(atEnd, text->getPositionX() + text->getContentSize().width, 0.01f);
  input().editKey(EditKey::Home);
  EXPECT_NEAR(caretX(), text->getPositionX(), 0.01f);
  input().editKey(EditKey::Right);
  float afterB = caretX();
  EXPECT_GT(afterB, text->getPositionX());
  EXPECT_LT(afterB, atEnd);
  // After one step right the caret stands exactly one measured "B" from the left edge, in the same
  // font and size as the box.
  EXPECT_NEAR(afterB - text->getPositionX(), Label::measureText("B", "fonts/sans.ttf", 18).width,
              0.01f);
  // Composing in the middle shows the text, the composition and the rest, in that order.
  input().textEditing("にほ", 2);
  Label* comp = labelShowing("にほ");
  Label* rest = labelShowing("lade");
  ASSERT_NE(comp, nullptr);
  ASSERT_NE(rest, nullptr);
  EXPECT_NE(labelShowing("B"), nullptr);
  EXPECT_NEAR(comp->getPositionX(), afterB, 0.01f);
  EXPECT_NEAR(rest->getPositionX(), comp->getPositionX() + comp->getContentSize().width, 0.01f);
  input().editKey(EditKey::Left);  // the IME's while it composes
  input().textInput("日");
  // Had the Left key reached the box during composition, the caret would have moved before the "B"
  // and the committed character would come first.
  EXPECT_EQ(box->getText(), "B日lade");
  EXPECT_NE(labelShowing("B日lade"), nullptr) << "one label again once nothing is composed";
  director().render(renderer);
}

TEST_F(EditBoxTest, EscapeRestoresTheTextFromBeforeEditing) {
  box->setText("Old");
  tapBox();
  input().textInput("er");
  input().editKey(EditKey::Backspace);
  input().editKey(EditKey::Escape);
  EXPECT_EQ(box->getText(), "Old");
  EXPECT_FALSE(box->isEditing());
  EXPECT_FALSE(input().hasTextFocus());
  // Escape reports the restored text as a change before it reports the end, so a listener that
  // follows only changes also finishes with "Old".
  EXPECT_EQ(log, (std::vector<std::string>{"began", "changed:Older", "changed:Olde", "changed:Old",
                                           "ended:Old"}));
  EXPECT_EQ(focusCalls, (std::vector<bool>{true, false}));
}

TEST_F(EditBoxTest, EnterEndsEditingAndKeepsTheText) {
  tapBox();
  input().textInput("Kiku");
  input().editKey(EditKey::Enter);
  EXPECT_FALSE(box->isEditing());
  EXPECT_FALSE(input().hasTextFocus());
  EXPECT_EQ(box->getText(), "Kiku");
  // Return comes after the end of editing, so its handler sees a box that has already given up
  // focus.
  EXPECT_EQ(log, (std::vector<std::string>{"began", "changed:Kiku", "ended:Kiku", "return"}));
  input().textInput("more");  // focus is gone
  EXPECT_EQ(box->getText(), "Kiku");
}

TEST_F(EditBoxTest, ATapElsewhereEndsEditingAndStillReachesWhatWasTapped) {
  ButtonPtr button = Button::create("");
  // With no picture to take a size from, the button needs one set by hand before it can be hit.
  button->setContentSize({60, 30});
  button->setPosition(400, 40);
  int pressed = 0;
  button->addTouchEventListener(
      [&](Node*, TouchEventType t) { pressed += t == TouchEventType::Ended; });
  scene->addChild(button);

  tapBox();
  input().textInput("Ren");
  tap({20, 300});  // empty space
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(log.back(), "ended:Ren");

  tapBox();
  // One tap does both jobs: it ends editing in the box and still presses the button.
  tap({400, 40});  // on the button
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(pressed, 1);

  tapBox();
  tapBox();  // tapping the box again keeps editing
  EXPECT_TRUE(box->isEditing());
  // Four taps on the box but three starts: the last came while it was already being edited.
  EXPECT_EQ(std::count(log.begin(), log.end(), "began"), 3);
}

TEST_F(EditBoxTest, FocusMovesFromOneBoxToAnother) {
  EditBoxPtr other = EditBox::create({200, 30}, "");
  other->setPosition(240, 60);
  scene->addChild(other);
  tapBox();
  // A single tap takes focus from the first box and gives it to the second, with no tap on empty
  // space in between.
  tap({240, 60});
  EXPECT_FALSE(box->isEditing());
  EXPECT_TRUE(other->isEditing());
  input().textInput("x");
  EXPECT_EQ(other->getText(), "x");
  EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, CompositionShowsLighterUntilCommitted) {
  tapBox();
  input().textInput("刀");
  input().textEditing("にほ", 2);
  // Composed text is kept apart from the real text until the IME commits it, so code reading
  // getText() does not see half-finished input.
  EXPECT_EQ(box->getText(), "刀");
  EXPECT_EQ(box->getComposition(), "にほ");
  Label* comp = labelShowing("にほ");
  ASSERT_NE(comp, nullptr);
  EXPECT_NE(comp->getColor(), colors::black);
  EXPECT_GT(comp->getPositionX(), labelShowing("刀")->getPositionX()) << "after the text";
  input().editKey(EditKey::Backspace);  // belongs to the IME while it composes
  EXPECT_EQ(box->getText(), "刀");

  // Committing replaces the composition: the two composed characters vanish and the two committed
  // ones follow the first.
  input().textInput("日本");
  EXPECT_EQ(box->getText(), "刀日本");
  EXPECT_EQ(box->getComposition(), "");
  director().render(renderer);
}

TEST_F(EditBoxTest, TypedLineBreaksAndControlCharactersAreDropped) {
  tapBox();
  // The unwanted characters are taken out one by one; the letters around them in the same input
  // are kept.
  input().textInput("a\nb\tc\x7F");
  EXPECT_EQ(box->getText(), "abc");
}

// Sequences that decode to a code point in a forbidden way are invalid UTF-8 and dropped: a
// longer form than needed (overlong), a UTF-16 surrogate, or beyond U+10FFFF. The nearest valid
// sequences of each kind are kept.
TEST_F(EditBoxTest, OverlongSurrogateAndOutOfRangeSequencesAreDropped) {
  // The literals are split before "b" because it is a hex digit and would otherwise be read as
  // part of the escape. Rows sit on both sides of each border: E0 9F BF would decode to U+07FF,
  // which fits in two bytes and is dropped, while E0 A0 80 is U+0800 and is kept.
  const struct {
    const char* name;
    std::string typed;
    std::string kept;
  } cases[] = {
      {"overlong slash in two bytes",
       "a\xC0\xAF"
       "b",
       "ab"},
      {"overlong slash in three bytes",
       "a\xE0\x80\xAF"
       "b",
       "ab"},
      {"overlong in four bytes",
       "a\xF0\x80\x80\xAF"
       "b",
       "ab"},
      {"overlong just below U+0800",
       "a\xE0\x9F\xBF"
       "b",
       "ab"},
      {"overlong just below U+10000",
       "a\xF0\x8F\xBF\xBF"
       "b",
       "ab"},
      {"high surrogate",
       "a\xED\xA0\x80"
       "b",
       "ab"},
      {"low surrogate",
       "a\xED\xBF\xBF"
       "b",
       "ab"},
      {"beyond U+10FFFF",
       "a\xF4\x90\x80\x80"
       "b",
       "ab"},
      {"U+0800 is valid",
       "a\xE0\xA0\x80"
       "b",
       "a\xE0\xA0\x80"
       "b"},
      {"U+D7FF is valid",
       "a\xED\x9F\xBF"
       "b",
       "a\xED\x9F\xBF"
       "b"},
      {"U+E000 is valid",
       "a\xEE\x80\x80"
       "b",
       "a\xEE\x80\x80"
       "b"},
      {"U+10000 is valid",
       "a\xF0\x90\x80\x80"
       "b",
       "a\xF0\x90\x80\x80"
       "b"},
      {"U+10FFFF is valid",
       "a\xF4\x8F\xBF\xBF"
       "b",
       "a\xF4\x8F\xBF\xBF"
       "b"},
  };
  for (const auto& c : cases) {
    box->setText("");
    tapBox();
    input().textInput(c.typed);
    EXPECT_EQ(box->getText(), c.kept) << c.name;
    input().editKey(EditKey::Enter);
  }
  // Counted like the box keeps them: an invalid sequence set by code is one unit per byte.
  EXPECT_EQ(utf8Length("\xED\xA0\x80"), 3);
  // The valid four-byte form counts as one, against three for the three bytes of the surrogate.
  EXPECT_EQ(utf8Length("\xF0\x90\x80\x80"), 1);
}

TEST_F(EditBoxTest, ABoxLeavingTheSceneGivesUpFocus) {
  tapBox();
  // The fixture still holds the box, so focus must be given up on leaving the scene and not just
  // on destruction.
  box->removeFromParent();
  EXPECT_FALSE(box->isEditing());
  EXPECT_FALSE(input().hasTextFocus());
}

TEST_F(EditBoxTest, ABoxWithoutAFontStillKeepsItsText) {
  // Neither setFont nor a background picture is given, so the box has to take focus, store text
  // and be rendered without them.
  EditBoxPtr bare = EditBox::create({100, 20}, "");
  bare->setPosition(100, 280);
  scene->addChild(bare);
  tap({100, 280});
  input().textInput("kept");
  EXPECT_EQ(bare->getText(), "kept");
  director().render(renderer);
}

}  // namespace
