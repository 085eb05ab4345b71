// Keyboard and pad focus: one node of the running scene at a time that Enter, Space or the pad's
// A presses, moved by the arrows, the D-pad and the stick, and by Tab / Shift+Tab.
//
// What can take focus is exactly what a tap could press: a node that is pressable (an enabled
// button that reports, a text box) and is the touch target at its centre or at one of four
// points around it. So a node covered by a panel's backdrop, hidden, faded out, disabled or
// outside the screen never takes focus, and focus stays inside the top-most panel with no mark
// from the game: a panel is whatever stops the taps to what lies below it. A row of a scroll
// view outside its view counts while the view itself can be tapped: focusing it scrolls it in.
// A pressable covering the whole screen (a help page, a tap-outside backdrop) takes focus only
// when nothing else can. Node::setFocusRole picks a panel's default or leaves a node out.
//
// Arrows go to the nearest candidate in their direction: among those whose centre lies beyond
// the focused node's edge on that side, the ones in line with it (overlapping it across the
// arrow: the same row or column) come first, then those within a 45-degree cone (the gap between
// the two rectangles across the arrow no larger than the distance of the centres along it); the score is
// the distance along the arrow plus twice that gap, the lowest wins; among equals the one whose
// centre lies straightest ahead (on the line where a run of arrows the same way began), then
// reading order. With
// nothing in the cone, the best-scoring one ahead; with nothing ahead, focus stays. Tab walks the
// reading order (top to bottom in lines, each line left to right; see readingOrder), wrapping.
//
// When the focused node is covered (a panel opened over it), it is kept aside and focus goes to
// the panel's default, else its first candidate in reading order; once it can be pressed again
// (the panel closed), focus goes back to it. A focused node that went away hands focus to the
// candidate nearest where it was, one of its focus group first (Node::setFocusGroup); when none
// of its group is left, nothing has focus (the ring hides) until the next of the group becomes
// pressable and takes it, or a key brings the ring back on the candidate nearest.
//
// The ring is drawn while the last input was a key or a pad; the mouse or a touch hides it. A
// key or a pad press while it is hidden only shows it: a move or a press then follows the ring
// the player can see.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Node;
class Renderer;
class Scene;

enum class InputKind { Pointer, Keyboard, Pad };
enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// A node that can take focus now, and where a tap reaches it.
struct FocusCandidate {
  std::shared_ptr<Node> node;
  Rect rect;                // its world bounds
  Vec2 hitPoint;            // a point where a tap lands on it (the centre unless covered there)
  Node* clipper = nullptr;  // the scroll view it lies outside of, to scroll it in first
};

// The running scene's candidates in reading order (see above).
std::vector<FocusCandidate> focusCandidates(Scene& scene);

// Rules on rectangles alone (tests): the reading order as indices into `rects`; the index of the
// rectangle an arrow goes to from `from` (Next and Previous are not arrows), -1 for none.
std::vector<size_t> readingOrder(const std::vector<Rect>& rects);
// `straight`: the line ties are broken towards (x for Up and Down, y for Left and Right); none:
// the centre of `from`.
int pickInDirection(const Rect& from, const std::vector<Rect>& rects, FocusMove arrow,
                    std::optional<float> straight = std::nullopt);

class Focus {
 public:
  // The focused node, brought up to date with the tree first; null when nothing can be pressed.
  std::shared_ptr<Node> current();
  // Focuses a node by code (a scene's own choice); false when it cannot take focus now.
  bool focusNode(const std::shared_ptr<Node>& node);
  // Until a key moves the focus, the next node of `group` to become pressable in `scene` takes
  // it, nearest the screen's centre first: a field whose targets come and go (the materials of
  // the forest). Call it once the scene exists; another scene's start forgets it.
  void waitForGroup(const std::shared_ptr<Scene>& scene, int group);

  // An arrow, Tab or a pad direction. Shows the ring if it was hidden, else moves; an arrow does
  // nothing more while the scene takes the arrows (Scene::setTakesArrows). A text box
  // reached so starts editing.
  void move(FocusMove move, InputKind kind);
  // Enter, Space or A going down: a tap's touch began at the focused node through the input's
  // dispatch. False when the key is not the focus's (ring hidden, nothing focused, a scene that
  // takes its action keys): the scene's key callbacks get it as before.
  bool pressBegan(InputKind kind);
  // The key going up: the touch ends where it began. Nothing when pressBegan took nothing.
  void pressEnded();
  bool pressing() const { return pressing_; }

  // Any other input: the mouse or a touch hides the ring, a key or a pad shows it again.
  void noteInput(InputKind kind) { last_ = kind; }
  InputKind lastInput() const { return last_; }
  // The ring shows: the last input was a key or a pad and something has focus.
  bool ringShown();
  // The world rectangle the ring goes round; none when it is not shown.
  std::optional<Rect> ringRect();

  // Why the node the ring is on could not be pressed by a tap now: hidden, see-through, disabled,
  // out of the scene, or under another target at every point of it. Empty when it can, when the
  // ring is hidden or nothing has focus, and during a scene change. A check for tests and
  // scenarios, made from the tree and the input's dispatch as they stand (no update first).
  std::string pressFault();

  // Once a frame, after the step: keeps focus with the tree (panels opening and closing) while
  // the ring shows; with the pointer in use it waits for the next key.
  void update();
  // Forgets everything (tests, scene teardown).
  void reset();

 private:
  void sync();
  void take(const FocusCandidate& c);
  bool takeNearestOfGroup(Scene& scene);

  std::weak_ptr<Scene> scene_;
  std::weak_ptr<Node> current_;
  Rect lastRect_;
  int lastGroup_ = 0;              // the focused node's group, for when it goes
  std::optional<float> straight_;  // the line arrows one way after another keep (see move)
  bool straightVertical_ = false;
  std::weak_ptr<Node> straightAt_;  // where the last arrow took the focus
  int waitingGroup_ = 0;  // a group that ran out while focused: its next node takes focus back
  Vec2 waitingFrom_;
  std::weak_ptr<Scene> waitScene_;
  bool emptyWait_ = false;  // the group ran out: nothing has focus until its next node or a key
  std::vector<std::weak_ptr<Node>> covered_;  // focused before the panels over them opened
  InputKind last_ = InputKind::Pointer;
  bool pressing_ = false;
  Vec2 pressAt_;
};

// The process's focus.
Focus& focus();

// The back key as the keyboard's Escape gives it: cancels the edit of a focused text box, else
// reaches the running scene as kKeyBack.
void sendBackKey();

// Draws the focus ring round `world` (design units): a dark outline outside a light one, so it
// shows on light and dark pictures alike, gently pulsing with `seconds`.
void drawFocusRing(Renderer& r, const Rect& world, double seconds);

}  // namespace eng
