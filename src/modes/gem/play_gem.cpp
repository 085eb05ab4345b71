// The mine's construction: the start button, the mine, the energy and its countdown, the combo
// and timer labels, the help button; and the dispatch of every button of the scene.
#include "modes/gem/play_gem.h"

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scenes.h"
#include "common/fast_code.h"
#include "data/gem_dao.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "engine/store.h"
#include "i18n/language_manager.h"

namespace {

constexpr const char* kStartPicture = "img/bg/bg00.png";

// Gives `child` of `parent` the on-screen scale `scale` whatever the parent's own x and y
// scales, so a caption or an effect on a stretched button is not stretched with it.
void undoParentScale(eng::Node& child, const eng::Node& parent, float scale) {
  // A child's scale multiplies its parent's, so it is divided out per axis: under a parent scaled
  // 2 by 4, a wanted 1 becomes 0.5 by 0.25. A zero scale cannot be undone, and the child is left
  // as it is.
  const float sx = parent.getScaleX(), sy = parent.getScaleY();
  if (sx != 0 && sy != 0) child.setScale(scale / sx, scale / sy);
}

}  // namespace

eng::ScenePtr PlayGem::createScene() { return wrapInScene(create()); }

std::shared_ptr<PlayGem> PlayGem::create() { return std::make_shared<PlayGem>(); }

// The helpers are fetched before the base class's init, so they are set for whatever it sets off;
// firstCreate and the energy code use them without a null check.
bool PlayGem::init() {
  fast_ = FastCode::getInstance();
  gem_ = GemDAO::getInstance();
  lang_ = LanguageManager::getInstance();
  return SceneLayer::init();
}

// The order of the steps counts: the combo label is placed from the help button's edge, and
// GetEcount needs the energy labels and the add button to exist.
void PlayGem::firstCreate() {
  const float w = visibleSize_.width, h = visibleSize_.height;

  createStartButton();

  kit::addSprite(*this, {.picture = "img/icon/btGem.png",
                         .anchor = {0.5f, 0},
                         .position = {0.5f * w, 0},
                         .width = 0.5f * w,
                         .height = 0.8f * h});

  kit::addBackCaption(*this, *kit::addBackButton(*this, *this, 0.12f, kGemBack, "", 10), 15, 11);

  createEnergyLabels();

  lbTimer_ = kit::addLabel(*this, {.text = "0 ",
                                   .size = 25,
                                   .color = eng::colors::yellow,
                                   .anchor = {0, 1},
                                   .position = {0.5f * w, 0.985f * h},
                                   .name = gemnames::kTimer});
  // Hidden until startRun shows it; endRun hides it again.
  lbTimer_->setVisible(false);

  auto help = kit::addButton(*this, *this, {.picture = "img/icon/bthow.png",
                                            .anchor = {1, 1},
                                            .position = {0.985f * w, 0.985f * h},
                                            .width = 0.1f * w,
                                            .z = 100,
                                            .tag = kGemHelp});

  // The combo label is right-aligned under the help button. Standing on 0.8 H its top would run
  // under the button's bottom edge, so it hangs from just below the button.
  const float helpBottom = kit::pointOf(*help, {1, 0}).y;
  // The stored best stands here only until showCombo first runs; from then on the label holds the
  // current combo.
  lbCombo_ = kit::addLabel(*this, {.text = kit::format("%s: %d", lang_->getStringForKey("bCombo").c_str(),
                                                       store_->getInt(keys::kbestCb, 0)),
                                   .size = 20,
                                   .anchor = {1, 1},
                                   .position = {0.985f * w, helpBottom - 2},
                                   .name = gemnames::kCombo});

  // Settles what createEnergyLabels drew provisionally. With energy full it hides the countdown
  // and the add button. With the next point still ahead it leaves their visibility alone, which
  // works because both are created visible.
  GetEcount();
  // The help opens by itself once; after the flag is stored it takes the help button.
  if (store_->getInt(keys::kfirstH2, 0) == 0) {
    createLaHelp();
    store_->setInt(keys::kfirstH2, 1);
  }
}

// The button is stretched to 0.2 W by 0.2 H, and its children would inherit that stretch.
// kit::place must therefore come before the undoParentScale calls, which read the scales it sets.
void PlayGem::createStartButton() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  btStart_ = makeButton(kStartPicture, kGemStart);
  // The same picture serves all three states, so pressing or disabling the button does not change
  // its look.
  btStart_->loadTexturePressed(kStartPicture);
  btStart_->loadTextureDisabled(kStartPicture);
  kit::place(*btStart_, {.anchor = {0.5f, 0.5f},
                         .position = {0.5f * w, 0.85f * h},
                         .width = 0.2f * w,
                         .height = 0.2f * h,
                         .name = gemnames::kStart});
  addChild(btStart_, 5);

  // Children are placed in the button's own unscaled units, so the centre is half the content
  // size, not half the size on screen.
  const eng::Size cs = btStart_->getContentSize();
  const eng::Vec2 centre{0.5f * cs.width, 0.5f * cs.height};
  auto caption = fast_->fastLB(lang_->getStringForKey("start"), 150);
  caption->setColor(eng::colors::red);
  caption->setPosition(centre);
  undoParentScale(*caption, *btStart_, fast_->scaleText(*caption, kit::displayedSize(*btStart_).width));
  btStart_->addChild(caption, 1);

  auto blink = eng::ParticleSystem::create("img/effect/blink.plist");
  blink->setPosition(centre);
  undoParentScale(*blink, *btStart_, 1);
  btStart_->addChild(blink, 2);
}

// The three nodes are laid out from the energy label's measured size, so it is made first. Its
// text uses the stored values as they are; GetEcount then rewrites it with the counted ones, so a
// stored 9 of 3 ends as 3/3. Later texts do not move the button.
void PlayGem::createEnergyLabels() {
  const float h = visibleSize_.height;
  const int max = store_->getInt(keys::kMaxEnergy, 3);
  lbEnergy_ = kit::addLabel(*this, {.text = kit::format("%s: %d/%d ", lang_->getStringForKey("energy").c_str(),
                                                        store_->getInt(keys::kCurEnergy, 3), max),
                                    .size = 18,
                                    .anchor = {0, 0.5f},
                                    .position = {3, 0.8f * h},
                                    .name = gemnames::kEnergy});
  const eng::Size label = kit::displayedSize(*lbEnergy_);

  // Beside a label 100 wide and 20 high, the button starts at x = 3 + 103 = 106 and is 22.6 high.
  btAdd_ = kit::addButton(*this, *this, {.picture = "img/icon/btAdd.png",
                                         .anchor = {0, 1},
                                         .position = {3 + 1.03f * label.width, 0.8f * h},
                                         .height = 1.13f * label.height,
                                         .name = gemnames::kAddEnergy,
                                         .tag = kGemAddEnergy});

  lbCountdown_ = kit::addLabel(*this, {.text = kit::format("%.0f:%.0f ", 0.0, 0.0),
                                       .size = 18,
                                       .anchor = {0, 1},
                                       .position = {3, 0.8f * h - label.height},
                                       .name = gemnames::kCountdown});
}

// Buttons of the scene and of its layers all arrive here and are told apart by tag alone. Acting
// only on Ended gives one action per press. Repeated presses are stopped in the methods called: by
// the layer's name, by playing_ or by leaving_.
void PlayGem::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  if (type != eng::TouchEventType::Ended || !sender) return;
  switch (sender->getTag()) {
    case kGemBack: goHub(); break;
    case kGemAdConfirm: grantAdEnergy(); break;
    case kGemAddEnergy: createLaAdCf(); break;
    case kGemStart: startRun(); break;
    // The sender's name picks the layer to close, so a closing button must be named like its
    // layer. The help's full-screen picture closes its layer the same way.
    case kGemClose: kit::closeByName(*this, sender->getName()); break;
    case kGemHelp: createLaHelp(); break;
    default: break;  // tag 3 and the rest do nothing
  }
}

void PlayGem::goHub() {
  if (leaving_) return;  // one new hub however often back is pressed
  // leaving_ takes the result of the call, so if the change of scene is refused, back can be
  // pressed again.
  leaving_ = scenes::go(scenes::Id::Hub, eng::Transition::slideInRight(1));
}
