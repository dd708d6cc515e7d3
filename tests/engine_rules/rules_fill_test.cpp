// SPDX-License-Identifier: MIT
// The random fill under laying rules: what it finds obeys them, a rule that can never be
// met makes it give up, and with no rule set it is the plain fill, draw for draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/fill_engine.h"
#include "engine/laying_rules.h"
#include "engine/reference_engine.h"
#include "support/engine_support.h"

namespace tiling {
namespace {

using test::MakeTable;
using test::SteppingHost;
using test::TileDef;

using test::ScriptedRandom;

class RulesFill : public ::testing::TestWithParam<test::NamedFactory> {};

struct RulesCase {
  const char* name;
  int64_t height;
  int64_t width;
  std::vector<TileDef> tiles;
  LayingRules rules;
};

// Tile sets whose plain random fill breaks the rule now and then, so that a fill that
// ignored it would soon be caught.
const std::vector<RulesCase>& Cases() {
  static const std::vector<RulesCase> cases = {
      // Only 2 of the 6728 domino tilings of 6 x 6 have no four-corner joint.
      {"dominoes, no four corners", 6, 6, {{"D", 1, 2, 18}}, {true, 0}},
      {"mixed, joints up to 6", 8, 8, {{"D", 1, 2, 40}, {"Q", 2, 2, 16}, {"T", 1, 3, 20}}, {false, 6}},
      {"mixed, both rules", 8, 8, {{"D", 1, 2, 40}, {"Q", 2, 2, 16}, {"T", 1, 3, 20}}, {true, 6}},
      // Unit 10: the 45 length units allow joints of 4 cells.
      {"unit 10, joints up to 45", 60, 60, {{"S", 10, 20, 18}, {"B", 20, 20, 9}, {"T", 10, 30, 12}}, {false, 45}},
      {"sizes apart", 8, 8, {{"M", 1, 1, 40}, {"D", 1, 2, 30}, {"Q", 2, 2, 10}, {"T", 1, 3, 10}}, {false, 0, true}},
      // Two types of each size, a size of three types, one with few tiles: only the types
      // are kept apart.
      {"types apart",
       8,
       8,
       {{"A", 1, 2, 40}, {"B", 2, 1, 40}, {"M", 1, 1, 30}, {"N", 1, 1, 30}, {"O", 1, 1, 2}},
       {false, 0, false, true}},
  };
  return cases;
}

TEST_P(RulesFill, CoveredPatternsObeyTheRules) {
  for (const RulesCase& c : Cases()) {
    PlainTileTable table = MakeTable(c.height, c.width, c.tiles);
    auto engine = GetParam().make(table);
    engine->SetLayingRules(c.rules);
    int covered = 0;
    int brokenWithout = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      SteppingHost host(seed);
      host.tick = 1e-6;
      ASSERT_EQ(engine->RunSearch(host, 5), SearchOutcome::Covered) << c.name << " seed " << seed;
      ++covered;
      EXPECT_TRUE(ObeysLayingRules(engine->Pattern(), engine->Cols(), engine->Rows(), engine->UnitSize(), c.rules))
          << c.name << " seed " << seed;
      for (const std::string& m : host.messages) EXPECT_NE(m, kTileDidNotFitMessage) << c.name;

      // The same seed without the rules.
      PlainTileTable plainTable = MakeTable(c.height, c.width, c.tiles);
      auto plain = GetParam().make(plainTable);
      SteppingHost plainHost(seed);
      plainHost.tick = 1e-6;
      ASSERT_EQ(plain->RunSearch(plainHost, 5), SearchOutcome::Covered);
      if (!ObeysLayingRules(plain->Pattern(), plain->Cols(), plain->Rows(), plain->UnitSize(), c.rules))
        ++brokenWithout;
    }
    EXPECT_EQ(covered, 20);
    // Otherwise the case would prove nothing.
    EXPECT_GT(brokenWithout, 5) << c.name;
  }
}

// Four 1 x 1 tiles in a 2 x 2 area always meet at the middle: no fill can keep the
// rule, and the random fill, which cannot tell, gives up when the time is up.
TEST_P(RulesFill, RuleThatCannotBeMetMakesTheFillGiveUp) {
  struct Impossible {
    const char* name;
    int64_t side;
    std::vector<TileDef> tiles;
    LayingRules rules;
  };
  const Impossible cases[] = {
      {"1 x 1 tiles, no four corners", 2, {{"A", 1, 1, 4}}, {true, 0}},
      // Any two tiles of a 2 x 2 area share a joint of 2 cells or two of 1 meeting; with
      // a limit below one unit no joint is allowed at all.
      {"dominoes, joint limit below one unit", 4, {{"D", 2, 4, 2}}, {false, 1}},
      // Every two neighbours of a 2 x 2 area of 1 x 1 tiles have one size; of two types,
      // three of one cannot be kept apart.
      {"1 x 1 tiles, sizes apart", 2, {{"A", 1, 1, 4}, {"B", 1, 1, 4}}, {false, 0, true}},
      {"1 x 1 tiles, types apart, too few of one", 2, {{"A", 1, 1, 3}, {"B", 1, 1, 1}}, {false, 0, false, true}},
  };
  for (const Impossible& c : cases) {
    PlainTileTable table = MakeTable(c.side, c.side, c.tiles);
    auto engine = GetParam().make(table);
    engine->SetLayingRules(c.rules);
    SteppingHost host(3);
    host.tick = 0.01;
    EXPECT_EQ(engine->RunSearch(host, 1), SearchOutcome::GaveUp) << c.name;
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), kGaveUpMessage) << c.name;
    for (const std::string& m : host.messages) EXPECT_NE(m, kTileDidNotFitMessage) << c.name;
    EXPECT_GT(engine->Stats().fills, 10u) << c.name;
    // The last fill keeps the rule as far as it got.
    EXPECT_LT(engine->Pattern().Count(), 4) << c.name;
    EXPECT_TRUE(ObeysLayingRules(engine->Pattern(), engine->Cols(), engine->Rows(), engine->UnitSize(), c.rules));
  }
}

// Rules that were set and taken off again, or that set nothing (a limit of 0 or below),
// leave the plain fill: the same draws, the same pattern.
TEST_P(RulesFill, NoRuleSetIsThePlainFill) {
  const LayingRules inactive[] = {LayingRules{}, LayingRules{false, 0}, LayingRules{false, -5}};
  for (const LayingRules& rules : inactive) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
      PlainTileTable a = MakeTable(10, 12, {{"D", 1, 2, 40}, {"Q", 2, 2, 10}, {"T", 1, 3, 8}});
      PlainTileTable b = MakeTable(10, 12, {{"D", 1, 2, 40}, {"Q", 2, 2, 10}, {"T", 1, 3, 8}});
      auto plain = GetParam().make(a);
      auto other = GetParam().make(b);
      other->SetLayingRules({true, 2});
      other->SetLayingRules(rules);
      ScriptedRandom ra({}, seed), rb({}, seed);
      SteppingHost ha(ra), hb(rb);
      ha.tick = hb.tick = 0.01;
      const SearchOutcome oa = plain->RunSearch(ha, 2);
      const SearchOutcome ob = other->RunSearch(hb, 2);
      EXPECT_EQ(oa, ob);
      EXPECT_EQ(ra.calls, rb.calls) << "seed " << seed;
      EXPECT_EQ(ra.results, rb.results) << "seed " << seed;
      ASSERT_EQ(plain->Pattern().Count(), other->Pattern().Count());
      for (int i = 0; i < plain->Pattern().Count(); ++i) {
        const TPlacedTile& p = plain->Pattern().Placements[static_cast<size_t>(i)];
        const TPlacedTile& q = other->Pattern().Placements[static_cast<size_t>(i)];
        EXPECT_TRUE(p.Col == q.Col && p.Row == q.Row && p.W == q.W && p.H == q.H) << "seed " << seed;
      }
    }
  }
}

// Rules set while a search runs (at a dead end) count from the next restart on.
TEST_P(RulesFill, RulesSetDuringSearchCountFromTheNextRestart) {
  PlainTileTable table = MakeTable(6, 6, {{"D", 1, 2, 18}});
  auto engine = GetParam().make(table);
  const LayingRules rules{true, 0};
  SteppingHost host(11);
  host.tick = 0.001;
  host.onProcessMessages = [&](int) { engine->SetLayingRules(rules); };
  // 6 x 6 by 18 dominoes reaches a dead end now and then: the rule joins in there. Over
  // a few searches the first fill of each is plain, but a covered pattern after a restart
  // keeps the rule.
  int checked = 0;
  for (int k = 0; k < 30; ++k) {
    engine->SetLayingRules(LayingRules{});
    ASSERT_EQ(engine->RunSearch(host, 5), SearchOutcome::Covered);
    if (engine->Stats().fills > 1) {
      ++checked;
      EXPECT_TRUE(ObeysLayingRules(engine->Pattern(), 6, 6, 1, rules));
    }
  }
  EXPECT_GT(checked, 0);
}

// Areas that ResetFill accepts stay accepted under rules: no columns with any row
// count, and a negative unit (every side negative) whose magnitude is the cell.
TEST_P(RulesFill, OddAreasThatResetFillAcceptsStayAccepted) {
  {
    PlainTileTable table = MakeTable(50, 0, {{"A", 1, 1, 4}});
    auto engine = GetParam().make(table);
    engine->SetLayingRules({true, 3});
    engine->LoadSupply();
    EXPECT_NO_THROW(engine->ResetFill());
    EXPECT_EQ(engine->Cols(), 0);
    EXPECT_EQ(engine->Rows(), 50);
  }
  {
    PlainTileTable table = MakeTable(-4, -4, {{"D", -1, -2, 8}});
    auto engine = GetParam().make(table);
    // Joints of 4 cells: every tiling of 4 x 4 keeps it.
    engine->SetLayingRules({false, 4});
    SteppingHost host(5);
    host.tick = 1e-3;
    EXPECT_EQ(engine->RunSearch(host, 5), SearchOutcome::Covered);
    EXPECT_EQ(engine->UnitSize(), -1);
    EXPECT_EQ(engine->Cols(), 4);
    EXPECT_TRUE(ObeysLayingRules(engine->Pattern(), 4, 4, 1, {false, 4}));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RulesFill, ::testing::ValuesIn(test::EngineFactories()), test::FactoryName);

// The plain engine's steps: a block that would close a four-corner joint does not fit,
// so the candidate list and TileFits agree and the draw never picks it.
TEST(ReferenceRules, TileFitsRefusesABreakingBlock) {
  PlainTileTable table = MakeTable(2, 2, {{"A", 1, 1, 4}});
  ReferenceEngine engine(table);
  engine.SetLayingRules({true, 0});
  engine.LoadSupply();
  engine.ResetFill();
  const TTileType tile = engine.Tiles()[1];
  engine.PlaceTile(tile, 1, 1);
  engine.PlaceTile(tile, 1, 1);
  engine.PlaceTile(tile, 1, 1);
  ASSERT_EQ(engine.StartCol(), 1);
  ASSERT_EQ(engine.StartRow(), 1);
  EXPECT_FALSE(engine.TileFits(1, 1));
  // Without the rule the same cell takes it.
  engine.SetLayingRules({});
  engine.ResetFill();
  engine.PlaceTile(tile, 1, 1);
  engine.PlaceTile(tile, 1, 1);
  engine.PlaceTile(tile, 1, 1);
  EXPECT_TRUE(engine.TileFits(1, 1));
}

}  // namespace
}  // namespace tiling
