// Particle effects: the plist format and its failures, emission at a rate, endless and finite
// effects (a finished one leaves its parent), pausing, scaleToFit, local and free particles, and
// drawing as one batch per effect (a recording renderer, and real pixels through SDL).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Remembers every drawTriangles call; hands out a stand-in texture for the paths it knows.
class RecordingRenderer final : public Renderer {
 public:
  // One recorded batch. The vertices are copied into a vector because drawTriangles gets just a
  // pointer and a count, and the caller's array need not outlive the call.
  struct Call {
    const Texture* tex;
    std::vector<Vertex> vertices;
    BlendMode blend;
  };
  struct FakeTexture : Texture {
    int pixelWidth() const override { return 16; }
    int pixelHeight() const override { return 16; }
  };
  // The paths that resolve to a texture. A path left out of this list gives a null texture, which
  // is how a test gets a missing picture without touching the disk.
  std::vector<std::string> known{"img/effect/dot.png"};
  std::vector<Call> calls;
  TexturePtr tex = std::make_shared<FakeTexture>();

  // Gives the same shared texture for each known path, so a test can compare a recorded batch with
  // tex.get().
  TexturePtr texture(const std::string& path) override {
    for (auto& k : known)
      if (k == path) return tex;
    return nullptr;
  }
  TexturePtr createTexture(const Image&) override { return tex; }
  void trimCache() override {}
  int outputWidth() const override { return 960; }
  int outputHeight() const override { return 640; }
  // Starting a frame drops the batches of the one before, so calls describes a single frame even
  // when a test draws several times with the same renderer.
  void beginFrame(Color3) override { calls.clear(); }
  void drawTriangles(const Texture* t, const Vertex* v, int count, BlendMode blend) override {
    calls.push_back({t, std::vector<Vertex>(v, v + count), blend});
  }
  void pushClip(const Rect&) override {}
  void popClip() override {}
  void endFrame() override {}
  Image readPixels() override { return {}; }
};

// Supplies the XML header and the root dict, so a caller writes just the key and value pairs. Text
// meant to break the header, the root or the dict has to bypass this and be written out whole.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
         "\n</dict></plist>\n";
}

// An effect made in code: one white particle a second unless told otherwise, no motion.
EmitterSettings still(float rate, float life, int max = 1000) {
  // Fields not set here keep their defaults: endless, additive and local. The budget of 1000 is
  // far above what the rates in these tests keep alive, so it limits a run just where a test
  // passes a small one.
  EmitterSettings s;
  s.texture = "img/effect/dot.png";
  s.maxParticles = max;
  s.emissionRate = rate;
  s.life = life;
  // Equal sizes and equal colours at both ends of the life keep a particle's quad the same at any
  // age, so tests can check size and tint without knowing how old it is.
  s.startSize = s.endSize = 4;
  s.endColor = s.startColor;
  return s;
}

// The centre of each particle quad drawn (6 vertices a quad: the mid point of a diagonal).
std::vector<Vec2> centres(const RecordingRenderer::Call& call) {
  std::vector<Vec2> out;
  // Written as i + 5 < size rather than i < size - 5, since the unsigned subtraction would wrap
  // round for an empty batch and read past its end.
  for (size_t i = 0; i + 5 < call.vertices.size(); i += 6) {
    // Vertices 0 and 2 are opposite corners, so this also holds for a turned quad. For a quad 4
    // wide with corners (98, 52) and (102, 48) it gives (100, 50).
    Vec2 a = call.vertices[i].pos, b = call.vertices[i + 2].pos;
    out.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
  }
  return out;
}

// Measures the edge by its length, not by the difference in x, so a rotated quad gives the same
// answer. The quad index must be below vertices.size() / 6.
float quadWidth(const RecordingRenderer::Call& call, size_t quad) {
  Vec2 a = call.vertices[quad * 6].pos, b = call.vertices[quad * 6 + 1].pos;  // top edge
  return (b - a).length();
}

// Gives each test an asset root in a temporary folder, a captured log, a fixed random seed and an
// empty scene already running in the director. The asset root, the log sink, the seed and the
// director are shared by the whole process, so they are set again before each test.
class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    fs::create_directories(dir_ / "img/effect");
    setAssetRoot(dir_.string());
    // The sink captures this, so it must be taken out again before the fixture is destroyed;
    // TearDown does that.
    setLogSink([this](LogLevel, const std::string& module, const std::string& m) {
      logs_.push_back(module + ": " + m);
    });
    setLogQuiet(true);
    // A fixed seed makes the random variances come out the same on each run of a test.
    seedRandom(1234);
    director().reset();
    scene_ = Scene::create();
    director().runWithScene(scene_);
  }
  void TearDown() override {
    director().reset();
    setLogSink(nullptr);
    setLogQuiet(false);
  }
  // The folder of rel must exist already; SetUp makes img/effect. The stream is a temporary, so
  // the file is flushed and closed by the time this returns and can be loaded at once.
  void writeAsset(const std::string& rel, const std::string& text) {
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  // Runs frames of 1/64 s (exact in binary) for the given time.
  void run(float seconds) {
    // Rounds to whole frames: 0.5 s is 32 frames, while 0.3 s is 19.2 and becomes 19, slightly
    // less than asked for.
    int frames = static_cast<int>(std::lround(seconds * 64));
    for (int i = 0; i < frames; ++i) director().stepFrame(1.0f / 64);
  }
  // Draws the scene as it stands without advancing time, so two calls in a row see the same
  // particles. It is for scenes with exactly one visible effect; tests with none or several draw
  // by hand.
  RecordingRenderer::Call drawOnce(RecordingRenderer& r) {
    r.beginFrame({});
    director().drawScenes(r);
    r.endFrame();
    // EXPECT and not ASSERT, because a fatal assertion can be used only in a function returning
    // void. The empty Call below keeps a failure here from reading the front of an empty vector.
    EXPECT_EQ(r.calls.size(), 1u);
    return r.calls.empty() ? RecordingRenderer::Call{} : r.calls.front();
  }

  // Declared first and so destroyed last, after the scene and the logs.
  testsupport::TempFolder tmp_;
  fs::path dir_;
  std::vector<std::string> logs_;
  ScenePtr scene_;
};

// --- the file format ---

TEST_F(ParticlesTest, ParsesEveryField) {
  // Each base value differs from its variance, so a parser that swaps the two fields of a pair is
  // caught. Blend and position type are given the values that are not the defaults, as a key that
  // was ignored would otherwise pass.
  std::string text = plist(R"(
    <key>texture</key><string>img/effect/glow.png</string>
    <key>maxParticles</key><integer>120</integer>
    <key>emissionRate</key><real>40.5</real>
    <key>duration</key><real>2.5</real>
    <key>life</key><real>1.25</real>
    <key>lifeVariance</key><real>0.25</real>
    <key>startSize</key><real>30</real>
    <key>startSizeVariance</key><real>3</real>
    <key>endSize</key><real>8</real>
    <key>endSizeVariance</key><real>2</real>
    <key>startColor</key><array><real>1</real><real>0.5</real><real>0.25</real><real>0.75</real></array>
    <key>startColorVariance</key><array><real>0.1</real><real>0.2</real><real>0.3</real><real>0.4</real></array>
    <key>endColor</key><array><real>0.2</real><real>0.3</real><real>0.4</real><real>0</real></array>
    <key>endColorVariance</key><array><real>0.05</real><real>0</real><real>0</real><real>0.5</real></array>
    <key>speed</key><real>60</real>
    <key>speedVariance</key><real>15</real>
    <key>angle</key><integer>45</integer>
    <key>angleVariance</key><real>10</real>
    <key>gravity</key><array><real>5</real><real>-98</real></array>
    <key>radialAcceleration</key><real>-12</real>
    <key>radialAccelerationVariance</key><real>4</real>
    <key>tangentialAcceleration</key><real>20</real>
    <key>tangentialAccelerationVariance</key><real>6</real>
    <key>positionVariance</key><array><real>40</real><real>3</real></array>
    <key>sourceOffset</key><array><real>12</real><real>-4</real></array>
    <key>startSpin</key><real>15</real>
    <key>startSpinVariance</key><real>5</real>
    <key>endSpin</key><real>180</real>
    <key>endSpinVariance</key><real>30</real>
    <key>blend</key><string>normal</string>
    <key>positionType</key><string>free</string>)");
  EmitterSettings s;
  std::string error;
  ASSERT_TRUE(parseEmitterSettings(text, s, error)) << error;
  EXPECT_EQ(s.texture, "img/effect/glow.png");
  EXPECT_EQ(s.maxParticles, 120);
  EXPECT_FLOAT_EQ(s.emissionRate, 40.5f);
  EXPECT_FLOAT_EQ(s.duration, 2.5f);
  EXPECT_FLOAT_EQ(s.life, 1.25f);
  EXPECT_FLOAT_EQ(s.lifeVar, 0.25f);
  EXPECT_FLOAT_EQ(s.startSize, 30);
  EXPECT_FLOAT_EQ(s.startSizeVar, 3);
  EXPECT_FLOAT_EQ(s.endSize, 8);
  EXPECT_FLOAT_EQ(s.endSizeVar, 2);
  // The outer parentheses are needed: without them the preprocessor would split the braces at
  // their commas into extra macro arguments.
  EXPECT_EQ(s.startColor, (ColorF{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_EQ(s.startColorVar, (ColorF{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(s.endColor, (ColorF{0.2f, 0.3f, 0.4f, 0}));
  EXPECT_EQ(s.endColorVar, (ColorF{0.05f, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(s.speed, 60);
  EXPECT_FLOAT_EQ(s.speedVar, 15);
  // Given as an integer element in the text above: a floating point field accepts both kinds of
  // number.
  EXPECT_FLOAT_EQ(s.angle, 45);
  EXPECT_FLOAT_EQ(s.angleVar, 10);
  EXPECT_EQ(s.gravity, (Vec2{5, -98}));
  EXPECT_FLOAT_EQ(s.radialAccel, -12);
  EXPECT_FLOAT_EQ(s.radialAccelVar, 4);
  EXPECT_FLOAT_EQ(s.tangentialAccel, 20);
  EXPECT_FLOAT_EQ(s.tangentialAccelVar, 6);
  EXPECT_EQ(s.positionVar, (Vec2{40, 3}));
  EXPECT_EQ(s.sourceOffset, (Vec2{12, -4}));
  EXPECT_FLOAT_EQ(s.startSpin, 15);
  EXPECT_FLOAT_EQ(s.startSpinVar, 5);
  EXPECT_FLOAT_EQ(s.endSpin, 180);
  EXPECT_FLOAT_EQ(s.endSpinVar, 30);
  // The file's word "normal" stands for ordinary alpha blending.
  EXPECT_EQ(s.blend, BlendMode::Alpha);
  EXPECT_EQ(s.positionType, ParticlePositionType::Free);
}

TEST_F(ParticlesTest, MissingFieldsKeepTheDefaults) {
  EmitterSettings s;
  std::string error;
  ASSERT_TRUE(parseEmitterSettings(plist("<key>life</key><real>2</real>"), s, error)) << error;
  EmitterSettings d;
  EXPECT_FLOAT_EQ(s.life, 2);
  EXPECT_EQ(s.maxParticles, d.maxParticles);
  EXPECT_FLOAT_EQ(s.duration, -1);  // endless unless said
  EXPECT_EQ(s.blend, BlendMode::Additive);
  EXPECT_EQ(s.positionType, ParticlePositionType::Local);
  EXPECT_EQ(s.startColor, d.startColor);
  // A negative rate is the mark for "not given". It stays in the parsed settings, and the effect
  // works out the real rate when it runs.
  EXPECT_LT(s.emissionRate, 0);  // derived from the budget and the life
  // A whole effect with only a budget and a life emits maxParticles / life per second.
  auto ps = ParticleSystem::createWithSettings(s);
  scene_->addChild(ps);
  run(1);
  // With a life of 2 the derived rate is maxParticles / 2 a second, and the run lasts one second.
  // No particle has died by then and half the budget is still free, so the cap plays no part.
  EXPECT_EQ(ps->getTotalEmitted(), d.maxParticles / 2);
}

TEST_F(ParticlesTest, MalformedFilesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The first four cases are written out whole because they break what plist() would supply. The
  // others are well-formed XML whose content is refused.
  const Case cases[] = {
      {"empty text", ""},
      {"not XML", "<plist><dict><key>life</key>"},
      {"no dict", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
      {"wrong root", "<dict><key>life</key><real>1</real></dict>"},
      {"unknown key", plist("<key>lifetime</key><real>1</real>")},
      {"text for a number", plist("<key>life</key><string>long</string>")},
      {"number that is not one", plist("<key>life</key><real>abc</real>")},
      {"colour with three channels",
       plist("<key>startColor</key><array><real>1</real><real>1</real><real>1</real></array>")},
      {"vector with three values",
       plist("<key>gravity</key><array><real>1</real><real>1</real><real>1</real></array>")},
      {"unknown blend", plist("<key>blend</key><string>multiply</string>")},
      {"unknown position type", plist("<key>positionType</key><string>world</string>")},
      {"key without a value", plist("<key>life</key>")},
      {"value without a key", plist("<real>1</real>")},
      {"negative budget", plist("<key>maxParticles</key><integer>-5</integer>")},
  };
  for (const Case& c : cases) {
    EmitterSettings s;
    // A marker that no case contains. The "wrong root" case carries a life of 1, so a parser that
    // stored values before it had accepted the whole text would show here.
    s.life = 7;
    std::string error;
    EXPECT_FALSE(parseEmitterSettings(c.text, s, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_FLOAT_EQ(s.life, 7) << c.what << ": a refused file changes nothing";
  }
}

TEST_F(ParticlesTest, MissingOrMalformedFileGivesAnEmptyNodeAndOneLogLine) {
  // A string where a number belongs makes this file malformed; none.plist is never written, so the
  // loop covers both a refused file and an absent one.
  writeAsset("img/effect/bad.plist", plist("<key>speed</key><string>fast</string>"));
  for (const char* path : {"img/effect/none.plist", "img/effect/bad.plist"}) {
    // Cleared for each path, so the count below belongs to this path's create alone.
    logs_.clear();
    auto ps = ParticleSystem::create(path);
    // A failed load still gives a node, so callers can add it, run it and remove it without
    // checking for null.
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->isValid());
    ASSERT_EQ(logs_.size(), 1u) << path;
    EXPECT_NE(logs_[0].find(path), std::string::npos) << logs_[0];
    scene_->addChild(ps);
    run(0.5f);
    EXPECT_EQ(ps->getTotalEmitted(), 0);
    RecordingRenderer r;
    r.beginFrame({});
    // Drawn by hand, since drawOnce would fail a frame without batches.
    director().drawScenes(r);
    EXPECT_TRUE(r.calls.empty()) << path;
    ps->removeFromParent();
  }
}

TEST_F(ParticlesTest, LoadsAFileFromTheAssets) {
  writeAsset("img/effect/ok.plist", plist(R"(
    <key>texture</key><string>img/effect/dot.png</string>
    <key>emissionRate</key><real>8</real><key>life</key><real>0.5</real>)"));
  auto ps = ParticleSystem::create("img/effect/ok.plist");
  EXPECT_TRUE(ps->isValid());
  EXPECT_TRUE(logs_.empty());
  EXPECT_EQ(ps->settings().texture, "img/effect/dot.png");
  scene_->addChild(ps);
  run(1);
  // A rate of 8 puts 8 frames of 1/64 s between particles, so the eighth falls due at the end of
  // the run.
  EXPECT_EQ(ps->getTotalEmitted(), 8);
}

TEST_F(ParticlesTest, AFileIsReadOnceAndEachEffectGetsItsOwnCopy) {
  writeAsset("img/effect/once.plist", plist(R"(
    <key>emissionRate</key><real>8</real><key>startSize</key><real>20</real>)"));
  auto first = ParticleSystem::create("img/effect/once.plist");
  ASSERT_TRUE(first->isValid());
  // Changes the settings of this effect after loading: 20 becomes 10. If both effects shared one
  // set of settings, the second would read 10 as well.
  first->scaleToFit(0.5f);
  EXPECT_FLOAT_EQ(first->settings().startSize, 10);

  // The file is gone; the next effect of that path needs it no more.
  fs::remove(dir_ / "img/effect/once.plist");
  logs_.clear();
  auto second = ParticleSystem::create("img/effect/once.plist");
  EXPECT_TRUE(second->isValid());
  EXPECT_TRUE(logs_.empty());
  EXPECT_FLOAT_EQ(second->settings().emissionRate, 8);
  EXPECT_FLOAT_EQ(second->settings().startSize, 20) << "the first effect's scaling is its own";
  // An effect made from a file is named after the path it was loaded from.
  EXPECT_EQ(second->getName(), "img/effect/once.plist");

  // A missing file is not remembered as missing: once written, it loads.
  auto none = ParticleSystem::create("img/effect/later.plist");
  EXPECT_FALSE(none->isValid());
  writeAsset("img/effect/later.plist", plist("<key>life</key><real>3</real>"));
  auto later = ParticleSystem::create("img/effect/later.plist");
  EXPECT_TRUE(later->isValid());
  EXPECT_FLOAT_EQ(later->settings().life, 3);
}

TEST_F(ParticlesTest, AnEndlessEffectOutOfSightStandsStill) {
  // The visible area is 480 x 320 from (0, 0).
  const struct {
    const char* name;
    Vec2 at;
    bool hiddenParent;
    float speed, angle;  // particles move this fast (units a second) this way
    bool emits;
  } cases[] = {
      {"on screen", {100, 100}, false, 0, 90, true},
      {"on the left edge", {0, 50}, false, 0, 90, true},
      {"far to the right", {900, 100}, false, 0, 90, false},
      {"far below", {100, -500}, false, 0, 90, false},
      {"under a hidden parent", {100, 100}, true, 0, 90, false},
      {"above the top, falling into view", {100, 360}, false, 40, -90, true},
      {"above the top, rising away", {100, 360}, false, 10, 90, false},
  };
  for (const auto& c : cases) {
    // The life of 2 s decides the two cases above the top edge at 320. Falling at 40 a second
    // covers 80 units, from 360 down to 280, which is in view; rising at 10 a second ends at 380
    // and never is.
    EmitterSettings s = still(10, 2);
    s.speed = c.speed;
    s.angle = c.angle;
    auto ps = ParticleSystem::createWithSettings(s);
    // The effect sits at the origin of a holder, and the holder is what is moved and hidden. The
    // answer must therefore come from the position in the scene and the visibility of the parents,
    // not from the effect's own fields.
    auto holder = Node::create();
    holder->setPosition(c.at);
    holder->setVisible(!c.hiddenParent);
    holder->addChild(ps);
    scene_->addChild(holder);
    run(1);
    EXPECT_EQ(ps->mayBeSeen(), c.emits) << c.name;
    EXPECT_EQ(ps->getTotalEmitted(), c.emits ? 10 : 0) << c.name;
    // Brought into sight, it starts where it stood.
    holder->setPosition(200, 150);
    holder->setVisible(true);
    run(1);
    // An effect that stood still has 10 and not 20: the second spent out of sight is not made up
    // for in a burst.
    EXPECT_EQ(ps->getTotalEmitted(), c.emits ? 20 : 10) << c.name << ", once in sight";
    // Leaves the scene empty for the next case.
    holder->removeFromParent();
  }
}

// If a finite effect also stood still out of sight, it would never end and would stay in the scene
// for good.
TEST_F(ParticlesTest, AFiniteEffectOutOfSightStillPlaysOutAndLeaves) {
  EmitterSettings s = still(10, 0.25f);
  s.duration = 0.5f;
  auto ps = ParticleSystem::createWithSettings(s);
  ps->setPosition(2000, 2000);
  scene_->addChild(ps);
  EXPECT_FALSE(ps->mayBeSeen());
  // Emission stops at 0.5 s after 10 x 0.5 = 5 particles, and the last one lives 0.25 s more, so
  // the effect is done at about 0.75 s, inside the run.
  run(1);
  EXPECT_EQ(ps->getTotalEmitted(), 5);
  EXPECT_EQ(ps->getParent(), nullptr);
}

// --- emission and lifetime ---

TEST_F(ParticlesTest, EmitsAtItsRateWithinItsBudget) {
  struct Case {
    float rate, life, seconds;
    int max;
    long emitted;  // over the run
    int alive;     // at its end
  };
  // The expected number alive is about rate x life, or all that were emitted if none has died yet.
  // In the budget case 100 are due in a second, but with a life of 10 s no place is freed during
  // the run, so 5 is also the total.
  const Case cases[] = {
      {10, 5, 1, 1000, 10, 10},  // a rate of 10 for 1 s
      {30, 5, 0.5f, 1000, 15, 15},
      {10, 0.25f, 2, 1000, 20, 3},  // only the last quarter second is alive (2.5 per 0.25 s)
      {100, 10, 1, 5, 5, 5},        // the budget caps what lives at once
      {0, 1, 2, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    auto ps = ParticleSystem::createWithSettings(still(c.rate, c.life, c.max));
    scene_->addChild(ps);
    run(c.seconds);
    EXPECT_EQ(ps->getTotalEmitted(), c.emitted)
        << "rate " << c.rate << " for " << c.seconds << " s";
    // The tolerance of one covers a count that is not whole, such as 2.5, and births and deaths
    // that fall between frames.
    EXPECT_NEAR(ps->getParticleCount(), c.alive, 1) << "rate " << c.rate << " life " << c.life;
    ps->removeFromParent();
  }
}

TEST_F(ParticlesTest, EndlessEffectKeepsGoing) {
  auto ps = ParticleSystem::createWithSettings(still(20, 0.5f));
  // An effect without a duration is not set to remove itself; one with a duration is, as the next
  // test shows.
  EXPECT_FALSE(ps->isAutoRemoveOnFinish());
  scene_->addChild(ps);
  run(10);
  EXPECT_EQ(ps->getParent(), scene_.get());
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(ps->getTotalEmitted(), 200);
}

TEST_F(ParticlesTest, FiniteEffectLeavesItsParentAfterItsLastParticleDies) {
  EmitterSettings s = still(16, 0.5f);
  s.duration = 1;
  auto ps = ParticleSystem::createWithSettings(s);
  EXPECT_TRUE(ps->isAutoRemoveOnFinish());
  // The test keeps a weak pointer and gives up its own strong one, so that the scene alone holds
  // the effect and its release can be observed.
  std::weak_ptr<ParticleSystem> weak = ps;
  scene_->addChild(ps);
  ps.reset();
  run(1);
  auto live = weak.lock();
  ASSERT_NE(live, nullptr);
  EXPECT_FALSE(live->isEmitting());
  EXPECT_EQ(live->getTotalEmitted(), 16);
  EXPECT_GT(live->getParticleCount(), 0);
  EXPECT_EQ(live->getParent(), scene_.get()) << "still showing its last particles";
  // Gives back the strong reference taken for the checks; while it is held, weak could not expire.
  live.reset();
  // The last particle is born at about 1 s and dies at about 1.5 s. This run ends at 1.25 s,
  // before that, and the next one at about 1.55 s, after it.
  run(0.25f);
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
  run(0.3f);
  EXPECT_EQ(scene_->getChildrenCount(), 0u) << "gone once the last particle died";
  EXPECT_TRUE(weak.expired()) << "and released";
}

TEST_F(ParticlesTest, StopSystemLetsTheParticlesPlayOut) {
  EmitterSettings s = still(20, 0.5f);
  auto ps = ParticleSystem::createWithSettings(s);
  // Needed here because the effect was created endless, and such effects stay in the scene by
  // default.
  ps->setAutoRemoveOnFinish(true);
  scene_->addChild(ps);
  run(1);
  ps->stopSystem();
  long emitted = ps->getTotalEmitted();
  run(0.25f);
  EXPECT_EQ(ps->getTotalEmitted(), emitted);
  EXPECT_EQ(ps->getParent(), scene_.get());
  // The last particle was born by 1 s and lives 0.5 s. At 1.25 s the effect was still in the
  // scene; at 1.75 s it must have left.
  run(0.5f);
  EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticlesTest, SetDurationEndsAnEndlessEffect) {
  auto ps = ParticleSystem::createWithSettings(still(10, 0.25f));
  ps->setDuration(2);  // "emitting for 2 s"
  ps->setAutoRemoveOnFinish(true);
  scene_->addChild(ps);
  run(3);
  // 10 a second for 2 s. The last of them is dead by about 2.25 s, so the effect has left well
  // before the 3 s are over.
  EXPECT_EQ(ps->getTotalEmitted(), 20);
  EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticlesTest, PausingTheNodePausesTheEffect) {
  EmitterSettings s = still(10, 0.5f);
  s.speed = 40;
  s.angle = 0;
  auto ps = ParticleSystem::createWithSettings(s);
  scene_->addChild(ps);
  run(1);
  RecordingRenderer r;
  auto before = centres(drawOnce(r));
  long emitted = ps->getTotalEmitted();
  ps->pause();
  // Unpaused, this second would move a particle by 40 units and emit about 10 more, so both checks
  // below would fail clearly.
  run(1);
  EXPECT_EQ(ps->getTotalEmitted(), emitted);
  auto after = centres(drawOnce(r));
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(before[i], after[i]) << "particle " << i << " moved";
  ps->resume();
  run(0.5f);
  EXPECT_GT(ps->getTotalEmitted(), emitted);
}

// --- motion ---

TEST_F(ParticlesTest, ParticlesMoveBySpeedAngleAndGravity) {
  EmitterSettings s = still(1, 10);
  s.speed = 64;
  s.angle = 90;  // straight up
  s.gravity = {32, 0};
  auto ps = ParticleSystem::createWithSettings(s);
  ps->setPosition(100, 50);
  scene_->addChild(ps);
  run(1);  // one particle, born at the end of the first second's frames
  RecordingRenderer r;
  ASSERT_EQ(centres(drawOnce(r)).size(), 1u);
  Vec2 born = centres(drawOnce(r))[0];
  EXPECT_NEAR(born.x, 100, 1);
  EXPECT_NEAR(born.y, 50, 1);
  run(0.5f);
  Vec2 p = centres(drawOnce(r))[0];
  // The position at birth is subtracted, so a first step made in the frame of birth does not
  // count.
  EXPECT_NEAR(p.y - born.y, 32, 1) << "64 units a second upward for half a second";
  // The formula gives 4. Stepping 32 frames of 1/64 s gives 3.875 or 4.125, depending on whether
  // the position or the speed is advanced first, and the tolerance accepts both.
  EXPECT_NEAR(p.x - born.x, 0.5f * 32 * 0.25f, 0.5f) << "gravity to the right: x = g t^2 / 2";
}

TEST_F(ParticlesTest, RadialAccelerationPushesAwayAndTangentialTurns) {
  EmitterSettings s = still(1, 10);
  s.positionVar = {0, 0};
  s.sourceOffset = {0, 0};
  // A particle exactly at the source has no direction away from it, so a small speed carries it
  // off to the right first.
  s.speed = 10;
  s.angle = 0;  // to the right
  s.radialAccel = 100;
  auto away = ParticleSystem::createWithSettings(s);
  s.radialAccel = 0;
  s.tangentialAccel = 100;  // counter-clockwise: bends upward from the +x side
  auto turn = ParticleSystem::createWithSettings(s);
  away->setPosition(100, 100);
  turn->setPosition(300, 100);
  scene_->addChild(away);
  scene_->addChild(turn);
  // Both first particles are born at 1 s, which leaves them half a second of flight.
  run(1.5f);
  RecordingRenderer r;
  r.beginFrame({});
  director().drawScenes(r);
  ASSERT_EQ(r.calls.size(), 2u);
  // The batches come in the order in which the effects were added to the scene.
  Vec2 a = centres(r.calls[0])[0], t = centres(r.calls[1])[0];
  // After 0.5 s: plain speed alone gives 5 units; the push adds about a t^2 / 2 = 12.5.
  EXPECT_GT(a.x - 100, 12);
  EXPECT_NEAR(a.y, 100, 0.01f);
  EXPECT_GT(t.y - 100, 3) << "turned counter-clockwise";
}

// --- scaling ---

TEST_F(ParticlesTest, ScaleToFitShrinksSizesSpreadAndRateTogether) {
  EmitterSettings s = still(40, 1);
  s.startSize = 20;
  s.endSize = 20;
  s.positionVar = {50, 30};
  s.speed = 0;
  auto big = ParticleSystem::createWithSettings(s);
  auto small = ParticleSystem::createWithSettings(s);
  // Size 20 becomes 5, the spread (50, 30) becomes (12.5, 7.5) and the rate 40 becomes 10. A
  // smaller area is thus filled by fewer particles, while each lives as long as before.
  small->scaleToFit(0.25f);
  EXPECT_FLOAT_EQ(small->settings().startSize, 5);
  EXPECT_EQ(small->settings().positionVar, (Vec2{12.5f, 7.5f}));
  EXPECT_FLOAT_EQ(small->settings().emissionRate, 10);
  EXPECT_FLOAT_EQ(small->settings().life, 1) << "timing kept";
  big->setPosition(100, 160);
  small->setPosition(300, 160);
  scene_->addChild(big);
  scene_->addChild(small);
  run(0.5f);
  EXPECT_EQ(big->getTotalEmitted(), 20);
  EXPECT_EQ(small->getTotalEmitted(), 5);
  RecordingRenderer r;
  r.beginFrame({});
  director().drawScenes(r);
  ASSERT_EQ(r.calls.size(), 2u);
  const auto& smallCall = r.calls[1];
  auto pts = centres(smallCall);
  ASSERT_EQ(pts.size(), 5u);
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(quadWidth(smallCall, i), 5, 0.01f);
    // The variance is the furthest a particle may start to either side of the source; the extra
    // 0.01 allows for float rounding.
    EXPECT_LE(std::fabs(pts[i].x - 300), 12.5f + 0.01f);
    EXPECT_LE(std::fabs(pts[i].y - 160), 7.5f + 0.01f);
  }
}

TEST_F(ParticlesTest, ScaleToFitShortensPathsButNotTime) {
  EmitterSettings s = still(1, 4);
  s.speed = 40;
  s.angle = 0;
  s.gravity = {0, -20};
  auto full = ParticleSystem::createWithSettings(s);
  s.emissionRate = 2;  // halved by the fit: both emit their first particle at 1 s
  auto half = ParticleSystem::createWithSettings(s);
  half->scaleToFit(0.5f);
  scene_->addChild(full);
  scene_->addChild(half);
  run(2);  // the first particles: born at 1 s, one second of flight
  RecordingRenderer r;
  r.beginFrame({});
  director().drawScenes(r);
  ASSERT_EQ(r.calls.size(), 2u);
  Vec2 f = centres(r.calls[0])[0], h = centres(r.calls[1])[0];
  // Makes sure the particle has really flown, to about 40 units. Two particles still at the origin
  // would pass the ratio checks below without showing anything.
  EXPECT_GT(f.x, 30);
  // Both nodes stand at the origin of the scene, so the positions drawn can be compared as a plain
  // ratio.
  EXPECT_NEAR(h.x, f.x * 0.5f, 0.01f);
  EXPECT_NEAR(h.y, f.y * 0.5f, 0.01f);
}

// --- drawing ---

TEST_F(ParticlesTest, DrawsOneBatchPerEffectWithItsTextureBlendAndTint) {
  EmitterSettings add = still(10, 5);
  add.startColor = add.endColor = {1, 0.5f, 0, 1};
  EmitterSettings normal = still(5, 5);
  normal.blend = BlendMode::Alpha;
  auto a = ParticleSystem::createWithSettings(add);
  auto b = ParticleSystem::createWithSettings(normal);
  a->setOpacity(128);
  scene_->addChild(a);
  scene_->addChild(b);
  run(1);
  RecordingRenderer r;
  r.beginFrame({});
  director().drawScenes(r);
  ASSERT_EQ(r.calls.size(), 2u) << "one drawTriangles call per effect";
  EXPECT_EQ(r.calls[0].tex, r.tex.get());
  EXPECT_EQ(r.calls[0].blend, BlendMode::Additive);
  EXPECT_EQ(r.calls[1].blend, BlendMode::Alpha);
  // After one second at 10 a second all particles are still alive, since they live 5 s: 10 quads
  // of 6 vertices.
  EXPECT_EQ(r.calls[0].vertices.size(), 10u * 6);
  EXPECT_EQ(r.calls[1].vertices.size(), 5u * 6);
  const Vertex& v = r.calls[0].vertices[0];
  EXPECT_EQ(v.color.r, 255);
  EXPECT_NEAR(v.color.g, 128, 1);
  EXPECT_EQ(v.color.b, 0);
  // The particle's own alpha is 1, so the opacity of 128 out of 255 comes through unchanged.
  EXPECT_NEAR(v.color.a, 128, 1) << "node opacity fades the particles";
  // uv covers the whole picture on every quad.
  EXPECT_EQ(r.calls[0].vertices[0].u, 0);
  EXPECT_EQ(r.calls[0].vertices[1].u, 1);
  EXPECT_EQ(r.calls[0].vertices[2].v, 1);
}

TEST_F(ParticlesTest, AMissingTextureDrawsNothing) {
  EmitterSettings s = still(10, 5);
  // A path the recording renderer does not know. The settings themselves are valid, so it is the
  // null texture at drawing time that leaves the frame empty.
  s.texture = "img/effect/none.png";
  auto ps = ParticleSystem::createWithSettings(s);
  scene_->addChild(ps);
  run(1);
  RecordingRenderer r;
  r.beginFrame({});
  director().drawScenes(r);
  EXPECT_TRUE(r.calls.empty());
}

TEST_F(ParticlesTest, LocalParticlesFollowTheNodeFreeOnesStayBehind) {
  EmitterSettings s = still(4, 10);
  auto local = ParticleSystem::createWithSettings(s);
  s.positionType = ParticlePositionType::Free;
  auto free = ParticleSystem::createWithSettings(s);
  local->setPosition(100, 100);
  free->setPosition(100, 200);
  scene_->addChild(local);
  scene_->addChild(free);
  run(1);
  // Moved after the last frame was stepped, so what differs below comes from drawing alone: local
  // particles take the node's present place, free ones keep the place of their birth at x = 100.
  local->setPosition(150, 100);
  free->setPosition(150, 200);
  RecordingRenderer r;
  r.beginFrame({});
  director().drawScenes(r);
  ASSERT_EQ(r.calls.size(), 2u);
  for (Vec2 p : centres(r.calls[0])) EXPECT_NEAR(p.x, 150, 0.01f);
  for (Vec2 p : centres(r.calls[1])) EXPECT_NEAR(p.x, 100, 0.01f);
}

TEST_F(ParticlesTest, ParentScaleAndRotationApplyToLocalParticles) {
  EmitterSettings s = still(1, 10);
  s.sourceOffset = {10, 0};
  auto ps = ParticleSystem::createWithSettings(s);
  auto holder = Node::create();
  holder->setPosition(200, 100);
  holder->setScale(2);
  holder->setRotation(90);  // clockwise: +x points down
  holder->addChild(ps);
  scene_->addChild(holder);
  run(1);
  RecordingRenderer r;
  auto call = drawOnce(r);
  ASSERT_EQ(centres(call).size(), 1u);
  Vec2 c = centres(call)[0];
  // The offset (10, 0) doubled by the scale is (20, 0), and a quarter turn clockwise makes it (0,
  // -20). Added to the holder's (200, 100) that gives (200, 80).
  EXPECT_NEAR(c.x, 200, 0.01f);
  EXPECT_NEAR(c.y, 80, 0.01f);
  // The scale applies to the quads too: size 4 becomes 8.
  EXPECT_NEAR(quadWidth(call, 0), 8, 0.01f);
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
  EmitterSettings s = still(30, 2);
  s.positionVar = {40, 40};
  s.speed = 20;
  s.speedVar = 20;
  s.angleVar = 180;
  // Builds the scene anew and seeds last, just before the effect is created, so that both runs
  // take the same random numbers from the start of the sequence.
  auto positions = [&] {
    director().reset();
    scene_ = Scene::create();
    director().runWithScene(scene_);
    seedRandom(99);
    auto ps = ParticleSystem::createWithSettings(s);
    scene_->addChild(ps);
    run(1);
    RecordingRenderer r;
    return centres(drawOnce(r));
  };
  auto first = positions(), second = positions();
  // Also keeps the comparison below from passing on two empty lists.
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(first, second);
}

// Real pixels: an additive effect over a black frame lights its own place and nothing else.
TEST_F(ParticlesTest, RendersThroughSdl) {
  // The hint is read when the video subsystem starts, so it must be set before that. The offscreen
  // driver lets the test run on a machine without a display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("particles", 0, 0, 480, 320, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    auto renderer = SdlRenderer::create(window, {.software = true, .vsync = false});
    ASSERT_NE(renderer, nullptr);
    // Opaque white, 4 bytes a pixel, so the colours on screen are those of the particles' tint.
    Image white{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
    ASSERT_TRUE(writePng(white, (dir_ / "img/effect/dot.png").string()));
    // 20 particles 12 wide, at most 10 units from the middle, overlap there, and adding them up
    // drives red to its limit while blue stays at 0.
    EmitterSettings s = still(20, 5);
    s.startSize = s.endSize = 12;
    s.positionVar = {10, 10};
    s.startColor = s.endColor = {1, 0.25f, 0, 1};
    auto ps = ParticleSystem::createWithSettings(s);
    ps->setPosition(120, 160);
    scene_->addChild(ps);
    run(1);
    // Must come before the render call, as the frame to be read back is the next one drawn.
    renderer->captureNextFrame();
    director().render(*renderer);
    Image img = renderer->readPixels();
    ASSERT_EQ(img.width, 480);
    // Rows run from the top of the image, 4 bytes a pixel, while y in the scene runs upward; hence
    // the 320 - 160 below.
    auto px = [&](int x, int y) { return &img.rgba[(size_t(y) * img.width + x) * 4]; };
    const uint8_t* centre = px(120, 320 - 160);
    EXPECT_GT(centre[0], 200) << "red where the particles are";
    EXPECT_LT(centre[2], 10);
    const uint8_t* far = px(400, 40);
    // The three bytes are added as ints and cannot wrap round, so the sum is 0 only if all of them
    // are. The effect reaches about 16 units from x = 120, far short of 400.
    EXPECT_EQ(far[0] + far[1] + far[2], 0) << "black elsewhere";
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
