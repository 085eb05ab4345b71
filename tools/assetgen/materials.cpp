// Materials: img/mate/<name>.png for the fifteen kinds. Woods are logs showing bark and end grain
// with a sprig of their tree; minerals are ingots, crystals and a glowing rod.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "assetgen.h"
#include "draw_util.h"

namespace assetgen {
namespace {
using namespace draw;

// Side of the square canvas, in pixels. The drawing functions use fixed pixel positions chosen for
// this size, such as 64 for the middle, so a larger value would only add empty space to the right
// and below, not enlarge the pictures.
constexpr int kSize = 128;

// ---------------------------------------------------------------- woods
struct Wood {
  // Goes unchanged into the output path, so its spelling and case are part of the file name that
  // gets written.
  const char* name;
  // Bark colours the log's body and the outer rim of its end. Heart and sap are the two ends of
  // the gradient across the cut, and rings is also darkened to draw the crack.
  uint32_t bark, heart, rings, sap;
  // drawSprig has cases for 0 to 3 and draws the frond for 4 or anything else, so a new kind of
  // sprig needs its own case there.
  int sprig;  // 0 needles, 1 oak leaf, 2 maple leaf, 3 nut, 4 scale-leaf frond
};

// A wood's position here decides its random seed in drawMaterials: the first gets 1000, the second
// 2000 and so on. Inserting or reordering rows changes the grain of the woods that move; adding
// one at the end leaves the others as they are.
const Wood kWoods[] = {
    {"pine", 0x8a5a3c, 0xf2d7a0, 0xc99858, 0xf8e6bc, 0},
    {"oak", 0x6b5a48, 0xd9a866, 0xa8763e, 0xe8c690, 1},
    {"mapple", 0x8e847a, 0xf4e0bc, 0xd4b184, 0xfbeed6, 2},
    {"wallnut", 0x3e2c22, 0x7a4a2c, 0x4c2a16, 0xc9a074, 3},
    {"redwood", 0x7c2c1a, 0xc8553a, 0x8e321c, 0xe08a64, 4},
};

// One log lying with its cut end towards the viewer, the end's centre at (ex, ey).
void drawLog(cairo_t* cr, const Wood& w, double ex, double ey, double len, double r,
             uint32_t seed) {
  // The far end bulges a further rx beyond bx, so the log reaches from ex - len - rx to ex + rx.
  // The front log, with ex 104, len 76 and r 25, has rx 15.5 and covers x from 12.5 to 119.5 on
  // the 128-pixel canvas.
  const double rx = r * 0.62;  // the end seen at an angle
  const double bx = ex - len;  // the far end
  // Body: the bark cylinder from the far end to the cut end.
  cairo_new_path(cr);
  cairo_move_to(cr, bx, ey - r);
  cairo_line_to(cr, ex, ey - r);
  cairo_line_to(cr, ex, ey + r);
  cairo_line_to(cr, bx, ey + r);
  // The scale turns a unit circle into the far end's half ellipse. With y pointing down, the arc
  // from pi/2 to 3pi/2 runs from the bottom, round the left, to the top, so it continues from the
  // last point and ends where the path began. Cairo keeps the path across the restore, already in
  // its final place.
  cairo_save(cr);
  cairo_translate(cr, bx, ey);
  cairo_scale(cr, rx, r);
  cairo_arc(cr, 0, 0, 1, M_PI / 2, 3 * M_PI / 2);
  cairo_restore(cr);
  cairo_close_path(cr);
  Color bark = rgb(w.bark);
  fillWith(cr, linear(0, ey - r, 0, ey + r,
                      {{0, tone(bark, 0.3)}, {0.35, bark}, {1, tone(bark, -0.5)}}));
  cairo_save(cr);
  // Limits the furrows to the bark. They start at bx - rx, the leftmost point of the rounded end,
  // and would otherwise stick out above and below its curve. The restore after the loop lifts the
  // clip again.
  cairo_clip(cr);
  // Bark furrows running along the log.
  cairo_set_line_width(cr, 1.6);
  for (int k = 0; k < 9; ++k) {
    // Centres each furrow in one of nine equal strips: for r = 25 the strips are about 5.6 pixels
    // high and the first furrow lies 2.8 below the top edge. Both the seed and the noise row
    // change with k, so the furrows don't wave in step.
    double y0 = ey - r + (k + 0.5) * 2 * r / 9;
    cairo_new_path(cr);
    for (double x = bx - rx; x <= ex; x += 3) {
      double wob = (fbm(seed + k, x * 0.06, k * 1.3, 2) - 0.5) * 6;
      cairo_line_to(cr, x, y0 + wob);
    }
    setColor(cr, withAlpha(tone(bark, -0.6), 0.7));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  outline(cr, 2.6);
  cairo_new_path(cr);
  // The cut end: sapwood rim, heartwood, growth rings and cracks.
  ellipse(cr, ex, ey, rx, r);
  // The whole end is first painted in bark colour. The wood laid over it reaches only 0.86 of the
  // radius, and what stays uncovered is the ring of bark.
  setColor(cr, tone(bark, -0.2));
  cairo_fill_preserve(cr);
  outline(cr, 2.6);
  cairo_new_path(cr);
  ellipse(cr, ex, ey, rx * 0.86, r * 0.86);
  // The gradient is a circle of radius r set up and to the left, while the end is only 0.62 r
  // wide. Sapwood colour starts beyond 0.75 r, so it gathers at the bottom, whose edge is 1.06 r
  // from the gradient's centre, and is absent at the top, 0.66 r away.
  fillWith(cr, radial(ex - rx * 0.2, ey - r * 0.2, r,
                      {{0, rgb(w.heart)}, {0.75, rgb(w.heart)}, {1, rgb(w.sap)}}));
  cairo_new_path(cr);
  cairo_set_line_width(cr, 1.2);
  for (int k = 1; k <= 5; ++k) {
    // Spaces the rings evenly and leaves out the sixth step, which would fall on the wood's own
    // edge. The fifth lies at 0.86 * 5 / 6, about 0.72 of the radius, which leaves room for the
    // wobble and the small shift of the centre.
    double s = 0.86 * k / 6.0;
    cairo_new_path(cr);
    for (int i = 0; i <= 48; ++i) {
      double a = 2 * M_PI * i / 48;
      // The noise is read along a circle, by cosine and sine, rather than along the angle itself.
      // The last point therefore gets the same wobble as the first and the ring closes without a
      // step. Adding k gives each ring its own shape.
      double wob = 1 + 0.06 * (valueNoise(seed + 77, std::cos(a) * 2 + k, std::sin(a) * 2) - 0.5);
      cairo_line_to(cr, ex + 0.04 * rx + std::cos(a) * rx * s * wob,
                    ey + 0.04 * r + std::sin(a) * r * s * wob);
    }
    cairo_close_path(cr);
    setColor(cr, withAlpha(rgb(w.rings), 0.85));
    cairo_stroke(cr);
  }
  cairo_move_to(cr, ex + rx * 0.05, ey + r * 0.05);
  cairo_line_to(cr, ex + rx * 0.5, ey - r * 0.35);
  setColor(cr, withAlpha(tone(rgb(w.rings), -0.4), 0.8));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

// Only builds the path; the caller fills and outlines it, and any path already begun is dropped.
// The leaf grows from (x, y) along the angle, with 0 pointing right and positive angles turning
// clockwise. The curves reach three quarters of width on either side, so a width of 6 gives a leaf
// 9 pixels across.
void leafPath(cairo_t* cr, double x, double y, double len, double width, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -width, len * 0.75, -width, len, 0);
  cairo_curve_to(cr, len * 0.75, width, len * 0.3, width, 0, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Drawn in the upper left corner, over whatever is there, so it has to come after the logs. Some
// cases start adding lines without clearing the path first and rely on the caller leaving it
// empty, as drawLog does by ending on a stroke.
void drawSprig(cairo_t* cr, const Wood& w) {
  const double x = 34, y = 30;
  const Color green = rgb(0x5a9a3a), dark = rgb(0x2e5e22);
  switch (w.sprig) {
    case 0: {  // pine needles: a fan of thin blades
      for (int i = 0; i < 9; ++i) {
        // Negative angles point up because y grows downwards. The fan opens from -2.6, about 149
        // degrees, to -0.84, about 48 degrees, so it leans slightly to the left of upright.
        double a = -2.6 + i * 0.22;
        cairo_move_to(cr, x, y + 6);
        cairo_line_to(cr, x + std::cos(a) * 26, y + 6 + std::sin(a) * 26);
      }
      setColor(cr, kInk);
      cairo_set_line_width(cr, 4.5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // All nine blades are one path, stroked wide in ink and then narrow in green. This puts
      // every ink edge beneath every green blade, so the needles merge at their root; each keeps a
      // rim of (4.5 - 2.2) / 2 = 1.15 pixels.
      cairo_stroke_preserve(cr);
      setColor(cr, green);
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      break;
    }
    case 1: {  // oak leaf: lobed
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, -0.4);
      cairo_new_path(cr);
      for (int i = 0; i <= 120; ++i) {
        double t = 2 * M_PI * i / 120;
        // The absolute value of the sine gives nine round lobes with sharp notches between them.
        // At t = 0, the tip, the radius is 13, and at t = pi, the foot, it is 16.5. After the
        // stretch by 1.35 the leaf reaches from 17.6 above its centre to 22.3 below, and the
        // midrib is drawn to fit inside that.
        double r = 13 + 3.5 * std::fabs(std::sin(9 * t / 2));
        cairo_line_to(cr, std::sin(t) * r * 0.62, -std::cos(t) * r * 1.35);
      }
      cairo_close_path(cr);
      Color c = rgb(0x6a9a34);
      fillWith(cr, linear(0, -20, 0, 20, {{0, tone(c, 0.25)}, {1, tone(c, -0.25)}}));
      outline(cr, 2.2);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, 22);
      cairo_line_to(cr, 0, -14);
      setColor(cr, withAlpha(tone(c, -0.5), 0.9));
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
      cairo_restore(cr);
      break;
    }
    case 2: {  // maple leaf: three big pointed lobes over two small ones, on a stem
      // One outline in leaf units: the tip, twelve points down the right side, then the same
      // twelve mirrored back up the left. A change on one side needs its mirror image on the other
      // to keep the leaf symmetrical.
      static const double pts[][2] = {{0, -1.0},     {0.14, -0.62},  {0.3, -0.72},  {0.24, -0.3},
                                      {0.52, -0.52}, {0.5, -0.36},   {0.86, -0.42}, {0.74, -0.2},
                                      {0.9, -0.1},   {0.52, 0.12},   {0.6, 0.3},    {0.12, 0.26},
                                      {0.05, 0.58},  {-0.05, 0.58},  {-0.12, 0.26}, {-0.6, 0.3},
                                      {-0.52, 0.12}, {-0.9, -0.1},   {-0.74, -0.2}, {-0.86, -0.42},
                                      {-0.5, -0.36}, {-0.52, -0.52}, {-0.24, -0.3}, {-0.3, -0.72},
                                      {-0.14, -0.62}};
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, -0.3);
      cairo_scale(cr, 22, 22);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, 0.55);
      cairo_line_to(cr, 0.05, 1.05);
      // The scale must be undone before stroking because cairo scales the pen as well: a width of
      // 3 would come out as 66 pixels. The stem is drawn ahead of the blade so that the blade
      // covers its upper end.
      cairo_restore(cr);
      setColor(cr, kInk);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, -0.3);
      cairo_scale(cr, 22, 22);
      cairo_new_path(cr);
      for (const auto& p : pts) cairo_line_to(cr, p[0], p[1]);
      cairo_close_path(cr);
      cairo_restore(cr);
      Color c = rgb(0xe0482a);
      // The gradient runs in canvas coordinates, from y - 22 to y + 14, which is why it is set up
      // after the restore and does not tilt with the leaf.
      fillWith(cr, linear(0, y - 22, 0, y + 14, {{0, tone(c, 0.2)}, {1, tone(c, -0.25)}}));
      outline(cr, 2.2);
      cairo_new_path(cr);
      break;
    }
    case 3: {  // a nut in its shell
      ellipse(cr, x, y, 13, 15);
      fillWith(cr, radial(x - 4, y - 5, 18, {{0, rgb(0xc89a62)}, {1, rgb(0x7a5230)}}));
      outline(cr, 2.2);
      cairo_new_path(cr);
      cairo_move_to(cr, x, y - 15);
      cairo_line_to(cr, x, y + 15);
      setColor(cr, withAlpha(kInk, 0.7));
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      // Steps from -1 to 1, giving one wrinkle on each side of the seam. Both go into one path and
      // share the stroke that follows.
      for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, x + k * 4, y - 10);
        cairo_curve_to(cr, x + k * 8, y - 4, x + k * 2, y + 2, x + k * 7, y + 9);
      }
      setColor(cr, withAlpha(tone(rgb(0x7a5230), -0.4), 0.8));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      leafPath(cr, x + 8, y - 10, 22, 6, -0.6);
      setColor(cr, green);
      cairo_fill_preserve(cr);
      outline(cr, 2);
      cairo_new_path(cr);
      break;
    }
    default: {  // a frond of flat scale leaves
      cairo_move_to(cr, x - 14, y + 14);
      cairo_curve_to(cr, x - 4, y + 2, x + 6, y - 8, x + 16, y - 16);
      setColor(cr, kInk);
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
      for (int i = 0; i < 7; ++i) {
        double t = i / 6.0;
        // Leaves are set along the straight line between the stem's ends, which stays within about
        // a pixel of the curved stem at its middle.
        double px = x - 14 + 30 * t, py = y + 14 - 30 * t;
        for (int sgn : {-1, 1}) {
          // The stem climbs at roughly -0.8 radians, so the two leaves of a pair splay by 1.1 to
          // either side of it, to 0.3 and -1.9. Their length falls from 10 at the foot to 6 at the
          // tip.
          leafPath(cr, px, py, 10 - 4 * t, 2.4, -0.8 + sgn * 1.1);
          setColor(cr, i % 2 ? green : tone(green, 0.15));
          cairo_fill_preserve(cr);
          outline(cr, 1.2, dark);
          cairo_new_path(cr);
        }
      }
      break;
    }
  }
}

// Paints from back to front: shadow, rear log, front log, sprig. The two logs get different seeds
// so that their furrows and rings differ.
void drawWoodMaterial(cairo_t* cr, const Wood& w, uint32_t seed) {
  softLayer(cr, 4, 0.4, [&](cairo_t* lc) {
    ellipse(lc, 62, 108, 54, 9);
    setColor(lc, kInk);
    cairo_fill(lc);
  });
  drawLog(cr, w, 88, 60, 58, 21, seed + 1);   // the one behind
  drawLog(cr, w, 104, 82, 76, 25, seed + 2);  // the one in front
  drawSprig(cr, w);
}

// ---------------------------------------------------------------- minerals
struct Metal {
  // Three shades of one substance, for faces turned away from the light, side on to it and towards
  // it. Crystals use them as well as ingots.
  uint32_t dark, mid, light;
};

// An ingot in three-quarter view: the top face, the long front and the short side.
void drawIngot(cairo_t* cr, double cx, double cy, double w, const Metal& m, bool hammered,
               uint32_t seed) {
  // The point (cx, cy) is the middle of the front face, not of the whole ingot, which reaches
  // further up and to the right by dy and dx. For w = 94 the front is 30 high, its top edge is
  // drawn in by 13 at each end, and the back lies 14.5 right and 13.2 up. The seed has an effect
  // only when hammered is set.
  const double h = w * 0.32, inset = w * 0.14, depth = w * 0.28;
  // Bottom corners (front) and the top face's corners.
  const double fx0 = cx - w / 2, fx1 = cx + w / 2, fy = cy + h / 2;
  const double tx0 = fx0 + inset, tx1 = fx1 - inset, ty = cy - h / 2;
  const double dx = depth * 0.55, dy = -depth * 0.5;
  Color dark = rgb(m.dark), mid = rgb(m.mid), light = rgb(m.light);
  // Side face (right).
  cairo_new_path(cr);
  cairo_move_to(cr, fx1, fy);
  cairo_line_to(cr, fx1 + dx, fy + dy);
  // This corner is also the top face's back right corner, and the two expressions must stay equal
  // or a gap opens between the faces. The 0.2 of inset makes the back edge slightly shorter than
  // the front one, as perspective would.
  cairo_line_to(cr, tx1 + dx - inset * 0.2, ty + dy);
  cairo_line_to(cr, tx1, ty);
  cairo_close_path(cr);
  fillWith(cr, linear(fx1, fy, fx1 + dx, ty, {{0, tone(dark, -0.1)}, {1, dark}}));
  outline(cr, 2.4);
  cairo_new_path(cr);
  // Top face.
  cairo_move_to(cr, tx0, ty);
  cairo_line_to(cr, tx1, ty);
  cairo_line_to(cr, tx1 + dx - inset * 0.2, ty + dy);
  cairo_line_to(cr, tx0 + dx + inset * 0.2, ty + dy);
  cairo_close_path(cr);
  fillWith(cr, linear(tx0, ty + dy, tx1, ty, {{0, tone(light, 0.3)}, {0.6, light}, {1, mid}}));
  outline(cr, 2.4);
  cairo_new_path(cr);
  // Front face.
  cairo_move_to(cr, fx0, fy);
  cairo_line_to(cr, fx1, fy);
  cairo_line_to(cr, tx1, ty);
  cairo_line_to(cr, tx0, ty);
  cairo_close_path(cr);
  fillWith(cr, linear(0, ty, 0, fy, {{0, tone(mid, 0.25)}, {0.5, mid}, {1, tone(mid, -0.3)}}));
  if (hammered) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (int i = 0; i < 14; ++i) {
      // Dents are scattered over the front's full bounding box, which is wider than its sloping
      // sides, and the clip cuts off those that fall outside.
      double px = fx0 + w * hash01(seed, i, 0), py = ty + h * hash01(seed, i, 1);
      ellipse(cr, px, py, 3.5, 2.2);
      setColor(cr, withAlpha(tone(mid, hash01(seed, i, 2) > 0.5 ? 0.3 : -0.3), 0.5));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  outline(cr, 2.4);
  cairo_new_path(cr);
  // A glint along the top front edge.
  cairo_move_to(cr, tx0 + 4, ty + 2.5);
  cairo_line_to(cr, tx0 + (tx1 - tx0) * 0.55, ty + 2.5);
  setColor(cr, withAlpha(rgb(0xffffff), 0.75));
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A six-sided crystal growing from (bx, by) at angle a (0 = straight up), with a pointed tip.
void drawCrystal(cairo_t* cr, double bx, double by, double a, double len, double wid,
                 const Metal& m) {
  cairo_save(cr);
  // From here on the crystal stands upright with the middle of its foot at the origin and its tip
  // at (0, -len). The rotation leans it, to the right for positive angles, and carries the
  // gradients and strokes with it.
  cairo_translate(cr, bx, by);
  cairo_rotate(cr, a);
  // The shoulders, where the sides turn in towards the point, lie 0.35 of this below the tip: 7.6
  // pixels for a crystal 24 wide. It depends on the width alone, so longer crystals get a longer
  // shaft and the same point.
  const double tip = wid * 0.9;
  Color dark = rgb(m.dark), mid = rgb(m.mid), light = rgb(m.light);
  // Paints one lengthwise face from the foot to its shoulders and up to xt. The three calls divide
  // the width into thirds that meet at the tip, with the middle one brightest. The thin stroke
  // needs the path to be still in place after the fill.
  auto face = [&](double x0, double x1, double xt, Color top, Color bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, 0);
    cairo_line_to(cr, x0, -len + tip * 0.35);
    cairo_line_to(cr, xt, -len);
    cairo_line_to(cr, x1, -len + tip * 0.35);
    cairo_line_to(cr, x1, 0);
    cairo_close_path(cr);
    fillWith(cr, linear(0, -len, 0, 0, {{0, top}, {1, bottom}}));
    setColor(cr, withAlpha(tone(light, 0.5), 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  };
  face(-wid / 2, -wid / 6, 0, tone(mid, 0.1), tone(dark, -0.1));
  face(-wid / 6, wid / 6, 0, tone(light, 0.3), mid);
  face(wid / 6, wid / 2, 0, mid, dark);
  // Tip facets.
  cairo_new_path(cr);
  cairo_move_to(cr, -wid / 6, -len + tip * 0.35);
  cairo_line_to(cr, 0, -len);
  cairo_line_to(cr, wid / 6, -len + tip * 0.35);
  cairo_line_to(cr, 0, -len + tip * 0.8);
  cairo_close_path(cr);
  setColor(cr, withAlpha(rgb(0xffffff), 0.5));
  cairo_fill(cr);
  // Silhouette.
  cairo_new_path(cr);
  // Left open along the foot, so no outline runs across it. The clusters draw their rock last and
  // hide the bare lower ends behind it.
  cairo_move_to(cr, -wid / 2, 0);
  cairo_line_to(cr, -wid / 2, -len + tip * 0.35);
  cairo_line_to(cr, 0, -len);
  cairo_line_to(cr, wid / 2, -len + tip * 0.35);
  cairo_line_to(cr, wid / 2, 0);
  outline(cr, 2.4);
  cairo_new_path(cr);
  // A highlight streak.
  cairo_move_to(cr, -wid * 0.05, -len * 0.2);
  cairo_line_to(cr, -wid * 0.05, -len * 0.7);
  setColor(cr, withAlpha(rgb(0xffffff), 0.6));
  cairo_set_line_width(cr, wid * 0.08);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Covers w across and roughly h in height around (cx, cy). Where it is drawn decides its role:
// after crystals it buries their feet, before the diamonds it becomes the stone behind them.
void drawRock(cairo_t* cr, double cx, double cy, double w, double h) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w / 2, cy + h * 0.4);
  cairo_curve_to(cr, cx - w / 2, cy - h * 0.3, cx - w * 0.2, cy - h / 2, cx, cy - h * 0.45);
  cairo_curve_to(cr, cx + w * 0.3, cy - h / 2, cx + w / 2, cy - h * 0.2, cx + w / 2, cy + h * 0.4);
  cairo_curve_to(cr, cx + w * 0.3, cy + h * 0.55, cx - w * 0.3, cy + h * 0.55, cx - w / 2,
                 cy + h * 0.4);
  cairo_close_path(cr);
  fillWith(cr, linear(0, cy - h / 2, 0, cy + h / 2, {{0, rgb(0x8a7c70)}, {1, rgb(0x4a3e36)}}));
  outline(cr, 2.4);
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {
    circle(cr, cx - w * 0.3 + i * w * 0.28, cy + h * 0.12 + (i % 2) * 4, 2.2);
    setColor(cr, withAlpha(rgb(0x2e2620), 0.5));
    cairo_fill(cr);
  }
}

void groundShadow(cairo_t* cr, double cx, double cy, double rx) {
  softLayer(cr, 4, 0.4, [&](cairo_t* lc) {
    ellipse(lc, cx, cy, rx, rx * 0.16);
    setColor(lc, kInk);
    cairo_fill(lc);
  });
}

// The outer crystals come first and the tallest last, so that it stands in front. Scale stretches
// only the lengths; at 1.05 the tallest is about 82 long and its tip reaches y = 19. The rock's
// top is near y = 89, above the feet at 98 and 100, so drawing it at the end hides them.
void crystalCluster(cairo_t* cr, const Metal& m, double scale, bool onRock) {
  const double cx = 64, by = 98;
  groundShadow(cr, cx, 108, 48);
  drawCrystal(cr, cx - 20, by, -0.55, 46 * scale, 17, m);
  drawCrystal(cr, cx + 22, by, 0.6, 42 * scale, 16, m);
  drawCrystal(cr, cx + 8, by + 2, 0.2, 62 * scale, 20, m);
  drawCrystal(cr, cx - 6, by + 2, -0.15, 78 * scale, 24, m);
  if (onRock) drawRock(cr, cx, by + 2, 92, 24);
}

// Has to be called before the subject, or it would tint it. The opacity falls to zero exactly at
// the circle's rim, so no edge shows: an opacity of 0.55 becomes about 0.25 halfway out.
void glowAround(cairo_t* cr, double cx, double cy, double r, Color c, double a) {
  circle(cr, cx, cy, r);
  fillWith(cr, radial(cx, cy, r,
                      {{0, withAlpha(c, a)}, {0.5, withAlpha(c, a * 0.45)}, {1, withAlpha(c, 0)}}));
  cairo_new_path(cr);
}

void drawPlutoniumRod(cairo_t* cr) {
  const Color glowC = rgb(0x7cff6a);
  glowAround(cr, 64, 60, 62, glowC, 0.55);
  groundShadow(cr, 64, 112, 30);
  // The glowing core, upright in a metal holder.
  const double x0 = 50, x1 = 78, top = 16, bottom = 92;
  // A halo drawn 4 pixels larger than the rod on every side. The crisp rod then covers its middle
  // and only the soft border remains visible.
  softLayer(cr, 8, 1, [&](cairo_t* lc) {
    roundRect(lc, x0 - 4, top - 4, x1 - x0 + 8, bottom - top + 8, 14);
    setColor(lc, glowC);
    cairo_fill(lc);
  });
  roundRect(cr, x0, top, x1 - x0, bottom - top, 12);
  fillWith(cr, linear(x0, 0, x1, 0,
                      {{0, rgb(0x3aa83a)},
                       {0.35, rgb(0xe8ffb0)},
                       {0.6, rgb(0x9cf070)},
                       {1, rgb(0x2e8a2e)}}));
  outline(cr, 2.6);
  cairo_new_path(cr);
  // Bands of the casing.
  for (double y : {34.0, 56.0}) {
    roundRect(cr, x0 - 3, y, x1 - x0 + 6, 7, 2);
    fillWith(cr,
             linear(x0, 0, x1, 0, {{0, rgb(0x5a6470)}, {0.4, rgb(0xd8e0e8)}, {1, rgb(0x3a424a)}}));
    outline(cr, 2);
    cairo_new_path(cr);
  }
  // Holder.
  cairo_move_to(cr, x0 - 10, bottom - 6);
  cairo_line_to(cr, x1 + 10, bottom - 6);
  cairo_line_to(cr, x1 + 14, bottom + 16);
  cairo_line_to(cr, x0 - 14, bottom + 16);
  cairo_close_path(cr);
  fillWith(cr, linear(x0 - 14, 0, x1 + 14, 0,
                      {{0, rgb(0x4a525a)}, {0.4, rgb(0xc8d0d8)}, {1, rgb(0x2e343a)}}));
  outline(cr, 2.6);
  cairo_new_path(cr);
  // The hazard mark on the holder: a disc with three blades.
  const double hx = 64, hy = bottom + 5;
  // The holder spans y from 86 to 108, so bottom + 5 = 97 puts the mark at mid-height.
  circle(cr, hx, hy, 7);
  setColor(cr, rgb(0xf2d03a));
  cairo_fill_preserve(cr);
  outline(cr, 1.4);
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {
    // The blades point straight up and to the lower right and lower left. Each spans one radian,
    // about 57 degrees, which leaves gaps of about 63. Starting at the centre and closing the path
    // makes each a pie slice, and the small disc drawn afterwards covers the point where they
    // meet.
    double a = -M_PI / 2 + i * 2 * M_PI / 3;
    cairo_move_to(cr, hx, hy);
    cairo_arc(cr, hx, hy, 5.6, a - 0.5, a + 0.5);
    cairo_close_path(cr);
  }
  setColor(cr, kInk);
  cairo_fill(cr);
  circle(cr, hx, hy, 1.4);
  setColor(cr, rgb(0xf2d03a));
  cairo_fill(cr);
  // Motes in the glow.
  for (int i = 0; i < 6; ++i) {
    // A step of 1.3 radians carries the six motes once round the rod, and the random part moves
    // each between 38 and 46 pixels out.
    double a = i * 1.3 + 0.4, rr = 38 + 8 * hash01(9, i);
    sparkle(cr, 64 + std::cos(a) * rr, 54 + std::sin(a) * rr * 0.8, 4 + 2 * hash01(9, i, 1),
            rgb(0xe8ffd0));
  }
}

// Rough cast iron: a chunky straight-sided block (no taper, unlike the poured ingots) with a
// pitted surface and rust blooming over it.
void drawPigIron(cairo_t* cr, double cx, double cy, double w, double h, double depth,
                 uint32_t seed) {
  // As with the ingots, (cx, cy) is the middle of the front face; the top and the end extend from
  // it by dx to the right and dy upwards.
  const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
  const double dx = depth * 0.6, dy = -depth * 0.55;
  const Color dark = rgb(0x2a2c30), mid = rgb(0x464a50), light = rgb(0x6a7078),
              rust = rgb(0xa4501e);
  auto rough = [&](double px, double py) {  // a knobbly outline: sand-cast edges
    // The shift depends only on where a point lies, not on which face is being drawn. Two faces
    // sharing an edge therefore bend it the same way and stay joined. The y shift swaps the
    // arguments so that the two directions move separately.
    return (valueNoise(seed, px * 0.3, py * 0.3) - 0.5) * 2.2;
  };
  auto quad = [&](double ax, double ay, double bx, double by, double cx2, double cy2, double ex,
                  double ey) {
    cairo_new_path(cr);
    const double pts[4][2] = {{ax, ay}, {bx, by}, {cx2, cy2}, {ex, ey}};
    for (int k = 0; k < 4; ++k) {
      const double* a = pts[k];
      const double* b = pts[(k + 1) % 4];
      // Stops before the edge's far corner because the next edge begins there, and the modulo
      // above joins the last corner to the first. The path thus has 32 points, each corner
      // appearing once.
      for (int i = 0; i < 8; ++i) {
        double t = i / 8.0, px = a[0] + (b[0] - a[0]) * t, py = a[1] + (b[1] - a[1]) * t;
        cairo_line_to(cr, px + rough(px, py), py + rough(py, px));
      }
    }
    cairo_close_path(cr);
  };
  // Must be called straight after the face is filled, since it clips to the path still in place.
  // Spots are placed over the whole block's box, and the same seed puts them in the same spots for
  // each face. A rust bloom lying across an edge is therefore continued on the neighbouring face.
  auto texture = [&](Color base) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (int i = 0; i < 46; ++i) {  // pits and grit
      double px = x0 - 4 + (w + dx + 8) * hash01(seed, i, 0),
             py = y0 + dy - 4 + (h - dy + 8) * hash01(seed, i, 1);
      circle(cr, px, py, 0.8 + 1.6 * hash01(seed, i, 2));
      setColor(cr, withAlpha(tone(base, hash01(seed, i, 3) > 0.45 ? -0.5 : 0.4), 0.75));
      cairo_fill(cr);
    }
    for (int i = 0; i < 9; ++i) {  // rust blooms
      double px = x0 + (w + dx) * hash01(seed + 5, i, 0),
             py = y0 + dy + (h - dy) * hash01(seed + 5, i, 1);
      double rr = 3 + 5 * hash01(seed + 5, i, 2);
      circle(cr, px, py, rr);
      fillWith(cr, radial(px, py, rr,
                          {{0, withAlpha(rust, 0.95)},
                           {0.6, withAlpha(tone(rust, -0.2), 0.7)},
                           {1, withAlpha(rust, 0)}}));
      cairo_new_path(cr);
    }
    cairo_restore(cr);
    outline(cr, 2.6);
    cairo_new_path(cr);
  };
  quad(x1, y1, x1 + dx, y1 + dy, x1 + dx, y0 + dy, x1, y0);  // the end
  fillWith(cr, linear(x1, y0, x1 + dx, y1, {{0, tone(dark, 0.1)}, {1, tone(dark, -0.3)}}));
  texture(dark);
  quad(x0, y0, x1, y0, x1 + dx, y0 + dy, x0 + dx, y0 + dy);  // the top
  fillWith(cr, linear(0, y0 + dy, 0, y0, {{0, light}, {1, tone(light, -0.15)}}));
  texture(light);
  quad(x0, y1, x1, y1, x1, y0, x0, y0);  // the long front
  fillWith(cr, linear(0, y0, 0, y1, {{0, tone(mid, 0.15)}, {1, tone(mid, -0.35)}}));
  texture(mid);
}

// Polished silver: a bright, cool ingot with hard mirror bands and an assay stamp on its top.
void drawSilverBar(cairo_t* cr) {
  const Metal silver{0x8c96a2, 0xe4ebf2, 0xffffff};
  drawIngot(cr, 62, 76, 94, silver, false, 4);
  // Mirror reflections: a dark band and a white one across the front face.
  cairo_save(cr);
  // This is the front face drawIngot makes for a middle of (62, 76) and a width of 94, rounded to
  // whole pixels: 15 to 109 along the bottom, 28 to 96 along the top. Moving or resizing the bar
  // means working these out again. The bands overshoot it by a pixel so that the clip trims their
  // ends.
  cairo_move_to(cr, 15, 91);
  cairo_line_to(cr, 109, 91);
  cairo_line_to(cr, 96, 61);
  cairo_line_to(cr, 28, 61);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_move_to(cr, 40, 92);
  cairo_line_to(cr, 54, 92);
  cairo_line_to(cr, 66, 60);
  cairo_line_to(cr, 52, 60);
  cairo_close_path(cr);
  setColor(cr, withAlpha(rgb(0x5a6878), 0.55));
  cairo_fill(cr);
  cairo_move_to(cr, 58, 92);
  cairo_line_to(cr, 63, 92);
  cairo_line_to(cr, 75, 60);
  cairo_line_to(cr, 70, 60);
  cairo_close_path(cr);
  setColor(cr, withAlpha(rgb(0xffffff), 0.9));
  cairo_fill(cr);
  cairo_restore(cr);
  // The stamp: a sunk oval with a crescent and a star, struck into the top face.
  const double sx = 66, sy = 53;
  ellipse(cr, sx, sy, 15, 5.5);
  setColor(cr, rgb(0x9aa6b4));
  cairo_fill_preserve(cr);
  outline(cr, 1.6, rgb(0x4a5460));
  cairo_new_path(cr);
  // The outer arc goes round the left and the inner one returns along a smaller circle whose
  // centre is 1.6 further right. What lies between them is a crescent open to the right, 2.4
  // pixels thick at its middle.
  cairo_arc(cr, sx - 6, sy, 3.6, 0.6, 2 * M_PI - 0.6);
  cairo_arc_negative(cr, sx - 4.4, sy, 2.8, 2 * M_PI - 0.9, 0.9);
  cairo_close_path(cr);
  setColor(cr, rgb(0x3e4854));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, sx + 5, sy);
  // Flattens the star so that it seems to lie on the top face, like the oval around it.
  cairo_scale(cr, 1, 0.6);
  sparklePath(cr, 0, 0, 4.4, 5);
  cairo_restore(cr);
  setColor(cr, rgb(0x3e4854));
  cairo_fill(cr);
  sparkle(cr, 36, 52, 11);
  sparkle(cr, 100, 66, 6);
}

// Titanium: a six-sided billet lying on its side, its faces anodised from blue to violet with a
// golden flush, the cut end showing lathe rings.
void drawTitaniumBillet(cairo_t* cr) {
  const double ex = 88, ey = 74, r = 27;  // the near end's centre and radius
  const double Dx = -58, Dy = -26;        // towards the far end
  double vx[6], vy[6];
  for (int i = 0; i < 6; ++i) {
    // The corners begin at 30 degrees and go clockwise on screen, so corner 1 is the lowest and
    // corner 4 the highest. The sheen streak depends on corner 4 being the top.
    double a = M_PI / 6 + i * M_PI / 3;
    vx[i] = ex + std::cos(a) * r * 0.5;
    vy[i] = ey + std::sin(a) * r;
  }
  // Side faces whose outward side looks towards the far end are the ones in view.
  for (int i = 0; i < 6; ++i) {
    int j = (i + 1) % 6;
    double nx = (vy[j] - vy[i]), ny = -(vx[j] - vx[i]);  // outward for this winding
    // Keeps a face only if its outward side points partly towards the far end. With this direction
    // those are the lower left, left and upper left faces; the other three are hidden behind the
    // cut end. Reversing the corner order would flip the normals and keep the wrong ones.
    if (nx * Dx + ny * Dy <= 0) continue;
    cairo_new_path(cr);
    cairo_move_to(cr, vx[i], vy[i]);
    cairo_line_to(cr, vx[j], vy[j]);
    cairo_line_to(cr, vx[j] + Dx, vy[j] + Dy);
    cairo_line_to(cr, vx[i] + Dx, vy[i] + Dy);
    cairo_close_path(cr);
    // Gives about 1.03 for the upper left face, clamped to 1, 0.5 for the left and -0.28 for the
    // lower left. The values scale the tone change, so the first two are lightened and the last
    // darkened.
    double lit = std::clamp(-(nx * 0.5 + ny) / std::hypot(nx, ny), -1.0,
                            1.0);  // light from the top left
    fillWith(cr, linear(vx[i] + Dx, vy[i] + Dy, vx[i], vy[i],
                        {{0, tone(rgb(0x3a4ad0), 0.25 * lit)},
                         {0.4, tone(rgb(0x7a4ae0), 0.25 * lit)},
                         {0.7, tone(rgb(0xc068d0), 0.2 * lit)},
                         {0.88, tone(rgb(0xe8c060), 0.2 * lit)},
                         {1, tone(rgb(0x4a70e0), 0.25 * lit)}}));
    outline(cr, 2.4);
    cairo_new_path(cr);
  }
  // Sheen streak along the top.
  cairo_move_to(cr, vx[4] + Dx * 0.9 + 2, vy[4] + Dy * 0.9 + 4);
  cairo_line_to(cr, vx[4] + Dx * 0.15 + 2, vy[4] + Dy * 0.15 + 4);
  setColor(cr, withAlpha(rgb(0xe8f0ff), 0.75));
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The cut end.
  cairo_new_path(cr);
  for (int i = 0; i < 6; ++i) cairo_line_to(cr, vx[i], vy[i]);
  cairo_close_path(cr);
  fillWith(cr, radial(ex - 4, ey - 8, r,
                      {{0, rgb(0xdde4f4)}, {0.7, rgb(0x9aa4c8)}, {1, rgb(0x7a80b0)}}));
  outline(cr, 2.4);
  cairo_new_path(cr);
  for (double k : {0.25, 0.5, 0.72}) {
    // Keeps the 1 to 2 proportion of the hexagon, so the rings appear on the same tilted plane.
    // The largest stays clear of the hexagon's flat sides.
    ellipse(cr, ex, ey, r * 0.45 * k, r * 0.9 * k);
    setColor(cr, withAlpha(rgb(0x5a6090), 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  sparkle(cr, 46, 44, 8, rgb(0xe8e0ff));
}

// Copper: a coil of thick wire, its back halves darker than the turns in front.
void drawCopperCoil(cairo_t* cr) {
  const Color copper = rgb(0xd0703c), deep = rgb(0x7a3016), shine = rgb(0xffc098);
  const int turns = 5;
  const double x0 = 34, pitch = 13, cy = 64, rx = 14, ry = 30;
  // Half a turn of the helix from angle t0 to t1, drifting half a pitch to the right.
  auto halfTurn = [&](double xStart, double t0, double t1) {
    cairo_new_path(cr);
    for (int i = 0; i <= 24; ++i) {
      double f = i / 24.0, t = t0 + (t1 - t0) * f;
      cairo_line_to(cr, xStart + rx * std::cos(t) + pitch / 2 * f, cy + ry * std::sin(t));
    }
  };
  // Strokes the same path three times, each narrower than the last: ink, metal, highlight. Ink
  // shows for (12 - 8) / 2 = 2 pixels on each side. The last stroke uses up the path.
  auto wire = [&](Color c, Color hi) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    setColor(cr, withAlpha(hi, 0.85));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
  };
  // All the back halves are drawn before any front half, so that the front turns cross over them.
  for (int k = 0; k < turns; ++k) {  // back halves: bottom up to the next turn's top
    halfTurn(x0 + k * pitch + pitch / 2, M_PI / 2, 3 * M_PI / 2);
    wire(tone(deep, 0.1), tone(copper, -0.1));
  }
  for (int k = 0; k < turns; ++k) {  // front halves: top down
    halfTurn(x0 + k * pitch, -M_PI / 2, M_PI / 2);
    wire(copper, shine);
  }
  // The free end running off to the right.
  cairo_new_path(cr);
  // Begins where the last front half ends, at x = 92.5 on the coil's lowest line.
  cairo_move_to(cr, x0 + (turns - 1) * pitch + pitch / 2, cy + ry);
  cairo_curve_to(cr, x0 + turns * pitch + 10, cy + ry + 4, 108, cy + 30, 114, cy + 14);
  wire(copper, shine);
  sparkle(cr, 44, 36, 7, rgb(0xfff0e0));
}

// Mithril: a pale, pearly bar with rounded ends, lying aslant, runes glowing along it.
void drawMithrilBar(cairo_t* cr) {
  const Color glowC = rgb(0x8afff0);
  glowAround(cr, 64, 64, 62, glowC, 0.45);
  cairo_save(cr);
  // The bar is drawn around its own middle, reaching 50 to each side and 17 up and down. The
  // negative rotation, about 24 degrees, raises its right end.
  cairo_translate(cr, 64, 68);
  cairo_rotate(cr, -0.42);
  const double w = 100, h = 34;
  // Depth: the bar's darker underside peeking below.
  roundRect(cr, -w / 2, -h / 2 + 6, w, h, h / 2);
  setColor(cr, rgb(0x3a8a84));
  cairo_fill_preserve(cr);
  outline(cr, 2.6);
  cairo_new_path(cr);
  roundRect(cr, -w / 2, -h / 2, w, h, h / 2);
  fillWith(cr, linear(0, -h / 2, 0, h / 2,
                      {{0, rgb(0xf4fffc)},
                       {0.3, rgb(0xc4f4ec)},
                       {0.55, rgb(0xe8d8ff)},
                       {0.8, rgb(0x9adcd4)},
                       {1, rgb(0x6ab4b0)}}));
  outline(cr, 2.6);
  cairo_new_path(cr);
  // Runes: glowing strokes in a row.
  softLayer(cr, 3, 1, [&](cairo_t* lc) {
    cairo_set_line_width(lc, 3.2);
    setColor(lc, rgb(0x40ffe0));
    for (int i = 0; i < 5; ++i) {
      double x = -32 + i * 16;
      cairo_move_to(lc, x, -6);
      cairo_line_to(lc, x + (i % 2 ? 4 : -4), 7);
      cairo_move_to(lc, x - 4, 1);
      cairo_line_to(lc, x + 5, -2);
    }
    cairo_stroke(lc);
  });
  cairo_set_line_width(cr, 1.6);
  setColor(cr, rgb(0x1e8a80));
  // Repeats the strokes of the glow layer, thinner and darker, so that each rune sits on its own
  // glow. The positions in the two loops must be changed together.
  for (int i = 0; i < 5; ++i) {
    double x = -32 + i * 16;
    cairo_move_to(cr, x, -6);
    cairo_line_to(cr, x + (i % 2 ? 4 : -4), 7);
    cairo_move_to(cr, x - 4, 1);
    cairo_line_to(cr, x + 5, -2);
  }
  cairo_stroke(cr);
  cairo_move_to(cr, -w / 2 + 14, -h / 2 + 5);
  cairo_line_to(cr, w / 2 - 20, -h / 2 + 5);
  setColor(cr, withAlpha(rgb(0xffffff), 0.9));
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Returns to canvas coordinates; the sparkles are placed on the picture, not along the tilted
  // bar.
  cairo_restore(cr);
  sparkle(cr, 34, 66, 9, rgb(0xeafffa));
  sparkle(cr, 98, 40, 7, rgb(0xeafffa));
}

// A raw diamond: clear octahedra (two four-sided pyramids base to base) sitting in a stone.
void drawOctahedron(cairo_t* cr, double cx, double cy, double r, double tilt) {
  // Silhouette corners: top, right, bottom, left, and the front corner of the girdle.
  const double tx = cx + tilt * r, ty = cy - r * 1.15;
  // The bottom corner moves against the tilt by 0.6 of the top's shift, so the stone leans about
  // its middle. For r = 32 and a tilt of -0.12 the top moves 3.8 left and the bottom 2.3 right.
  const double bx = cx - tilt * r * 0.6, by = cy + r * 1.05;
  const double lx = cx - r * 0.9, ly = cy - r * 0.05, rx = cx + r * 0.95, ry = cy + r * 0.02;
  const double fx = cx + r * 0.12, fy = cy + r * 0.22;
  // Holds the two girdle ends of a triangular face and its colour. The third corner is left to the
  // loops: the top point for the first pair, the bottom point for the second. The bx and by in
  // here are a girdle end, not the bottom corner of the same name outside.
  struct Face {
    double ax, ay, bx, by;
    Color c;
  };
  const Face faces[] = {
      {lx, ly, fx, fy, rgb(0xe8f8ff)},  // upper left
      {fx, fy, rx, ry, rgb(0xa8d8f0)},  // upper right
  };
  for (const Face& f : faces) {
    cairo_new_path(cr);
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, f.ax, f.ay);
    cairo_line_to(cr, f.bx, f.by);
    cairo_close_path(cr);
    fillWith(cr,
             linear(tx, ty, (f.ax + f.bx) / 2, (f.ay + f.by) / 2, {{0, tone(f.c, 0.4)}, {1, f.c}}));
  }
  const Face lower[] = {
      {lx, ly, fx, fy, rgb(0x8ac4e4)},
      {fx, fy, rx, ry, rgb(0x5a9cc8)},
  };
  for (const Face& f : lower) {
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, f.ax, f.ay);
    cairo_line_to(cr, f.bx, f.by);
    cairo_close_path(cr);
    fillWith(cr, linear(bx, by, (f.ax + f.bx) / 2, (f.ay + f.by) / 2,
                        {{0, tone(f.c, -0.25)}, {1, tone(f.c, 0.2)}}));
  }
  // Inner fire: a few coloured glints inside the stone.
  const Color fire[] = {rgb(0xff9ad0, 0.55), rgb(0xfff08a, 0.55), rgb(0x8affc8, 0.5)};
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    // Places the glints left, middle and right of centre, with the middle one a quarter of r
    // higher than its neighbours.
    double px = cx - r * 0.3 + i * r * 0.3, py = cy + r * (0.35 - 0.25 * (i % 2));
    cairo_move_to(cr, px, py - r * 0.2);
    cairo_line_to(cr, px + r * 0.14, py);
    cairo_line_to(cr, px, py + r * 0.2);
    cairo_line_to(cr, px - r * 0.14, py);
    cairo_close_path(cr);
    setColor(cr, fire[i]);
    cairo_fill(cr);
  }
  // Edges: the girdle and the ridges, then the silhouette.
  cairo_new_path(cr);
  // Two open lines in one path: the girdle through the front corner, and the ridge from top to
  // bottom through that same corner. The dark silhouette is drawn afterwards, over their outer
  // ends.
  cairo_move_to(cr, lx, ly);
  cairo_line_to(cr, fx, fy);
  cairo_line_to(cr, rx, ry);
  cairo_move_to(cr, tx, ty);
  cairo_line_to(cr, fx, fy);
  cairo_line_to(cr, bx, by);
  setColor(cr, withAlpha(rgb(0xffffff), 0.85));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_move_to(cr, tx, ty);
  cairo_line_to(cr, rx, ry);
  cairo_line_to(cr, bx, by);
  cairo_line_to(cr, lx, ly);
  cairo_close_path(cr);
  outline(cr, 2.6);
  cairo_new_path(cr);
}

// Lithium: flat, pale lilac-pink blades fanned out of a small grey stone.
void drawLithiumBlades(cairo_t* cr) {
  glowAround(cr, 64, 62, 56, rgb(0xf0a0ff), 0.3);
  groundShadow(cr, 64, 110, 40);
  const Metal lithium{0x9a4a98, 0xf0a8e8, 0xfff2fe};
  const double by = 98;
  // Paired by index with the lengths below, so both lists need the same seven entries. The longest
  // blade is the nearly upright one in the middle.
  const double angles[] = {-0.95, -0.6, -0.28, 0.05, 0.36, 0.7, 1.0};
  const double lengths[] = {44, 62, 76, 84, 72, 58, 42};
  for (int i = 0; i < 7; ++i)
    drawCrystal(cr, 64 + (i - 3) * 4.5, by, angles[i], lengths[i], 11, lithium);
  // Drawn last to cover the blades' feet, which stand at y = 98 between x = 50.5 and 77.5, well
  // within the rock's 60 pixels.
  drawRock(cr, 64, by + 4, 60, 20);
}

// Hands each picture's name and painter to save, which supplies an empty canvas, so the order of
// the pictures doesn't matter. Within a painter it does: glow and shadow come first, sparkles
// last. The names become file names exactly as written here.
void drawMinerals(
    const std::function<void(const char*, const std::function<void(cairo_t*)>&)>& save) {
  const Metal gold{0x9a6a10, 0xe8b830, 0xfff0a0};
  const Metal azure{0x0e2a8a, 0x2a7af0, 0xa8e8ff};

  save("copper", [&](cairo_t* cr) {
    groundShadow(cr, 70, 104, 50);
    drawCopperCoil(cr);
  });
  save("iron", [&](cairo_t* cr) {
    groundShadow(cr, 64, 102, 54);
    // The lower bar comes first. Its top face spans y from about 55 to 69, and the upper bar's
    // front ends at 67, so the second seems to rest on the first.
    drawPigIron(cr, 56, 84, 84, 30, 26, 2);
    drawPigIron(cr, 60, 56, 70, 22, 22, 3);
  });
  save("sliver", [&](cairo_t* cr) {
    groundShadow(cr, 64, 98, 52);
    drawSilverBar(cr);
  });
  save("gold", [&](cairo_t* cr) {
    groundShadow(cr, 64, 104, 56);
    drawIngot(cr, 36, 88, 58, gold, false, 6);
    drawIngot(cr, 88, 88, 58, gold, false, 7);
    // The third ingot's front ends at y = 71.3, just inside the top faces of the lower two, so it
    // sits across both of them. It must be drawn after them.
    drawIngot(cr, 62, 62, 58, gold, false, 8);
    sparkle(cr, 48, 50, 10);
    sparkle(cr, 98, 70, 7);
  });
  save("Titanium", [&](cairo_t* cr) {
    groundShadow(cr, 64, 104, 50);
    drawTitaniumBillet(cr);
  });
  save("diamond", [&](cairo_t* cr) {
    glowAround(cr, 64, 56, 56, rgb(0xd8f4ff), 0.35);
    groundShadow(cr, 64, 110, 46);
    // The stone goes behind the diamonds here, and the smaller diamond behind the larger, whose
    // lower point overlaps the rock.
    drawRock(cr, 64, 96, 96, 28);
    drawOctahedron(cr, 86, 70, 20, 0.1);
    drawOctahedron(cr, 54, 56, 32, -0.12);
    sparkle(cr, 50, 22, 11);
    sparkle(cr, 96, 50, 7);
  });
  save("mithirl", drawMithrilBar);
  save("Azurnium", [&](cairo_t* cr) {
    glowAround(cr, 64, 56, 60, rgb(0x4aa8ff), 0.5);
    crystalCluster(cr, azure, 1.05, true);
    sparkle(cr, 58, 22, 10, rgb(0xd8f4ff));
    sparkle(cr, 30, 58, 6, rgb(0xd8f4ff));
  });
  save("Lithium", [&](cairo_t* cr) {
    drawLithiumBlades(cr);
    sparkle(cr, 58, 24, 8);
  });
  save("Plutonium", drawPlutoniumRod);
}

}  // namespace

void drawMaterials(AssetOut& out) {
  auto save = [&](const char* name, const std::function<void(cairo_t*)>& paint) {
    // Each picture gets its own surface and context, both released here, so no clip, pen setting
    // or unfinished path carries over to the next one. The context is destroyed before saving,
    // once the painter is done with it.
    cairo_surface_t* s = newSurface(kSize, kSize);
    cairo_t* cr = cairo_create(s);
    paint(cr);
    cairo_destroy(cr);
    out.savePng(s, std::string("img/mate/") + name + ".png");
    cairo_surface_destroy(s);
  };
  // Raised inside the painter, which works because save runs each painter exactly once and at
  // once. The factor of 1000 keeps the woods apart, since drawLog adds less than 100 to the seed
  // it starts from.
  uint32_t seed = 1;
  for (const Wood& w : kWoods)
    save(w.name, [&](cairo_t* cr) { drawWoodMaterial(cr, w, seed++ * 1000); });
  drawMinerals(save);
}

}  // namespace assetgen
