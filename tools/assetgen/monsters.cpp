// Monsters: slime bodies (img/mons/slime/s1-17.png, light so the game's tint colours them),
// faces (img/mons/face/f1-24.png, sitting on a body at 0.65 of its width, centred) and pairs of
// wings (img/mons/wing/w1-5.png, the body drawn over their empty middle).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assetgen.h"
#include "draw_util.h"

namespace assetgen {
namespace {
using namespace draw;

// ---------------------------------------------------------------- bodies
constexpr int kBody = 192;
// Light, nearly neutral: the game multiplies the body by a strong tint.
const Color kGel = rgb(0xfbfbff), kGelMid = rgb(0xe4e6ee), kGelShade = rgb(0xb4b8c8);

// Each value belongs to one or both drawing passes in drawTopScaled. Sprout, Hat, Crown and
// Unicorn draw in front of the body, the other shapes behind it, and Helmet in both, with its
// plume behind and its dome in front. None and Drop draw nothing: the look of a drop comes wholly
// from the peak value of the body.
enum class Top {
  None,
  Drop,
  Horns,
  Ears,
  Crown,
  Spikes,
  Bunny,
  Sprout,
  Helmet,
  Hat,
  Unicorn,
  Devil,
  Flame,
  Crystal,
  Halo
};

// One row describes one body. Rows are picked by position, so moving a row changes which numbered
// picture it produces, and the hashed bubble layout follows the number, not the row.
struct BodySpec {
  // Height is measured up from a baseline at 0.93 of the picture, so 0.76 leaves about 0.17, or 33
  // pixels, above the head for an accessory. peak is a blend factor from 0 to 1, used as (1 -
  // peak) in bodyPath, so values outside that range would turn the top curves inside out.
  double width, height, peak;  // fractions of the picture; peak > 0 pulls the top into a point
  // This moves a curve's control point, not the edge itself. With 0.16 the control point lies at
  // 1.16 half-widths, but the outline only swells to about 1.02, which keeps even the widest body
  // inside the picture.
  double sag;                  // how much the sides bulge out near the bottom
  Top top;
  // A further accessory, drawn before the main one in the back pass and after it in the front
  // pass, so it ends up outermost at both ends of the stack.
  Top second;
  bool bubbles;
};

// Bodies from the plainest (met first) to the grandest (the strongest levels).
const BodySpec kBodies[17] = {
    {0.86, 0.68, 0.0, 0.10, Top::None, Top::None, false},     // s1 round mound
    {0.80, 0.76, 0.9, 0.12, Top::Drop, Top::None, false},     // s2 drop
    {0.92, 0.58, 0.0, 0.16, Top::None, Top::None, true},      // s3 wide, dripping
    {0.84, 0.70, 0.0, 0.10, Top::Ears, Top::None, false},     // s4 cat ears
    {0.82, 0.72, 0.3, 0.12, Top::Sprout, Top::None, false},   // s5 sprout
    {0.86, 0.68, 0.0, 0.12, Top::Bunny, Top::None, false},    // s6 long ears
    {0.84, 0.70, 0.0, 0.10, Top::Horns, Top::None, false},    // s7 horns
    {0.90, 0.66, 0.0, 0.14, Top::Spikes, Top::None, true},    // s8 spiky back
    {0.84, 0.70, 0.0, 0.10, Top::Helmet, Top::None, false},   // s9 helmet
    {0.82, 0.72, 0.5, 0.12, Top::Hat, Top::None, false},      // s10 pointed hat
    {0.86, 0.68, 0.0, 0.12, Top::Crown, Top::None, false},    // s11 crown
    {0.84, 0.70, 0.0, 0.12, Top::Devil, Top::None, true},     // s12 curled horns
    {0.84, 0.72, 0.2, 0.10, Top::Unicorn, Top::None, false},  // s13 single horn
    {0.88, 0.68, 0.0, 0.14, Top::Flame, Top::None, false},    // s14 flame crest
    {0.88, 0.70, 0.0, 0.12, Top::Crystal, Top::None, true},   // s15 crystal growths
    {0.86, 0.68, 0.0, 0.12, Top::Crown, Top::Halo, false},    // s16 haloed crown
    {0.90, 0.70, 0.0, 0.14, Top::Devil, Top::Crown, true},    // s17 horned king
};

// Builds the silhouette as the current path and paints nothing. The caller fills it and clips to
// it. The path runs from the lower left corner up over the top, down the right side and back along
// the bottom.
void bodyPath(cairo_t* cr, const BodySpec& b) {
  // Stopping at 0.93 of 192, about 178.6, leaves 13 pixels below the body for the bulging
  // underside and the ground shadow.
  const double cx = kBody / 2.0, bottom = kBody * 0.93;
  const double hw = kBody * b.width / 2, h = kBody * b.height;
  const double top = bottom - h;
  cairo_new_path(cr);
  // The foot is narrower than the body (0.86 of the half-width), so the sides swell out above it
  // and then tuck in.
  cairo_move_to(cr, cx - hw * 0.86, bottom);
  // Left side up to the top, right side back down; the peak pulls the top into a drop's tip.
  double shoulder = top + h * (0.32 + 0.1 * b.peak);
  // For the first body the half-width is 82.6, the height 130.6 and the top at 48, so this curve
  // ends 51 pixels left of the centre at y 63.7. With a peak of 0.9 the end moves in to 0.35
  // half-widths and almost up to the top, which gives the narrow neck of a drop.
  cairo_curve_to(cr, cx - hw * (1 + b.sag), bottom - h * 0.1, cx - hw * 1.02, shoulder,
                 cx - hw * (0.62 - 0.3 * b.peak), top + h * 0.12 * (1 - b.peak));
  // With no peak, the last control point and the end meet at the top centre and the mound stays
  // flat there. A peak lifts the end by 0.06 of the height times the peak: for the drop body,
  // 145.9 high with its top at 32.6, the tip rises 7.9 pixels to about y 24.8.
  cairo_curve_to(cr, cx - hw * (0.3 - 0.25 * b.peak), top - h * 0.02 * (1 - b.peak),
                 cx - hw * 0.1 * b.peak, top, cx, top - h * 0.06 * b.peak);
  // From here on the numbers repeat the left half with the sign of x flipped and the control
  // points in reverse order. Change both halves together or the body becomes lopsided.
  cairo_curve_to(cr, cx + hw * 0.1 * b.peak, top, cx + hw * (0.3 - 0.25 * b.peak),
                 top - h * 0.02 * (1 - b.peak), cx + hw * (0.62 - 0.3 * b.peak),
                 top + h * 0.12 * (1 - b.peak));
  cairo_curve_to(cr, cx + hw * 1.02, shoulder, cx + hw * (1 + b.sag), bottom - h * 0.1,
                 cx + hw * 0.86, bottom);
  // A soft, slightly bulging bottom.
  cairo_curve_to(cr, cx + hw * 0.5, bottom + kBody * 0.035, cx - hw * 0.5, bottom + kBody * 0.035,
                 cx - hw * 0.86, bottom);
  // The bottom curve already ends at the start point. Closing turns those two ends into a proper
  // join instead of two line caps when the path is stroked.
  cairo_close_path(cr);
}

// Fills the current path with a gradient whose centre is shifted up and to the left of (cx, cy),
// so the light seems to come from there. r is roughly the half-size of the shape. The gradient
// reaches 1.5 r, so the plain light tone covers the first 0.675 r and the full shade appears only
// at the far lower right.
void gelFill(cairo_t* cr, double cx, double cy, double r) {
  fillWith(cr, radial(cx - r * 0.3, cy - r * 0.45, r * 1.5,
                      {{0, kGel}, {0.45, kGel}, {0.78, kGelMid}, {1, kGelShade}}));
}

// Accessories sit on the head; all are drawn in light tones too (they take the tint with the body).
void drawTopScaled(cairo_t* cr, Top t, const BodySpec& b, bool behind);

// Accessories are drawn a little smaller than the body's scale so the tallest still fit the picture.
void drawTop(cairo_t* cr, Top t, const BodySpec& b, bool behind) {
  // The anchor is a point 12 pixels below the body's top, and the two translations around the
  // scaling keep it fixed, so accessories shrink towards the head instead of towards the picture's
  // corner. A horn tip 26 above the top is 38 above the anchor, and lands 32.3 above it.
  const double cx = kBody / 2.0, top = kBody * 0.93 - kBody * b.height;
  cairo_save(cr);
  cairo_translate(cr, cx, top + 12);
  // Line widths set inside this transform shrink as well: a stroke of 6 comes out as 5.1.
  cairo_scale(cr, 0.85, 0.85);
  cairo_translate(cr, -cx, -(top + 12));
  drawTopScaled(cr, t, b, behind);
  // Restoring also discards whatever fill rule or line settings the accessory left behind.
  cairo_restore(cr);
}

// Called twice for each accessory slot, once before the body is painted and once after. A case
// returns at once when the pass is not its own, so a new accessory must test behind or it will be
// painted twice.
void drawTopScaled(cairo_t* cr, Top t, const BodySpec& b, bool behind) {
  const double cx = kBody / 2.0, bottom = kBody * 0.93;
  const double hw = kBody * b.width / 2, top = bottom - kBody * b.height;
  // Paints one piece: the callback leaves a path, which then gets the gel gradient and an outline.
  // shadeR is the smallest gradient radius, so that small pieces stay light. A cat ear 58 pixels
  // tall has a half-height of 29, so the default of 30 wins.
  auto part = [&](auto&& path, double shadeR = 30) {
    path();
    double x1, y1, x2, y2;
    // The extents are read after the callback has undone any rotation of its own, so the box and
    // the gradient are in the same coordinates for all pieces.
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    gelFill(cr, (x1 + x2) / 2, (y1 + y2) / 2, std::max({shadeR, (x2 - x1) / 2, (y2 - y1) / 2}));
    outline(cr, 3.2);
    // An emptied path lets the next piece start with a plain move; otherwise this shape would be
    // filled again along with it.
    cairo_new_path(cr);
  };
  // Builds a curved spike with its base centred at (bx, by), its tip at (tx, ty) and w as half the
  // width of the base. bend pushes the control points sideways, at full strength near the base and
  // 0.3 of it near the tip, so the spike curves while both ends stay where they are.
  auto horn = [&](double bx, double by, double tx, double ty, double w, double bend) {
    cairo_new_path(cr);
    cairo_move_to(cr, bx - w, by);
    cairo_curve_to(cr, bx - w + bend, (by + ty) / 2, tx - w * 0.3 + bend * 0.3, ty + 6, tx, ty);
    cairo_curve_to(cr, tx + w * 0.3 + bend * 0.3, ty + 8, bx + w + bend, (by + ty) / 2, bx + w, by);
    cairo_close_path(cr);
  };
  switch (t) {
    case Top::None:
    case Top::Drop: break;
    case Top::Horns:
      // Drawn before the body because the bases reach 22 pixels below its top, where the body then
      // hides them.
      if (!behind) return;
      // s is -1 for the left and 1 for the right. Multiplying the offsets and the bend by it
      // mirrors the horns around the centre.
      for (int s : {-1, 1})
        part([&] { horn(cx + s * hw * 0.45, top + 22, cx + s * hw * 0.72, top - 26, 12, s * 8); });
      break;
    case Top::Ears:
      if (!behind) return;
      for (int s : {-1, 1}) {
        part([&] {
          cairo_new_path(cr);
          cairo_move_to(cr, cx + s * hw * 0.2, top + 16);
          cairo_line_to(cr, cx + s * hw * 0.62, top - 24);
          cairo_line_to(cr, cx + s * hw * 0.86, top + 34);
          cairo_close_path(cr);
        });
        // The inner ear is a smaller triangle painted over the finished ear with no outline of its
        // own. It can start without clearing the path because part has just emptied it.
        cairo_move_to(cr, cx + s * hw * 0.36, top + 16);
        cairo_line_to(cr, cx + s * hw * 0.6, top - 10);
        cairo_line_to(cr, cx + s * hw * 0.72, top + 22);
        cairo_close_path(cr);
        setColor(cr, kGelShade);
        cairo_fill(cr);
      }
      break;
    case Top::Bunny:
      if (!behind) return;
      for (int s : {-1, 1}) {
        part([&] {
          // A cairo path keeps its place when the transform is restored, so the ear stays tilted
          // while the outline and gradient are done in the upright frame.
          cairo_save(cr);
          cairo_translate(cr, cx + s * hw * 0.32, top + 10);
          cairo_rotate(cr, s * 0.28);
          // The ellipse is centred 30 above the pivot with a half-height of 36, so it runs from 66
          // above to 6 below. The ear therefore tilts around its root, which the body covers.
          ellipse(cr, 0, -30, 13, 36);
          cairo_restore(cr);
        });
        cairo_save(cr);
        cairo_translate(cr, cx + s * hw * 0.32, top + 10);
        cairo_rotate(cr, s * 0.28);
        // Uses the same pivot and tilt as the outer ear. If one placement changes, the other has
        // to follow or the inner ear slips out of it.
        ellipse(cr, 0, -30, 6, 26);
        cairo_restore(cr);
        setColor(cr, kGelShade);
        cairo_fill(cr);
      }
      break;
    case Top::Sprout:
      if (behind) return;
      cairo_move_to(cr, cx, top + 6);
      cairo_curve_to(cr, cx, top - 8, cx + 4, top - 16, cx + 2, top - 22);
      setColor(cr, kInk);
      cairo_set_line_width(cr, 6);
      // The wide ink stroke keeps the path so that a thinner light stroke can go on top, leaving a
      // rim of 1.5 on either side of the stem.
      cairo_stroke_preserve(cr);
      setColor(cr, kGelMid);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      for (int s : {-1, 1}) {
        part(
            [&] {
              cairo_save(cr);
              cairo_translate(cr, cx + 2, top - 20);
              // The right leaf points right and up at -0.5 radians. Adding half a turn to +0.5
              // gives the left leaf the matching direction, left and up.
              cairo_rotate(cr, s > 0 ? -0.5 : M_PI + 0.5);
              cairo_new_path(cr);
              cairo_move_to(cr, 0, 0);
              cairo_curve_to(cr, 8, -12, 26, -12, 32, 0);
              cairo_curve_to(cr, 26, 8, 8, 8, 0, 0);
              cairo_close_path(cr);
              cairo_restore(cr);
            },
            20);
      }
      break;
    case Top::Spikes:
      if (!behind) return;
      for (int i = -2; i <= 2; ++i) {
        // The offset grows with the square of i, giving 0, 6 and 24 pixels from the middle
        // outwards, so the row of spikes follows the round back.
        double x = cx + i * hw * 0.34, y = top + 10 + std::abs(i) * std::abs(i) * 6;
        part(
            [&] {
              cairo_new_path(cr);
              cairo_move_to(cr, x - 14, y + 16);
              // Tips lean outwards by 5 pixels per step and get shorter, 36, 31 and 26 above their
              // own base line, which makes the row fan out.
              cairo_line_to(cr, x + i * 5, y - 36 + std::abs(i) * 5);
              cairo_line_to(cr, x + 14, y + 16);
              cairo_close_path(cr);
            },
            18);
      }
      break;
    case Top::Helmet:
      // The plume has to be finished in the back pass, and the return keeps the dome below from
      // being drawn in that pass.
      if (behind) {  // the plume
        part([&] {
          cairo_new_path(cr);
          cairo_move_to(cr, cx - 6, top + 2);
          cairo_curve_to(cr, cx - 20, top - 30, cx + 10, top - 44, cx + 40, top - 36);
          cairo_curve_to(cr, cx + 22, top - 24, cx + 14, top - 10, cx + 8, top + 2);
          cairo_close_path(cr);
        });
        return;
      }
      part(
          [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - hw * 0.78, top + 40);
            cairo_curve_to(cr, cx - hw * 0.8, top - 12, cx + hw * 0.8, top - 12, cx + hw * 0.78,
                           top + 40);
            cairo_curve_to(cr, cx + hw * 0.4, top + 30, cx - hw * 0.4, top + 30, cx - hw * 0.78,
                           top + 40);
            cairo_close_path(cr);
          },
          60);
      for (int i = -2; i <= 2; ++i) {
        // The circles follow the curved rim: the middle one sits at top + 23, its neighbours at
        // top + 24.5 and the outer ones at top + 26.
        circle(cr, cx + i * hw * 0.26, top + 26 - (2 - std::abs(i)) * 1.5, 3.2);
        setColor(cr, kGelShade);
        cairo_fill_preserve(cr);
        outline(cr, 1.6);
        cairo_new_path(cr);
      }
      break;
    case Top::Hat:
      if (behind) return;
      part(
          [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - hw * 0.55, top + 20);
            cairo_curve_to(cr, cx - hw * 0.3, top - 10, cx - 6, top - 40, cx + 30, top - 54);
            cairo_curve_to(cr, cx + 10, top - 30, cx + hw * 0.3, top - 4, cx + hw * 0.55, top + 20);
            cairo_close_path(cr);
          },
          50);
      // The brim comes after the cone and is centred on the cone's base line, so it hides that
      // straight lower edge.
      part([&] { ellipse(cr, cx, top + 20, hw * 0.78, 9); }, 60);
      break;
    case Top::Crown:
      if (behind) return;
      part(
          [&] {
            // y0 is the base line and y1 the tip of the middle point. The outer points are 6
            // pixels lower and lean 4 outwards, and the notches between them lie 14 above the
            // base.
            const double y0 = top + 16, y1 = top - 22, w = hw * 0.55;
            cairo_new_path(cr);
            cairo_move_to(cr, cx - w, y0);
            cairo_line_to(cr, cx - w - 4, y1 + 6);
            cairo_line_to(cr, cx - w * 0.5, y0 - 14);
            cairo_line_to(cr, cx, y1);
            cairo_line_to(cr, cx + w * 0.5, y0 - 14);
            cairo_line_to(cr, cx + w + 4, y1 + 6);
            cairo_line_to(cr, cx + w, y0);
            cairo_close_path(cr);
          },
          40);
      for (double dx : {-1.0, 0.0, 1.0}) {
        // dx comes straight from the list of literals, so comparing it with 0 is exact here. The
        // middle jewel is the bigger one.
        circle(cr, cx + dx * hw * 0.3, top + 8, dx == 0 ? 5 : 3.5);
        setColor(cr, kGelShade);
        cairo_fill_preserve(cr);
        outline(cr, 1.6);
        cairo_new_path(cr);
      }
      break;
    case Top::Unicorn:
      if (behind) return;
      part(
          [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 12, top + 8);
            cairo_line_to(cr, cx + 6, top - 52);
            cairo_line_to(cr, cx + 12, top + 8);
            cairo_close_path(cr);
          },
          24);
      for (int k = 0; k < 3; ++k) {  // the spiral grooves
        // Grooves are 14 pixels apart. The ends close in with k, from 18 pixels wide at the bottom
        // to 7 at the top, and the left end moves faster because the horn leans right. All three
        // lines are gathered in one path and stroked once.
        double y = top - 4 - k * 14;
        cairo_move_to(cr, cx - 9 + k * 3.5, y + 6);
        cairo_line_to(cr, cx + 9 - k * 2, y - 2);
      }
      setColor(cr, kInk);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      break;
    case Top::Devil:
      if (!behind) return;
      for (int s : {-1, 1}) {
        part(
            [&] {
              cairo_new_path(cr);
              // The tip is 50 pixels out from the base. On the widest horned body the base lies
              // 43.2 from the centre, so the tip is at 93.2 before scaling and about 79 after it,
              // well within the half-picture of 96.
              double bx = cx + s * hw * 0.5, by = top + 24;
              cairo_move_to(cr, bx - 12 * s, by);
              cairo_curve_to(cr, bx + s * 10, by - 40, bx + s * 46, by - 30, bx + s * 50, by - 62);
              cairo_curve_to(cr, bx + s * 52, by - 24, bx + s * 34, by - 6, bx + s * 16, by + 4);
              cairo_close_path(cr);
            },
            30);
      }
      break;
    case Top::Flame:
      if (!behind) return;
      part(
          [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - hw * 0.7, top + 30);
            const int tongues = 5;
            for (int i = 0; i < tongues; ++i) {
              // Five tongues share 1.4 half-widths. Each one ends at its x1, where the next
              // begins, so the crest is one unbroken path.
              double x0 = cx - hw * 0.7 + i * hw * 1.4 / tongues, x1 = x0 + hw * 1.4 / tongues;
              // The middle tongue rises 46 pixels above the top, those beside it 34 and the outer
              // two 24.
              double peak = top - 24 - (i == 2 ? 22 : (i % 2 ? 10 : 0));
              cairo_curve_to(cr, x0, top, x0 + 4, peak + 16, (x0 + x1) / 2 + 6, peak);
              cairo_curve_to(cr, x1 - 2, peak + 22, x1, top + 6, x1, top + 20);
            }
            cairo_close_path(cr);
          },
          60);
      break;
    case Top::Crystal:
      if (!behind) return;
      for (int i = -1; i <= 1; ++i) {
        part(
            [&] {
              cairo_save(cr);
              // The outer crystals start 8 pixels lower to follow the curve of the head, and the
              // rotation by i * 0.5 leans them away from the upright middle one.
              cairo_translate(cr, cx + i * hw * 0.42, top + 20 + std::abs(i) * 8);
              cairo_rotate(cr, i * 0.5);
              double h = i == 0 ? 72 : 58, w = i == 0 ? 14 : 11;
              cairo_new_path(cr);
              cairo_move_to(cr, -w, 10);
              // The shoulder is w below the tip and w to the side, so the point is cut at 45
              // degrees whatever the size of the crystal.
              cairo_line_to(cr, -w, -h + w);
              cairo_line_to(cr, 0, -h);
              cairo_line_to(cr, w, -h + w);
              cairo_line_to(cr, w, 10);
              cairo_close_path(cr);
              cairo_restore(cr);
            },
            20);
      }
      break;
    case Top::Halo:
      if (!behind) return;
      ellipse(cr, cx, top - 20, hw * 0.62, 11);
      cairo_new_sub_path(cr);
      ellipse(cr, cx, top - 20, hw * 0.46, 6);
      // Both ellipses are in one path, and the even-odd rule leaves the inner one empty, which
      // makes a ring. Under the winding rule two loops running the same way would fill solid.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      setColor(cr, kGel);
      cairo_fill_preserve(cr);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      outline(cr, 2.6);
      cairo_new_path(cr);
      break;
  }
}

// Paints from back to front: shadow, rear accessories, body, inner shading, outline, highlights,
// front accessories. number must be 1 to 17, as it indexes the table without a check.
void drawBody(AssetOut& out, int number) {
  const BodySpec& b = kBodies[number - 1];
  cairo_surface_t* s = newSurface(kBody, kBody);
  cairo_t* cr = cairo_create(s);
  const double cx = kBody / 2.0, bottom = kBody * 0.93;
  const double hw = kBody * b.width / 2, h = kBody * b.height;
  // Ground shadow.
  softLayer(cr, 5, 0.35, [&](cairo_t* lc) {
    // This goes to the context passed in for the layer, not to cr, so that it becomes part of the
    // softened layer.
    ellipse(lc, cx, bottom + 4, hw * 0.95, 8);
    setColor(lc, kInk);
    cairo_fill(lc);
  });
  // The second accessory goes first here, so the main one covers it where they overlap.
  drawTop(cr, b.second, b, true);
  drawTop(cr, b.top, b, true);
  bodyPath(cr, b);
  // The larger of the half-width and 0.6 of the height is used, so that tall and wide bodies both
  // get a gradient that spans them.
  gelFill(cr, cx, bottom - h * 0.5, std::max(hw, h * 0.6));
  // Saved before clipping because restoring is what lifts the clip again. If it stayed in force,
  // the front accessories above the head would be cut off.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // Inner shading: a darker belly rim, a light top-left rim.
  fillWith(cr, linear(0, bottom - h, 0, bottom + 6,
                      {{0, withAlpha(kGelShade, 0)},
                       {0.75, withAlpha(kGelShade, 0)},
                       {1, withAlpha(kGelShade, 0.6)}}));
  if (b.bubbles) {  // air caught in the jelly
    for (int i = 0; i < 5; ++i) {
      // For a hash value between 0 and 1, a bubble lies within 0.6 half-widths of the centre,
      // between 0.12 and 0.42 of the height above the bottom, with a radius of 3 to 8. The third
      // argument separates the values used for x, y and size.
      double x = cx + hw * (hash01(number, i, 0) * 1.2 - 0.6),
             y = bottom - h * (0.12 + 0.3 * hash01(number, i, 1));
      double r = 3 + 5 * hash01(number, i, 2);
      circle(cr, x, y, r);
      setColor(cr, withAlpha(rgb(0xffffff), 0.7));
      cairo_fill_preserve(cr);
      setColor(cr, withAlpha(kGelShade, 0.9));
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  outline(cr, 3.6);
  cairo_new_path(cr);
  // Glossy highlights.
  cairo_save(cr);
  cairo_translate(cr, cx - hw * 0.52, bottom - h * 0.66);
  cairo_rotate(cr, -0.6);
  ellipse(cr, 0, 0, hw * 0.2, hw * 0.09);
  setColor(cr, withAlpha(rgb(0xffffff), 0.95));
  cairo_fill(cr);
  cairo_restore(cr);
  circle(cr, cx - hw * 0.3, bottom - h * 0.8 + 2, hw * 0.05);
  setColor(cr, withAlpha(rgb(0xffffff), 0.95));
  cairo_fill(cr);
  // The order is reversed from the back pass. For the last body the horns were finished earlier,
  // so only its crown, the second accessory, appears here.
  drawTop(cr, b.top, b, false);
  drawTop(cr, b.second, b, false);
  // The drawing context is released before saving, while s still holds its own reference to the
  // surface until the picture has been written.
  cairo_destroy(cr);
  out.savePng(s, "img/mons/slime/s" + std::to_string(number) + ".png");
  cairo_surface_destroy(s);
}

// ---------------------------------------------------------------- faces
constexpr int kFace = 128;
// kPupil is also the line colour of the faces: dark strokes with it and the outlines of eyes and
// mouths pass it explicitly.
const Color kPupil = rgb(0x1c1420), kMouth = rgb(0x5a1420), kTongue = rgb(0xf07088),
            kBlush = rgb(0xff7a8a);

// drawEye is called once per side for these. Wink draws something different on each side, and
// Cyclops is left to drawFace because there is just one eye.
enum class Eye {
  Dot,
  Big,
  Angry,
  Happy,
  Sleepy,
  Cross,
  Spiral,
  Star,
  Heart,
  Wink,
  Slit,
  Teary,
  Squint,
  Cyclops,
  Glow,
  Sad
};
enum class Mouth {
  Smile,
  Grin,
  Fangs,
  O,
  Wavy,
  Frown,
  Cat,
  Zigzag,
  Tongue,
  Small,
  Gritted,
  Roar,
  Flat,
  Drool
};
// Ignored for Cyclops faces, where drawFace supplies its own pair.
enum class Brow { None, Angry, Worried, Raised, Heavy };

// The table fills this by position. The four flags are all of the same type, so swapping two of
// them would compile and quietly change the face.
struct FaceSpec {
  Eye eyes;
  Mouth mouth;
  Brow brows;
  bool blush, sweat, zzz, vein;
};

// The row position plus one is the number in the file name, so new faces belong at the end, and
// the loop in drawMonsters must be raised with them.
const FaceSpec kFaces[24] = {
    {Eye::Dot, Mouth::Smile, Brow::None, true, false, false, false},        // f1 content
    {Eye::Big, Mouth::Grin, Brow::Raised, true, false, false, false},       // f2 delighted
    {Eye::Angry, Mouth::Fangs, Brow::Angry, false, false, false, true},     // f3 furious
    {Eye::Happy, Mouth::Grin, Brow::None, true, false, false, false},       // f4 laughing
    {Eye::Sleepy, Mouth::Small, Brow::None, false, false, true, false},     // f5 sleepy
    {Eye::Cross, Mouth::Tongue, Brow::None, false, false, false, false},    // f6 knocked out
    {Eye::Spiral, Mouth::Wavy, Brow::None, false, true, false, false},      // f7 dizzy
    {Eye::Star, Mouth::Grin, Brow::None, true, false, false, false},        // f8 starstruck
    {Eye::Heart, Mouth::Cat, Brow::None, true, false, false, false},        // f9 smitten
    {Eye::Wink, Mouth::Tongue, Brow::Raised, true, false, false, false},    // f10 cheeky
    {Eye::Slit, Mouth::Zigzag, Brow::Heavy, false, false, false, false},    // f11 fierce
    {Eye::Teary, Mouth::Frown, Brow::Worried, false, false, false, false},  // f12 crying
    {Eye::Squint, Mouth::Gritted, Brow::Angry, false, true, false, false},  // f13 straining
    {Eye::Cyclops, Mouth::Fangs, Brow::None, false, false, false, false},   // f14 one-eyed
    {Eye::Glow, Mouth::Roar, Brow::Heavy, false, false, false, false},      // f15 menacing
    {Eye::Sad, Mouth::Frown, Brow::Worried, false, true, false, false},     // f16 nervous
    {Eye::Big, Mouth::O, Brow::Raised, false, false, false, false},         // f17 surprised
    {Eye::Dot, Mouth::Cat, Brow::None, true, false, false, false},          // f18 cute
    {Eye::Angry, Mouth::Flat, Brow::Angry, false, false, false, false},     // f19 grumpy
    {Eye::Happy, Mouth::Drool, Brow::None, true, false, false, false},      // f20 hungry
    {Eye::Slit, Mouth::Roar, Brow::Angry, false, false, false, true},       // f21 raging
    {Eye::Sleepy, Mouth::Flat, Brow::Heavy, false, false, false, false},    // f22 bored
    {Eye::Glow, Mouth::Zigzag, Brow::Angry, false, false, false, false},    // f23 wicked
    {Eye::Star, Mouth::O, Brow::Raised, true, true, false, false},          // f24 amazed
};

// Positions in the 128-pixel picture: the eyes are centred at x 36 and 92, and the mouth on the
// middle line at x 64.
constexpr double kEyeY = 50, kEyeDx = 28, kMouthY = 88;

// Strokes the current path and uses it up, so the caller builds lines first and calls this last.
// The round cap adds half the width beyond each end: a line of width 5.5 is 2.75 longer at both
// ends.
void dark(cairo_t* cr, double w) {
  setColor(cr, kPupil);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Adds a large glint at the upper left and a small one at the lower right, with r setting both
// size and distance. It takes no side, so both eyes are lit from the same direction instead of
// being mirrored.
void shine(cairo_t* cr, double x, double y, double r) {
  circle(cr, x - r * 0.9, y - r * 1.0, r * 0.55);
  circle(cr, x + r * 0.5, y + r * 0.6, r * 0.25);
  setColor(cr, rgb(0xffffff));
  cairo_fill(cr);
}

// Stacks white, iris, pupil and glint, clearing the path between layers so that an earlier shape
// is not filled again. rx and ry size the white, and the rest scales with iris: an iris of 10
// gives a pupil of 5 and a glint size of 7.
void bigEye(cairo_t* cr, double x, double y, double rx, double ry, double iris, Color irisC) {
  ellipse(cr, x, y, rx, ry);
  setColor(cr, rgb(0xffffff));
  cairo_fill_preserve(cr);
  outline(cr, 3.2, kPupil);
  cairo_new_path(cr);
  // The iris sits 1 pixel right and 0.12 ry low. The pupil and glint repeat the same offsets, so
  // all of them must change together to stay concentric.
  ellipse(cr, x + 1, y + ry * 0.12, iris, iris * 1.12);
  fillWith(cr, radial(x + 1, y + ry * 0.3, iris * 1.2, {{0, tone(irisC, 0.3)}, {1, irisC}}));
  cairo_new_path(cr);
  circle(cr, x + 1, y + ry * 0.12, iris * 0.5);
  setColor(cr, kPupil);
  cairo_fill(cr);
  shine(cr, x + 1, y + ry * 0.12, iris * 0.7);
}

// Starts at the bottom tip, 0.9 s below the centre, goes round the left lobe to the notch 0.45 s
// above it and returns round the right lobe. For a size of 14 that is 12.6 below and 6.3 above.
void heartPath(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + s * 0.9);
  cairo_curve_to(cr, x - s * 1.4, y - s * 0.1, x - s * 0.7, y - s * 1.2, x, y - s * 0.45);
  cairo_curve_to(cr, x + s * 0.7, y - s * 1.2, x + s * 1.4, y - s * 0.1, x, y + s * 0.9);
  cairo_close_path(cr);
}

// side is -1 for the eye on the left of the picture and 1 for the one on the right. There is no
// mirroring transform, so a case that differs between the eyes must apply side to its own offsets.
void drawEye(cairo_t* cr, Eye e, double x, double y, int side) {
  switch (e) {
    case Eye::Dot:
      ellipse(cr, x, y, 8, 11);
      setColor(cr, kPupil);
      cairo_fill(cr);
      shine(cr, x, y, 4.5);
      break;
    case Eye::Big: bigEye(cr, x, y, 16, 19, 10, rgb(0x3a6ad8)); break;
    case Eye::Angry:
    case Eye::Glow:
    case Eye::Slit: {
      cairo_save(cr);
      // The upper lid cuts the eye at a slant towards the nose.
      cairo_new_path(cr);
      cairo_move_to(cr, x - 30, y - 10 - side * 10);
      cairo_line_to(cr, x + 30, y - 10 + side * 10);
      cairo_line_to(cr, x + 30, y + 40);
      cairo_line_to(cr, x - 30, y + 40);
      cairo_close_path(cr);
      // Everything up to the restore is cut by this polygon, which is how one ellipse turns into a
      // half-covered eye.
      cairo_clip(cr);
      Color iris = e == Eye::Angry ? rgb(0xc83a2a)
                                   : (e == Eye::Glow ? rgb(0xffd23a) : rgb(0xf2b81a));
      if (e == Eye::Glow) {
        ellipse(cr, x, y + 2, 16, 14);
        fillWith(cr,
                 radial(x, y + 2, 16, {{0, rgb(0xfffbe0)}, {0.6, iris}, {1, tone(iris, -0.3)}}));
        outline(cr, 3.2, kPupil);
        cairo_new_path(cr);
      } else {
        ellipse(cr, x, y + 2, 15, 14);
        setColor(cr, e == Eye::Slit ? iris : rgb(0xffffff));
        cairo_fill_preserve(cr);
        outline(cr, 3.2, kPupil);
        cairo_new_path(cr);
        if (e == Eye::Slit) {
          ellipse(cr, x, y + 3, 3, 11);
        } else {
          // The pupil is moved 3 pixels towards the nose. The glint below uses the same shift, so
          // the two stay together.
          circle(cr, x + side * -3, y + 5, 7);
        }
        setColor(cr, kPupil);
        cairo_fill(cr);
        if (e == Eye::Angry) shine(cr, x - side * 3, y + 5, 3.5);
      }
      cairo_restore(cr);
      // Stroked after the clip is lifted, since the clip edge runs close to this line and would
      // cut away part of its thickness.
      cairo_move_to(cr, x - 17, y - 10 - side * 9);
      cairo_line_to(cr, x + 17, y - 10 + side * 9);
      dark(cr, 4.5);
      break;
    }
    case Eye::Happy:
      cairo_new_path(cr);
      // Angles in cairo grow from the right towards the bottom of the picture, so going from 198
      // to 342 degrees passes over the top and gives an upward arch.
      cairo_arc(cr, x, y + 6, 12, M_PI * 1.1, M_PI * 1.9);
      dark(cr, 5.5);
      break;
    case Eye::Sleepy:
      cairo_new_path(cr);
      // Running the angles downwards from 162 to 18 degrees passes through the bottom, so the
      // closed lid hangs as a bowl, its lowest point at y + 11, where the two lashes are added.
      cairo_arc_negative(cr, x, y - 2, 13, M_PI * 0.9, M_PI * 0.1);
      dark(cr, 5);
      cairo_move_to(cr, x - 6, y + 13);
      cairo_line_to(cr, x - 4, y + 9);
      cairo_move_to(cr, x + 6, y + 13);
      cairo_line_to(cr, x + 4, y + 9);
      dark(cr, 2.5);
      break;
    case Eye::Cross:
      cairo_move_to(cr, x - 10, y - 10);
      cairo_line_to(cr, x + 10, y + 10);
      cairo_move_to(cr, x + 10, y - 10);
      cairo_line_to(cr, x - 10, y + 10);
      dark(cr, 5.5);
      break;
    case Eye::Spiral:
      cairo_new_path(cr);
      for (int i = 0; i <= 60; ++i) {
        // The angle reaches 18 radians, nearly three turns, while the radius grows from 1 to 15.4.
        // side reverses the winding direction, so the two eyes mirror each other.
        double a = i * 0.3 * side, r = 1 + i * 0.24;
        cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
      }
      dark(cr, 3.2);
      break;
    case Eye::Star:
      sparklePath(cr, x, y, 17, 5, 0);
      cairo_new_path(cr);
      for (int i = 0; i < 10; ++i) {
        // Ten points at 36-degree steps alternate between radius 17 and 7.5, starting straight up,
        // which gives a five-pointed star.
        double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 7.5 : 17;
        cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
      }
      cairo_close_path(cr);
      fillWith(cr, radial(x, y, 17, {{0, rgb(0xfff6a0)}, {1, rgb(0xffb81a)}}));
      outline(cr, 3, kPupil);
      cairo_new_path(cr);
      break;
    case Eye::Heart:
      heartPath(cr, x, y, 14);
      fillWith(cr, radial(x - 4, y - 4, 18, {{0, rgb(0xff9aa8)}, {1, rgb(0xe0283c)}}));
      outline(cr, 3, kPupil);
      cairo_new_path(cr);
      circle(cr, x - 5, y - 5, 3);
      setColor(cr, rgb(0xffffff));
      cairo_fill(cr);
      break;
    case Eye::Wink:
      if (side < 0) {
        // The left eye stays open by reusing the Dot case, so a change to Dot shows up in winking
        // faces too.
        drawEye(cr, Eye::Dot, x, y, side);
      } else {
        cairo_move_to(cr, x - 11, y - 6);
        cairo_line_to(cr, x + 9, y);
        cairo_line_to(cr, x - 11, y + 6);
        dark(cr, 5);
      }
      break;
    case Eye::Teary:
      bigEye(cr, x, y, 14, 16, 9, rgb(0x4a8ae0));
      cairo_new_path(cr);
      // The drop starts at the lower edge of the eye, 16 below its centre, and side makes it swell
      // outwards on both eyes. It is painted last so that it lies over the eye's outline.
      cairo_move_to(cr, x + side * 6, y + 16);
      cairo_curve_to(cr, x + side * 2, y + 26, x + side * 4, y + 34, x + side * 9, y + 34);
      cairo_curve_to(cr, x + side * 14, y + 34, x + side * 14, y + 26, x + side * 6, y + 16);
      cairo_close_path(cr);
      setColor(cr, rgb(0x8ad0ff));
      cairo_fill_preserve(cr);
      outline(cr, 2, kPupil);
      cairo_new_path(cr);
      break;
    case Eye::Squint:
      cairo_move_to(cr, x - side * 10, y - 10);
      cairo_line_to(cr, x + side * 9, y);
      cairo_line_to(cr, x - side * 10, y + 10);
      dark(cr, 5.5);
      break;
    case Eye::Sad:
      ellipse(cr, x, y + 2, 8, 10);
      setColor(cr, kPupil);
      cairo_fill(cr);
      shine(cr, x, y + 2, 4);
      break;
    case Eye::Cyclops: break;  // drawn once, in the middle
  }
}

// x and y are the centre of the eye, not of the brow; the shapes add their own upward offset. Each
// one ends in dark, so no path is left for the next drawing.
void drawBrow(cairo_t* cr, Brow b, double x, double y, int side) {
  switch (b) {
    case Brow::None: return;
    case Brow::Angry:
      cairo_move_to(cr, x - side * 16, y - 24);
      cairo_line_to(cr, x + side * 10, y - 14);
      dark(cr, 5.5);
      break;
    case Brow::Worried:
      cairo_move_to(cr, x - side * 14, y - 18);
      cairo_line_to(cr, x + side * 10, y - 27);
      dark(cr, 4.5);
      break;
    case Brow::Raised:
      cairo_new_path(cr);
      cairo_arc(cr, x, y - 16, 14, M_PI * 1.2, M_PI * 1.8);
      dark(cr, 4);
      break;
    case Brow::Heavy:
      cairo_move_to(cr, x - side * 18, y - 22);
      cairo_line_to(cr, x + side * 14, y - 14);
      dark(cr, 8);
      break;
  }
}

void drawMouth(cairo_t* cr, Mouth m) {
  const double x = kFace / 2.0, y = kMouthY;
  // w is half the width between the corners, which sit 0.3 h above the mouth line. The lower curve
  // is pulled towards h but only gets to 0.675 h: with h at 22 its lowest point is about 15 below
  // the line.
  auto openMouth = [&](double w, double h, bool tongue) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, y - h * 0.3);
    cairo_curve_to(cr, x - w * 0.6, y + h, x + w * 0.6, y + h, x + w, y - h * 0.3);
    cairo_close_path(cr);
    setColor(cr, kMouth);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    if (tongue) {
      // The ellipse reaches 1.02 h down, past the lower lip at 0.675 h, so the clip is needed to
      // keep it inside the mouth.
      ellipse(cr, x + 3, y + h * 0.62, w * 0.5, h * 0.4);
      setColor(cr, kTongue);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    outline(cr, 3.4, kPupil);
    cairo_new_path(cr);
  };
  switch (m) {
    case Mouth::Smile:
      cairo_new_path(cr);
      cairo_arc(cr, x, y - 12, 14, M_PI * 0.2, M_PI * 0.8);
      dark(cr, 4.5);
      break;
    case Mouth::Grin: openMouth(20, 22, true); break;
    case Mouth::Fangs:
      openMouth(22, 18, false);
      // Drawn after the mouth and outside its clip, so the fangs overlap the upper lip with their
      // own outlines.
      for (int s : {-1, 1}) {
        cairo_move_to(cr, x + s * 15, y - 5);
        cairo_line_to(cr, x + s * 11, y + 7);
        cairo_line_to(cr, x + s * 7, y - 3.5);
        cairo_close_path(cr);
        setColor(cr, rgb(0xffffff));
        cairo_fill_preserve(cr);
        outline(cr, 2, kPupil);
        cairo_new_path(cr);
      }
      break;
    case Mouth::O:
      ellipse(cr, x, y + 2, 8, 11);
      setColor(cr, kMouth);
      cairo_fill_preserve(cr);
      outline(cr, 3.4, kPupil);
      cairo_new_path(cr);
      break;
    case Mouth::Wavy:
      cairo_new_path(cr);
      // With an empty path the first line_to acts as a move, so clearing the path beforehand
      // matters: a leftover point would be joined to the wave. The loop draws two full waves 3
      // pixels high across 40.
      for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        cairo_line_to(cr, x - 20 + 40 * t, y + 3 * std::sin(t * 4 * M_PI));
      }
      dark(cr, 4);
      break;
    case Mouth::Frown:
      cairo_new_path(cr);
      cairo_arc(cr, x, y + 14, 13, M_PI * 1.2, M_PI * 1.8);
      dark(cr, 4.5);
      break;
    case Mouth::Cat:
      cairo_new_path(cr);
      // Both arcs run through the bottom. The first ends at (x, y - 2), exactly where the second
      // begins, so they form one continuous double curve.
      cairo_arc_negative(cr, x - 7, y - 2, 7, M_PI, 0);
      cairo_arc_negative(cr, x + 7, y - 2, 7, M_PI, 0);
      dark(cr, 4);
      break;
    case Mouth::Zigzag: {
      cairo_new_path(cr);
      cairo_move_to(cr, x - 24, y - 6);
      cairo_curve_to(cr, x - 12, y + 16, x + 12, y + 16, x + 24, y - 6);
      cairo_close_path(cr);
      setColor(cr, kMouth);
      cairo_fill_preserve(cr);
      cairo_save(cr);
      cairo_clip_preserve(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, x - 24, y - 8);
      // Nine points 6 pixels apart span the full 48, switching between y - 8 and y. That gives
      // four downward teeth, and the clip to the mouth trims them at the curved sides.
      for (int i = 0; i <= 8; ++i) cairo_line_to(cr, x - 24 + i * 6, y - 8 + (i % 2 ? 8 : 0));
      cairo_line_to(cr, x + 24, y - 10);
      cairo_close_path(cr);
      setColor(cr, rgb(0xffffff));
      cairo_fill(cr);
      cairo_restore(cr);
      outline(cr, 3.4, kPupil);
      cairo_new_path(cr);
      break;
    }
    case Mouth::Tongue:
      cairo_new_path(cr);
      cairo_arc(cr, x, y - 10, 14, M_PI * 0.15, M_PI * 0.85);
      dark(cr, 4.5);
      cairo_new_path(cr);
      cairo_move_to(cr, x + 2, y + 2);
      // The path is left open. Filling closes it implicitly, but the outline gets no line along
      // the top, so the tongue seems to come out from under the lip.
      cairo_curve_to(cr, x + 2, y + 16, x + 16, y + 16, x + 15, y + 1);
      setColor(cr, kTongue);
      cairo_fill_preserve(cr);
      outline(cr, 3, kPupil);
      cairo_new_path(cr);
      break;
    case Mouth::Small:
      ellipse(cr, x, y, 5, 4);
      setColor(cr, kMouth);
      cairo_fill_preserve(cr);
      outline(cr, 3, kPupil);
      cairo_new_path(cr);
      break;
    case Mouth::Gritted:
      roundRect(cr, x - 20, y - 8, 40, 16, 6);
      setColor(cr, rgb(0xffffff));
      cairo_fill_preserve(cr);
      outline(cr, 3.4, kPupil);
      cairo_new_path(cr);
      cairo_move_to(cr, x - 20, y);
      cairo_line_to(cr, x + 20, y);
      // The five uprights, 7 pixels apart, and the middle line split the mouth into two rows of
      // six teeth, the end ones a pixel narrower.
      for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, x + i * 7, y - 8);
        cairo_line_to(cr, x + i * 7, y + 8);
      }
      dark(cr, 2);
      break;
    case Mouth::Roar:
      cairo_new_path(cr);
      ellipse(cr, x, y + 2, 20, 16);
      setColor(cr, kMouth);
      cairo_fill_preserve(cr);
      cairo_save(cr);
      cairo_clip_preserve(cr);
      cairo_new_path(cr);
      for (int i = 0; i < 5; ++i) {  // a row of teeth above, two below
        // Each tooth is 8 wide and the centres are 8 apart, so the row has no gaps. The teeth
        // start at y - 16, above the mouth's top at y - 14, and the clip trims their flat ends
        // away.
        double tx = x - 16 + i * 8;
        cairo_move_to(cr, tx - 4, y - 16);
        cairo_line_to(cr, tx, y - 6);
        cairo_line_to(cr, tx + 4, y - 16);
      }
      for (int s : {-1, 1}) {
        cairo_move_to(cr, x + s * 10 - 4, y + 20);
        cairo_line_to(cr, x + s * 10, y + 10);
        cairo_line_to(cr, x + s * 10 + 4, y + 20);
      }
      setColor(cr, rgb(0xffffff));
      cairo_fill(cr);
      ellipse(cr, x, y + 14, 10, 5);
      setColor(cr, kTongue);
      cairo_fill(cr);
      cairo_restore(cr);
      outline(cr, 3.4, kPupil);
      cairo_new_path(cr);
      break;
    case Mouth::Flat:
      cairo_move_to(cr, x - 14, y + 2);
      cairo_line_to(cr, x + 14, y);
      dark(cr, 4.5);
      break;
    case Mouth::Drool:
      openMouth(16, 16, true);
      cairo_new_path(cr);
      // The drip starts inside the mouth and is painted after it, so it runs over the lower lip
      // and ends 22 pixels below the mouth line.
      cairo_move_to(cr, x + 10, y + 2);
      cairo_curve_to(cr, x + 8, y + 14, x + 10, y + 20, x + 14, y + 22);
      cairo_curve_to(cr, x + 18, y + 20, x + 17, y + 12, x + 15, y + 2);
      cairo_close_path(cr);
      setColor(cr, rgb(0xbfeaff));
      cairo_fill_preserve(cr);
      outline(cr, 2, kPupil);
      cairo_new_path(cr);
      break;
  }
}

// The background is left transparent so that the body shows through around the features. number
// must be 1 to 24, since it indexes the table directly.
void drawFace(AssetOut& out, int number) {
  const FaceSpec& f = kFaces[number - 1];
  cairo_surface_t* s = newSurface(kFace, kFace);
  cairo_t* cr = cairo_create(s);
  const double cx = kFace / 2.0;
  if (f.blush) {
    for (int side : {-1, 1}) {
      ellipse(cr, cx + side * 42, kEyeY + 24, 12, 7);
      // The gradient fades to nothing at 12 pixels, equal to the half-width of the ellipse, so the
      // cheeks end softly at the sides. Keep the two values equal or a hard edge appears there.
      fillWith(cr, radial(cx + side * 42, kEyeY + 24, 12,
                          {{0, withAlpha(kBlush, 0.75)}, {1, withAlpha(kBlush, 0)}}));
      cairo_new_path(cr);
    }
  }
  if (f.eyes == Eye::Cyclops) {
    bigEye(cr, cx, kEyeY, 29, 27, 17, rgb(0x6ac83a));
    drawBrow(cr, Brow::Angry, cx - 8, kEyeY - 6, -1);
    drawBrow(cr, Brow::Angry, cx + 8, kEyeY - 6, 1);
  } else {
    for (int side : {-1, 1}) {
      // The brow follows its eye in the same step, so it lies on top where the two overlap.
      drawEye(cr, f.eyes, cx + side * kEyeDx, kEyeY, side);
      drawBrow(cr, f.brows, cx + side * kEyeDx, kEyeY, side);
    }
  }
  drawMouth(cr, f.mouth);
  if (f.sweat) {
    cairo_new_path(cr);
    // The drop swells about 5 pixels to either side. Starting at x 120, it stays within the
    // 128-pixel picture even with its outline, with very little room to spare.
    const double x = cx + 56, y = 18;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 6, y + 10, x + 8, y + 16, x, y + 18);
    cairo_curve_to(cr, x - 8, y + 16, x - 6, y + 10, x, y);
    cairo_close_path(cr);
    setColor(cr, rgb(0x9adcff));
    cairo_fill_preserve(cr);
    outline(cr, 2.4, kPupil);
    cairo_new_path(cr);
  }
  if (f.zzz) {
    const double sizes[] = {14, 10, 7};
    double x = cx + 40, y = 30;
    for (double z : sizes) {
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + z, y);
      cairo_line_to(cr, x, y + z);
      cairo_line_to(cr, x + z, y + z);
      setColor(cr, kPupil);
      cairo_set_line_width(cr, 5);
      cairo_stroke_preserve(cr);
      setColor(cr, rgb(0xffffff));
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      // The next letter starts 0.7 of this one's size to the right and its own size plus 2 higher,
      // so y goes 30, 14, 2 while the letters shrink from 14 to 7.
      x += z * 0.7;
      y -= z + 2;
    }
  }
  if (f.vein) {  // the cross-shaped anger mark
    const double x = cx + 44, y = 16;
    for (int q = 0; q < 4; ++q) {
      // Four arcs sit on the diagonals, their centres 10.8 pixels from the mark's middle. Each
      // covers the quarter circle facing the middle and comes within 4.8 of it, which leaves the
      // cross-shaped gap.
      double a = q * M_PI / 2 + M_PI / 4;
      double dx = std::cos(a) * 6, dy = std::sin(a) * 6;
      cairo_new_path(cr);
      cairo_arc(cr, x + dx * 1.8, y + dy * 1.8, 6, a + M_PI * 0.75, a + M_PI * 1.25);
      setColor(cr, kPupil);
      cairo_set_line_width(cr, 6);
      cairo_stroke_preserve(cr);
      setColor(cr, rgb(0xe8323a));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
  }
  cairo_destroy(cr);
  out.savePng(s, "img/mons/face/f" + std::to_string(number) + ".png");
  cairo_surface_destroy(s);
}

// ---------------------------------------------------------------- wings
constexpr int kWingW = 320, kWingH = 192;
// The body covers the middle (about x 111..209 and y 63..152 when the game places it), so each
// wing starts from a root hidden behind it.
constexpr double kRootX = 30, kRootY = 98;  // offset from the centre, for the right wing

// Draws the same line twice, first in ink 4 wider, then in colour, leaving a rim of 2 on either
// side. The round caps, set once and kept for both strokes, let bones that share an end point meet
// in a smooth joint.
void boneLine(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Color c) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  setColor(cr, kInk);
  cairo_set_line_width(cr, w + 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// The right wing in local coordinates: x from the centre outwards, y down, root at (kRootX, kRootY).
void membraneWing(cairo_t* cr, Color skin, Color bone, bool dragon, bool tattered) {
  const double rx = kRootX, ry = kRootY;
  const double wx = 118, wy = 26;  // the wrist
  // Ordered from the outermost finger to the innermost, because the membrane's edge follows this
  // order. The half-picture is 160 wide, so x at 156 is close to the limit once the outline is
  // added.
  const double tips[4][2] = {{156, 52}, {150, 110}, {118, 142}, {70, 136}};
  // Membrane: root, wrist, then scalloped between finger tips, back to the root.
  cairo_new_path(cr);
  cairo_move_to(cr, rx, ry - 20);
  cairo_curve_to(cr, rx + 30, ry - 50, wx - 40, wy - 4, wx, wy);
  cairo_line_to(cr, tips[0][0], tips[0][1]);
  for (int i = 1; i < 4; ++i) {
    double px = tips[i - 1][0], py = tips[i - 1][1], qx = tips[i][0], qy = tips[i][1];
    // The middle of the span between two tips is pulled 28 percent of the way to the wrist. For
    // the first pair it is (153, 81), which moves to about (143.2, 65.6).
    double mx = (px + qx) / 2 + (wx - (px + qx) / 2) * 0.28,
           my = (py + qy) / 2 + (wy - (py + qy) / 2) * 0.28;
    if (tattered) {
      // The torn edge uses straight pieces: halfway back towards the last tip, in to the pulled
      // point, then 40 percent towards the next tip. The small fixed offsets keep the notches
      // uneven.
      cairo_line_to(cr, mx + (px - mx) * 0.5 + 4, my + (py - my) * 0.5 - 6);
      cairo_line_to(cr, mx, my);
      cairo_line_to(cr, mx + (qx - mx) * 0.4 - 6, my + (qy - my) * 0.4 + 4);
      cairo_line_to(cr, qx, qy);
    } else {
      // Using one point for both controls gives a smooth scallop that leans towards it without
      // touching it.
      cairo_curve_to(cr, mx, my, mx, my, qx, qy);
    }
  }
  cairo_curve_to(cr, 60, 120, 44, 112, rx, ry + 14);
  cairo_close_path(cr);
  fillWith(cr,
           radial(wx, wy + 30, 140, {{0, tone(skin, 0.25)}, {0.7, skin}, {1, tone(skin, -0.35)}}));
  if (dragon) {  // scales on the membrane
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColor(cr, withAlpha(tone(skin, -0.4), 0.45));
    cairo_set_line_width(cr, 1.2);
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 16; ++col) {
        // Every other row is shifted by 4.5, half the spacing, so the scales interlock. The grid
        // covers more than the membrane and relies on the clip to drop the rest.
        double x = 30 + col * 9 + (row % 2) * 4.5, y = 20 + row * 12;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 5, 0, M_PI);
        cairo_stroke(cr);
      }
    cairo_restore(cr);
  }
  outline(cr, 3.2);
  cairo_new_path(cr);
  // Arm and fingers.
  const double armW = dragon ? 7 : 5;
  // The arm bends at (82, 42), worked out from the wrist. The dragon's spikes repeat this
  // segment's end points, so moving the bend means changing both places.
  boneLine(cr, rx, ry - 14, wx - 36, wy + 16, armW, bone);
  boneLine(cr, wx - 36, wy + 16, wx, wy, armW, bone);
  // All fingers start at the wrist and are 2 thinner than the arm. They come after the membrane so
  // that they lie on top of it.
  for (const auto& t : tips) boneLine(cr, wx, wy, t[0], t[1], armW - 2, bone);
  // The thumb claw at the wrist; dragons get spikes along the arm.
  cairo_new_path(cr);
  cairo_move_to(cr, wx - 4, wy - 2);
  cairo_curve_to(cr, wx - 2, wy - 14, wx + 8, wy - 20, wx + 14, wy - 20);
  cairo_curve_to(cr, wx + 8, wy - 12, wx + 8, wy - 4, wx + 6, wy + 2);
  cairo_close_path(cr);
  setColor(cr, rgb(0xf2eadc));
  cairo_fill_preserve(cr);
  outline(cr, 2.4);
  cairo_new_path(cr);
  if (dragon) {
    for (int i = 1; i <= 3; ++i) {
      double t = i / 4.0;
      // Points at a quarter, half and three quarters of the upper arm. From (30, 84) to (82, 42)
      // the first one is at (43, 73.5).
      double x = rx + (wx - 36 - rx) * t, y = ry - 14 + (wy + 16 - (ry - 14)) * t;
      cairo_move_to(cr, x - 6, y - 2);
      cairo_line_to(cr, x - 2, y - 16);
      cairo_line_to(cr, x + 6, y - 4);
      cairo_close_path(cr);
      setColor(cr, rgb(0xf2eadc));
      cairo_fill_preserve(cr);
      outline(cr, 2);
      cairo_new_path(cr);
    }
  }
}

void featherWing(cairo_t* cr) {
  const Color white = rgb(0xfdfcf6), shadeC = rgb(0xc4c0d6);
  // Feathers fan out from the root, up and outwards, each as long as the picture allows.
  auto feather = [&](double bx, double by, double angle, double len, double width, Color fill) {
    cairo_save(cr);
    // Moving to the root and then rotating puts the feather along its own x axis, so its shape
    // needs just a length and a width.
    cairo_translate(cr, bx, by);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -width * 0.5);
    cairo_curve_to(cr, len * 0.5, -width * 0.75, len * 0.92, -width * 0.5, len, 0);
    cairo_curve_to(cr, len * 0.9, width * 0.55, len * 0.5, width * 0.75, 0, width * 0.5);
    cairo_close_path(cr);
    fillWith(cr, linear(0, -width, 0, width, {{0, fill}, {0.6, fill}, {1, shadeC}}));
    outline(cr, 2.4);
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 0);
    cairo_line_to(cr, len * 0.85, 0);
    setColor(cr, withAlpha(shadeC, 0.9));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
  };
  // One layer of feathers. scale is a share of the longest length that fits, so the layers keep
  // their proportions in every direction.
  struct Row {
    int count;
    double scale, width;
    Color fill;
  };
  // Longest first: each later layer is shorter and covers the roots of the one before, as
  // overlapping plumage does.
  const Row rows[] = {{9, 1.0, 19, white}, {8, 0.7, 17, tone(white, -0.03)}, {7, 0.42, 15, white}};
  for (const Row& r : rows) {
    for (int i = 0; i < r.count; ++i) {
      // Spreads the feathers evenly from 0 to 1 with both ends included. A layer needs at least
      // two feathers, since a count of 1 would divide zero by zero.
      double t = static_cast<double>(i) / (r.count - 1);
      double a = -1.05 + 1.5 * t;  // 0 points straight out, negative upwards
      // The longest length that keeps the tip inside the picture, taken from the sideways limit of
      // 126 and the limits of 90 upwards and 92 downwards. At -1.05 the upward limit gives about
      // 104, at 0 the sideways one gives 126. The floor of 0.2 avoids dividing by zero for
      // feathers that point nearly straight out.
      double room = std::min(126 / std::cos(a),
                             (a < 0 ? 90 : 92) / std::max(0.2, std::fabs(std::sin(a))));
      double len = room * 0.94 * r.scale;
      // Starting 6 pixels out along its own direction spreads the feathers a little instead of
      // stacking them all on one point.
      feather(kRootX + std::cos(a) * 6, kRootY + std::sin(a) * 6, a, len, r.width, r.fill);
    }
  }
  // The shoulder, covering the feathers' roots.
  ellipse(cr, kRootX + 22, kRootY - 4, 24, 20);
  fillWith(cr, linear(0, kRootY - 24, 0, kRootY + 16, {{0, white}, {1, shadeC}}));
  outline(cr, 2.6);
  cairo_new_path(cr);
}

void insectWing(cairo_t* cr) {
  auto lobe = [&](double a, double len, double wid, double dy) {
    // Draws one lobe in its own frame, with the root at the origin and the tip along x. a turns
    // it, wid sets how far it swells and dy moves its root up or down from the shared one.
    cairo_save(cr);
    cairo_translate(cr, kRootX, kRootY + dy);
    cairo_rotate(cr, a);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.2, -wid, len * 0.9, -wid * 1.1, len, -wid * 0.1);
    cairo_curve_to(cr, len * 1.02, wid * 0.6, len * 0.5, wid * 0.7, 0, 0);
    cairo_close_path(cr);
    fillWith(cr, linear(0, -wid, len, wid,
                        {{0, rgb(0xb0ecff, 0.85)},
                         {0.5, rgb(0xdccaff, 0.75)},
                         {1, rgb(0xa0ffd8, 0.85)}}));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Veins: a branching net.
    setColor(cr, withAlpha(rgb(0x1e4a5a), 0.85));
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < 6; ++i) {
      // Six veins spread from the root and end 1.05 lengths out, past the tip, where the clip
      // trims them. With wid at 40 their ends run from 24 above the axis to 16 below.
      double t = (i + 1) / 7.0;
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, len * 0.4, -wid * (0.9 - t * 1.4), len * 0.7, -wid * (0.9 - t * 1.5),
                     len * 1.05, -wid * (0.8 - t * 1.4));
    }
    cairo_stroke(cr);
    for (int i = 1; i < 6; ++i) {
      // Five cross veins divide the length into sixths, 23 pixels apart on the long lobe, each
      // leaning 6 outwards. They span the full width and are cut to the lobe by the clip.
      double x = len * i / 6.0;
      cairo_move_to(cr, x, -wid);
      cairo_line_to(cr, x + 6, wid);
    }
    setColor(cr, withAlpha(rgb(0x2a5a6a), 0.35));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
    outline(cr, 2.6, rgb(0x1e3a44));
    cairo_new_path(cr);
    // A bright spot near the tip.
    ellipse(cr, len * 0.75, -wid * 0.3, wid * 0.18, wid * 0.12);
    setColor(cr, rgb(0xffffff, 0.7));
    cairo_fill(cr);
    cairo_restore(cr);
  };
  // The upper lobe is longer and tilts up, the lower one tilts down by the same angle. Their fills
  // are partly transparent, so the upper lobe shows through where the second overlaps it.
  lobe(-0.35, 138, 40, -8);
  lobe(0.35, 104, 30, 8);
}

void drawWing(AssetOut& out, int number) {
  cairo_surface_t* s = newSurface(kWingW, kWingH);
  cairo_t* cr = cairo_create(s);
  // The wing functions know only the right half. The origin moves to the centre line and x is
  // multiplied by side, so the second round gives an exact mirror image, shading included.
  for (int side : {1, -1}) {
    cairo_save(cr);
    cairo_translate(cr, kWingW / 2.0, 0);
    cairo_scale(cr, side, 1);
    switch (number) {
      case 1: membraneWing(cr, rgb(0x6a4a7a), rgb(0x3e2a48), false, false); break;        // bat
      case 2: featherWing(cr); break;                                                     // feather
      case 3: insectWing(cr); break;                                                      // insect
      case 4: membraneWing(cr, rgb(0xc8502a), rgb(0x7a2a18), true, false); break;         // dragon
      // Any number without a case of its own lands here, so a sixth wing would silently repeat
      // this one until it is given a case.
      default: membraneWing(cr, rgb(0x3a3442, 0.55), rgb(0xeae4d2), false, true); break;  // bone
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  out.savePng(s, "img/mons/wing/w" + std::to_string(number) + ".png");
  cairo_surface_destroy(s);
}

}  // namespace

// The one entry point outside the unnamed namespace. The limits of the first two loops must equal
// the lengths of kBodies and kFaces: a higher limit would read past the table, a lower one would
// leave pictures out. Together the loops save 46 pictures.
void drawMonsters(AssetOut& out) {
  for (int i = 1; i <= 17; ++i) drawBody(out, i);
  for (int i = 1; i <= 24; ++i) drawFace(out, i);
  for (int i = 1; i <= 5; ++i) drawWing(out, i);
}

}  // namespace assetgen
