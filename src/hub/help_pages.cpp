#include "hub/help_pages.h"

#include <string>
#include <vector>

#include "app/panel_kit.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

namespace {
constexpr int kPages = 5;

// The pictures of the forest, the forge and the gate have a box for the words of their mode's
// own help: the same words go in it here, as the modes place them, so no page shows an empty box.
struct PageNote {
  int page;
  std::vector<const char*> keys;
  eng::Vec2 anchor, position;  // position as shares of the screen
  float fitWidth;              // share of the screen's width
  float fitHeight = -1;        // share of the screen's height; below 0: not fitted
};
const PageNote kNotes[] = {
    {2, {"collect1h", "collect2h"}, {0.5f, 0.5f}, {0.5f, 0.65f}, 0.85f},
    {3, {"tapSHow"}, {0, 0.5f}, {0.05f, 0.65f}, 0.55f},
    {4, {"3h"}, {0.5f, 0.5f}, {0.5625f, 0.853f}, 0.75f, kit::kGatePlaqueWordsHeight},
};
}  // namespace

bool HelpPages::handles(const eng::Button& button) const { return button.getTag() == kTagHelpPage; }

void HelpPages::buttonPressed(eng::Button& button) { nextHelpPage(button); }

void HelpPages::open() {
  const float w = visible().width, h = visible().height;
  auto layer = eng::Node::create();
  layer->setName("laHelp");
  addLayer(layer, 999);
  helpPage_ = 1;

  kit::addBackdrop(host_.scene(), *layer, "img/help/h1.jpg", kTagHelpPage, 2)
      ->setName("btHelpPage");
  auto caption =
      kit::addLabel(*layer,
                    {.text = lang_.getStringForKey("HTP") + "\n" + lang_.getStringForKey("TTN"),
                     .size = 35,
                     .color = eng::colors::yellow,
                     .anchor = {0.5f, 0},
                     .position = {0.5f * w, 0.05f * h},
                     // Kept, with its plate, inside the page's frame whatever the wording.
                     .fitWidth = 0.9f * w,
                     // Two lines of a tall script would cover half the page.
                     .fitHeight = 0.3f * h,
                     .name = "lbHelp",
                     .z = 3});
  // The pictures run down to their frames (the modes show them alone): the caption brings its
  // own dark ground.
  kit::addPlate(*caption, "spHelpPlate", 230, 0.15f);
  showNote(*layer);
}

void HelpPages::showNote(eng::Node& layer) {
  layer.removeChildByName("lbHelpNote");
  const float w = visible().width, h = visible().height;
  for (const PageNote& note : kNotes) {
    if (note.page != helpPage_) continue;
    std::string text;
    for (const char* key : note.keys)
      text += (text.empty() ? "" : "\n") + lang_.getStringForKey(key);
    kit::addLabel(layer, {.text = text,
                          .size = 35,
                          .color = eng::colors::yellow,
                          .anchor = note.anchor,
                          .position = {note.position.x * w, note.position.y * h},
                          .fitWidth = note.fitWidth * w,
                          .fitHeight = note.fitHeight * h,
                          .name = "lbHelpNote",
                          .z = 3});
  }
}

void HelpPages::nextHelpPage(eng::Button& page) {
  if (helpPage_ >= kPages) {
    kit::closeByName(host_.scene(), "laHelp");
    return;
  }
  ++helpPage_;
  page.loadTextureNormal(kit::format("img/help/h%d.jpg", helpPage_));
  kit::stretchOver(page, visible());
  if (eng::Node* layer = page.getParent()) showNote(*layer);
}

}  // namespace hub
