// The mine's construction: the start button, the mine, the energy and its countdown, the combo
// and timer labels, the help button; and the dispatch of every button of the scene.
#include "modes/gem/play_gem.h"

#include "modes/gem/ad_offer.h"
#include "modes/gem/end_panel.h"
#include "modes/gem/help_panel.h"

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scenes.h"
#include "common/fast_code.h"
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

void PlayGem::firstCreate() {
  const float w = visibleSize_.width, h = visibleSize_.height;

  createStartButton();

  kit::addSprite(*this, {.picture = "img/icon/btGem.png",
                         .anchor = {0.5f, 0},
                         .position = {0.5f * w, 0},
                         .width = 0.5f * w,
                         .height = 0.8f * h});

  kit::addBackCaption(*this, *kit::addBackButton(*this, *this, 0.12f, kGemBack, "", 10), 15, 11);

  energy_.build(*this, kGemAddEnergy);
  run_.buildTimer(*this);
  cursor_.build(*this);
  schedule([this](float dt) { cursor_.step(run_, dt); }, 0, "swipeCursor");

  auto help = kit::addHelpButton(*this, *this, kGemHelp, gemnames::kHelpButton);

  // The combo label is right-aligned under the help button. Standing on 0.8 H its top would run
  // under the button's bottom edge, so it hangs from just below the button.
  run_.buildCombo(*this, kit::pointOf(*help, {1, 0}).y - 2);

  energy_.GetEcount();
  if (store_->getInt(keys::kfirstH2, 0) == 0) {
    gemhelp::open(*this);
    store_->setInt(keys::kfirstH2, 1);
  }
}

void PlayGem::createStartButton() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  btStart_ = makeButton(kStartPicture, kGemStart);
  btStart_->loadTexturePressed(kStartPicture);
  btStart_->loadTextureDisabled(kStartPicture);
  kit::place(*btStart_, {.anchor = {0.5f, 0.5f},
                         .position = {0.5f * w, 0.85f * h},
                         .width = 0.2f * w,
                         .height = 0.2f * h,
                         .name = gemnames::kStart});
  addChild(btStart_, 5);

  const eng::Size cs = btStart_->getContentSize();
  const eng::Vec2 centre{0.5f * cs.width, 0.5f * cs.height};
  FastCode* fast = FastCode::getInstance();
  auto caption = fast->fastLB(LanguageManager::getInstance()->getStringForKey("start"), 150);
  caption->setColor(eng::colors::red);
  caption->setPosition(centre);
  undoParentScale(*caption, *btStart_,
                  fast->scaleText(*caption, kit::displayedSize(*btStart_).width));
  btStart_->addChild(caption, 1);

  auto blink = eng::ParticleSystem::create("img/effect/blink.plist");
  blink->setPosition(centre);
  undoParentScale(*blink, *btStart_, 1);
  btStart_->addChild(blink, 2);
}

void PlayGem::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  if (type != eng::TouchEventType::Ended || !sender) return;
  switch (sender->getTag()) {
    case kGemBack: goHub(); break;
    case kGemAdConfirm: grantAdEnergy(); break;
    case kGemAddEnergy: adoffer::open(*this); break;
    case kGemStart: startRun(); break;
    case kGemClose: {
      const std::string name = sender->getName();  // the sender goes with its panel
      kit::closeByName(*this, name);
      if (name == gemnames::kEnd) showStart();
      break;
    }
    case kGemHelp: gemhelp::open(*this); break;
    default: break;  // tag 3 and the rest do nothing
  }
  // The help button stands above the advert offer's veil: out of sight while the offer is up.
  if (eng::NodePtr help = getChildByName(gemnames::kHelpButton))
    help->setVisible(!adoffer::isOpen(*this));
}

void PlayGem::goHub() {
  if (leaving_) return;  // one new hub however often back is pressed
  // leaving_ takes the result of the call, so if the change of scene is refused, back can be
  // pressed again.
  leaving_ = scenes::go(scenes::Id::Hub, eng::Transition::slideInRight(1));
}

void PlayGem::grantAdEnergy() {
  // The offer goes with its first confirm: a second tap in the same frame grants nothing.
  if (adoffer::take(*this)) energy_.grantAdEnergy();
}

void PlayGem::startRun() {
  // One run at a time: a second press in the same frame, or during a run, does nothing.
  if (run_.playing()) return;
  if (!energy_.takePoint()) {
    const float w = visibleSize_.width, h = visibleSize_.height;
    kit::showPopup(*this, LanguageManager::getInstance()->getStringForKey("noEnergy"),
                   {0.5f * w, 0.5f * h + 0.15f * h}, 0.85f * w);
    return;
  }
  btStart_->setEnabled(false);
  btStart_->setVisible(false);
  run_.start([this] { endRun(); });
  energy_.GetEcount();
  run_.startClock();
  run_.showCounters();
}

void PlayGem::endRun() {
  cursor_.stop(run_);
  eng::Store& st = *store_;
  // The best combo and the gem are one settlement.
  st.batch([&] {
    if (st.getInt(keys::kbestCb, 0) < run_.bestCombo()) st.setInt(keys::kbestCb, run_.bestCombo());
    gemend::open(*this, run_.hits(), run_.bestCombo());
  });
  // Ready again, but shown only once the end panel closes: under its veil the big red caption
  // would show through the results.
  if (auto start = std::dynamic_pointer_cast<eng::Button>(getChildByName(gemnames::kStart)))
    start->setEnabled(true);
}

void PlayGem::showStart() {
  if (auto start = std::dynamic_pointer_cast<eng::Button>(getChildByName(gemnames::kStart)))
    start->setVisible(true);
}

bool PlayGem::onTouchBegan(const eng::Touch& t) {
  run_.fingerDown(t.location);
  return true;
}

void PlayGem::onTouchMoved(const eng::Touch& t) { run_.touchAt(t.location); }

void PlayGem::onTouchEnded(const eng::Touch& t) { run_.liftFinger(t.location); }

void PlayGem::onTouchCancelled(const eng::Touch&) { run_.liftFinger(); }

bool PlayGem::onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2) {
  run_.contact(a, b);
  return true;
}
