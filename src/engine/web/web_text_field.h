// The on-screen keyboard's way in: while a text box is being edited, an HTML input lies over it
// (a phone then shows its keyboard, and the browser's IME composes in it), and what is typed
// there goes to the box through the engine's own editing, as typed keys would.
#pragma once

namespace eng::web {

// Takes over the input's text-focus listener (after the platform opened). Main thread.
void installTextField();

}  // namespace eng::web
