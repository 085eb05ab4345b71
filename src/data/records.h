// The fields of the game's '|'-joined records, by name. A record is split with
// codec::splitString (FastCode::splitString only forwards to it; KataDAO::fields and
// GemDAO::fields read one record from the store and split it so) and indexed with these:
// fields[kKataDamage]; no code outside src/data indexes a record by number. The rules on a
// record's fields live beside its records, in KataDAO and GemDAO (the sale price, whether a gem
// is socketed, socketing's damage, gem bonuses and effects): panels show fields and call those
// rules, they compute nothing from the fields themselves.
#pragma once

#include <cstddef>

// A katana, stored under "Kt<id>" (KataDAO).
enum KataField : size_t {
  kKataId,       // the decimal id of "Kt<id>"
  kKataName,     // at most 24 code points
  kKataPicture,  // the design's picture path
  kKataDamage,
  kKataHp,  // current HP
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
enum MonsterField : size_t { kMonsKey, kMonsPower, kMonsHp, kMonsMaxHp, kMonsFieldCount };
