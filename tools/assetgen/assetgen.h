// The asset generator: draws every picture (cairo) and synthesises every sound of the game into
// the build's asset tree. Deterministic: no clock, no unseeded randomness, the same bytes each run.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

class AssetOut {
 public:
  explicit AssetOut(std::string root) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }

  // Each writes root/relPath (folders made as needed) and records it for the contact sheet.
  // False, with a line on stderr, on failure.
  bool savePng(cairo_surface_t* surface, const std::string& relPath);
  bool saveJpeg(cairo_surface_t* surface, const std::string& relPath, int quality = 92);
  bool saveBytes(const std::string& relPath, const std::vector<uint8_t>& bytes);

  // Every picture written so far, sorted (for the contact sheet).
  std::vector<std::string> pictures() const;
  // Every file written so far, sorted (for the build's list of outputs).
  std::vector<std::string> files() const;
  int failures() const { return failures_; }

 private:
  void record(const std::string& relPath, bool ok);
  std::string root_;
  mutable std::mutex mutex_;
  std::vector<std::string> pictures_;
  std::vector<std::string> files_;
  int failures_ = 0;
};

// A new ARGB32 surface of w x h pixels, fully transparent.
cairo_surface_t* newSurface(int w, int h);

// The generators, one family of assets each, each in its own source file.
void drawKatanas(AssetOut& out);         // img/kata/wood/1-28.png, img/kata/normal/1-115.png
void drawGems(AssetOut& out);            // img/gem/...
void drawMaterials(AssetOut& out);       // img/mate/<name>.png
void drawMonsters(AssetOut& out);        // img/mons/slime, face, wing
void drawBackgrounds(AssetOut& out);     // img/bg/...
void drawLoading(AssetOut& out);         // img/load/bgB.png, logo.png, btLoad.png
void drawIcons(AssetOut& out);           // img/icon/...
void drawHelpPages(AssetOut& out);       // img/help/h1-5.jpg
void drawLanguageBadges(AssetOut& out);  // language/langimg/*.jpg
void drawEffectTextures(AssetOut& out);  // particle textures under img/effect/
void writeSounds(AssetOut& out);         // sound/*.wav, sound/Eternal-Love.ogg

// Paints the icon img/icon/<name>.png (as drawIcons makes it) centred at (cx, cy), scaled to
// `height` pixels tall: the help pages show the game's real buttons. False when there is no
// such icon (a line on stderr). Safe from any thread once called.
bool paintIcon(cairo_t* cr, const std::string& name, double cx, double cy, double height);

// Packs the pictures written so far onto atlas pages under atlas/, with atlas/index.txt naming
// where each is. Run once every picture is drawn. False (a line on stderr) on failure.
bool writeAtlases(AssetOut& out);

// All pictures on one labelled grid.
bool drawContactSheet(const AssetOut& out, const std::string& file);

// The desktop icon: DIR/<size>.png for each of these sizes (the icon theme's) and
// DIR/scalable.svg. Not part of the asset tree: the install puts them in the icon theme.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
bool drawDesktopIcons(const std::string& dir);
// The same icon in the asset tree, img/icon/window.png, for the game's window.
inline constexpr int kWindowIconSize = 128;
void drawWindowIcon(AssetOut& out);

// The icons a web app manifest names: DIR/icon-<size>.png for these sizes (the desktop icon, its
// corners transparent, for "purpose": "any") and DIR/icon-maskable-512.png ("maskable": the sky to
// every edge, the emblem inside the safe zone, the centred circle of 80% of the side).
inline constexpr int kWebIconSizes[] = {192, 512};
bool drawWebIcons(const std::string& dir);
// The maskable icon's emblem alone, as that icon draws it on a side x side area.
void paintMaskableEmblem(cairo_t* cr, double side);

// Writes every file of `out`, one relative path a line, to `file`; a file that already says
// exactly that is left untouched (the build reads it again only when the list changes).
bool writeManifest(const AssetOut& out, const std::string& file);

}  // namespace assetgen
