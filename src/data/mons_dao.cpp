/*
 * Builds slime pictures by drawing random picture numbers and tints from ranges that depend on the
 * level, then nesting sprites as parent and child. The plain slime is a body with a face on it.
 * The winged one first asks for a plain slime, takes over its place with a wing, and hangs the
 * slime under that wing. Scales and the circle's radius come from the loaded pictures' sizes.
 */
#include "data/mons_dao.h"

#include <cstdio>

#include "common/percent_roll.h"
#include "engine/director.h"
#include "engine/physics.h"
#include "engine/random.h"

namespace {
std::string numbered(const char* pattern, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}
}  // namespace

MonsDAO* MonsDAO::getInstance() {
  static MonsDAO* instance = new MonsDAO();
  return instance;
}

bool MonsDAO::getranDomPer(float percent) { return percentRoll(percent); }

// Level 45 gives b = 2 and the range 1 to 5; level 280 gives b = 14 and 13 to 17. From level 300
// on the whole range 1 to 17 is open, so no level asks for a body above 17.
std::pair<int, int> MonsDAO::bodyRange(int level) {
  if (level < 0) level = 0;
  const int b = level / 20;
  if (b == 0) return {1, 2};
  if (b == 1) return {1, 3};
  if (b <= 14) return {b - 1, b + 3};
  return {1, 17};
}

std::pair<int, int> MonsDAO::tintRange(int level) {
  // A negative level would index below the colour table.
  if (level < 0) level = 0;
  // Level 7 gives c = 2 and indices 1 to 3. The largest c is 4, giving 3 to 5, and 5 is the last
  // index of kTints.
  const int c = level % 5;
  if (c == 0) return {0, 1};
  return {c - 1, c + 1};
}

eng::SpritePtr MonsDAO::getRdSlime(int level) {
  visible_ = eng::Director::get().getVisibleSize();
  const auto [sLo, sHi] = bodyRange(level);
  auto body = eng::Sprite::create(numbered("img/mons/slime/s%d.png", eng::randomInt(sLo, sHi)));
  body->setAnchorPoint({0.5f, 0.5f});
  body->setPosition(visible_.width * 0.835f, visible_.height * 0.8f);
  const auto [cLo, cHi] = tintRange(level);
  body->setColor(kTints[size_t(eng::randomInt(cLo, cHi))]);

  auto face = eng::Sprite::create(numbered("img/mons/face/f%d.png", eng::randomInt(1, 24)));
  face->setAnchorPoint({0.5f, 0.5f});
  const eng::Size bodySize = body->getContentSize();
  face->setPosition(bodySize.width / 2, bodySize.height / 2);
  // A missing face picture has no width to scale by; it then draws nothing anyway.
  if (face->getContentSize().width > 0)
    face->setScale(bodySize.width * 0.65f / face->getContentSize().width);
  body->addChild(face, 1);
  return body;
}

eng::SpritePtr MonsDAO::getRdESlime(int level) {
  auto slime = getRdSlime(level);
  auto wing = eng::Sprite::create(numbered("img/mons/wing/w%d.png", eng::randomInt(1, 5)));
  wing->setAnchorPoint({0.5f, 0.5f});
  // Copies the slime's place before the slime is moved into the wing's own space below; the other
  // way round the wing would land at half its own size.
  wing->setPosition(slime->getPosition());
  // Measured before the slime is set to 0.58, so the wing fits the full-size slime: a slime 100
  // wide and a wing picture 200 wide give a wing scale of 0.675.
  const float slimeWidth = slime->getContentSize().width * slime->getScale();
  if (wing->getContentSize().width > 0)
    wing->setScale(slimeWidth * 1.35f / wing->getContentSize().width);

  const eng::Size wingSize = wing->getContentSize();
  slime->setPosition(wingSize.width / 2, wingSize.height / 2);
  slime->setScale(0.58f);
  wing->addChild(slime, 1);

  auto circle = eng::PhysicsBody::createCircle(wingSize.width * 0.45f,
                                               eng::PhysicsMaterial{.density = 0.1f,
                                                                    .restitution = 0.5f,
                                                                    .friction = 0.5f});
  circle->setContactTestBitmask(1);
  circle->setDynamic(false);
  wing->setPhysicsBody(circle);
  return wing;
}
