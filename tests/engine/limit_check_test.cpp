// SPDX-License-Identifier: MIT
// The second line of a "Range check error" a user can meet: which limit the tile
// table or the area breaks, with the value found, in the order the search's set-up
// meets them; nothing where the set-up fails otherwise or not at all.
#include "engine/limit_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/reference_engine.h"

using namespace tiling;

namespace {

struct Tile {
  const char* id;
  const char* height;
  const char* width;
};

PlainTileTable Table(const std::vector<Tile>& tiles, const char* height, const char* width) {
  PlainTileTable t;
  for (const Tile& tile : tiles) t.AddRow({tile.id, tile.height, tile.width, "5", "0000FF"});
  t.SetAreaHeightText(height);
  t.SetAreaWidthText(width);
  return t;
}

TEST(LimitCheck, NamesTheLimitTheSetUpMeets) {
  const std::vector<Tile> tooMany(257, Tile{"A", "30", "30"});
  struct Case {
    const char* name;
    PlainTileTable table;
    std::string said;
    TCutMode cut = TCutMode::None;
  } cases[] = {
      {"no tile types", Table({}, "300", "360"), "The tile table is empty: add a tile type first."},
      {"a 257th type", Table(tooMany, "300", "360"), "The table holds 257 tile types; a search takes at most 256."},
      {"a side of 1001 units", Table({{"S", "30", "30"}, {"R", "30", "30030"}}, "300", "360"),
       "Tile type \"R\" has a side of 1001 grid units (30030 length units at a grid unit of 30); a side may be 1 to "
       "1000 grid units."},
      {"a side of 0", Table({{"Z", "0", "2"}}, "4", "4"),
       "Tile type \"Z\" has a side of 0 grid units (0 length units at a grid unit of 2); a side may be 1 to 1000 "
       "grid units."},
      {"a bad side before a 257th type",
       Table(
           [] {
             std::vector<Tile> t(257, Tile{"A", "1", "1"});
             t[2] = {"B", "1", "1001"};
             return t;
           }(),
           "3", "3"),
       "Tile type \"B\" has a side of 1001 grid units; a side may be 1 to 1000 grid units."},
      {"an area 1001 cells wide", Table({{"S", "30", "30"}}, "300", "30030"),
       "The area is 1001 grid cells wide (30030 length units at a grid unit of 30); it may be 0 to 1000."},
      {"an area 1001 cells high", Table({{"S", "1", "1"}}, "1001", "1"),
       "The area is 1001 grid cells high; it may be 0 to 1000."},
      {"a negative width", Table({{"S", "1", "1"}}, "3", "-2"), "The area is -2 grid cells wide; it may be 0 to 1000."},
      {"256 types, a side of 1000 and an area of 1000 x 1000",
       Table(
           [] {
             std::vector<Tile> t(256, Tile{"A", "1", "1"});
             t[255] = {"B", "1", "1000"};
             return t;
           }(),
           "1000", "1000"),
       ""},
      {"no columns: any height", Table({{"S", "1", "1"}}, "99", "0"), ""},
      // Cut at the edges, a side past a whole number of cells takes one cell more.
      {"30001 wide cut at the edges", Table({{"S", "30", "30"}}, "300", "30001"),
       "The area is 1001 grid cells wide (30001 length units at a grid unit of 30, cut at the edges); it may be 0 to "
       "1000.",
       TCutMode::End},
      {"30001 high cut centred", Table({{"S", "30", "30"}}, "30001", "300"),
       "The area is 1001 grid cells high (30001 length units at a grid unit of 30, cut at the edges); it may be 0 to "
       "1000.",
       TCutMode::Centre},
      {"30030 wide cut at the edges: no cell added", Table({{"S", "30", "30"}}, "300", "30030"),
       "The area is 1001 grid cells wide (30030 length units at a grid unit of 30); it may be 0 to 1000.",
       TCutMode::End},
      {"30001 wide without the cut: 1000 whole cells", Table({{"S", "30", "30"}}, "300", "30001"), ""},
      {"1000 cells cut at the edges", Table({{"S", "30", "30"}}, "29999", "29971"), "", TCutMode::Centre},
      {"within every limit", Table({{"S", "30", "30"}}, "900", "900"), ""},
      {"a side that is no number", Table({{"S", "x", "30"}}, "300", "300"), ""},
      {"a unit of 0", Table({{"S", "0", "0"}}, "3", "3"), ""},
  };
  for (Case& c : cases) {
    EXPECT_EQ(DescribeBrokenLimit(c.table, c.cut), c.said) << c.name;
    // Whatever it names is what makes the search's set-up fail with a range error.
    // The cut cases it names nothing for set up without an error.
    if (c.said.empty() && c.cut == TCutMode::None) continue;
    ReferenceEngine engine(c.table);
    engine.SetCutEdges(c.cut);
    std::string error;
    try {
      engine.SetUnitSize(engine.ComputeUnitSize());
      engine.LoadSupply();
      engine.ResetFill();
    } catch (const Error& e) {
      error = e.Message();
    }
    EXPECT_EQ(error, c.said.empty() ? "" : kRangeCheckError) << c.name;
  }
}

}  // namespace
