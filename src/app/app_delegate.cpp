/*
 * Starts the game on its view and carries it through background and foreground. Start-up sets the
 * frame interval, the design area and the image scale, then installs the save warning and the
 * scene factory, and runs the loading scene last, so that scene finds them all in place. Two
 * helpers word the note that names a written file.
 */
#include "app/app_delegate.h"

#include <algorithm>

#include "app/load_la.h"
#include "app/save_warning.h"
#include "app/scene_factory.h"
#include "engine/audio/audio.h"
#include "engine/director.h"
#include "engine/store.h"
#include "i18n/language_manager.h"

namespace {
constexpr eng::Size kDesignSize{480, 320};
constexpr eng::Size kSmallSize{480, 320};
constexpr eng::Size kMediumSize{1024, 768};
constexpr eng::Size kLargeSize{2048, 1536};
}  // namespace

float contentScaleForFrameHeight(float frameHeight) {
  // A frame 640 high is over 320 but not over 768, so it takes 1024 x 768; one exactly 320 high
  // stays with the small size.
  const eng::Size& chosen = frameHeight > kMediumSize.height  ? kLargeSize
                            : frameHeight > kSmallSize.height ? kMediumSize
                                                              : kSmallSize;
  // The smaller ratio wins: for 1024 x 768 the height gives 2.4 and the width 2.13, so the scale
  // is 2.13.
  return std::min(chosen.height / kDesignSize.height, chosen.width / kDesignSize.width);
}

eng::Notice screenshotNotice(const std::string& path) { return pathNotice("shotSaved", path); }

eng::Notice pathNotice(const std::string& key, const std::string& path) {
  LanguageManager* lang = LanguageManager::getInstance();
  std::string text = lang->getStringForKey(key);
  // The words come from a language file: the path goes where "%s" is, never through printf.
  size_t at = text.find("%s");
  text = at == std::string::npos ? text + "\n" + path : text.replace(at, 2, path);
  return {text, lang->getFontPath()};
}

void AppDelegate::initGLContextAttrs(eng::SurfaceAttributes& attrs) const {
  attrs = {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .samples = 0};
}

bool AppDelegate::applicationDidFinishLaunching(const AppView& view) {
  if (view.exists && !view.exists() && view.create) view.create("NewProject");
  auto& director = eng::director();
  director.setAnimationInterval(1.0f / 60);
  // Exact fit: the design area is stretched over the whole frame.
  director.setDesignSize(kDesignSize);
  // Without a callback for the frame size the design size stands in, which gives a scale of 1.
  eng::Size frame = view.frameSizePixels ? view.frameSizePixels() : kDesignSize;
  director.setContentScaleFactor(contentScaleForFrameHeight(frame.height));
  savewarning::install(eng::store());  // the player hears once when progress stops being saved
  scenes::installFactory();
  director.runWithScene(LoadLa::createScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  eng::director().pause();
  eng::audio().pauseMusic();
}

void AppDelegate::applicationWillEnterForeground() {
  eng::director().resume();
  eng::audio().resumeMusic();
}
