// The fields of the game's '|'-joined records, by name. A record is read with
// FastCode::splitString (or codec::splitString) and indexed with these: fields[kKataDamage].
#pragma once

#include <cstddef>

// A katana, stored under "Kt<id>" (KataDAO).
enum KataField : size_t {
  kKataId,         // the decimal id of "Kt<id>"
  kKataName,       // at most 24 code points
  kKataPicture,    // the design's picture path
  kKataDamage,
  kKataHp,         // current HP
  kKataMaxHp,
  kKataGemKey,     // the socketed gem's key, "0" for none
  kKataGemEffect,  // the socketed gem's particle file
  kKataFieldCount
};

// A gem, stored under "Gem<n>" (GemDAO).
enum GemField : size_t {
  kGemId,
  kGemPicture,
  kGemLevel,
  kGemBonus,  // percent
  kGemSpare,  // always "0"
  kGemKind,   // 0 to GemDAO::kKinds - 1
  kGemFieldCount
};

// A live slime, carried in its node's name (MonsDAO, the combat modes): "key|power|hp|maxHp".
enum MonsterField : size_t {
  kMonsKey,
  kMonsPower,
  kMonsHp,
  kMonsMaxHp,
  kMonsFieldCount
};
