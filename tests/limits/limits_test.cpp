// SPDX-License-Identifier: MIT
// The limits of the data model at their edges, from a tile file's bytes through the
// reader into a tile table and "Find pattern": each case gives its result or its
// message, and the same engine then still finds a pattern for a sound file.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "document/format.h"
#include "engine/errors.h"
#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "support/engine_support.h"

namespace tiling {
namespace {

// Every engine goes through the same edges.
using EngineKind = test::NamedFactory;

constexpr int32_t kMaxRunSecs = 1;
constexpr double kClockStep = 0.4;  // three fills before the search gives up

// One file read and searched on one engine, with the engine kept for a second file.
class Session {
 public:
  explicit Session(const EngineKind& kind) : engine_(kind.make(table_)) {}

  // Reads the bytes into the table and runs "Find pattern". Returns the outcome, or
  // nothing when an Error ended the read or the search (its message in error()).
  std::optional<SearchOutcome> Load(const std::string& bytes) {
    error_.clear();
    try {
      ApplyTileFile(ParseTileFile(bytes), table_);
      test::SteppingHost host(++seed_);
      host.step = kClockStep;
      host.tick = 0;
      SearchRequest request;
      request.maxSeconds = kMaxRunSecs;
      request.panelWidth = 429;
      request.panelHeight = 439;
      const SearchOutcome outcome = Search(*engine_, host, request, view_).outcome;
      messages_ = host.messages;
      return outcome;
    } catch (const Error& e) {
      error_ = e.what();
      return std::nullopt;
    }
  }

  // A sound file after whatever came before: the engine is still working.
  void ExpectStillWorks() {
    ASSERT_EQ(Load("TABLESIZE 4,2\r\nTILE A,1,2,4,0000FF\r\n"), SearchOutcome::Covered) << error_;
    EXPECT_EQ(engine_->Pattern().Count(), 4);
  }

  FillEngine& engine() { return *engine_; }
  PlainTileTable& table() { return table_; }
  const std::string& error() const { return error_; }
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  PlainTileTable table_;
  std::unique_ptr<FillEngine> engine_;
  TDrawFrame view_;
  std::string error_;
  std::vector<std::string> messages_;
  uint64_t seed_ = 0;
};

std::string TileLine(const std::string& id, int64_t h, int64_t w, const std::string& count,
                     const std::string& color = "008080") {
  return "TILE " + id + "," + std::to_string(h) + "," + std::to_string(w) + "," + count + "," + color + "\r\n";
}

std::string AreaLine(int64_t width, int64_t height) {
  return "TABLESIZE " + std::to_string(width) + "," + std::to_string(height) + "\r\n";
}

// Cells covered by the pattern, each at most once, all inside the area.
int64_t CoveredCells(const FillEngine& engine) {
  std::vector<int> seen(static_cast<size_t>(engine.Cols() * engine.Rows()), 0);
  int64_t cells = 0;
  for (const TPlacedTile& p : engine.Pattern().Placements) {
    EXPECT_LE(p.Col + p.W, engine.Cols());
    EXPECT_LE(p.Row + p.H, engine.Rows());
    for (int r = p.Row; r < p.Row + p.H; ++r)
      for (int c = p.Col; c < p.Col + p.W; ++c) {
        EXPECT_EQ(seen[static_cast<size_t>(r * engine.Cols() + c)]++, 0) << "cell " << c << "," << r;
        ++cells;
      }
  }
  return cells;
}

class LimitsTest : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, LimitsTest, ::testing::ValuesIn(test::EngineFactories()), test::FactoryName);

// 256 tile types load; a 257th row fails when it is reached, after rows 1 to 256
// have gone into the supply.
TEST_P(LimitsTest, TwoHundredFiftySixTileTypesAndOneMore) {
  Session s(GetParam());
  std::string file = AreaLine(16, 16);
  for (int i = 1; i <= 256; ++i) file += TileLine("T" + std::to_string(i), 1, 1, "1");
  ASSERT_EQ(s.Load(file), SearchOutcome::Covered) << s.error();
  EXPECT_EQ(s.engine().TileCount(), 256);
  EXPECT_EQ(s.engine().Pattern().Count(), 256);
  EXPECT_EQ(CoveredCells(s.engine()), 256);
  // Each type placed once: every type's tile was drawn from.
  for (int t = 1; t <= 256; ++t) EXPECT_EQ(s.engine().Tiles()[t].Count, 0) << t;

  file += TileLine("T257", 1, 1, "1000");
  EXPECT_EQ(s.Load(file), std::nullopt);
  EXPECT_EQ(s.error(), kRangeCheckError);
  EXPECT_EQ(s.engine().Supply(1, 1), 256);
  EXPECT_EQ(s.engine().Tiles()[256].Id, "T256");
  s.ExpectStillWorks();
}

// Tile sides of 1 to 1000 grid units load; 1001 fails, also when it is 1001 only in
// grid units. The unit is the GCD of every side, so a 2 x 2 tile next to 2002 x 2
// gives 1001.
TEST_P(LimitsTest, TileSidesOfAThousandAndOneMore) {
  struct Case {
    std::string file;
    std::optional<SearchOutcome> outcome;
    int placements;
  };
  const Case cases[] = {
      {AreaLine(1000, 1000) + TileLine("Big", 1000, 1000, "1"), SearchOutcome::Covered, 1},
      {AreaLine(1000, 1) + TileLine("Bar", 1, 1000, "1"), SearchOutcome::Covered, 1},
      {AreaLine(3, 1000) + TileLine("Bar", 1000, 1, "3"), SearchOutcome::Covered, 3},
      {AreaLine(40, 40) + TileLine("Big", 40, 40, "1"), SearchOutcome::Covered, 1},  // unit 40
      {AreaLine(2000, 2) + TileLine("Bar", 2, 2000, "1") + TileLine("Sq", 2, 2, "0"), SearchOutcome::Covered, 1},
      // Sides past the old 20 units beside short ones: a plank of 24 x 1 and its squares.
      {AreaLine(48, 3) + TileLine("Plank", 1, 24, "6") + TileLine("Sq", 1, 1, "0"), SearchOutcome::Covered, 6},
      {AreaLine(1001, 1) + TileLine("Bar", 1, 1001, "1") + TileLine("One", 1, 1, "1"), std::nullopt, 0},
      {AreaLine(1001, 1001) + TileLine("Big", 1001, 1, "1001"), std::nullopt, 0},
      {AreaLine(2002, 2) + TileLine("Bar", 2002, 2, "1") + TileLine("Sq", 2, 2, "1"), std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Session s(GetParam());
    const auto outcome = s.Load(c.file);
    EXPECT_EQ(outcome, c.outcome) << s.error();
    if (c.outcome) {
      EXPECT_EQ(s.engine().Pattern().Count(), c.placements);
      EXPECT_EQ(CoveredCells(s.engine()), s.engine().Cols() * s.engine().Rows());
    } else {
      EXPECT_EQ(s.error(), kRangeCheckError);
    }
    s.ExpectStillWorks();
  }
}

// An area of 1000 grid cells along a side is searched (every placement kept); 1001
// cells in either direction fail, in length units or after dividing by the unit.
TEST_P(LimitsTest, AreasOfAThousandCellsAndOneMore) {
  struct Case {
    int64_t width, height, side, tileH, tileW;
    bool fits;
  };
  const Case cases[] = {
      {1000, 1, 1, 1, 1, true},          {1, 1000, 1, 1, 1, true},     {1000, 1000, 1, 1000, 1000, true},
      {2000, 2000, 2, 2000, 2000, true}, {2001, 6, 2, 2, 2000, true},  // 2001 div 2 = 1000
      {1000, 30, 1, 10, 10, true},       {1001, 1, 1, 1, 1, false},    {1, 1001, 1, 1, 1, false},
      {2002, 2000, 2, 2, 2, false},      {2000, 2002, 2, 2, 2, false}, {1001, 0, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " with unit " << c.side);
    Session s(GetParam());
    const int64_t cols = c.width / c.side, rows = c.height / c.side;
    const int64_t tiles = cols * rows / ((c.tileH / c.side) * (c.tileW / c.side));
    const auto outcome = s.Load(AreaLine(c.width, c.height) + TileLine("U", c.tileH, c.tileW, std::to_string(tiles)) +
                                TileLine("V", c.side, c.side, "0"));
    if (c.fits) {
      ASSERT_EQ(outcome, SearchOutcome::Covered) << s.error();
      EXPECT_EQ(s.engine().Cols(), cols);
      EXPECT_EQ(s.engine().Rows(), rows);
      EXPECT_EQ(s.engine().Pattern().Count(), tiles);
      EXPECT_EQ(CoveredCells(s.engine()), cols * rows);
      EXPECT_EQ(s.engine().Tiles()[1].Count, 0);
    } else {
      EXPECT_EQ(outcome, std::nullopt);
      EXPECT_EQ(s.error(), kRangeCheckError);
    }
    s.ExpectStillWorks();
  }
}

// Counts at the ends of the 32-bit range: sums are taken without overflow, a
// negative stock is never drawn from, and one past either end is not a number.
TEST_P(LimitsTest, CountsAtTheThirtyTwoBitEdge) {
  {
    Session s(GetParam());
    ASSERT_EQ(s.Load(AreaLine(2, 2) + TileLine("A", 1, 1, "2147483647") + TileLine("B", 1, 1, "2147483647")),
              SearchOutcome::Covered)
        << s.error();
    EXPECT_EQ(s.engine().Supply(1, 1), 2 * int64_t{2147483647} - 4);
    EXPECT_EQ(int64_t{s.engine().Tiles()[1].Count} + s.engine().Tiles()[2].Count, 2 * int64_t{2147483647} - 4);
  }
  {
    // The lowest count next to the highest: a stock of 2147483646 of the size, drawn
    // from the type whose running total first reaches the draw, which is D.
    Session s(GetParam());
    ASSERT_EQ(s.Load(AreaLine(2, 2) + TileLine("A", 1, 1, "-2147483648") + TileLine("B", 1, 1, "2147483647") +
                     TileLine("D", 1, 1, "2147483647")),
              SearchOutcome::Covered)
        << s.error();
    ASSERT_EQ(s.engine().Pattern().Count(), 4);
    for (const TPlacedTile& p : s.engine().Pattern().Placements) EXPECT_EQ(p.Id, "D");
    EXPECT_EQ(s.engine().Tiles()[1].Count, -2147483647 - 1);
    EXPECT_EQ(s.engine().Tiles()[3].Count, 2147483647 - 4);
    EXPECT_EQ(s.engine().Supply(1, 1), 2147483646 - 4);
  }
  for (const char* count : {"-2147483648", "-1"}) {
    SCOPED_TRACE(count);
    // A stock that sums to less than one tile of its size is never drawn from: the
    // search gives up with an empty pattern.
    Session s(GetParam());
    ASSERT_EQ(s.Load(AreaLine(2, 2) + TileLine("A", 1, 1, count) + TileLine("B", 1, 2, "2147483647") +
                     TileLine("C", 2, 1, "-2147483648")),
              SearchOutcome::GaveUp)
        << s.error();
    EXPECT_EQ(s.engine().Pattern().Count(), 0);
    ASSERT_FALSE(s.messages().empty());
    EXPECT_EQ(s.messages().back(), kGaveUpMessage);
    s.ExpectStillWorks();
  }
  for (const char* count : {"2147483648", "-2147483649", "99999999999999999999"}) {
    Session s(GetParam());
    EXPECT_EQ(s.Load(AreaLine(1, 1) + TileLine("A", 1, 1, count)), std::nullopt);
    EXPECT_EQ(s.error(), InvalidIntegerMessage(count));
    s.ExpectStillWorks();
  }
}

// Area values at the ends of the 32-bit range read, and the search then fails on
// the size of the area without any overflow on the way.
TEST_P(LimitsTest, AreaValuesAtTheThirtyTwoBitEdge) {
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {AreaLine(2147483647, 2147483647) + TileLine("A", 1, 1, "1"), kRangeCheckError},
      {AreaLine(-2147483648, 1) + TileLine("A", 1, 1, "1"), kRangeCheckError},
      {AreaLine(1, -2147483648) + TileLine("A", 1, 1, "1"), kRangeCheckError},
      // A unit of -1: the width in cells would be 2147483648.
      {AreaLine(-2147483648, -2147483648) + TileLine("A", -1, -1, "1"), kRangeCheckError},
      {"TABLESIZE $FFFFFFFF,$80000000\r\n" + TileLine("A", 1, 1, "1"), kRangeCheckError},
      {"TABLESIZE 2147483648,1\r\n" + TileLine("A", 1, 1, "1"), InvalidIntegerMessage("2147483648")},
      {"TABLESIZE $100000000,1\r\n" + TileLine("A", 1, 1, "1"), InvalidIntegerMessage("$100000000")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Session s(GetParam());
    EXPECT_EQ(s.Load(c.file), std::nullopt);
    EXPECT_EQ(s.error(), c.message);
    s.ExpectStillWorks();
  }
}

// Colour texts of any length: the placement keeps the value of the last eight
// digits; the reader and the writer keep the text itself.
TEST_P(LimitsTest, ColourTextsOfAnyLength) {
  struct Case {
    std::string text;
    int32_t color;
  };
  const Case cases[] = {
      {"", 0x008080},  // an empty colour reads as the default
      {"FFFFFFFF", -1},
      {"8000000F", static_cast<int32_t>(0x8000000Fu)},
      {"123456789", 0x23456789},
      {std::string(99992, '7') + "89abcdef", static_cast<int32_t>(0x89ABCDEFu)},
      {std::string(100000, 'z'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    Session s(GetParam());
    const std::string file = AreaLine(1, 1) + TileLine("A", 1, 1, "1", c.text);
    ASSERT_EQ(s.Load(file), SearchOutcome::Covered) << s.error();
    ASSERT_EQ(s.engine().Pattern().Count(), 1);
    EXPECT_EQ(s.engine().Pattern().Placements[0].Color, c.color);
    const std::string kept = c.text.empty() ? std::string(kDefaultTileColor) : c.text;
    EXPECT_EQ(s.table().Cell(kColColor, 1), kept);
    EXPECT_EQ(FormatTileFile(s.table()), AreaLine(1, 1) + TileLine("A", 1, 1, "1", kept));
  }
}

// Lines of a megabyte: a long Id is read whole and placed by its first six
// characters; long runs of blanks and long comment lines are read past; a long
// number is reported whole.
TEST_P(LimitsTest, LinesOfAMegabyte) {
  const size_t mib = size_t{1} << 20;
  {
    Session s(GetParam());
    const std::string id = "Long" + std::string(mib, 'x');
    ASSERT_EQ(s.Load(AreaLine(2, 1) + TileLine(id, 1, 2, "1")), SearchOutcome::Covered) << s.error();
    EXPECT_EQ(s.table().Cell(kColId, 1), id);
    EXPECT_EQ(s.engine().Pattern().Placements.at(0).Id, "Longxx");
  }
  {
    Session s(GetParam());
    const std::string blanks(mib, ' ');
    const std::string comment = "REM" + std::string(mib / 2, ',') + std::string(mib / 2, 'y');
    ASSERT_EQ(s.Load(comment + "\r\nTILE" + blanks + "A" + blanks + "1\t2" + blanks + "2\r\n" + "TABLESIZE" + blanks +
                     "2" + blanks + "1\r\n"),
              SearchOutcome::Covered)
        << s.error();
    EXPECT_EQ(s.table().Rows().size(), 2u);
    EXPECT_EQ(s.engine().Pattern().Count(), 1);
  }
  {
    Session s(GetParam());
    s.ExpectStillWorks();
    const std::string number = "1" + std::string(mib, '0');
    EXPECT_EQ(s.Load(TileLine("B", 1, 1, "8") + "TABLESIZE " + number + ",1\r\n"), std::nullopt);
    EXPECT_EQ(s.error(), InvalidIntegerMessage(number));
    // A failed read changes nothing: the table still holds what was there.
    ASSERT_EQ(s.table().RowCount(), 2);
    EXPECT_EQ(s.table().Cell(kColId, 1), "A");
    s.ExpectStillWorks();
  }
}

// A file of a hundred thousand "TILE" lines reads whole and saves back the same;
// the search then fails at the 257th row with the first 256 in the supply.
TEST_P(LimitsTest, AHundredThousandTileLines) {
  std::string file = AreaLine(3, 3);
  for (int i = 0; i < 100000; ++i) file += TileLine("T" + std::to_string(i), 1, 1 + i % 3, "2");
  Session s(GetParam());
  EXPECT_EQ(s.Load(file), std::nullopt);
  EXPECT_EQ(s.error(), kRangeCheckError);
  EXPECT_EQ(s.table().RowCount(), 100001);
  EXPECT_EQ(s.table().Cell(kColId, 100000), "T99999");
  EXPECT_EQ(FormatTileFile(s.table()), file);
  // Rows 1..256: 86 of 1 x 1, 85 of 1 x 2 and 85 of 1 x 3, two tiles each.
  EXPECT_EQ(s.engine().Supply(1, 1), 86 * 2);
  EXPECT_EQ(s.engine().Supply(1, 2), 85 * 2);
  EXPECT_EQ(s.engine().Supply(3, 1), 85 * 2);
  s.ExpectStillWorks();
}

}  // namespace
}  // namespace tiling
