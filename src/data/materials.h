// The fifteen material kinds in their fixed order: the index is a kind's place here. A kind's
// name is at once its stock's store key, its language key and its picture "img/mate/<name>.png".
// The rank is its place within its group (wood or mineral): its rarity and the experience a pick
// gives. The forge power is what one unit adds to a forge. The hub's tray, the material choice,
// gathering and the forge all read this table.
#pragma once

#include <array>
#include <string>

#include "data/store_keys.h"

enum class MaterialGroup { Wood, Mineral };

struct Material {
  int index;
  const char* name;
  MaterialGroup group;
  int rank;
  int forgePower;
};

inline constexpr int kMaterialCount = 15;
inline constexpr int kFirstMineral = 5;  // indices 0-4 are woods, 5-14 minerals

inline constexpr std::array<Material, kMaterialCount> kMaterials = {{
    {0, keys::kMaterialNames[0], MaterialGroup::Wood, 1, 10},
    {1, keys::kMaterialNames[1], MaterialGroup::Wood, 2, 30},
    {2, keys::kMaterialNames[2], MaterialGroup::Wood, 3, 80},
    {3, keys::kMaterialNames[3], MaterialGroup::Wood, 4, 250},
    {4, keys::kMaterialNames[4], MaterialGroup::Wood, 5, 580},
    {5, keys::kMaterialNames[5], MaterialGroup::Mineral, 1, 200},
    {6, keys::kMaterialNames[6], MaterialGroup::Mineral, 2, 350},
    {7, keys::kMaterialNames[7], MaterialGroup::Mineral, 3, 800},
    {8, keys::kMaterialNames[8], MaterialGroup::Mineral, 4, 1250},
    {9, keys::kMaterialNames[9], MaterialGroup::Mineral, 5, 3333},
    {10, keys::kMaterialNames[10], MaterialGroup::Mineral, 6, 8888},
    {11, keys::kMaterialNames[11], MaterialGroup::Mineral, 7, 12345},
    {12, keys::kMaterialNames[12], MaterialGroup::Mineral, 8, 55555},
    {13, keys::kMaterialNames[13], MaterialGroup::Mineral, 9, 101010},
    {14, keys::kMaterialNames[14], MaterialGroup::Mineral, 10, 333333},
}};

// The kind at `index`; null outside 0 to 14.
inline const Material* materialAt(int index) {
  return index >= 0 && index < kMaterialCount ? &kMaterials[static_cast<size_t>(index)] : nullptr;
}

// "img/mate/<name>.png".
inline std::string materialPicture(const Material& m) {
  return std::string("img/mate/") + m.name + ".png";
}
