// SPDX-License-Identifier: MIT
// Fuzz target for the ".til" reader: any bytes go through the line splitting, the
// field splitting (NextToken and FieldReader must agree on every line) and the
// reader. What reads must survive a save and a second read unchanged, and the saved
// bytes must be a fixed point of read-then-write. The only failures the reader may
// report are tiling::Error with a conversion message or a damaged held pattern's
// record by its line; anything else escapes and is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "document/format.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"
#include "engine/tiletable.h"
#include "support/next_token.h"

namespace {

using tiling::FieldReader;
using tiling::PlainTileTable;
using tiling::TileFileContent;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_reader: %s\n", what);
  std::abort();
}

void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ','; }

// NextToken over a copy of the line, FieldReader over a view of it: the same fields
// in the same order, the same answer after each to whether a field that is not empty
// is left, and the line used up after at most one field per byte (plus the one that
// empties it).
void CheckFieldSplitting(std::string_view original) {
  std::string line(original);
  std::string token;
  FieldReader reader(original);
  size_t calls = 0;
  while (!line.empty()) {
    Check(++calls <= original.size() + 1, "NextToken does not use the line up");
    const size_t before = line.size() + 1;  // the comma NextToken may append
    testsupport::NextToken(line, token);
    const std::string_view field = reader.Next();
    Check(token == field, "FieldReader gives a different field than NextToken");
    Check(reader.MoreFields() == testsupport::HoldsAField(line),
          "FieldReader::MoreFields disagrees with the rest of the line");
    Check(line.size() < before, "NextToken took nothing off the line");
    for (char ch : token) Check(!IsSeparator(ch), "a field holds a separator");
  }
  // Once used up, both keep giving empty fields.
  for (int i = 0; i < 2; ++i) {
    testsupport::NextToken(line, token);
    Check(token.empty() && line.empty(), "NextToken on an empty line gave something");
    Check(reader.Next().empty() && !reader.MoreFields(), "FieldReader after the end gave something");
  }
}

void CheckContent(const TileFileContent& content) {
  Check(content.areaWidth.has_value() == content.areaHeight.has_value(), "only one area value was read");
  for (const PlainTileTable::Row& row : content.rows) {
    Check(!row[tiling::kColColor].empty(), "an empty colour was not defaulted");
    for (const std::string& cell : row)
      for (char ch : cell)
        Check(!IsSeparator(ch) && ch != '\r' && ch != '\n' && ch != 26,
              "a cell holds a separator, a line end or a Ctrl-Z");
  }
}

// What reads as a held pattern is one the program can have held: every tile within
// the engine's largest area and its own area (for a pattern cut at the edges, the
// length of its grid, which the cut tiles reach past the real area), and none over
// another.
void CheckHeld(const TileFileContent& content) {
  for (const tiling::THeldRecord& held : content.held) {
    const std::vector<tiling::TPlacedTile>& tiles = held.pattern.Placements;
    int64_t areaW = held.pattern.AreaW;
    int64_t areaH = held.pattern.AreaH;
    if (held.pattern.Cut.Mode != tiling::TCutMode::None) {
      const tiling::ScaledArea grid = tiling::AreaAsDrawn(held.pattern.Cut.Mode, areaH, areaW, held.pattern.Cut.Unit);
      areaW = grid.width;
      areaH = grid.height;
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
      const tiling::TPlacedTile& p = tiles[i];
      Check(p.Col >= 0 && p.Row >= 0 && p.W >= 1 && p.H >= 1, "a held tile has no cells");
      Check(int64_t{p.Col} + p.W <= tiling::kMaxAreaCells && int64_t{p.Row} + p.H <= tiling::kMaxAreaCells,
            "a held tile lies beyond the largest area");
      Check(int64_t{p.Col} + p.W <= areaW && int64_t{p.Row} + p.H <= areaH,
            "a held tile lies outside its pattern's area");
      for (size_t j = 0; j < i; ++j) {
        const tiling::TPlacedTile& q = tiles[j];
        Check(p.Col >= q.Col + q.W || q.Col >= p.Col + p.W || p.Row >= q.Row + q.H || q.Row >= p.Row + p.H,
              "two held tiles overlap");
      }
    }
  }
}

void CheckRoundTrip(const TileFileContent& content) {
  PlainTileTable table;
  tiling::ApplyTileFile(content, table);
  Check(table.RowCount() == static_cast<int>(content.rows.size()) + 1, "the table lost or gained rows");

  const std::string saved = tiling::FormatTileFile(table, content.exclusions, content.held);
  TileFileContent again;
  try {
    again = tiling::ParseTileFile(saved);
  } catch (const tiling::Error&) {
    Fail("a saved file does not read");
  }
  Check(again.rows == content.rows, "the rows changed over a save and a read");
  Check(again.areaWidth == table.AreaWidth() && again.areaHeight == table.AreaHeight(),
        "the area changed over a save and a read");
  Check(again.exclusions == content.exclusions, "the parts not to be tiled changed over a save and a read");
  Check(again.held == content.held, "the held patterns changed over a save and a read");

  PlainTileTable table2;
  tiling::ApplyTileFile(again, table2);
  Check(tiling::FormatTileFile(table2, again.exclusions, again.held) == saved, "the saved bytes are not a fixed point");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  for (std::string_view line : tiling::SplitTileFileLines(bytes)) CheckFieldSplitting(line);
  // The raw bytes as one line too: CR, LF and Ctrl-Z are ordinary bytes to NextToken.
  CheckFieldSplitting(bytes);

  TileFileContent content;
  try {
    content = tiling::ParseTileFile(bytes);
  } catch (const tiling::Error& e) {
    const std::string& m = e.Message();  // whole, NUL bytes of the field included
    // A "TABLESIZE" field, or a damaged held pattern's record by its line.
    Check((m.starts_with("'") && m.ends_with("' is not a valid integer value")) || m.starts_with("Line "),
          "the reader failed with an unexpected message");
    return 0;
  }
  CheckContent(content);
  CheckHeld(content);
  CheckRoundTrip(content);
  return 0;
}
