// The app's scene factory: the one place that knows every scene of the game.
#pragma once

namespace scenes {

// Installs the maker of every scene (app/scenes.h). Start-up does it before the first scene;
// tests and tools that build scenes without the start-up call it themselves. Calling it again
// changes nothing.
void installFactory();

}  // namespace scenes
