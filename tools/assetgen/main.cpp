// assetgen --out DIR [--sheet FILE] [--manifest FILE] [--only NAME]: draws the game's whole
// asset tree; the manifest lists every file written, for the build to declare as outputs.
// assetgen --desktop-icons DIR: draws only the desktop icon, in every size.
// assetgen --web-icons DIR: draws only the web app's icons.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "assetgen.h"

int main(int argc, char** argv) {
  std::string outDir, sheet, manifest, only, iconDir, webIconDir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (a == "--sheet" && i + 1 < argc) sheet = argv[++i];
    else if (a == "--manifest" && i + 1 < argc) manifest = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--desktop-icons" && i + 1 < argc) iconDir = argv[++i];
    else if (a == "--web-icons" && i + 1 < argc) webIconDir = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: assetgen --out DIR [--sheet FILE] [--manifest FILE] [--only NAME]\n"
                   "       assetgen --desktop-icons DIR\n"
                   "       assetgen --web-icons DIR\n");
      return 2;
    }
  }
  if (!iconDir.empty()) return assetgen::drawDesktopIcons(iconDir) ? 0 : 1;
  if (!webIconDir.empty()) return assetgen::drawWebIcons(webIconDir) ? 0 : 1;
  if (outDir.empty()) {
    std::fprintf(stderr, "assetgen: --out DIR is required\n");
    return 2;
  }
  assetgen::AssetOut out(outDir);
  struct Job {
    const char* name;
    void (*fn)(assetgen::AssetOut&);
  };
  const Job jobs[] = {
      {"katanas", assetgen::drawKatanas},
      {"gems", assetgen::drawGems},
      {"materials", assetgen::drawMaterials},
      {"monsters", assetgen::drawMonsters},
      {"backgrounds", assetgen::drawBackgrounds},
      {"loading", assetgen::drawLoading},
      {"icons", assetgen::drawIcons},
      {"help", assetgen::drawHelpPages},
      {"badges", assetgen::drawLanguageBadges},
      {"effects", assetgen::drawEffectTextures},
      {"sounds", assetgen::writeSounds},
      {"window-icon", assetgen::drawWindowIcon},
  };
  // Families are independent files: run them side by side. Each is deterministic on its own.
  std::vector<std::thread> threads;
  for (const Job& job : jobs) {
    if (!only.empty() && only != job.name) continue;
    threads.emplace_back([&out, fn = job.fn] { fn(out); });
  }
  for (auto& t : threads) t.join();
  if (!sheet.empty() && !assetgen::drawContactSheet(out, sheet)) return 1;
  // The pages are made from the pictures' own files, so only once the whole tree is drawn.
  if (only.empty() && !assetgen::writeAtlases(out)) return 1;
  if (!manifest.empty() && !assetgen::writeManifest(out, manifest)) return 1;
  return out.failures() == 0 ? 0 : 1;
}
