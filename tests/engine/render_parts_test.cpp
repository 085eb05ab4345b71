// The renderer's pure parts: the changed region, the comparison of two taken-down frames, the
// shelf packer of the text pages and the atlas index.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/log.h"
#include "engine/render/atlas_index.h"
#include "engine/render/dirty_region.h"
#include "engine/render/recorded_frame.h"
#include "engine/render/shelf_packer.h"

using namespace eng;

namespace {

// Boxes are half-open: {0, 0, 10, 10} holds x 0 to 9, and x = 10 is already outside. With no boxes
// the answer is false.
bool covers(const std::vector<PixelBox>& boxes, int x, int y) {
  for (const PixelBox& b : boxes)
    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
  return false;
}

TEST(DirtyRegionTest, KeepsFarBoxesApartMergesNearOnesAndNeverLosesAPixel) {
  struct Case {
    const char* what;
    std::vector<PixelBox> added;
    size_t boxes;
  };
  // The joining cases go from easy to hard. In "near ones join" the boxes end at x = 10 and start
  // at x = 14, so they are expected as one across a gap of 4 pixels. In "a bridge joins three" the
  // first two stay apart until x 5 to 105 overlaps both, so one add has to merge boxes already
  // held.
  const Case cases[] = {
      {"nothing", {}, 0},
      {"an empty box is nothing", {{5, 5, 5, 9}}, 0},
      {"two far corners stay two", {{0, 0, 10, 10}, {900, 600, 910, 610}}, 2},
      {"overlapping become one", {{0, 0, 10, 10}, {5, 5, 20, 20}}, 1},
      {"a box inside another adds nothing", {{0, 0, 100, 100}, {10, 10, 20, 20}}, 1},
      {"near ones join", {{0, 0, 10, 10}, {14, 0, 20, 10}}, 1},
      {"a bridge joins three", {{0, 0, 10, 10}, {100, 0, 110, 10}, {5, 0, 105, 10}}, 1},
  };
  // Both checks are needed: the count shows what was joined, and the pixel loop catches a join
  // that dropped part of a box. The empty box has x0 = x1 = 5, so the loop tests nothing for it
  // and only the count of 0 speaks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirtyRegion r(6, 8);
    for (const PixelBox& b : c.added) r.add(b);
    EXPECT_EQ(r.boxes().size(), c.boxes);
    for (const PixelBox& b : c.added)
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) ASSERT_TRUE(covers(r.boxes(), x, y)) << x << "," << y;
  }
  // Many scattered boxes: never more than the most kept, every pixel still covered.
  std::mt19937 rng(3);
  DirtyRegion r(4, 2);
  std::vector<PixelBox> all;
  for (int i = 0; i < 40; ++i) {
    // The remainder is taken while the output is still unsigned; converting to int first could
    // give negative positions. Sides come out 1 to 30 pixels long, so no box here is empty.
    int x = int(rng() % 900), y = int(rng() % 600);
    all.push_back({x, y, x + 1 + int(rng() % 30), y + 1 + int(rng() % 30)});
    r.add(all.back());
  }
  EXPECT_LE(r.boxes().size(), 4u);
  for (const PixelBox& b : all)
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) ASSERT_TRUE(covers(r.boxes(), x, y));
}

// A quad of two triangles over the pixel rectangle, flat colour.
std::vector<SDL_Vertex> quadAt(float x, float y, float w, float h, uint8_t red = 255) {
  SDL_Color c{red, 0, 0, 255};
  SDL_Vertex a{{x, y}, c, {0, 0}}, b{{x + w, y}, c, {1, 0}}, d{{x, y + h}, c, {0, 1}},
      e{{x + w, y + h}, c, {1, 1}};
  return {a, b, e, a, e, d};
}

// The defaults let a case name only what it needs: {0, 0, 960, 640, 10} has red 10 and texture 1,
// while {500, 300, 40, 40, 200, 2} sets both.
struct Sprite {
  float x, y, w, h;
  uint8_t red = 255;
  uint64_t texture = 1;
};

// Records one draw per sprite in list order, all under the same clip. The texture number goes into
// both the draw state and the second argument of add, so the two agree.
RecordedFrame frameOf(const std::vector<Sprite>& sprites, PixelBox clip = {0, 0, 960, 640}) {
  RecordedFrame f;
  f.reset(960, 640, {0, 0, 0});
  for (const Sprite& s : sprites) {
    DrawState st;
    st.textureId = s.texture;
    st.clip = clip;
    auto q = quadAt(s.x, s.y, s.w, s.h, s.red);
    f.add(st, s.texture, q.data(), int(q.size()));
  }
  return f;
}

TEST(RecordedFrameTest, TheChangedPixelsCoverEveryDifferenceAndNothingFarFromIt) {
  const std::vector<Sprite> scene = {{0, 0, 960, 640, 10},
                                     {100, 100, 50, 50},
                                     {500, 300, 40, 40, 200, 2},
                                     {800, 500, 20, 20}};
  struct Case {
    const char* what;
    std::vector<Sprite> now;
    std::vector<PixelBox> mustCover;  // pixels that may differ
    std::vector<PixelBox> mustLeave;  // pixels that cannot
  };
  auto with = [&](size_t i, Sprite s) {
    auto v = scene;
    v[i] = s;
    return v;
  };
  auto without = [&](size_t i) {
    auto v = scene;
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    return v;
  };
  // Inserting at index 2 moves the last two sprites one place down the list. They lie at y 300 to
  // 340 and 500 to 520, inside the area "a sprite comes" must leave alone, so comparing draws by
  // list position alone would fail that case.
  auto plus = [&](Sprite s) {
    auto v = scene;
    v.insert(v.begin() + 2, s);
    return v;
  };
  // A move has to cover the old and the new place: x 100 to 150 and 120 to 170 give the box from
  // 100 to 170.
  const Case cases[] = {
      {"the same frame", scene, {}, {{0, 0, 960, 640}}},
      {"a sprite moves", with(1, {120, 100, 50, 50}), {{100, 100, 170, 150}}, {{400, 0, 960, 640}}},
      {"a tint changes",
       with(3, {800, 500, 20, 20, 7}),
       {{800, 500, 820, 520}},
       {{0, 0, 700, 640}}},
      {"another texture",
       with(2, {500, 300, 40, 40, 200, 9}),
       {{500, 300, 540, 340}},
       {{0, 0, 400, 640}}},
      {"a sprite goes", without(2), {{500, 300, 540, 340}}, {{0, 0, 400, 640}}},
      {"a sprite comes", plus({300, 50, 10, 10}), {{300, 50, 310, 60}}, {{0, 200, 960, 640}}},
  };
  const RecordedFrame before = frameOf(scene);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirtyRegion changed;
    ASSERT_TRUE(changedPixels(before, frameOf(c.now), changed));
    for (const PixelBox& b : c.mustCover)
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
          ASSERT_TRUE(covers(changed.boxes(), x, y)) << x << "," << y;
    // These areas keep some distance from the change, so the region may be somewhat larger than
    // the difference. For the same frame the area is the whole output, so no box with pixels on it
    // may come back.
    for (const PixelBox& b : c.mustLeave)
      for (const PixelBox& d : changed.boxes()) EXPECT_TRUE(intersect(b, d).empty());
  }
  // Another size or clear colour cannot be compared.
  RecordedFrame other;
  // The first reset keeps the black clear colour and changes the size; the second restores the
  // size and changes the colour, so each refusal has its own cause.
  other.reset(1280, 720, {0, 0, 0});
  DirtyRegion changed;
  EXPECT_FALSE(changedPixels(before, other, changed));
  other.reset(960, 640, {1, 2, 3});
  EXPECT_FALSE(changedPixels(before, other, changed));
  // A clip narrowed over a sprite changes the pixels it no longer lets through.
  DirtyRegion clipped;
  // Both frames hold the same vertices and differ only in the clip. The pixel (510, 310) belongs
  // to the sprite at x 500 to 540, which a clip ending at x = 480 cuts off.
  ASSERT_TRUE(changedPixels(frameOf(scene), frameOf(scene, {0, 0, 480, 640}), clipped));
  EXPECT_TRUE(covers(clipped.boxes(), 510, 310));
}

// The list of places handed out is the test's own record, against which each new place is
// compared. Sizes and frees draw on one generator, so a packer that accepts a different number of
// boxes also changes the sizes asked for later.
TEST(ShelfPackerTest, PlacesNeverOverlapAndFreedPlacesAreFoundAgain) {
  ShelfPacker p(256, 256);
  std::mt19937 rng(5);
  std::vector<PixelBox> taken;
  auto overlaps = [&](const PixelBox& b) {
    for (const PixelBox& t : taken)
      if (!intersect(t, b).empty()) return true;
    return false;
  };
  // Fill, free at random, fill again: every place inside the page and apart from the others.
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 20; ++i) {
      int w = 4 + int(rng() % 60), h = 8 + int(rng() % 24);
      auto box = p.allocate(w, h);
      // A full page is an expected answer here, not a failure; the round goes on with other sizes.
      if (!box) continue;
      EXPECT_EQ(box->x1 - box->x0, w);
      EXPECT_EQ(box->y1 - box->y0, h);
      EXPECT_TRUE(box->x0 >= 0 && box->y0 >= 0 && box->x1 <= 256 && box->y1 <= 256);
      ASSERT_FALSE(overlaps(*box));
      taken.push_back(*box);
    }
    // The index moves on only when nothing was erased, because erase shifts the next place into
    // the current slot. The place is released first, while its entry still exists.
    for (size_t i = 0; i < taken.size();)
      if (rng() % 2) {
        p.release(taken[i]);
        taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
  }
  for (const PixelBox& t : taken) p.release(t);
  EXPECT_TRUE(p.empty());
  // Given back whole: the full page fits again.
  EXPECT_TRUE(p.allocate(256, 256).has_value());
  EXPECT_FALSE(p.allocate(1, 1).has_value());
  EXPECT_FALSE(ShelfPacker(64, 64).allocate(65, 10).has_value());
}

// Fields are separated by tabs, which is why a path may contain a space, and a picture belongs to
// the page line last read. Position and size become corners: 2, 2, 10, 20 gives the box {2, 2, 12,
// 22}. One line also ends in a carriage return, which must not spoil its last number.
TEST(AtlasIndexTest, ReadsPagesAndRegionsAndSkipsBadLines) {
  std::vector<std::string> logged;
  setLogSink(
      [&](LogLevel, const std::string&, const std::string& line) { logged.push_back(line); });
  AtlasIndex index;
  index.parse(
      "# pictures\n"
      "page atlas/a.png\n"
      "img/one.png\t2\t2\t10\t20\n"
      "img/with space.png\t20\t2\t5\t5\r\n"
      "img/bad.png\t1\t2\n"
      "img/neg.png\t-1\t2\t3\t4\n"
      "page atlas/b.png\n"
      "img/two.png\t0\t0\t8\t8\n");
  // The sink writes to a local vector, so it is taken off before the first ASSERT, which could
  // leave the test early and let later log lines reach a dead vector.
  setLogSink(nullptr);
  ASSERT_NE(index.find("img/one.png"), nullptr);
  EXPECT_EQ(index.find("img/one.png")->page, "atlas/a.png");
  EXPECT_EQ(index.find("img/one.png")->box, (PixelBox{2, 2, 12, 22}));
  ASSERT_NE(index.find("img/with space.png"), nullptr);
  EXPECT_EQ(index.find("img/two.png")->page, "atlas/b.png");
  EXPECT_EQ(index.find("img/bad.png"), nullptr);
  EXPECT_EQ(index.find("img/neg.png"), nullptr);
  // Three are kept: one.png, the name with a space and two.png. The line with two numbers missing
  // and the one with a negative x are dropped and share a single log line.
  EXPECT_EQ(index.size(), 3u);
  EXPECT_EQ(logged.size(), 1u) << "one line for the bad ones";
}

}  // namespace
