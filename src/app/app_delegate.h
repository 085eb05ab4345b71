// The application object: answers the four notifications of the application's life cycle.
#pragma once

#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/platform.h"

// The view the game draws into, as the desktop entry provides it.
struct AppView {
  std::function<bool()> exists;                         // is there a view yet?
  std::function<void(const std::string& name)> create;  // make one with this name
  std::function<eng::Size()> frameSizePixels;           // the frame's size in device pixels
};

// Image pixels per design unit for a frame this many pixels high (strictly-greater tests).
float contentScaleForFrameHeight(float frameHeight);

// The note shown after F12: where the screenshot went, in the player's language and font.
eng::Notice screenshotNotice(const std::string& path);
// The text of that language key with the path where its "%s" is (after it when it has none).
eng::Notice pathNotice(const std::string& key, const std::string& path);

class AppDelegate {
 public:
  // Before the rendering surface is created: 8 bits a channel, 24 depth, 8 stencil, no
  // multisampling.
  void initGLContextAttrs(eng::SurfaceAttributes& attrs) const;
  // Start-up: view, frame interval, design size, content scale, then the loading scene.
  bool applicationDidFinishLaunching(const AppView& view);
  // Stops the frame loop, then pauses the music.
  void applicationDidEnterBackground();
  // Restarts the frame loop, then resumes the music (a stopped track stays silent).
  void applicationWillEnterForeground();
};
