// The built asset tree: every path the game names is there and loads the way the game loads it,
// every font has the glyphs of its languages' texts, and the generator makes the same bytes on
// every run.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/particles.h"
#include "language_texts.h"
#include "temp_folder.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

const std::string kRoot = TESSAVOR_ASSET_DIR;

std::vector<std::string> namedPaths() {
  std::vector<std::string> paths;
  std::ifstream f(TESSAVOR_ASSET_LIST);
  for (std::string line; std::getline(f, line);)
    if (!line.empty() && line[0] != '#') paths.push_back(line);
  return paths;
}

std::string extension(const std::string& p) { return fs::path(p).extension().string(); }

class AssetTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  }
  static void TearDownTestSuite() {
    IMG_Quit();
    TTF_Quit();
  }
};

// A picture that decodes to one flat colour is a generator that forgot to draw; the veils are
// flat on purpose.
bool isVeil(const std::string& p) {
  return p == "img/bg/bg00.png" || p == "img/bg/bgB80.png" || p == "img/bg/bgW30.png";
}

std::string checkPicture(const std::string& rel) {
  SDL_Surface* s = IMG_Load((kRoot + "/" + rel).c_str());
  if (!s) return std::string("does not decode: ") + IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return "cannot convert";
  std::string problem;
  if (rgba->w < 8 || rgba->h < 8) problem = "is smaller than 8 x 8";
  const auto* px = static_cast<const uint32_t*>(rgba->pixels);
  int pitch = rgba->pitch / 4;
  bool varied = false, anyVisible = false;
  for (int y = 0; y < rgba->h && !(varied && anyVisible); ++y)
    for (int x = 0; x < rgba->w; ++x) {
      uint32_t v = px[y * pitch + x];
      if (v != px[0]) varied = true;
      if ((v >> 24) != 0) anyVisible = true;  // RGBA32 keeps alpha in the top byte here
    }
  if (problem.empty() && !anyVisible) problem = "is fully transparent";
  if (problem.empty() && !varied && !isVeil(rel)) problem = "is one flat colour";
  SDL_FreeSurface(rgba);
  return problem;
}

std::string checkParticles(const std::string& rel) {
  eng::EmitterSettings settings;
  std::string error;
  if (!eng::parseEmitterSettings(langtexts::readFile(kRoot + "/" + rel), settings, error))
    return "does not parse: " + error;
  if (settings.texture.empty()) return "names no texture";
  if (!fs::exists(kRoot + "/" + settings.texture))
    return "names a missing texture " + settings.texture;
  std::string pic = checkPicture(settings.texture);
  return pic.empty() ? "" : "texture " + settings.texture + " " + pic;
}

std::string checkSound(const std::string& rel) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV((kRoot + "/" + rel).c_str(), &spec, &buf, &len))
    return std::string("does not open: ") + SDL_GetError();
  SDL_FreeWAV(buf);
  if (spec.format != AUDIO_S16LSB) return "is not 16-bit PCM";
  double seconds = static_cast<double>(len) / (2.0 * spec.channels * spec.freq);
  if (seconds <= 0.05) return "is empty";
  return "";
}

// The background music: Ogg Vorbis, stereo at 44100 Hz, looped, so long enough not to nag.
std::string checkMusic(const std::string& rel) {
  OggVorbis_File vf;
  if (ov_fopen((kRoot + "/" + rel).c_str(), &vf) != 0) return "is not Ogg Vorbis";
  const vorbis_info* info = ov_info(&vf, -1);
  const double seconds = ov_time_total(&vf, -1);
  std::string problem;
  if (!info || info->channels != 2 || info->rate != 44100) problem = "is not stereo at 44100 Hz";
  else if (seconds < 60) problem = "lasts " + std::to_string(seconds) + " s, under a minute";
  ov_clear(&vf);
  // What every player downloads first: about a megabyte, as Vorbis keeps a minute of music.
  const auto bytes = fs::file_size(kRoot + "/" + rel);
  if (problem.empty() && bytes > 1500000)
    problem = "is " + std::to_string(bytes) + " bytes, over 1.5 MB";
  return problem;
}

// Every sample of an Ogg Vorbis file, interleaved; empty when it does not decode.
std::vector<float> decodeVorbis(const std::string& file, int& channels, int& rate) {
  std::vector<float> samples;
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) return samples;
  channels = ov_info(&vf, -1)->channels;
  rate = static_cast<int>(ov_info(&vf, -1)->rate);
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return samples;
}

std::string checkFont(const std::string& rel) {
  TTF_Font* f = TTF_OpenFont((kRoot + "/" + rel).c_str(), 24);
  if (!f) return std::string("does not open: ") + TTF_GetError();
  // Every label may show digits and these signs whatever the language.
  std::string missing;
  for (char c : std::string("0123456789$x+%:-. ABCXYZabcxyz"))
    if (!TTF_GlyphIsProvided32(f, static_cast<unsigned char>(c))) missing += c;
  TTF_CloseFont(f);
  return missing.empty() ? "" : "lacks ASCII \"" + missing + "\"";
}

std::string checkJson(const std::string& rel) {
  rapidjson::Document d;
  d.Parse(langtexts::readFile(kRoot + "/" + rel).c_str());
  if (d.HasParseError() || !d.IsObject()) return "is not a JSON object";
  return "";
}

TEST_F(AssetTree, EveryNamedPathExistsAndLoads) {
  std::vector<std::string> paths = namedPaths();
  ASSERT_GT(paths.size(), 300u) << "the list of named paths did not load: " << TESSAVOR_ASSET_LIST;
  std::vector<std::string> failures;
  for (const std::string& rel : paths) {
    std::string problem;
    std::string ext = extension(rel);
    if (!fs::exists(kRoot + "/" + rel)) problem = "is missing";
    else if (ext == ".png" || ext == ".jpg") problem = checkPicture(rel);
    else if (ext == ".plist") problem = checkParticles(rel);
    else if (ext == ".wav") problem = checkSound(rel);
    else if (ext == ".ogg") problem = checkMusic(rel);
    else if (ext == ".ttf") problem = checkFont(rel);
    else if (ext == ".json") problem = checkJson(rel);
    else problem = "has a kind this test does not know";
    if (!problem.empty()) failures.push_back(rel + " " + problem);
  }
  std::string all;
  for (auto& f : failures) all += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " asset(s) fail:" << all;
}

TEST_F(AssetTree, OverlayPicturesHaveTransparentCorners) {
  // Buttons, blades, gems and faces are drawn over other things: a picture saved without its
  // transparent ground would show a box round it. Backdrops and stretched bands fill their frame.
  for (const std::string& rel : namedPaths()) {
    std::string ext = extension(rel);
    if (ext != ".png" || rel.rfind("img/bg/", 0) == 0 || rel == "img/load/bgB.png" ||
        rel == "img/icon/bgLine.png")
      continue;
    SDL_Surface* s = IMG_Load((kRoot + "/" + rel).c_str());
    if (!s) continue;  // reported by the test above
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr);
    const auto* px = static_cast<const uint32_t*>(rgba->pixels);
    int pitch = rgba->pitch / 4;
    // A corner pixel of an icon, a blade or a gem is background: transparent.
    uint32_t corner = px[0] >> 24, far = px[(rgba->h - 1) * pitch + rgba->w - 1] >> 24;
    EXPECT_TRUE(corner == 0 || far == 0) << rel << " has no transparent corner";
    SDL_FreeSurface(rgba);
  }
}

// The music loops: it lasts exactly its 20 bars (64 s of samples, no encoder padding left at the
// end), and the step from its last sample back to its first is no larger than the steps inside
// the piece, so the loop has no click. Decoded by the same library the game's mixer uses.
TEST_F(AssetTree, MusicLoopsWithoutASeam) {
  int channels = 0, rate = 0;
  const std::vector<float> s = decodeVorbis(kRoot + "/sound/Eternal-Love.ogg", channels, rate);
  ASSERT_EQ(channels, 2);
  ASSERT_EQ(rate, 44100);
  const size_t frames = s.size() / 2;
  EXPECT_EQ(frames, size_t{20 * 4 * 44100 * 4 / 5}) << "20 bars of 4 beats of 0.8 s";
  ASSERT_GT(frames, size_t{44100});
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.4f, 0.05f) << "the level the music was mixed at";
  for (int c = 0; c < 2; ++c) {
    std::vector<float> steps;
    for (size_t i = 1; i < frames; ++i)
      steps.push_back(std::fabs(s[2 * i + c] - s[2 * (i - 1) + c]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const float large = steps[steps.size() * 999 / 1000];
    const float seam = std::fabs(s[c] - s[2 * (frames - 1) + c]);
    EXPECT_LE(seam, large) << "channel " << c << ": the loop jumps " << seam;
  }
}

// How loud a sound is at its loudest: the RMS of its loudest window of `seconds`, in dBFS, over
// the mean of its channels.
double loudestDb(const std::vector<float>& interleaved, int channels, int rate, double seconds) {
  std::vector<float> mono(interleaved.size() / channels);
  for (size_t i = 0; i < mono.size(); ++i)
    for (int c = 0; c < channels; ++c) mono[i] += interleaved[i * channels + c] / channels;
  const size_t window = static_cast<size_t>(seconds * rate);
  double loudest = 0;
  for (size_t i = 0; i + window <= mono.size(); i += window / 4) {
    double e = 0;
    for (size_t j = i; j < i + window; ++j) e += double(mono[j]) * mono[j];
    loudest = std::max(loudest, e / window);
  }
  return loudest > 0 ? 10 * std::log10(loudest) : -200;
}

// Every sample of a 16-bit WAV file, interleaved, as floats; empty when it does not load.
std::vector<float> loadWav(const std::string& file, int& channels, int& rate) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  std::vector<float> out;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes)) return out;
  if (spec.format == AUDIO_S16LSB) {
    channels = spec.channels, rate = spec.freq;
    const auto* v = reinterpret_cast<const int16_t*>(buffer);
    for (Uint32 i = 0; i < bytes / 2; ++i) out.push_back(v[i] / 32768.0f);
  }
  SDL_FreeWAV(buffer);
  return out;
}

// A listen-check of the mix: the effects sound about as loud as one another (none stands out
// beside the others, however its peak was set), and each stands well above the music.
TEST_F(AssetTree, EffectsSoundAlikeInLoudnessAndAboveTheMusic) {
  int channels = 0, rate = 0;
  const std::vector<float> music = decodeVorbis(kRoot + "/sound/Eternal-Love.ogg", channels, rate);
  ASSERT_FALSE(music.empty());
  const double musicDb = loudestDb(music, channels, rate, 0.4);
  std::map<std::string, double> effects;
  for (const char* rel : {"sound/Pickup_Coin26.wav", "sound/hitMetal.wav", "sound/owww.wav",
                          "sound/level-completed.wav"}) {
    const std::vector<float> s = loadWav(kRoot + "/" + rel, channels, rate);
    ASSERT_FALSE(s.empty()) << rel;
    effects[rel] = loudestDb(s, channels, rate, 0.05);
  }
  double loudest = -200, quietest = 0;
  for (const auto& [rel, db] : effects)
    loudest = std::max(loudest, db), quietest = std::min(quietest, db);
  for (const auto& [rel, db] : effects) {
    EXPECT_GT(db, loudest - 4.0) << rel << " at " << db
                                 << " dB is lost beside the loudest effect at " << loudest;
    EXPECT_GT(db, musicDb + 6.0) << rel << " at " << db << " dB hardly stands above the music at "
                                 << musicDb;
  }
  EXPECT_LT(loudest, -6.0) << "an effect this loud clips in the mix with the music";
}

// The game's mixer opens the music as it plays it: Ogg, its whole length.
TEST_F(AssetTree, TheMixerPlaysTheMusic) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  Mix_Music* music = Mix_LoadMUS((kRoot + "/sound/Eternal-Love.ogg").c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
  EXPECT_NEAR(Mix_MusicDuration(music), 64.0, 0.01);
  EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
  SDL_Delay(50);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(AssetTree, EachFontHasEveryGlyphOfItsLanguageTexts) {
  for (const langtexts::LanguageFont& lang : langtexts::kLanguages) {
    SCOPED_TRACE(lang.json);
    std::vector<std::pair<std::string, std::string>> texts;
    ASSERT_TRUE(langtexts::readTexts(kRoot + "/language/" + lang.json, texts))
        << "language/" << lang.json << " is not a JSON object of texts";
    TTF_Font* f = TTF_OpenFont((kRoot + "/fonts/" + lang.font).c_str(), 24);
    ASSERT_NE(f, nullptr) << lang.font << ": " << TTF_GetError();
    std::map<uint32_t, std::string> missing;  // code point -> first key that uses it
    for (const auto& [key, text] : texts) {
      for (uint32_t cp : langtexts::codePoints(text)) {
        if (langtexts::needsNoGlyph(cp)) continue;
        if (!TTF_GlyphIsProvided32(f, cp) && !missing.count(cp)) missing[cp] = key;
      }
    }
    std::string list;
    for (auto& [cp, key] : missing) {
      char buf[48];
      std::snprintf(buf, sizeof buf, " U+%04X (%s)", cp, key.c_str());
      list += buf;
    }
    EXPECT_TRUE(missing.empty()) << lang.font << " lacks" << list;
    TTF_CloseFont(f);
  }
}

// --- determinism ---------------------------------------------------------------------------------

int runGenerator(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string exe = TESSAVOR_ASSETGEN;
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> treeBytes(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[fs::relative(e.path(), root).string()] = langtexts::readFile(e.path());
  return files;
}

TEST(AssetGenerator, SameBytesOnEveryRun) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  // Two families with text, gradients and both file kinds: badges (JPEG, shaped text) and the
  // interface icons (PNG).
  for (const char* family : {"badges", "icons"}) {
    SCOPED_TRACE(family);
    fs::path a = base / family / "a", b = base / family / "b";
    ASSERT_EQ(runGenerator({"--out", a.string(), "--only", family}), 0);
    ASSERT_EQ(runGenerator({"--out", b.string(), "--only", family}), 0);
    auto first = treeBytes(a), second = treeBytes(b);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    for (auto& [rel, bytes] : first) {
      auto it = second.find(rel);
      ASSERT_NE(it, second.end()) << rel << " made only once";
      EXPECT_TRUE(bytes == it->second) << rel << " differs between two runs";
      // And the build's own tree holds the very same file.
      EXPECT_TRUE(bytes == langtexts::readFile(kRoot + "/" + rel))
          << rel << " differs from the built tree";
    }
  }
}

TEST(AssetGenerator, WholeTreeRepeatsTheBuiltOne) {
  // Every family runs on its own thread: one full run must make the very bytes the build made,
  // whatever the order the threads finish in.
  testsupport::TempFolder outFolder;
  fs::path out = outFolder.path();
  ASSERT_EQ(runGenerator({"--out", out.string()}), 0);
  auto made = treeBytes(out);
  EXPECT_GT(made.size(), 300u);
  std::vector<std::string> differing;
  for (auto& [rel, bytes] : made)
    if (bytes != langtexts::readFile(kRoot + "/" + rel)) differing.push_back(rel);
  std::string list;
  for (size_t i = 0; i < differing.size() && i < 20; ++i) list += "\n  " + differing[i];
  EXPECT_TRUE(differing.empty()) << differing.size()
                                 << " file(s) differ from the built tree:" << list;
}

}  // namespace
