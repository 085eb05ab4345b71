// The game's sounds, synthesised: the looping koto music and four short effects.
// Everything is computed from fixed seeds in plain float/double arithmetic, so every run writes
// the same bytes. All at 44100 Hz: the effects as 16-bit PCM WAV (they play the moment they are
// asked for, with nothing to decode), the minute of music as Ogg Vorbis (a tenth of its WAV, for
// the download; it streams while it plays).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assetgen.h"

namespace assetgen {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
// The music's Vorbis quality: about 1 MB for its 64 s, and no audible loss on plucked strings.
constexpr float kMusicQuality = 0.4f;

// Small deterministic noise source (xorshift32), independent of the standard library.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  float uni() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float bi() { return uni() * 2.0f - 1.0f; }                                      // [-1, 1)
 private:
  uint32_t s_;
};

double midiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// A biquad band-pass (constant 0 dB peak gain); coefficients may be retuned per sample.
struct BandPass {
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void tune(double hz, double q) {
    double w = 2.0 * kPi * hz / kRate;
    double alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(w) / a0;
    a2 = (1.0 - alpha) / a0;
  }
  double run(double x) {
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// One-pole high-pass that removes DC from a voice.
struct DcBlock {
  double x1 = 0, y1 = 0;
  double run(double x) {
    double y = x - x1 + 0.995 * y1;
    x1 = x;
    y1 = y;
    return y;
  }
};

// --- WAV output -------------------------------------------------------------------------------

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xff));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
void putTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Interleaved samples in [-1, 1] to a 16-bit PCM WAV file image.
std::vector<uint8_t> wavBytes(const std::vector<float>& interleaved, int channels) {
  uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, static_cast<uint32_t>(channels));
  put32(b, kRate);
  put32(b, static_cast<uint32_t>(kRate * channels * 2));
  put16(b, static_cast<uint32_t>(channels * 2));
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (float s : interleaved) {
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(b, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  return b;
}

// Scales so that the largest magnitude is exactly `peak`.
void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  float g = peak / m;
  for (float& v : s) v *= g;
}

// The effects are levelled by how loud they sound, not by their peaks: a bright square-wave
// blip normalised to the peak of a hammer's transient would stand far above it. The loudest
// 50 ms of each comes to kEffectLoudness (RMS, dBFS), unless its peak would pass kEffectPeak.
constexpr double kEffectLoudness = -12.0;
constexpr float kEffectPeak = 0.89f;

void levelEffect(std::vector<float>& s) {
  const size_t window = static_cast<size_t>(0.05 * kRate), step = window / 4;
  double loudest = 0;
  for (size_t i = 0; i + window <= s.size(); i += step) {
    double e = 0;
    for (size_t j = i; j < i + window; ++j) e += double(s[j]) * s[j];
    loudest = std::max(loudest, e / window);
  }
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (loudest <= 0 || peak <= 0) return;
  const double wanted = std::pow(10.0, kEffectLoudness / 20) / std::sqrt(loudest);
  const float g = static_cast<float>(std::min(wanted, double(kEffectPeak / peak)));
  for (float& v : s) v *= g;
}

void save(AssetOut& out, const std::string& rel, const std::vector<float>& s, int channels) {
  if (!out.saveBytes(rel, wavBytes(s, channels)))
    std::fprintf(stderr, "assetgen: cannot write %s\n", rel.c_str());
}

// --- Ogg Vorbis output ------------------------------------------------------------------------

void appendPage(std::vector<uint8_t>& b, const ogg_page& page) {
  b.insert(b.end(), page.header, page.header + page.header_len);
  b.insert(b.end(), page.body, page.body + page.body_len);
}

// Interleaved samples in [-1, 1] to an Ogg Vorbis file image (variable bit rate at `quality`,
// -0.1 to 1; 0.4 is about 128 kbit/s for stereo). The stream's serial number is fixed, so the same
// samples give the same bytes. The last page's granule position is the exact sample count, so a
// player loops the piece without a gap or a tail of silence. Empty on failure.
std::vector<uint8_t> oggVorbisBytes(const std::vector<float>& interleaved, int channels,
                                    float quality, const char* title) {
  std::vector<uint8_t> b;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return b;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", title);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x7e55a4);

  ogg_packet header, comments, books;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &books);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &books);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0)
    appendPage(b, page);  // the audio starts on a page of its own

  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  const size_t chunk = 4096;
  for (size_t at = 0;;) {
    const size_t n = std::min(chunk, frames - at);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buf[c][i] =
              interleaved[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      at += n;
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0: the end of the stream
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) appendPage(b, page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) appendPage(b, page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return b;
}

// --- Music ------------------------------------------------------------------------------------

// A koto-like plucked string: Karplus-Strong with a bright pick excitation near the bridge and a
// first-order all-pass for exact tuning. Added into `bus` from `start` (may run past the end of
// the loop: the caller folds the tail back into the head).
void pluck(std::vector<float>& bus, long start, double hz, float gain, double t60, Noise& rng) {
  double total = static_cast<double>(kRate) / hz;  // loop delay in samples
  int n = static_cast<int>(std::floor(total - 0.5 - 0.1));
  double frac = total - 0.5 - n;  // left for the all-pass, in [0.1, 1.1)
  double ap = (1.0 - frac) / (1.0 + frac);
  double loopGain = std::pow(10.0, -3.0 * (total / kRate) / t60);
  std::vector<double> line(static_cast<size_t>(n));
  // Pick excitation: noise, softened by a one-pole low-pass, then combed at 1/7 of the string to
  // take out the partials a pluck near the bridge does not excite.
  double lp = 0;
  std::vector<double> exc(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    lp += 0.55 * (rng.bi() - lp);
    exc[static_cast<size_t>(i)] = lp;
  }
  int comb = std::max(1, n / 7);
  for (int i = 0; i < n; ++i)
    line[static_cast<size_t>(i)] = exc[static_cast<size_t>(i)] -
                                   0.8 * exc[static_cast<size_t>((i + n - comb) % n)];
  double prev = 0, apX1 = 0, apY1 = 0;
  DcBlock dc;
  long len = static_cast<long>(std::min(t60 * 1.6, 7.0) * kRate);
  long fadeFrom = len - kRate / 2;
  int idx = 0;
  for (long t = 0; t < len; ++t) {
    double s = line[static_cast<size_t>(idx)];
    double avg = 0.5 * (s + prev);
    prev = s;
    double y = ap * avg + apX1 - ap * apY1;  // all-pass fractional delay
    apX1 = avg;
    apY1 = y;
    line[static_cast<size_t>(idx)] = y * loopGain;
    idx = (idx + 1) % n;
    double env = t < 24 ? t / 24.0 : 1.0;  // no click on the attack
    if (t > fadeFrom) env *= static_cast<double>(len - t) / static_cast<double>(len - fadeFrom);
    long at = start + t;
    if (at >= 0 && at < static_cast<long>(bus.size()))
      bus[static_cast<size_t>(at)] += static_cast<float>(dc.run(s) * env * gain);
  }
}

// A breathy bamboo-flute tone: a sine with a little second and third harmonic, a slow swelling
// attack with breath noise, delayed vibrato and a soft release.
void flute(std::vector<float>& bus, long start, double hz, double seconds, float gain, Noise& rng) {
  long len = static_cast<long>((seconds + 0.8) * kRate);
  long hold = static_cast<long>(seconds * kRate);
  BandPass breath;
  breath.tune(hz * 2.0, 3.0);
  double phase = 0;
  for (long t = 0; t < len; ++t) {
    double sec = static_cast<double>(t) / kRate;
    double env;
    if (sec < 0.35) env = std::sin(0.5 * kPi * sec / 0.35);
    else if (t < hold) env = 1.0 - 0.15 * (sec - 0.35) / std::max(0.1, seconds);
    else
      env = (1.0 - 0.15) *
            std::cos(0.5 * kPi * static_cast<double>(t - hold) / static_cast<double>(len - hold));
    env = std::max(0.0, env);
    double vib = sec > 0.5
                     ? 0.006 * std::min(1.0, (sec - 0.5) / 0.6) * std::sin(2.0 * kPi * 5.0 * sec)
                     : 0.0;
    phase += 2.0 * kPi * hz * (1.0 + vib) / kRate;
    double tone = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
    double air = breath.run(rng.bi()) * (sec < 0.3 ? 2.2 : 0.9);
    long at = start + t;
    if (at >= 0 && at < static_cast<long>(bus.size()))
      bus[static_cast<size_t>(at)] += static_cast<float>((tone * 0.8 + air) * env * gain);
  }
}

// Buses start kLead samples before the loop, so a note played a little early on the first beat
// is not cut.
constexpr long kLead = kRate;

// Folds a bus onto one loop: what rings past the end continues at the start, and what starts
// before the first beat sounds at the end.
std::vector<float> fold(const std::vector<float>& bus, size_t loopLen) {
  std::vector<float> loop(loopLen, 0.0f);
  long n = static_cast<long>(loopLen);
  for (size_t i = 0; i < bus.size(); ++i)
    loop[static_cast<size_t>(((static_cast<long>(i) - kLead) % n + n) % n)] += bus[i];
  return loop;
}

// Runs a stateful filter over a loop twice and keeps the second pass: the filter then starts in
// the state the end of the loop leaves it in, so its ringing wraps around the seam too.
template <class F>
void runCircular(std::vector<float>& loop, F&& filter) {
  for (float v : loop) filter(v);
  for (float& v : loop) v = filter(v);
}

// The koto's wooden body: a dry path plus three soft resonances.
struct Body {
  BandPass r[3];
  Body() {
    r[0].tune(190.0, 4.0);
    r[1].tune(430.0, 5.0);
    r[2].tune(1150.0, 3.0);
  }
  float operator()(float x) {
    double y = x + 0.9 * r[0].run(x) + 0.6 * r[1].run(x) + 0.3 * r[2].run(x);
    return static_cast<float>(y);
  }
};

// A small hall: four damped comb filters in parallel, then two all-passes.
class Reverb {
 public:
  explicit Reverb(int spread) {
    const int combs[4] = {1557, 1617, 1491, 1422};
    const int aps[2] = {556, 441};
    for (int i = 0; i < 4; ++i) comb_[i].assign(static_cast<size_t>(combs[i] + spread), 0.0f);
    for (int i = 0; i < 2; ++i) ap_[i].assign(static_cast<size_t>(aps[i] + spread / 2), 0.0f);
  }
  float operator()(float x) {
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
      auto& b = comb_[i];
      float y = b[ci_[i]];
      damp_[i] = y * 0.75f + damp_[i] * 0.25f;
      b[ci_[i]] = x + damp_[i] * 0.84f;
      ci_[i] = (ci_[i] + 1) % b.size();
      sum += y;
    }
    float y = sum * 0.25f;
    for (int i = 0; i < 2; ++i) {
      auto& b = ap_[i];
      float d = b[ai_[i]];
      float o = -y + d;
      b[ai_[i]] = y + d * 0.5f;
      ai_[i] = (ai_[i] + 1) % b.size();
      y = o;
    }
    return y;
  }

 private:
  std::vector<float> comb_[4], ap_[2];
  size_t ci_[4] = {0, 0, 0, 0}, ai_[2] = {0, 0};
  float damp_[4] = {0, 0, 0, 0};
};

struct Note {
  double beat;  // from the start of the piece
  int midi;
  double beats;
  float vel;
};

// "Eternal Love": 20 bars of 4/4 at 75 beats a minute (64 s) in the miyako-bushi scale on D
// (D Eb G A Bb): a koto melody over koto arpeggios, a bamboo flute in the middle section.
void writeMusic(AssetOut& out) {
  const double beatSec = 0.8;
  const int bars = 20;
  const size_t loopLen = static_cast<size_t>(bars * 4 * beatSec * kRate);
  const size_t busLen = kLead + loopLen + 9 * kRate;  // room for the last notes' tails
  Noise rng(0x7e55a4u);

  // Melody: {bar, beat in bar, midi, length in beats, velocity}.
  struct M {
    int bar;
    double beat;
    int midi;
    double len;
    float vel;
  };
  const M melody[] = {
      {2, 0, 69, 1, .8f},     {2, 1, 70, .5, .6f},     {2, 1.5, 69, .5, .6f},
      {2, 2, 67, 1, .7f},     {2, 3, 63, 1, .65f},     {3, 0, 62, 3, .8f},
      {4, 0, 62, .5, .6f},    {4, .5, 63, .5, .6f},    {4, 1, 67, 1, .7f},
      {4, 2, 69, 1, .7f},     {4, 3, 74, 1, .8f},      {5, 0, 70, 1.5, .75f},
      {5, 1.5, 69, .5, .6f},  {5, 2, 67, 2, .7f},      {6, 0, 69, 1, .75f},
      {6, 1, 67, .5, .6f},    {6, 1.5, 63, .5, .6f},   {6, 2, 62, 1, .7f},
      {6, 3, 63, 1, .6f},     {7, 0, 62, 4, .8f},      {8, 0, 74, 1.5, .85f},
      {8, 1.5, 75, .5, .65f}, {8, 2, 74, 1, .75f},     {8, 3, 70, 1, .7f},
      {9, 0, 69, 1, .75f},    {9, 1, 70, 1, .7f},      {9, 2, 74, 2, .8f},
      {10, 0, 79, 1.5, .85f}, {10, 1.5, 75, .5, .65f}, {10, 2, 74, 1, .75f},
      {10, 3, 70, 1, .7f},    {11, 0, 69, 3, .8f},     {11, 3, 67, 1, .6f},
      {12, 0, 69, .5, .65f},  {12, .5, 70, .5, .6f},   {12, 1, 69, 1, .7f},
      {12, 2, 67, 1, .7f},    {12, 3, 63, 1, .6f},     {13, 0, 62, 2, .75f},
      {13, 2, 57, 1, .6f},    {13, 3, 58, 1, .6f},     {14, 0, 62, 1, .7f},
      {14, 1, 63, 1, .65f},   {14, 2, 67, .5, .6f},    {14, 2.5, 69, .5, .6f},
      {14, 3, 70, 1, .7f},    {15, 0, 69, 4, .8f},     {16, 0, 69, 1, .75f},
      {16, 1, 70, .5, .6f},   {16, 1.5, 69, .5, .6f},  {16, 2, 67, 1, .7f},
      {16, 3, 63, 1, .6f},    {17, 0, 62, 4, .8f},     {18, 0, 74, 2, .55f},
      {18, 2, 69, 2, .5f},    {19, 0, 67, 2, .45f},    {19, 2, 62, 2, .45f},
  };
  // Arpeggio chord per bar: low, middle, high.
  struct Chord {
    int lo, mid, hi;
  };
  const Chord D{38, 45, 50}, Bb{46, 50, 58}, G{43, 50, 55}, Eb{39, 46, 51}, A{45, 50, 57};
  const Chord chords[bars] = {D, D, D, D, D, Bb, G, D, Bb, G, Eb, A, D, D, G, A, D, D, D, D};
  // Flute: {bar, beat, midi, beats}.
  struct F {
    int bar;
    double beat;
    int midi;
    double len;
  };
  const F fluteLine[] = {{8, 0, 62, 7.5},  {10, 0, 63, 3.5}, {11, 0, 62, 3.5},
                         {12, 0, 57, 7.5}, {14, 0, 55, 3.5}, {15, 0, 57, 3.5}};

  auto at = [&](double beat) {
    // Played by hand: up to 12 ms early or late.
    return kLead + static_cast<long>((beat * beatSec + rng.bi() * 0.012) * kRate);
  };
  std::vector<float> melodyBus(busLen, 0.0f), accBus(busLen, 0.0f), fluteBus(busLen, 0.0f);
  for (const M& m : melody) {
    double beat = m.bar * 4 + m.beat;
    float vel = m.vel * (0.9f + 0.2f * rng.uni());
    // Long notes get a soft grace note from the scale step above, as a koto player would.
    if (m.len >= 2) {
      int grace = m.midi + (m.midi % 12 == 2 || m.midi % 12 == 7 ? 1 : 2);
      pluck(melodyBus, at(beat) - kRate / 14, midiHz(grace), vel * 0.35f, 1.2, rng);
    }
    pluck(melodyBus, at(beat), midiHz(m.midi), vel, 2.6 + 0.4 * m.len, rng);
  }
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = chords[bar];
    double b = bar * 4;
    pluck(accBus, at(b), midiHz(c.lo), 0.55f, 4.0, rng);
    pluck(accBus, at(b + 1), midiHz(c.mid), 0.32f, 3.0, rng);
    pluck(accBus, at(b + 2), midiHz(c.hi), 0.36f, 3.0, rng);
    pluck(accBus, at(b + 3), midiHz(c.mid), 0.28f, 3.0, rng);
    if (bar % 4 == 3) pluck(accBus, at(b + 3.5), midiHz(c.hi + 12), 0.22f, 2.0, rng);
  }
  for (const F& f : fluteLine)
    flute(fluteBus, at(f.bar * 4 + f.beat), midiHz(f.midi), f.len * beatSec, 0.22f, rng);

  std::vector<float> mel = fold(melodyBus, loopLen), acc = fold(accBus, loopLen),
                     fl = fold(fluteBus, loopLen);
  runCircular(mel, Body());
  runCircular(acc, Body());
  // Stereo: accompaniment a little left, melody a little right, flute in the middle.
  std::vector<float> left(loopLen), right(loopLen);
  for (size_t i = 0; i < loopLen; ++i) {
    left[i] = 0.58f * acc[i] + 0.42f * mel[i] + 0.5f * fl[i];
    right[i] = 0.42f * acc[i] + 0.58f * mel[i] + 0.5f * fl[i];
  }
  std::vector<float> wetL = left, wetR = right;
  runCircular(wetL, Reverb(0));
  runCircular(wetR, Reverb(23));
  std::vector<float> st(loopLen * 2);
  for (size_t i = 0; i < loopLen; ++i) {
    st[2 * i] = left[i] + 0.35f * wetL[i];
    st[2 * i + 1] = right[i] + 0.35f * wetR[i];
  }
  normalise(st, 0.4f);  // about -8 dBFS peak: the music sits under the effects
  const char* rel = "sound/Eternal-Love.ogg";
  std::vector<uint8_t> ogg = oggVorbisBytes(st, 2, kMusicQuality, "Eternal Love");
  if (ogg.empty() || !out.saveBytes(rel, ogg))
    std::fprintf(stderr, "assetgen: cannot write %s\n", rel);
}

// --- Effects ----------------------------------------------------------------------------------

// Short raised-cosine fade over the last `ms` so an effect never ends on a step.
void fadeOut(std::vector<float>& s, double ms) {
  size_t n = std::min(s.size(), static_cast<size_t>(ms * 0.001 * kRate));
  for (size_t i = 0; i < n; ++i)
    s[s.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / n));
}

// Coin pickup: two quick bright tones a fourth apart, soft square waves (odd harmonics only).
void writeCoin(AssetOut& out) {
  const double len = 0.42;
  std::vector<float> s(static_cast<size_t>(len * kRate));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = t < 0.075 ? 987.77 : 1318.51;  // B5 then E6
    phase += 2 * kPi * hz / kRate;
    double sq = 0;
    for (int k = 1; k <= 9; k += 2) sq += std::sin(k * phase) / k;
    double env = t < 0.003 ? t / 0.003 : (t < 0.075 ? 1.0 : std::exp(-(t - 0.075) * 9.0));
    s[i] = static_cast<float>(sq * env);
  }
  fadeOut(s, 15);
  levelEffect(s);
  save(out, "sound/Pickup_Coin26.wav", s, 1);
}

// Hammer on hot steel: inharmonic ringing partials (a struck bar's modes), a short noisy impact,
// a dull thump and a faint hiss of steam.
void writeHitMetal(AssetOut& out) {
  const double len = 1.3;
  std::vector<float> s(static_cast<size_t>(len * kRate));
  struct Partial {
    double ratio, amp, decay;
  };
  const Partial parts[] = {{1.0, 1.0, 4.5},     {2.756, 0.7, 6.0},   {5.404, 0.5, 9.0},
                           {8.933, 0.35, 13.0}, {13.34, 0.22, 18.0}, {3.92, 0.25, 7.5},
                           {7.1, 0.15, 11.0}};
  const double f0 = 612.0;
  Noise rng(0x4a11e7u);
  BandPass clank, steam;
  clank.tune(3200.0, 1.2);
  steam.tune(6500.0, 0.8);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double ring = 0;
    for (const Partial& p : parts)
      ring += p.amp * std::exp(-t * p.decay) * std::sin(2 * kPi * f0 * p.ratio * t);
    double impact = clank.run(rng.bi()) * std::exp(-t * 90.0) * 3.0;
    double thump = std::sin(2 * kPi * 95.0 * t) * std::exp(-t * 30.0) * 0.8;
    double hiss = steam.run(rng.bi()) * 0.12 * std::exp(-t * 3.5) * std::min(1.0, t / 0.05);
    double attack = std::min(1.0, t / 0.0008);
    s[i] = static_cast<float>((ring * 0.55 + impact + thump + hiss) * attack);
  }
  fadeOut(s, 40);
  levelEffect(s);
  save(out, "sound/hitMetal.wav", s, 1);
}

// A short hurt cry, "ow": a glottal pulse train through three formant resonators gliding from an
// open "ah" to a rounded "oo", with the pitch jumping up and falling away.
void writeOww(AssetOut& out) {
  const double len = 0.62;
  std::vector<float> s(static_cast<size_t>(len * kRate));
  Noise rng(0x0ff0u);
  BandPass f1, f2, f3;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double u = t / len;
    // Pitch: a quick rise to the yelp, then a fall.
    double pitch = u < 0.15 ? 300.0 + 140.0 * (u / 0.15)
                            : 440.0 - 190.0 * std::pow((u - 0.15) / 0.85, 1.2);
    pitch *= 1.0 + 0.01 * std::sin(2 * kPi * 7.0 * t) + 0.004 * rng.bi();
    phase += pitch / kRate;
    if (phase >= 1.0) phase -= 1.0;
    // Glottal pulse: a smooth opening and a sharp closing (Rosenberg shape).
    double g = phase < 0.6 ? 0.5 * (1 - std::cos(kPi * phase / 0.6))
                           : std::cos(0.5 * kPi * (phase - 0.6) / 0.4);
    double source = g - 0.45 + 0.05 * rng.bi();
    double k = std::clamp((u - 0.1) / 0.6, 0.0, 1.0);
    k = k * k * (3 - 2 * k);
    f1.tune(760.0 + (320.0 - 760.0) * k, 6.0);
    f2.tune(1250.0 + (800.0 - 1250.0) * k, 9.0);
    f3.tune(2600.0 + (2300.0 - 2600.0) * k, 12.0);
    s[i] = static_cast<float>(f1.run(source) * 1.0 + f2.run(source) * 0.6 + f3.run(source) * 0.25);
  }
  // The resonators' gain swings as the formants glide past the harmonics; level the voice with
  // its own short-time loudness, then give it the shape of a cry: loud at once, dying away.
  const size_t block = 441;  // 10 ms
  std::vector<double> rms(s.size() / block + 2, 0.0);
  for (size_t i = 0; i < s.size(); ++i) rms[i / block] += double(s[i]) * s[i];
  for (double& r : rms) r = std::sqrt(r / block) + 1e-4;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate, u = t / len;
    double pos = static_cast<double>(i) / block - 0.5;  // between block centres
    size_t k = static_cast<size_t>(std::max(0.0, pos));
    double f = std::clamp(pos - k, 0.0, 1.0);
    double level = rms[k] * (1 - f) + rms[std::min(k + 1, rms.size() - 1)] * f;
    double shape = t < 0.02 ? t / 0.02 : std::exp(-std::max(0.0, t - 0.08) * 2.2);
    if (u > 0.75) shape *= std::cos(0.5 * kPi * (u - 0.75) / 0.25);
    s[i] = static_cast<float>(s[i] / level * shape);
  }
  fadeOut(s, 10);
  levelEffect(s);
  save(out, "sound/owww.wav", s, 1);
}

// A short brass fanfare: a rising G-C-E-G figure, then a held C major chord that brightens.
void writeFanfare(AssetOut& out) {
  const double len = 1.9;
  std::vector<float> s(static_cast<size_t>(len * kRate), 0.0f);
  struct N {
    double start, dur;
    double midi;
    float amp;
  };
  const N notes[] = {{0.00, 0.14, 67, .8f}, {0.15, 0.14, 72, .8f}, {0.30, 0.14, 76, .85f},
                     {0.45, 1.30, 79, .9f}, {0.45, 1.30, 76, .6f}, {0.45, 1.30, 72, .6f},
                     {0.45, 1.30, 60, .5f}};
  for (const N& n : notes) {
    double hz = midiHz(n.midi);
    size_t from = static_cast<size_t>(n.start * kRate);
    size_t count = static_cast<size_t>((n.dur + 0.12) * kRate);
    for (size_t i = 0; i < count && from + i < s.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      // Brightness opens on the attack, as a brass player's lips do.
      double bright = std::min(1.0, t / 0.05) * (0.55 + 0.45 * std::exp(-t * 2.0));
      double tone = 0;
      for (int h = 1; h <= 10; ++h) {
        double ha = std::pow(bright, 0.6 * (h - 1)) / h;
        tone += ha * std::sin(2 * kPi * hz * h * t * (1.0 + 0.002 * std::sin(2 * kPi * 5.5 * t)));
      }
      double env = t < 0.02 ? t / 0.02 : 1.0;
      if (t > n.dur) env *= std::max(0.0, 1.0 - (t - n.dur) / 0.12);
      s[from + i] += static_cast<float>(tone * env * n.amp);
    }
  }
  fadeOut(s, 30);
  levelEffect(s);
  save(out, "sound/level-completed.wav", s, 1);
}

}  // namespace

void writeSounds(AssetOut& out) {
  writeMusic(out);
  writeCoin(out);
  writeHitMetal(out);
  writeOww(out);
  writeFanfare(out);
}

}  // namespace assetgen
