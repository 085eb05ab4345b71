// One-finger input: the mouse and a touch screen arrive as one finger, dispatched to the top-most
// target under it; the back key; the mouse wheel; text input for the focused text box. The
// desktop layer turns SDL events into these calls (design units, origin bottom-left, y up).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Node;

// Key codes as a scene's key callbacks receive them: the back key (released only), and Space
// and Enter (pressed and released) for scenes that take a key as a tap.
inline constexpr int kKeyBack = 6;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeySpace = 32;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger, in world (design) units.
struct Touch {
  Vec2 location;          // where the finger is now
  Vec2 previousLocation;  // where it was at the previous event
  Vec2 startLocation;     // where it went down
  float time = 0;         // when this event happened (Input::eventTime)
};

// Keys a focused text box cares about besides typed text.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

// Whatever takes typed text (the text box). Held weakly by the input; a dead target loses focus.
class TextInputTarget {
 public:
  virtual ~TextInputTarget() = default;
  virtual void onTextInput(const std::string& utf8) = 0;  // committed text
  virtual void onTextEditing(const std::string& composition, int cursor) {
    (void)composition;
    (void)cursor;
  }
  virtual void onEditKey(EditKey key) = 0;
  virtual void onFocusLost() {}  // another target took focus or focus was cleared
};

class Input {
 public:
  // When the event being handled happened: seconds after the last frame step, the share of the
  // coming frame's time that had passed by then (0 to about a frame; 0 when the source gives no
  // time). The desktop and browser loops set it from each event's timestamp before handing the
  // event on; headless runs, from the simulated time not yet stepped, so a scenario's events
  // fall where its waits put them and replay the same. Timing games judge by it: the state at
  // the last frame plus this much of the motion.
  void setEventTime(float secondsAfterFrame);
  float eventTime() const;

  // Finger events, design units. Ignored while the director runs a transition or has no scene.
  // A Began while a touch is active cancels the active one first.
  void touchBegan(Vec2 design);
  void touchMoved(Vec2 design);
  void touchEnded(Vec2 design);
  void touchCancelled();
  bool touchActive() const;  // a finger is down and has a target

  // Delivers a released key to the running scene's key-released callback (kKeyBack = back).
  void keyReleased(int keyCode);
  // Delivers a key's first press (never its auto-repeat) to the running scene's key-pressed
  // callback. Ignored like finger events during a transition.
  void keyPressed(int keyCode);
  // Offers the wheel to the top-most node under the point whose onWheel accepts it.
  void wheel(Vec2 design, float dy);

  // The mouse pointer while no button is held, in design units; nullopt when it is outside the
  // design area or the window, or a finger is down. The desktop layer keeps it up to date.
  void setPointer(std::optional<Vec2> design);
  std::optional<Vec2> pointer() const;
  // Whether the finger is a touch screen's (nothing hovers, so no pointer rests anywhere): the
  // platform sets it from each press's and move's source, the browser from the device at start.
  // Where a mouse would show tooltips, scenes caption their icons while it holds.
  void setTouchScreen(bool touch);
  bool isTouchScreen() const;
  // The node a touch beginning here would go to (a button, enabled or not, a scroll view...);
  // null when none would take it, and during a scene change.
  std::shared_ptr<Node> touchTargetAt(Vec2 design) const;
  // That node when a press on it does something (Node::isPressable); null otherwise.
  std::shared_ptr<Node> pressableAt(Vec2 design) const;

  // Text routing. Setting a new target tells the old one onFocusLost.
  void setTextFocus(std::weak_ptr<TextInputTarget> target);
  void clearTextFocus();
  bool hasTextFocus() const;  // a live target has focus
  bool isTextFocus(const TextInputTarget* target) const;
  void textInput(const std::string& utf8);
  void textEditing(const std::string& composition, int cursor);
  void editKey(EditKey key);
  // Told whenever focus starts or ends (the desktop starts and stops SDL text input).
  void setTextFocusListener(std::function<void(bool focused)> listener);

  // Drops the active touch without telling anyone and clears focus (tests, scene teardown).
  void reset();
  // Sends Cancelled to the active touch's target (scene changes call this).
  void cancelActiveTouch();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
  Impl& impl();
};

// The process's input dispatcher.
Input& input();

// The nodes of a subtree in touch order: top-most (drawn last) first, visible nodes only (a
// hidden node hides its subtree). With `at`, descendants of a node whose clipsHit(at) is false
// are left out. The scenario's "tap name/tag" picks from this list.
std::vector<std::shared_ptr<Node>> nodesTopMostFirst(Node& root);
std::vector<std::shared_ptr<Node>> nodesTopMostFirst(Node& root, Vec2 at);

}  // namespace eng
