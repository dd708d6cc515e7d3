// SPDX-License-Identifier: MIT
#include "document/format.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/errors.h"
#include "support/child_process.h"
#include "support/engine_support.h"
#include "support/files.h"
#include "support/next_token.h"

namespace tiling {
namespace {

using Row = PlainTileTable::Row;

// Every field NextToken takes off a line until the line is empty, and the same
// through FieldReader, which must agree call for call, what is left included: after
// each field both see a further field that is not empty, or neither does.
std::vector<std::string> TokensOf(const std::string& text, int count) {
  std::string line = text;
  FieldReader reader(text);
  std::vector<std::string> tokens;
  for (int i = 0; i < count; ++i) {
    std::string token = "junk";
    testsupport::NextToken(line, token);
    EXPECT_EQ(std::string(reader.Next()), token) << "field " << i << " of '" << text << "'";
    EXPECT_EQ(reader.MoreFields(), testsupport::HoldsAField(line)) << "after field " << i << " of '" << text << "'";
    tokens.push_back(token);
  }
  return tokens;
}

struct TileLineCase {
  std::string line;
  Row cells;
};

TEST(NextTokenTest, TileLinesGiveTheirCells) {
  const std::vector<TileLineCase> cases = {
      {"TILE A,1,2,3,0000FF", {"A", "1", "2", "3", "0000FF"}},
      {"TILE A 1 2 3 0000FF", {"A", "1", "2", "3", "0000FF"}},
      {"tile A, 1, 2, 3, 0000FF", {"A", "1", "2", "3", "0000FF"}},
      {"TILE,A,1,2,3,0000FF,more", {"A", "1", "2", "3", "0000FF"}},
      {"TILE A ,1,2,3,0000FF", {"A", "", "1", "2", "3"}},
      {"TILE A B,1,2,3,0000FF", {"A", "B", "1", "2", "3"}},
      {"TILE A,,2,3", {"A", "", "2", "3", "008080"}},
      {"TILE A,1,2", {"A", "1", "2", "", "008080"}},
      {"TILE", {"", "", "", "", "008080"}},
      {"TILE\tA\t1\t2\t3\tff0000", {"A", "1", "2", "3", "ff0000"}},
      {"  TILE   A,1,2,3,", {"A", "1", "2", "3", "008080"}},
  };
  for (const TileLineCase& c : cases) {
    // The tokenizer itself: the record name, then the five cells.
    const std::vector<std::string> tokens = TokensOf(c.line, 7);
    EXPECT_TRUE(tokens[0] == "TILE" || tokens[0] == "tile") << c.line;
    // The reader: one row with the cells of the table.
    const TileFileContent content = ParseTileFile(c.line);
    ASSERT_EQ(content.rows.size(), 1u) << c.line;
    EXPECT_EQ(content.rows[0], c.cells) << c.line;
    EXPECT_FALSE(content.areaWidth.has_value());
  }
}

TEST(NextTokenTest, SeparatorsAndTheUsedUpLine) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  };
  const std::vector<Case> cases = {
      {"", {"", ""}},
      {"   ", {"", ""}},
      {",", {"", ""}},
      {",,", {"", "", ""}},
      {"a", {"a", ""}},
      {"a,", {"a", ""}},
      {"a ,b", {"a", "", "b", ""}},
      {"a , b", {"a", "", "b", ""}},
      {"a\t\tb", {"a", "b", ""}},
      {"a,  ,b", {"a", "", "b"}},
      {"\x80\xff,x", {"\x80\xff", "x", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TokensOf(c.line, static_cast<int>(c.tokens.size())), c.tokens) << "'" << c.line << "'";
  }
}

TEST(TileFileReaderTest, RecordNamesAreWholeFirstFieldsWithoutCase) {
  const TileFileContent content = ParseTileFile(
      "Tile A,1,1,1,1\r"
      "TILES B,1,1,1,1\r"
      "TABLESIZES 9,9\r"
      "\r"
      "     \r"
      "comment TILE C,1,1,1,1\r"
      "tIlE D,2,2,2,2\r"
      "TableSize 5,6\r");
  ASSERT_EQ(content.rows.size(), 2u);
  EXPECT_EQ(content.rows[0][kColId], "A");
  EXPECT_EQ(content.rows[1][kColId], "D");
  EXPECT_EQ(content.areaWidth, 5);
  EXPECT_EQ(content.areaHeight, 6);
}

TEST(TileFileReaderTest, LineEndsAtByteLevel) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"CR", "a\rb\rc", {"a", "b", "c"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"bare LF", "a\nb\nc\n", {"a", "b", "c"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"only the LF right after a CR joins it", "a\r\n\nb", {"a", "", "b"}},
      {"line ends mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"Ctrl-Z ends the file", std::string("a\r\nb\x1A\r\nc\r\n"), {"a", "b"}},
      {"Ctrl-Z first",
       std::string("\x1A"
                   "a\r\n"),
       {}},
      {"no final line end", "a\r\nlast", {"a", "last"}},
      {"empty file", "", {}},
      {"NUL is a character", std::string("a\0b\r", 4), {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (std::string_view line : SplitTileFileLines(c.bytes)) got.emplace_back(line);
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

TEST(TileFileReaderTest, LineEndsDecideWhatIsRead) {
  // A file from a Linux editor (LF line ends) reads as the same file with CR LF.
  const TileFileContent crlf = ParseTileFile("TABLESIZE 6,4\r\nTILE A,1,2,3,0000FF\r\nTILE B,2,2,1\r\n");
  EXPECT_EQ(ParseTileFile("TABLESIZE 6,4\nTILE A,1,2,3,0000FF\nTILE B,2,2,1\n"), crlf);
  EXPECT_EQ(ParseTileFile("TABLESIZE 6,4\rTILE A,1,2,3,0000FF\nTILE B,2,2,1"), crlf);
  ASSERT_EQ(crlf.rows.size(), 2u);
  EXPECT_EQ(crlf.rows[1][kColColor], "008080");

  // The last record without a line end still counts; nothing after Ctrl-Z does.
  TileFileContent last = ParseTileFile("TABLESIZE 6,4\r\nTILE A,1,2,3,0000FF");
  ASSERT_EQ(last.rows.size(), 1u);
  EXPECT_EQ(last.areaWidth, 6);
  TileFileContent cut = ParseTileFile(std::string("TILE A,1,2,3,0000FF\r\n\x1ATILE B,1,1,1,1\r\nTABLESIZE 1,1"));
  ASSERT_EQ(cut.rows.size(), 1u);
  EXPECT_FALSE(cut.areaWidth.has_value());
}

TEST(TileFileReaderTest, TableSizeConversion) {
  struct Case {
    std::string line;
    int32_t width;
    int32_t height;
  };
  const std::vector<Case> cases = {
      {"TABLESIZE 6,4", 6, 4},          {"TABLESIZE -6,+4", -6, 4},
      {"TABLESIZE $10,x1f", 16, 31},    {"TABLESIZE 0x10 0XfF", 16, 255},
      {"TABLESIZE -$10,X0", -16, 0},    {"TABLESIZE 2147483647,-2147483648", 2147483647, -2147483647 - 1},
      {"TABLESIZE $FFFFFFFF,1", -1, 1}, {"TABLESIZE 6,4,extra,fields", 6, 4},
      {"TABLESIZE\t 7\t8", 7, 8},
  };
  for (const Case& c : cases) {
    const TileFileContent content = ParseTileFile(c.line);
    EXPECT_EQ(content.areaWidth, c.width) << c.line;
    EXPECT_EQ(content.areaHeight, c.height) << c.line;
  }

  struct Bad {
    std::string line;
    std::string message;
  };
  const std::vector<Bad> bad = {
      {"TABLESIZE", "'' is not a valid integer value"},
      {"TABLESIZE 6", "'' is not a valid integer value"},
      {"TABLESIZE 6,,4", "'' is not a valid integer value"},
      {"TABLESIZE 6 ,4", "'' is not a valid integer value"},  // blank before the comma
      {"TABLESIZE six,4", "'six' is not a valid integer value"},
      {"TABLESIZE 6,4cm", "'4cm' is not a valid integer value"},
      {"TABLESIZE 2147483648,1", "'2147483648' is not a valid integer value"},
      {"TABLESIZE $100000000,1", "'$100000000' is not a valid integer value"},
      {"TABLESIZE 0x,1", "'0x' is not a valid integer value"},
  };
  for (const Bad& b : bad) {
    try {
      ParseTileFile("TILE A,1,1,1,1\r\n" + b.line + "\r\n");
      ADD_FAILURE() << "no error for " << b.line;
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), b.message) << b.line;
    }
  }
}

// "EXCLUDE left,top,width,height": fields read as "TABLESIZE" fields are, with the
// same messages; the rectangles kept in file order exactly as written.
TEST(TileFileReaderTest, ExcludeRecords) {
  struct Case {
    std::string line;
    TExclusion e;
  };
  const std::vector<Case> cases = {
      {"EXCLUDE 10,20,30,40", {10, 20, 30, 40}},
      {"exclude 1 2 3 4", {1, 2, 3, 4}},
      {"Exclude\t-5,\t+6, $10,0x0", {-5, 6, 16, 0}},
      {"EXCLUDE 0,0,-3,2147483647,more,fields", {0, 0, -3, 2147483647}},
      {"EXCLUDE,-2147483648,1,1,1", {-2147483647 - 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const TileFileContent content = ParseTileFile(c.line);
    ASSERT_EQ(content.exclusions.size(), 1u) << c.line;
    EXPECT_EQ(content.exclusions[0], c.e) << c.line;
    EXPECT_TRUE(HoldsRecords(content)) << c.line;  // a file of exclusions alone is a tile file
  }

  const TileFileContent mixed = ParseTileFile(
      "EXCLUDE 1,1,1,1\r\n"
      "TILE A,1,1,1,1\r\n"
      "EXCLUDES 9,9,9,9\r\n"
      "; EXCLUDE 8,8,8,8\r\n"
      "EXCLUDE 2,2,2,2\r\n");
  EXPECT_EQ(mixed.exclusions, (std::vector<TExclusion>{{1, 1, 1, 1}, {2, 2, 2, 2}}));
  EXPECT_EQ(mixed.rows.size(), 1u);

  // A line of that name that is not the record in full is a comment, as it was
  // before the record was: it is skipped and the file reads.
  for (const std::string line : {"EXCLUDE", "EXCLUDE 1,2,3", "EXCLUDE 1,,2,3,4", "EXCLUDE 1 ,2,3,4",
                                 "EXCLUDE 1,2,3,4cm", "EXCLUDE 1,2,2147483648,4", "EXCLUDE pillar,1,2,3"}) {
    const TileFileContent content = ParseTileFile("TILE A,1,1,1,1\r\n" + line + "\r\nEXCLUDE 1,2,3,4\r\n");
    EXPECT_EQ(content.exclusions, (std::vector<TExclusion>{{1, 2, 3, 4}})) << line;
    EXPECT_EQ(content.rows.size(), 1u) << line;
  }
}

TEST(TileFileReaderTest, LastTableSizeWins) {
  const TileFileContent content = ParseTileFile("TABLESIZE 1,2\r\nTILE A,1,1,1,1\r\nTABLESIZE 3,4\r\n");
  EXPECT_EQ(content.areaWidth, 3);
  EXPECT_EQ(content.areaHeight, 4);
}

TEST(TileFileReaderTest, FailedLoadChangesNothing) {
  PlainTileTable table;
  table.AddTile("Old", 1, 1, 1);
  table.SetAreaWidth(9);
  table.SetAreaHeight(8);
  const std::vector<Row> before = table.Rows();
  // One width is read before the failing height: none of it reaches the table.
  EXPECT_THROW(ApplyTileFile(ParseTileFile("TILE A,1,1,1,1\r\nTABLESIZE 5\r\n"), table), Error);
  EXPECT_EQ(table.Rows(), before);
  EXPECT_EQ(table.AreaWidth(), 9);
  EXPECT_EQ(table.AreaHeight(), 8);
}

TEST(TileFileReaderTest, ApplyReplacesRowsAndKeepsAreaWithoutTableSize) {
  PlainTileTable table;
  table.SetCell(kColId, 0, "Ident");  // the header row's cells stay as they are
  table.AddTile("Old", 1, 1, 1);
  table.AddTile("Older", 1, 1, 1);
  table.SetAreaWidth(9);
  table.SetAreaHeight(8);
  ApplyTileFile(ParseTileFile("TILE N,2,3,4,ff0000\r\n"), table);
  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Cell(kColId, 0), "Ident");
  EXPECT_EQ(table.Rows()[1], (Row{"N", "2", "3", "4", "ff0000"}));
  EXPECT_EQ(table.AreaWidth(), 9);
  EXPECT_EQ(table.AreaHeight(), 8);

  ApplyTileFile(ParseTileFile(""), table);  // an empty file leaves the header row alone
  EXPECT_EQ(table.RowCount(), 1);
  ApplyTileFile(ParseTileFile("TABLESIZE $20,-3"), table);
  EXPECT_EQ(table.AreaWidthText(), "32");
  EXPECT_EQ(table.AreaHeightText(), "-3");
}

TEST(TileFileWriterTest, WritesBytesExactly) {
  PlainTileTable table;
  table.SetAreaWidthText("6");
  table.SetAreaHeightText("4");
  table.AddRow({"A", "1", "2", "3", "0000FF"});
  table.AddRow({"B", "2", "2", "1", "008080"});
  EXPECT_EQ(FormatTileFile(table),
            "TABLESIZE 6,4\r\n"
            "TILE A,1,2,3,0000FF\r\n"
            "TILE B,2,2,1,008080\r\n");

  // Cells as held, whatever they are; area values as their integer value.
  PlainTileTable odd;
  odd.SetAreaWidthText("$10");
  odd.SetAreaHeightText("not a number");
  odd.AddRow({"a b", "x", "", " 3", "ff0000"});
  EXPECT_EQ(FormatTileFile(odd), "TABLESIZE 16,0\r\nTILE a b,x,, 3,ff0000\r\n");

  EXPECT_EQ(FormatTileFile(PlainTileTable{}), "TABLESIZE 1,1\r\n");
  EXPECT_EQ(FormatTileFile(-5, 2147483647, {}), "TABLESIZE -5,2147483647\r\n");
}

TEST(TileFileWriterTest, WriteReadRoundTrip) {
  PlainTileTable table;
  table.SetAreaWidth(240);
  table.SetAreaHeight(-160);
  table.AddRow({"A", "1", "2", "3", "0000FF"});
  table.AddRow({"\xC3\xA9t\xFF", "20", "40", "0", "ff00aa"});
  table.AddRow({"B", "x", "2", "3", "#123"});
  const std::string bytes = FormatTileFile(table);

  PlainTileTable loaded;
  ApplyTileFile(ParseTileFile(bytes), loaded);
  EXPECT_EQ(loaded.Rows(), table.Rows());
  EXPECT_EQ(loaded.AreaWidth(), 240);
  EXPECT_EQ(loaded.AreaHeight(), -160);
  EXPECT_EQ(FormatTileFile(loaded), bytes);
}

TEST(TileFileWriterTest, ExclusionsFollowTheTileLinesAndComeBack) {
  PlainTileTable table;
  table.SetAreaWidth(6);
  table.SetAreaHeight(4);
  table.AddRow({"A", "1", "2", "3", "0000FF"});
  // Kept as written: one partly outside, one wholly outside, one of no size.
  const std::vector<TExclusion> exclusions = {{2, 1, 2, 2}, {-1, 3, 10, 5}, {99, 99, 1, 1}, {0, 0, 0, -4}};
  const std::string bytes = FormatTileFile(table, exclusions);
  EXPECT_EQ(bytes,
            "TABLESIZE 6,4\r\n"
            "TILE A,1,2,3,0000FF\r\n"
            "EXCLUDE 2,1,2,2\r\n"
            "EXCLUDE -1,3,10,5\r\n"
            "EXCLUDE 99,99,1,1\r\n"
            "EXCLUDE 0,0,0,-4\r\n");
  const TileFileContent content = ParseTileFile(bytes);
  EXPECT_EQ(content.exclusions, exclusions);
  PlainTileTable loaded;
  ApplyTileFile(content, loaded);
  EXPECT_EQ(FormatTileFile(loaded, content.exclusions), bytes);
  // Without exclusions nothing follows the tile lines.
  EXPECT_EQ(FormatTileFile(table, {}), FormatTileFile(table));
  EXPECT_EQ(ExcludeLine({-2147483647 - 1, 0, 2147483647, 1}), "EXCLUDE -2147483648,0,2147483647,1\r\n");
}

TEST(TileFileWriterTest, CellsWithSeparatorsDoNotComeBackTheSame) {
  PlainTileTable table;
  table.AddRow({"A B", "1", "2", "3", ""});
  PlainTileTable loaded;
  ApplyTileFile(ParseTileFile(FormatTileFile(table)), loaded);
  EXPECT_EQ(loaded.Rows()[1], (Row{"A", "B", "1", "2", "3"}));
}

TEST(TileFileReaderTest, LongLinesAndManyRows) {
  std::string bytes = "TILE " + std::string(1 << 20, 'I') + ",1,2,3\r\n";
  bytes += "TABLESIZE " + std::string(1 << 20, ' ') + "7,8\r\n";
  for (int i = 0; i < 100000; ++i) bytes += "TILE T" + std::to_string(i) + ",1,1,1,FFFFFF\r\n";
  const TileFileContent content = ParseTileFile(bytes);
  ASSERT_EQ(content.rows.size(), 100001u);
  EXPECT_EQ(content.rows[0][kColId].size(), 1u << 20);
  EXPECT_EQ(content.rows[0][kColColor], "008080");
  EXPECT_EQ(content.rows[100000][kColId], "T99999");
  EXPECT_EQ(content.areaWidth, 7);
}

// A held pattern's record with a million parts not to be tiled, 8 MB within the
// reader's cap, reads in one pass over its line. A reader that looked at the whole
// rest of the line after every part would take many minutes: the child that reads it
// is stopped long before that.
TEST(TileFileReaderTest, APatternRecordOfAMillionPartsReadsInOnePass) {
  std::string line = "PATTERN #1,30,30";
  for (int i = 0; i < 1000000; ++i) line += "," + std::to_string(i % 30) + ",0,1,1";
  const std::string read = testsupport::RunInChild(
      [&] {
        const TileFileContent content = ParseTileFile(line + "\r\n");
        const std::vector<TExclusion>& parts = content.held.at(0).pattern.Exclusions;
        return std::to_string(parts.size()) + " parts, the last at " + std::to_string(parts.back().Left);
      },
      testsupport::ChildLimits().Timeout(30));
  EXPECT_EQ(read, "1000000 parts, the last at 9");
}

// Held patterns after the tile set: a pattern record with its label, area and parts
// not to be tiled, then one record per placed tile; they come back as they were and
// are written back to the same bytes.
TEST(HeldPatternRecordsTest, RoundTripByteForByte) {
  PlainTileTable table;
  table.SetAreaWidth(6);
  table.SetAreaHeight(4);
  table.AddRow({"A", "1", "2", "3", "0000FF"});
  table.AddRow({"B", "2", "2", "1", "008080"});
  THeldRecord first{"#3", {}};
  first.pattern.AreaW = 6;
  first.pattern.AreaH = 4;
  first.pattern.Placements = {{0, 0, 2, 1, "A", 255}, {2, 0, 2, 2, "B", 0x808000}};
  first.pattern.Exclusions = {{4, 0, 2, 2}, {-1, 3, 10, 5}};
  first.tilesTakenOut = true;
  // Ids with what a field or a line cannot hold, an empty Id, six characters, a
  // colour above 31 bits, over the largest area (a grid unit of 70 million length
  // units makes it 30 x 30 cells); a pattern held empty, with no placement, before
  // any search gave it an area.
  THeldRecord second{"#12", {}};
  second.pattern.AreaW = 2147483647;
  second.pattern.AreaH = 2147483647;
  second.pattern.Placements = {{29, 29, 1, 1, "a b,c", -1},
                               {0, 0, 1, 1, "", 0},
                               {1, 0, 1, 1, "%\t\r\n\x1A\xff", 16777215},
                               {0, 1, 1, 1, "SIXSIX", 1}};
  THeldRecord empty{"#0013", {}};
  empty.pattern.AreaH = -3;
  empty.tilesTakenOut = true;
  const std::vector<TExclusion> exclusions = {{1, 1, 1, 1}};
  const std::vector<THeldRecord> held = {first, second, empty};

  const std::string bytes = FormatTileFile(table, exclusions, held);
  EXPECT_EQ(bytes,
            "TABLESIZE 6,4\r\n"
            "TILE A,1,2,3,0000FF\r\n"
            "TILE B,2,2,1,008080\r\n"
            "EXCLUDE 1,1,1,1\r\n"
            "PATTERN #3,6,4,4,0,2,2,-1,3,10,5\r\n"
            "REDUCED\r\n"
            "PLACE 0,0,2,1,A,255\r\n"
            "PLACE 2,0,2,2,B,8421376\r\n"
            "PATTERN #12,2147483647,2147483647\r\n"
            "PLACE 29,29,1,1,a%20b%2Cc,-1\r\n"
            "PLACE 0,0,1,1,,0\r\n"
            "PLACE 1,0,1,1,%25%09%0D%0A%1A\xff,16777215\r\n"
            "PLACE 0,1,1,1,SIXSIX,1\r\n"
            "PATTERN #0013,0,-3\r\n"
            "REDUCED\r\n");
  const TileFileContent content = ParseTileFile(bytes);
  EXPECT_EQ(content.held, held);
  EXPECT_EQ(content.exclusions, exclusions);
  EXPECT_EQ(content.rows.size(), 2u);
  PlainTileTable loaded;
  ApplyTileFile(content, loaded);
  EXPECT_EQ(FormatTileFile(loaded, content.exclusions, content.held), bytes);

  // As any record: the name in any case, a longer name is no record; escapes read
  // in either case; empty fields at a pattern record's end are no part.
  const TileFileContent loose = ParseTileFile(
      "pattern #1 5 5,,\r\n"
      "Place 0,0,1,1,x%2cy,7,more\r\n"
      "PLACES 9,9,9,9,Q,1\r\n"
      "PATTERNS #9,1,1\r\n");
  ASSERT_EQ(loose.held.size(), 1u);
  EXPECT_EQ(loose.held[0].label, "#1");
  EXPECT_TRUE(loose.held[0].pattern.Exclusions.empty());
  EXPECT_EQ(loose.held[0].pattern.Placements, (std::vector<TPlacedTile>{{0, 0, 1, 1, "x,y", 7}}));
  // A file of held patterns alone is a tile file.
  EXPECT_TRUE(HoldsRecords(ParseTileFile("PATTERN #1,0,0\r\n")));
}

// A held pattern of the largest area, 500,000 placements of 1,000 x 1,000 cells and a
// pattern of sides up to 1,000: read back as they were, written to the same bytes.
TEST(HeldPatternRecordsTest, LargePatternsRoundTripByteForByte) {
  PlainTileTable table;
  table.SetAreaWidth(1000);
  table.SetAreaHeight(1000);
  table.AddRow({"D", "1", "2", "500000", "0000FF"});
  table.AddRow({"P", "1000", "1", "1000", "008080"});
  THeldRecord dominoes{"#1", {}};
  dominoes.pattern.AreaW = 1000;
  dominoes.pattern.AreaH = 1000;
  for (int32_t r = 0; r < 1000; ++r)
    for (int32_t c = 0; c < 1000; c += 2) dominoes.pattern.Placements.push_back({c, r, 2, 1, "D", 255});
  THeldRecord planks{"#2", {}};
  planks.pattern.AreaW = 1000;
  planks.pattern.AreaH = 1000;
  planks.pattern.Exclusions = {{0, 0, 1, 1000}};
  for (int32_t c = 1; c < 1000; ++c) planks.pattern.Placements.push_back({c, 0, 1, 1000, "P", 0x808000});
  const std::vector<THeldRecord> held = {dominoes, planks};
  const std::string bytes = FormatTileFile(table, {}, held);
  EXPECT_NE(bytes.find("PLACE 998,999,2,1,D,255\r\nPATTERN #2,1000,1000,0,0,1,1000\r\nPLACE 1,0,1,1000,P,8421376\r\n"),
            std::string::npos);
  const TileFileContent content = ParseTileFile(bytes);
  ASSERT_EQ(content.held.size(), 2u);
  EXPECT_EQ(content.held[0].pattern.Placements.size(), 500000u);
  EXPECT_EQ(content.held, held);
  PlainTileTable loaded;
  ApplyTileFile(content, loaded);
  EXPECT_TRUE(FormatTileFile(loaded, content.exclusions, content.held) == bytes);
}

// A pattern cut at the edges: its grid's area and free cells on the PATTERN line, the
// real area and its parts not to be tiled on the CUT line; byte for byte back, and a
// reader that skips the CUT line reads the tiles as they lie on the grid.
TEST(HeldPatternRecordsTest, CutPatternsRoundTripByteForByte) {
  PlainTileTable table;
  table.SetAreaWidth(7);
  table.SetAreaHeight(5);
  table.AddRow({"S", "3", "3", "9", "0000FF"});
  // 7 x 5 on a unit of 3: 3 x 2 cells, the centred grid at (-1, 0). The part from
  // (4,-1) to (14,3) holds the whole floor of cell (2,0), 5..7 x 0..3: it is free.
  THeldRecord centre{"#1", {}};
  centre.pattern.AreaW = 7;
  centre.pattern.AreaH = 5;
  centre.pattern.Exclusions = {{4, -1, 10, 4}};
  centre.pattern.Cut = TCutGrid{TCutMode::Centre, 3, -1, 0};
  centre.pattern.Placements = {{0, 0, 1, 1, "S", 255}, {1, 0, 1, 1, "S", 255}, {0, 1, 3, 1, "L", 7}};
  THeldRecord end{"#2", {}};
  end.pattern.AreaW = 7;
  end.pattern.AreaH = 5;
  end.pattern.Cut = TCutGrid{TCutMode::End, 3, 0, 0};
  end.pattern.Placements = {{0, 0, 3, 2, "W", 1}};
  end.tilesTakenOut = true;
  THeldRecord plain{"#3", {}};
  plain.pattern.AreaW = 7;
  plain.pattern.AreaH = 5;
  plain.pattern.Placements = {{0, 0, 2, 1, "S", 255}};
  const std::vector<THeldRecord> held = {centre, end, plain};

  const std::string bytes = FormatTileFile(table, {}, held);
  const std::string patterns =
      "PATTERN #1,9,6,6,0,3,3\r\n"
      "CUT centre,3,7,5,4,-1,10,4\r\n"
      "PLACE 0,0,1,1,S,255\r\n"
      "PLACE 1,0,1,1,S,255\r\n"
      "PLACE 0,1,3,1,L,7\r\n"
      "PATTERN #2,9,6\r\n"
      "REDUCED\r\n"
      "CUT end,3,7,5\r\n"
      "PLACE 0,0,3,2,W,1\r\n"
      "PATTERN #3,7,5\r\n"
      "PLACE 0,0,2,1,S,255\r\n";
  EXPECT_EQ(bytes, "TABLESIZE 7,5\r\nTILE S,3,3,9,0000FF\r\n" + patterns);
  const TileFileContent content = ParseTileFile(bytes);
  EXPECT_EQ(content.held, held);
  PlainTileTable loaded;
  ApplyTileFile(content, loaded);
  EXPECT_EQ(FormatTileFile(loaded, content.exclusions, content.held), bytes);

  // Without the CUT lines, as a reader that knows no CUT skips them: the grid's area,
  // its free cells as the parts not to be tiled, the same tiles.
  std::string skipped = bytes;
  for (size_t at; (at = skipped.find("CUT ")) != std::string::npos;)
    skipped.erase(at, skipped.find("\r\n", at) + 2 - at);
  const TileFileContent old = ParseTileFile(skipped);
  ASSERT_EQ(old.held.size(), 3u);
  EXPECT_EQ(old.held[0].pattern.AreaW, 9);
  EXPECT_EQ(old.held[0].pattern.AreaH, 6);
  EXPECT_EQ(old.held[0].pattern.Exclusions, (std::vector<TExclusion>{{6, 0, 3, 3}}));
  EXPECT_EQ(old.held[0].pattern.Placements, centre.pattern.Placements);
  EXPECT_EQ(old.held[0].pattern.Cut, TCutGrid{});
  EXPECT_EQ(old.held[1].pattern.Placements, end.pattern.Placements);
  EXPECT_TRUE(old.held[1].tilesTakenOut);

  // A CUT line that is no record in full, does not fit its pattern, comes after its
  // tiles or a CUT before it, or stands before any pattern, is a comment: the file
  // reads as without it.
  const std::string grid = "PATTERN #1,9,6,6,0,3,3\r\n";
  const std::string tiles = "PLACE 0,0,1,1,S,255\r\n";
  for (const std::string line :
       {"CUT\r\n", "cut the tiles at the walls\r\n", "CUT centre,3\r\n", "CUT middle,3,7,5,4,-1,10,4\r\n",
        "CUT end,2,7,5,4,-1,10,4\r\n", "CUT centre,3,7,5\r\n", "CUT centre,0,7,5,4,-1,10,4\r\n",
        "CUT centre,3,7,5,4,-1,10\r\n", "CUT centre,3,-7,5,4,-1,10,4\r\n", "CUT centre,1,70,5,4,-1,10,4\r\n"}) {
    const TileFileContent read = ParseTileFile(grid + line + tiles);
    ASSERT_EQ(read.held.size(), 1u) << line;
    EXPECT_EQ(read.held[0].pattern.Cut, TCutGrid{}) << line;
    EXPECT_EQ(read.held[0].pattern.AreaW, 9) << line;
  }
  const std::string cutLine = "CUT centre,3,7,5,4,-1,10,4\r\n";
  for (const std::string& bytes2 : {cutLine + grid + tiles, grid + tiles + cutLine}) {
    const TileFileContent read = ParseTileFile(bytes2);
    ASSERT_EQ(read.held.size(), 1u);
    EXPECT_EQ(read.held[0].pattern.Cut, TCutGrid{});
  }
  const TileFileContent twice = ParseTileFile(grid + cutLine + "cut end,3,7,5\r\n" + tiles);
  ASSERT_EQ(twice.held.size(), 1u);
  EXPECT_EQ(twice.held[0].pattern.Cut, (TCutGrid{TCutMode::Centre, 3, -1, 0}));
  // The name in any case, as any record's.
  EXPECT_EQ(ParseTileFile(grid + "Cut centre,3,7,5,4,-1,10,4\r\n" + tiles).held.at(0).pattern.AreaW, 7);
}

TEST(HeldPatternRecordsTest, LabelNumbers) {
  const std::vector<std::pair<std::string, std::optional<int32_t>>> cases = {
      {"#1", 1},           {"#0", 0},
      {"#007", 7},         {"#2147483647", 2147483647},
      {"#2147483648", {}}, {"#", {}},
      {"1", {}},           {"#-1", {}},
      {"#+1", {}},         {"# 1", {}},
      {"#1a", {}},         {"", {}},
      {"##1", {}},         {"#99999999999999999999", {}},
  };
  for (const auto& [label, number] : cases) EXPECT_EQ(HeldLabelNumber(label), number) << label;
}

// A damaged record refuses the whole file with a message that names the line (and the
// file, when the reader is given its name); nothing is returned.
TEST(HeldPatternRecordsTest, DamagedRecordsNameTheirLine) {
  const std::string head = "TABLESIZE 6,4\r\nTILE A,1,2,3,0000FF\r\nPATTERN #1,6,4\r\n";  // lines 1-3
  struct Case {
    std::string line;  // line 4
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"PATTERN 1,6,4", "'1' is not the label of a held pattern"},
      {"PATTERN ,6,4", "'' is not the label of a held pattern"},
      {"PATTERN #x,6,4", "'#x' is not the label of a held pattern"},
      {"PATTERN #2,6", "'' is not a valid integer value"},
      {"PATTERN #2,six,4", "'six' is not a valid integer value"},
      {"PATTERN #2,6,4,1,1,1", "a part not to be tiled needs four values: left, top, width and height"},
      {"PATTERN #2,6,4,1", "a part not to be tiled needs four values: left, top, width and height"},
      {"PATTERN #2,6,4,1,,1,1", "'' is not a valid integer value"},
      {"PATTERN #2,6,4,1,1,1,1x", "'1x' is not a valid integer value"},
      {"PLACE 0,0,1,1,A", "'' is not a valid integer value"},
      {"PLACE 0,0,1,1", "'' is not a valid integer value"},
      {"PLACE 0,0,one,1,A,1", "'one' is not a valid integer value"},
      {"PLACE 0,0,1,1,A,2147483648", "'2147483648' is not a valid integer value"},
      {"PLACE -1,0,1,1,A,1",
       "the tile placed at column -1, row 0, 1 wide and 1 high, does not lie within 1000 x 1000 cells"},
      {"PLACE 0,0,0,1,A,1",
       "the tile placed at column 0, row 0, 0 wide and 1 high, does not lie within 1000 x 1000 cells"},
      {"PLACE 999,0,2,1,A,1",
       "the tile placed at column 999, row 0, 2 wide and 1 high, does not lie within 1000 x 1000 cells"},
      {"PLACE 0,1,1,2147483647,A,1",
       "the tile placed at column 0, row 1, 1 wide and 2147483647 high, does not lie within 1000 x 1000 cells"},
      {"PLACE 0,0,1,1,SEVEN77,1", "'SEVEN77' is a tile Id of more than 6 characters"},
      {"PLACE 0,0,1,1,%41%42%43%44%45%46%47,1", "'%41%42%43%44%45%46%47' is a tile Id of more than 6 characters"},
      {"PLACE 0,0,1,1,A%2,1", "'A%2' is not a valid tile Id"},
      {"PLACE 0,0,1,1,A%G0,1", "'A%G0' is not a valid tile Id"},
      {"PLACE 0,0,1,1,%,1", "'%' is not a valid tile Id"},
  };
  for (const Case& c : cases) {
    const std::string bytes = head + c.line + "\r\nTILE B,1,1,1,1\r\n";
    EXPECT_EQ(test::ErrorOf([&] { ParseTileFile(bytes); }), "Line 4: " + c.reason) << c.line;
    EXPECT_EQ(test::ErrorOf([&] { ParseTileFile(bytes, "/x/set.til"); }), "'/x/set.til' line 4: " + c.reason) << c.line;
  }
  // A placed tile needs a pattern to belong to; line ends of every kind count lines.
  EXPECT_EQ(test::ErrorOf([] { ParseTileFile("TILE A,1,1,1,1\nPLACE 0,0,1,1,A,1\n"); }),
            "Line 2: a PLACE record before any PATTERN record");
  EXPECT_EQ(test::ErrorOf([] { ParseTileFile("\r\r\nPATTERN #1,1,1\n\rPATTERN 7,1,1"); }),
            "Line 5: '7' is not the label of a held pattern");
}

// What the first readers made of a file: they knew "TILE" and "TABLESIZE" alone and
// skipped every other line. The same lines as today's reader cuts them, each cut
// into fields by NextToken.
struct FirstReading {
  std::vector<Row> rows;
  std::optional<int32_t> areaWidth, areaHeight;
  bool operator==(const FirstReading&) const = default;
};

FirstReading ReadAsTheFirstReader(const std::string& bytes) {
  FirstReading read;
  const auto upper = [](std::string s) {
    for (char& ch : s)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
  };
  for (std::string_view view : SplitTileFileLines(bytes)) {
    std::string line(view);
    std::string name;
    testsupport::NextToken(line, name);
    if (upper(name) == "TILE") {
      Row row;
      for (std::string& cell : row) testsupport::NextToken(line, cell);
      if (row[kColColor].empty()) row[kColColor] = "008080";
      read.rows.push_back(row);
    } else if (upper(name) == "TABLESIZE") {
      std::string w, h;
      testsupport::NextToken(line, w);
      testsupport::NextToken(line, h);
      read.areaWidth = StrToInt(w);
      read.areaHeight = StrToInt(h);
    }
  }
  return read;
}

// Old files may begin comment lines with the words the newer records took, in any
// letter case: such a line is not the record in full, so it is skipped as it always
// was, and the file reads exactly as the first readers read it.
TEST(OldFilesTest, CommentLinesNamedLikeTheNewerRecordsReadAsBefore) {
  // Everything after the name that does not make the record whole: words, too few
  // fields, a label without "#", an Id that is no escaped Id, nothing at all.
  const std::vector<std::string> rests = {
      "",
      " the big ones first",
      " nothing here",
      " 2 is the nicest",
      " 1,2,3",
      " 1,2,3,x",
      " #1",
      " #1,6",
      " #1,six,4",
      " #1,6,4,1",
      " 1,6,4",
      ": see the notes",
      "\tby hand, 3 rows",
  };
  // A place's fields that are not its record's, but would make a part not to be tiled.
  const std::vector<std::string> placeRests = {" 0,0,1,1,A", " 0,0,1,1,A%2,1", " 0,0,1,1,SEVEN77,1"};
  std::string comments;
  for (const std::string name : {"exclude", "pattern", "place", "reduced"}) {
    std::string upper = name, title = name, alternating = name;
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    title[0] = upper[0];
    for (size_t i = 0; i < alternating.size(); i += 2) alternating[i] = upper[i];
    for (const std::string& spelt : {upper, name, title, alternating}) {
      for (const std::string& rest : rests) comments += spelt + rest + "\r\n";
      if (name == std::string("place"))
        for (const std::string& rest : placeRests) comments += spelt + rest + "\r\n";
    }
  }
  // The comments before, among and after the records; with their own line ends too.
  const std::string records = "TABLESIZE 6,4\r\nTILE A,1,2,3,0000FF\r\ntile B 2 2 1\r\n";
  for (const std::string& bytes :
       {comments + records, records + comments, "TABLESIZE 6,4\r\n" + comments + "TILE A,1,2,3\n" + comments,
        comments + "TILE X,1,1,1,1"}) {
    const TileFileContent content = ParseTileFile(bytes);
    const FirstReading first = ReadAsTheFirstReader(bytes);
    EXPECT_EQ(content.rows, first.rows);
    EXPECT_EQ(content.areaWidth, first.areaWidth);
    EXPECT_EQ(content.areaHeight, first.areaHeight);
    EXPECT_TRUE(content.exclusions.empty());
    EXPECT_TRUE(content.held.empty());
  }
  // The lines that used to refuse their whole file.
  for (const std::string line : {"Place the big ones first", "Exclude nothing here", "pattern 2 is the nicest"}) {
    const std::string bytes = line + "\r\nTABLESIZE 4,2\r\nTILE A,1,2,4,0000FF\r\n";
    EXPECT_EQ(ParseTileFile(bytes).rows.size(), 1u) << line;
  }
}

// A held pattern is read whole or the file is refused: from a "PATTERN" in full on,
// its records must be whole, and a "PLACE" in full needs a pattern to belong to.
TEST(HeldPatternRecordsTest, WithinAHeldPatternEveryRecordMustBeWhole) {
  const std::string head = "TABLESIZE 6,4\r\nTILE A,1,2,3,0000FF\r\n";  // lines 1-2
  struct Case {
    std::string lines;   // from line 3
    std::string result;  // the error, or the held patterns read: "#1:2 #2:0r" (placements, r: reduced)
  };
  const std::vector<Case> cases = {
      {"PATTERN #1,6,4\r\nPLACE 0,0,2,1,A,255\r\nPLACE 2,0,2,1,A,255\r\n", "#1:2"},
      // A comment named like a record, after a pattern's records, is a damaged record of it.
      {"PATTERN #1,6,4\r\nPLACE 0,0,2,1,A,255\r\nPlace the big ones first\r\n",
       "Line 5: 'the' is not a valid integer value"},
      {"PATTERN #1,6,4\r\nPLACE 0,0,2,1,A,255\r\nTILE B,1,1,1\r\npattern 2 is the nicest\r\n",
       "Line 6: '2' is not the label of a held pattern"},
      {"PATTERN #1,6,4\r\nPLACE 0,0,2,1,A\r\n", "Line 4: '' is not a valid integer value"},
      {"PATTERN #1,6,4\r\nREDUCED by hand\r\n", "Line 4: a REDUCED record holds no values"},
      // Other lines there are comments or records as anywhere else.
      {"PATTERN #1,6,4\r\n\r\nExclude nothing here\r\nTILE B,1,1,1\r\nPLACE 0,0,2,1,A,255\r\n", "#1:1"},
      {"PATTERN #1,6,4\r\nPATTERN #2,6,4\r\nREDUCED\r\nPLACE 0,0,1,1,A,1\r\nPATTERN #3,0,0\r\n", "#1:0 #2:1r #3:0"},
      {"pattern\t#7 6 4\r\nreduced,,\r\nPlace 0 0 1 1 A 1 more\r\n", "#7:1r"},
      // Before any pattern: a "PLACE" in full belongs to none; the rest are comments.
      {"PLACE 0,0,2,1,A,255\r\nPATTERN #1,6,4\r\n", "Line 3: a PLACE record before any PATTERN record"},
      {"PLACE -1,0,1,1,A,1\r\n", "Line 3: a PLACE record before any PATTERN record"},
      {"REDUCED\r\nPATTERN 1,6,4\r\nPATTERN #1,6\r\nPLACE 0,0,2,1,A\r\nPATTERN #2,6,4\r\n", "#2:0"},
  };
  for (const Case& c : cases) {
    std::string result;
    try {
      for (const THeldRecord& h : ParseTileFile(head + c.lines).held)
        result += (result.empty() ? "" : " ") + h.label + ":" + std::to_string(h.pattern.Count()) +
                  (h.tilesTakenOut ? "r" : "");
    } catch (const Error& e) {
      result = e.what();
    }
    EXPECT_EQ(result, c.result) << c.lines;
  }
}

// What the program cannot have held is refused, naming the line: a tile outside its
// pattern's area or over another, and an area that no grid unit makes a searchable
// one holding the tiles. What it can hold reads: an empty pattern of any area (held
// before any search), and one whose unit is far from the tile table's.
TEST(HeldPatternRecordsTest, PatternsTheProgramCannotHaveHeldAreRefused) {
  const std::string head = "TABLESIZE 360,300\r\nTILE A,30,30,5,0000FF\r\n";  // lines 1-2; a grid unit of 30
  struct Case {
    std::string lines;  // from line 3
    std::string error;  // "" when it reads
  };
  const std::string max = std::to_string(kMaxAreaCells);
  const std::vector<Case> cases = {
      {"PATTERN #1,6,4\r\nPLACE 0,0,30,30,A,255\r\n",
       "Line 4: the tile placed at column 0, row 0, 30 wide and 30 high, does not lie within its pattern's area of 6 "
       "x 4"},
      {"PATTERN #1,0,0\r\nPLACE 0,0,1,1,A,255\r\n",
       "Line 4: the tile placed at column 0, row 0, 1 wide and 1 high, does not lie within its pattern's area of 0 x "
       "0"},
      {"PATTERN #1,6,-4\r\nPLACE 0,0,1,1,A,255\r\n",
       "Line 4: the tile placed at column 0, row 0, 1 wide and 1 high, does not lie within its pattern's area of 6 x "
       "-4"},
      {"PATTERN #1,6,4\r\nPLACE 0,0,2,2,A,1\r\nPLACE 2,0,2,2,A,1\r\nPLACE 3,1,1,1,A,1\r\n",
       "Line 6: the tile placed at column 3, row 1, 1 wide and 1 high, overlaps another"},
      {"PATTERN #1,30,30\r\nPLACE 0,0,30,30,A,1\r\nPLACE 29,29,1,1,A,1\r\n",
       "Line 5: the tile placed at column 29, row 29, 1 wide and 1 high, overlaps another"},
      // 100000 x 10 is one row high up to a unit of 10, and more than 1000 wide below 100.
      {"PATTERN #1,100000,10\r\nPLACE 999,0,1,1,A,1\r\n",
       "Line 3: a held pattern of 100000 x 10 whose tiles reach 1000 x 1 cells fits no grid of at most " + max + " x " +
           max + " cells"},
      {"PATTERN #1,12000,10000\r\nPLACE 0,0,1000,1000,A,1\r\n",
       "Line 3: a held pattern of 12000 x 10000 whose tiles reach 1000 x 1000 cells fits no grid of at most " + max +
           " x " + max + " cells"},
      // The last pattern is judged at the end of the file, the others at the next.
      {"PATTERN #1,6,4\r\nPLACE 0,0,1,1,A,1\r\nPLACE 0,0,1,1,A,1\r\nPATTERN #2,6,4\r\n",
       "Line 5: the tile placed at column 0, row 0, 1 wide and 1 high, overlaps another"},
      {"PATTERN #1,0,0\r\nPATTERN #2,0,30\r\nPATTERN #3,-5,2147483647\r\n", ""},
      {"PATTERN #1,360,300\r\nPLACE 0,0,2,2,A,1\r\nPLACE 2,0,10,10,A,1\r\nPLACE 0,2,2,2,A,1\r\n", ""},
      {"PATTERN #1,2147483647,2147483647\r\nPLACE 29,29,1,1,A,1\r\n", ""},
      {"PATTERN #1,6,4\r\nPLACE 0,0,1,1,A,1\r\nPLACE 1,0,5,4,A,1\r\nPLACE 0,1,1,3,A,1\r\n", ""},
  };
  for (const Case& c : cases) {
    const std::string bytes = head + c.lines;
    EXPECT_EQ(test::ErrorOf([&] { ParseTileFile(bytes); }), c.error) << c.lines;
    if (c.error.empty()) {
      // Saved and read again, it comes back the same.
      const TileFileContent content = ParseTileFile(bytes);
      EXPECT_EQ(ParseTileFile(FormatTileFile(360, 300, content.rows, {}, content.held)).held, content.held);
    }
  }
}

// Overlaps among random tiles, against the plain count of each cell's tiles: a few
// large tiles anywhere, and rows cut into short tiles that cover the area, some with
// one tile grown by a cell or one more on top. A refusal names a tile that does
// overlap another.
TEST(HeldPatternRecordsTest, EveryOverlapIsFoundAndNoOther) {
  std::mt19937 rng(23);
  const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int refused = 0;
  const int trials = 400;
  for (int trial = 0; trial < trials; ++trial) {
    // Scattered tiles near the corner of the largest area (so that they meet), or a
    // whole area of strips on 30 x 30 cells (half a million records at the largest).
    const int side = trial % 2 == 0 ? kMaxAreaCells : 30;
    const int spread = 30;
    std::vector<TPlacedTile> tiles;
    if (trial % 2 == 0) {
      for (int i = 1 + below(12); i > 0; --i) {
        TPlacedTile p;
        p.W = 1 + below(15);
        p.H = 1 + below(15);
        p.Col = below(spread - p.W + 1);
        p.Row = below(spread - p.H + 1);
        tiles.push_back(p);
      }
    } else {
      for (int r = 0; r < side; ++r)
        for (int c = 0; c < side;) {
          const int w = std::min(1 + below(3), side - c);
          tiles.push_back({c, r, w, 1, "A", 1});
          c += w;
        }
      const int change = below(3);
      TPlacedTile& some = tiles[static_cast<size_t>(below(static_cast<int>(tiles.size())))];
      if (change == 1 && some.Col + some.W < side) ++some.W;
      if (change == 2) tiles.push_back({below(side), below(side), 1, 1, "A", 1});
    }
    std::vector<int> cover(static_cast<size_t>(side) * static_cast<size_t>(side));
    const auto at = [&](int r, int c) -> int& { return cover[static_cast<size_t>(r * side + c)]; };
    std::string bytes = "PATTERN #1," + std::to_string(side) + "," + std::to_string(side) + "\r\n";
    for (const TPlacedTile& p : tiles) {
      for (int r = p.Row; r < p.Row + p.H; ++r)
        for (int c = p.Col; c < p.Col + p.W; ++c) ++at(r, c);
      bytes += "PLACE " + std::to_string(p.Col) + "," + std::to_string(p.Row) + "," + std::to_string(p.W) + "," +
               std::to_string(p.H) + ",A,1\r\n";
    }
    const auto overlaps = [&](const TPlacedTile& p) {
      for (int r = p.Row; r < p.Row + p.H; ++r)
        for (int c = p.Col; c < p.Col + p.W; ++c)
          if (at(r, c) > 1) return true;
      return false;
    };
    bool any = false;
    for (const TPlacedTile& p : tiles) any = any || overlaps(p);
    const std::string error = test::ErrorOf([&] { ParseTileFile(bytes); });
    EXPECT_EQ(!error.empty(), any) << "trial " << trial << ": " << error;
    if (error.empty()) continue;
    ++refused;
    const size_t line = std::stoul(error.substr(5));  // "Line <n>: ..."
    ASSERT_GE(line, 2u);
    ASSERT_LE(line, tiles.size() + 1);
    EXPECT_TRUE(overlaps(tiles[line - 2])) << error;
    EXPECT_NE(error.find("overlaps another"), std::string::npos) << error;
  }
  // Both kinds came up often.
  EXPECT_GT(refused, trials / 5);
  EXPECT_LT(refused, trials * 4 / 5);
}

class TileFileOnDiskTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return dir_.Write(name, bytes); }
  static std::string MessageOf(const std::string& path) {
    try {
      ReadFileBytes(path);
    } catch (const Error& e) {
      return e.what();
    }
    return "no error";
  }
  testsupport::TempDir dir_;
};

TEST_F(TileFileOnDiskTest, ReadsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
  EXPECT_EQ(ReadFileBytes(Write("all.til", bytes)), bytes);
  const TileFileContent content = LoadTileFile(Write("s.til", "TABLESIZE 4,2\r\nTILE A,1,2,4,0000FF\r\n"));
  EXPECT_EQ(content.rows.size(), 1u);
  EXPECT_EQ(content.areaHeight, 2);
}

TEST_F(TileFileOnDiskTest, OpenFailuresGiveTheirMessages) {
  const std::string file = Write("plain.til", "x");
  EXPECT_EQ(MessageOf((dir_.Root() / "missing.til").string()), "File not found");
  EXPECT_EQ(MessageOf((dir_.Root() / "no-folder" / "missing.til").string()), "Invalid filename");
  EXPECT_EQ(MessageOf(file + "/under-a-file.til"), "Invalid filename");
  EXPECT_EQ(MessageOf(""), "Invalid filename");
  EXPECT_EQ(MessageOf(std::string("a\0b", 3)), "Invalid filename");
  EXPECT_EQ(MessageOf((dir_.Root() / std::string(300, 'n')).string()), "Invalid filename");
  EXPECT_EQ(MessageOf(dir_.Root().string()), "File access denied");
}

// What holds no record at all is not a tile set, and opening it must change nothing;
// a single record among anything else is read as always.
TEST_F(TileFileOnDiskTest, AFileWithoutARecordIsNotATileFile) {
  std::string random;
  for (uint32_t i = 0; i < 5000; ++i) random.push_back(static_cast<char>((i * 2654435761u) >> 13));
  struct Case {
    const char* name;
    std::string bytes;
    size_t rows;  // read; SIZE_MAX: refused
  } cases[] = {
      {"empty", "", SIZE_MAX},
      {"blanks", " \r\n\t\r\n", SIZE_MAX},
      {"shopping list", "milk\neggs, 12\nTILES for the bathroom\ntablesizes\n", SIZE_MAX},
      {"random bytes", random, SIZE_MAX},
      {"only after Ctrl-Z", "notes\r\n\x1ATILE A,1,1,1\r\n", SIZE_MAX},
      {"one record among notes", "milk\neggs\ntile A 1 1 1\n", 1},
      {"only a size", "TABLESIZE 3,3", 0},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.bytes);
    try {
      const TileFileContent content = LoadTileFile(path);
      EXPECT_EQ(content.rows.size(), c.rows) << c.name;
    } catch (const Error& e) {
      EXPECT_EQ(c.rows, SIZE_MAX) << c.name << ": " << e.what();
      EXPECT_EQ(e.what(), "'" + path + "' is not a tile file") << c.name;
    }
  }
  // The name shown is the one the caller gives.
  try {
    LoadTileFile(Write("e", ""), "shown.til");
    ADD_FAILURE() << "an empty file read";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "'shown.til' is not a tile file");
  }
}

// Large files: 100,000 rows and a 10 MB Id read in full; past the cap nothing is read.
TEST_F(TileFileOnDiskTest, LargeFilesReadUpToTheCap) {
  std::string rows;
  for (int i = 0; i < 100000; ++i) rows += "TILE T" + std::to_string(i) + ",1,1,1,FFFFFF\n";
  EXPECT_EQ(LoadTileFile(Write("rows.til", rows)).rows.size(), 100000u);
  const TileFileContent bigId = LoadTileFile(Write("id.til", "TILE " + std::string(10 << 20, 'I') + ",1,1,1\r\n"));
  ASSERT_EQ(bigId.rows.size(), 1u);
  EXPECT_EQ(bigId.rows[0][kColId].size(), size_t{10} << 20);
  EXPECT_EQ(ReadFileBytes(Write("cap.til", std::string(kMaxTileFileBytes, 'c'))).size(), kMaxTileFileBytes);
  const std::string over = Write("over.til", std::string(kMaxTileFileBytes + 1, 'c'));
  EXPECT_EQ(MessageOf(over), "'" + over + "' is too large for a tile file");
}

}  // namespace
}  // namespace tiling
