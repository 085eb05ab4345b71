// The exact number behind a compact one: where a label shows an amount shortened (12.3M, 1234万),
// a mouse pointer resting on the label shows every digit of it, grouped as the language writes
// them, in a tooltip after a moment; it goes when the pointer moves off, a panel covers the label
// or a finger presses. On a touch screen there is no pointer, so none. Every scene watches for
// its own labels (SceneLayer starts it); a label that shows no shortened amount has no tip.
#pragma once

#include <string>

#include "engine/label.h"
#include "engine/scene.h"
#include "i18n/language_manager.h"

namespace kit {

// Gives `label` the tip `texts.exact` for as long as it shows `texts.shown` (a later text of its
// own, set without a tip, shows none). Equal texts: no tip.
void setAmountTip(eng::Label& label, const LanguageManager::NumberTexts& texts);
// Sets the label's text to `texts.shown` and its tip to `texts.exact`.
void setAmountText(eng::Label& label, const LanguageManager::NumberTexts& texts);

// Watches the pointer over `scene`'s labels every frame while the scene lives; the tip is a node
// "laAmountTip" holding the label "lbAmountTip", over everything in the scene.
void watchAmountTips(eng::Scene& scene);

}  // namespace kit
