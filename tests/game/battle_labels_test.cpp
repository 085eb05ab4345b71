// The numbers a battle throws up: cuts that land in one moment (a crowd at one spot, a boss cut by
// the blade and the splash together) put their labels one above another, and their wear one
// under another below the HP label, instead of on top of each other; a lone one keeps its place.
#include <gtest/gtest.h>

#include <sstream>

#include "battle_fixture.h"

namespace {

using battletest::BattleTest;

std::string describe(const eng::Rect& r) {
  std::ostringstream o;
  o << "[" << r.minX() << ", " << r.minY() << " - " << r.maxX() << ", " << r.maxY() << "]";
  return o.str();
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float kSlack = 0.5f;
  return a.minX() + kSlack < b.maxX() && b.minX() + kSlack < a.maxX() &&
         a.minY() + kSlack < b.maxY() && b.minY() + kSlack < a.maxY();
}

struct Crowd {
  const char* name;
  int slimes;        // at one spot of the blade, met in one frame
  int64_t hp;        // each slime's; 1 dies at the cut
  const char* kind;  // the labels to look at
};
void PrintTo(const Crowd& c, std::ostream* os) { *os << c.name; }

class BattleLabelsTest : public BattleTest, public ::testing::WithParamInterface<Crowd> {
 protected:
  static std::vector<eng::NodePtr> labelsNamed(const std::string& name) {
    std::vector<eng::NodePtr> out;
    if (eng::Scene* s = eng::director().getRunningScene())
      collect(
          *s, [&name](const eng::Node& n) { return n.getName() == name; }, out);
    return out;
  }
  static eng::Rect box(const eng::Node& n) {
    return eng::transformedBounds(n.nodeToWorldTransform(), n.getContentSize());
  }
  static void allApart(const std::vector<eng::NodePtr>& labels, const std::string& when) {
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(overlap(box(*labels[i]), box(*labels[j])))
            << when << ": \"" << static_cast<eng::Label&>(*labels[i]).getString() << "\" "
            << describe(box(*labels[i])) << " and \""
            << static_cast<eng::Label&>(*labels[j]).getString() << "\" "
            << describe(box(*labels[j]));
  }
};

TEST_P(BattleLabelsTest, LabelsOfOneMomentStandApartAsTheyMove) {
  const Crowd& c = GetParam();
  own("Kt1", "1|K|img/kata/normal/5.png|100|100000|100000|0|0");
  open<PlayOut>();
  go();
  const eng::Vec2 anchor = stillKatana();
  const eng::Vec2 at{anchor.x - 30, anchor.y};
  for (int i = 0; i < c.slimes; ++i)
    slime(kit::format("%d|%d|%lld|%lld", 100 + i, 5 + i, static_cast<long long>(c.hp),
                      static_cast<long long>(c.hp)),
          at, PlayOut::kSlimeTag);
  frames(1);
  parkKatana();  // one moment: no second cut when the bodies come back

  const auto wear = labelsNamed(BattleLayer::kWearLabel);
  ASSERT_EQ(wear.size(), static_cast<size_t>(c.slimes));
  const auto kind = labelsNamed(c.kind);
  ASSERT_EQ(kind.size(), static_cast<size_t>(c.slimes));
  allApart(wear, "wear, at once");
  allApart(kind, std::string(c.kind) + ", at once");

  // The first of each keeps its own place: wear just under the HP label, the cut on the slime.
  const eng::Label& hp = *label(BattleLayer::kHpLabel);
  const float hpFoot = box(hp).minY();
  EXPECT_NEAR(box(*wear.front()).maxY(), hpFoot, 1.0f);
  EXPECT_NEAR(kind.front()->getWorldCenter().y, at.y, 2.0f);
  // The others line up below the HP label and above the slime, never over the HP label.
  for (const auto& w : wear) EXPECT_LE(box(*w).maxY(), hpFoot + 0.5f);
  for (const auto& k : kind) EXPECT_GE(k->getWorldCenter().y, at.y - 0.5f);

  seconds(0.7f);
  ASSERT_EQ(labelsNamed(BattleLayer::kWearLabel).size(), static_cast<size_t>(c.slimes));
  allApart(labelsNamed(BattleLayer::kWearLabel), "wear, on the way");
  allApart(labelsNamed(c.kind), std::string(c.kind) + ", on the way");
}

INSTANTIATE_TEST_SUITE_P(Crowds, BattleLabelsTest,
                         ::testing::Values(Crowd{"TwoCuts", 2, 1000, BattleLayer::kDamageLabel},
                                           Crowd{"FiveCuts", 5, 1000, BattleLayer::kDamageLabel},
                                           Crowd{"ThreeKills", 3, 1, BattleLayer::kCoinUpLabel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleLabelsTest, CutsAtTwoPlacesKeepTheirOwnPlaces) {
  own("Kt1", "1|K|img/kata/normal/5.png|100|100000|100000|0|0");
  open<PlayOut>();
  go();
  const eng::Vec2 anchor = stillKatana();
  const eng::Vec2 near{anchor.x - 20, anchor.y}, far{anchor.x - 75, anchor.y};
  slime("200|5|1000|1000", near, PlayOut::kSlimeTag);
  slime("201|5|1000|1000", far, PlayOut::kSlimeTag);
  frames(1);
  const auto cuts = labelsNamed(BattleLayer::kDamageLabel);
  ASSERT_EQ(cuts.size(), 2u);
  for (const auto& cut : cuts)
    EXPECT_NEAR(cut->getWorldCenter().y, anchor.y, 2.0f) << "moved off its slime";
}

}  // namespace

namespace {

// The pause and end panels' title, centred at the top, stays clear of the coin and the level on
// the right in every language, with a long level number and a long purse.
struct TitleCase {
  int language;
  bool broken;  // the end panel, else the pause panel
};
void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << "language " << c.language << (c.broken ? " end" : " pause");
}

class BattleTitleTest : public battletest::BattleTest,
                        public ::testing::WithParamInterface<TitleCase> {};

TEST_P(BattleTitleTest, TheTitleEndsBeforeTheCoinAndTheLevel) {
  setLanguage(GetParam().language);
  st().setInt(keys::lvOut, 123456);
  st().setInt(keys::kcoin, 987654321);
  own("Kt1", GetParam().broken ? "1|K|img/kata/normal/5.png|35|1|185|0|0"
                               : "1|K|img/kata/normal/5.png|35|185|185|0|0");
  open<PlayOut>();
  go();
  if (GetParam().broken) {
    const eng::Vec2 anchor = stillKatana();
    strike("900|50|2000000000|2000000000", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  } else {
    tap(*button("btBack"));
    frames(1);
  }
  ASSERT_TRUE(panelShown());
  auto title = label(BattleLayer::kEndTitle);
  ASSERT_TRUE(title);
  const eng::Rect t = eng::transformedBounds(title->nodeToWorldTransform(),
                                             title->getContentSize());
  for (const char* name : {BattleLayer::kLevelLabel, BattleLayer::kCoinLabel}) {
    auto other = label(name);
    ASSERT_TRUE(other) << name;
    const eng::Rect o = eng::transformedBounds(other->nodeToWorldTransform(),
                                               other->getContentSize());
    EXPECT_FALSE(overlap(t, o)) << "\"" << title->getString() << "\" " << describe(t) << " meets \""
                                << other->getString() << "\" " << describe(o);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleTitleTest, ::testing::ValuesIn([] {
                           std::vector<TitleCase> cases;
                           for (int language : {0, 2, 4, 5, 7, 9, 20, 21})
                             for (bool broken : {false, true}) cases.push_back({language, broken});
                           return cases;
                         }()));

}  // namespace
