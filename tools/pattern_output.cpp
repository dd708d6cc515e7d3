// SPDX-License-Identifier: MIT
#include "tools/pattern_output.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "engine/convert.h"
#include "engine/exclusions.h"
#include "engine/usage.h"

namespace tilefill {

namespace {

// A fixed piece of text of N - 1 bytes (a literal without its NUL).
template <size_t N>
char* Put(char* at, const char (&text)[N]) {
  // N counts the literal's closing NUL, so N - 1 bytes are copied. Nothing here checks the space:
  // the caller must have reserved it, and goes on writing at the pointer returned.
  std::memcpy(at, text, N - 1);
  return at + (N - 1);
}

char* PutUint(char* at, uint64_t value) { return std::to_chars(at, at + kMaxIntChars, value).ptr; }

// The bytes of an Id that need no escape in a JSON string: printable ASCII but the
// quote and the backslash.
bool PlainJsonByte(unsigned char b) { return b >= 0x20 && b < 0x7F && b != '"' && b != '\\'; }

// An Id as a label on the drawing: printable ASCII kept, anything else shown as '?'.
char LabelByte(char ch) {
  const auto b = static_cast<unsigned char>(ch);
  return (b < 0x21 || b > 0x7E) ? '?' : ch;
}

char* PutLabel(char* at, std::string_view id) {
  // An empty Id still needs one character of room for its '-'; otherwise the label takes exactly
  // as many characters as the Id has bytes.
  if (id.empty()) {
    *at = '-';
    return at + 1;
  }
  for (char ch : id) *at++ = LabelByte(ch);
  return at;
}

// `{"col":C,"row":R,"w":W,"h":H`, the cells of a placement or of a part left free.
char* PutCellRect(char* at, int64_t col, int64_t row, int64_t w, int64_t h) {
  // The object is left open: the caller adds the closing brace, after further keys where it has
  // them, as a placement does and an excluded rectangle does not.
  at = Put(at, R"({"col":)");
  at = PutInt(at, col);
  at = Put(at, R"(,"row":)");
  at = PutInt(at, row);
  at = Put(at, R"(,"w":)");
  at = PutInt(at, w);
  at = Put(at, R"(,"h":)");
  return PutInt(at, h);
}

}  // namespace

// Makes room for n bytes beyond those written. With 4000 bytes written, a capacity of 4096 and n =
// 200, the doubled 8192 wins over the 4200 needed; a larger n gets just what it needs. The bytes
// move to a new block, so a pointer into the old one must not be used afterwards.
void OutBuffer::Grow(size_t n) {
  // Written as a subtraction because size_ + n could wrap round, pass for a small number and give
  // a block that is too short.
  if (n > SIZE_MAX / 2 - size_) throw std::bad_alloc();
  const size_t capacity = std::max({size_ + n, 2 * capacity_, size_t{4096}});
  std::unique_ptr<char[]> data(new char[capacity]);
  // The old block is copied before data_ lets go of it. If the allocation throws, the buffer is
  // still as it was.
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

// Commit takes the end of what was really written, so the unused part of the reserved room is not
// counted as output.
void OutBuffer::AppendInt(int64_t value) { Commit(PutInt(Room(kMaxIntChars), value)); }

char* PutLongInt(char* at, int64_t value) { return std::to_chars(at, at + kMaxIntChars, value).ptr; }

char* PutEscapedJsonString(char* at, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  *at++ = '"';
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (PlainJsonByte(b)) {
      *at++ = ch;
      continue;
    }
    *at++ = '\\';
    // The backslash is already written, so each case adds only what follows it. A quote or a
    // backslash stands for itself.
    switch (b) {
      case '"':
      case '\\':
        *at++ = ch;
        break;
      case '\b':
        *at++ = 'b';
        break;
      case '\f':
        *at++ = 'f';
        break;
      case '\n':
        *at++ = 'n';
        break;
      case '\r':
        *at++ = 'r';
        break;
      case '\t':
        *at++ = 't';
        break;
      default:
        at = Put(at, "u00");
        *at++ = kHex[b >> 4];
        *at++ = kHex[b & 15];
    }
  }
  *at++ = '"';
  return at;
}

// Starts from a string of the full room that may be needed, writes into it and cuts it down to the
// length used.
std::string JsonString(std::string_view bytes) {
  std::string out(JsonStringRoom(bytes.size()), '\0');
  out.resize(static_cast<size_t>(PutJsonString(out.data(), bytes) - out.data()));
  return out;
}

// The cells a pattern leaves free in an area of cols x rows cells: its exclusions'
// cells, or cut at the edges the cells without floor on its grid.
std::vector<tiling::CellRect> ExcludedOf(const tiling::TSavedfig& pattern, int32_t unit, int64_t cols, int64_t rows) {
  // With a cut, the grid comes from pattern.Cut and the arguments unit, cols and rows play no
  // part.
  if (pattern.Cut.Mode == tiling::TCutMode::None || pattern.Cut.Unit < 1)
    return tiling::ExcludedCellRects(pattern.Exclusions, unit, cols, rows);
  return tiling::FloorMap(pattern.Cut, pattern.AreaW, pattern.AreaH, pattern.Exclusions).FreeCells();
}

const char* OutcomeName(tiling::SearchOutcome outcome) {
  switch (outcome) {
    case tiling::SearchOutcome::Covered:
      return "covered";
    case tiling::SearchOutcome::GaveUp:
      return "gave up";
    case tiling::SearchOutcome::Stopped:
      return "stopped";
    case tiling::SearchOutcome::Exhausted:
      return "no tiling";
  }
  // Reached only by a value that is none of the cases above. The switch has no default, so a
  // compiler can warn when an outcome is added and not named here.
  return "stopped";
}

// Writes one JSON object in a fixed order: outcome and area, the cut's figures if there is one,
// placements, excluded cells. Each piece reserves room for its longest form, is written through a
// bare pointer and then committed. A key added to a piece must be added to its room as well, since
// the Put functions check nothing.
void PatternWriter::Json(OutBuffer& out, tiling::SearchOutcome outcome, const tiling::TSavedfig& pattern,
                         int32_t unit) {
  // The fixed text of one placement and one rectangle, and their numbers at their
  // longest: the room each needs besides its Id.
  constexpr size_t kPlacementRoom =
      sizeof R"({"col":,"row":,"w":,"h":,"id":,"color":,"cut":false},)" + 5 * kMaxIntChars;
  constexpr size_t kRectRoom = sizeof R"({"col":,"row":,"w":,"h":},)" + 4 * kMaxIntChars;

  // The fixed text and the longest outcome, "no tiling", come to 48 characters, well within the
  // 96.
  char* at = out.Room(96 + 3 * kMaxIntChars);
  at = Put(at, R"({"outcome":")");
  const std::string_view name = OutcomeName(outcome);
  std::memcpy(at, name.data(), name.size());  // plain words, nothing to escape
  at += name.size();
  at = Put(at, R"(","areaW":)");
  at = PutInt(at, pattern.AreaW);
  at = Put(at, R"(,"areaH":)");
  at = PutInt(at, pattern.AreaH);
  at = Put(at, R"(,"unit":)");
  at = PutInt(at, unit);
  out.Commit(at);
  // A pattern cut at the edges: its grid's offset, its cut tiles and the waste.
  const bool cutEdges = pattern.Cut.Mode != tiling::TCutMode::None;
  if (cutEdges) {
    // figures_ is filled only for a pattern with a cut and otherwise keeps what an earlier call
    // left, so every read of it stays behind cutEdges.
    figures_ = tiling::ComputeCutFigures(pattern);
    at = out.Room(64 + 4 * kMaxIntChars);
    at = Put(at, R"(,"offset":[)");
    at = PutInt(at, pattern.Cut.OffsetX);
    *at++ = ',';
    at = PutInt(at, pattern.Cut.OffsetY);
    at = Put(at, R"(],"cutTiles":)");
    at = PutInt(at, figures_.cutTiles);
    at = Put(at, R"(,"waste":)");
    at = PutInt(at, figures_.waste);
    out.Commit(at);
  }
  out.Append(R"(,"placements":[)");

  bool first = true;
  size_t index = 0;
  for (const tiling::TPlacedTile& p : pattern.Placements) {
    at = out.Room(kPlacementRoom + JsonStringRoom(p.Id.size()));
    // The comma goes before every item but the first, so the list ends without one, which JSON
    // requires.
    if (!first) *at++ = ',';
    first = false;
    at = PutCellRect(at, p.Col, p.Row, p.W, p.H);
    at = Put(at, R"(,"id":)");
    at = PutJsonString(at, p.Id);
    at = Put(at, R"(,"color":)");
    at = PutInt(at, p.Color);
    // figures_.cut runs parallel to Placements, so index must advance once for each placement.
    if (cutEdges) at = figures_.cut[index] ? Put(at, R"(,"cut":true)") : Put(at, R"(,"cut":false)");
    ++index;
    *at++ = '}';
    out.Commit(at);
  }
  out.Append(R"(],"excluded":[)");
  first = true;
  // The test keeps a unit of 0 from being divided by. The division drops a remainder: an area 95
  // wide with unit 10 has 9 columns.
  const int64_t cols = unit > 0 ? pattern.AreaW / unit : 0;
  const int64_t rows = unit > 0 ? pattern.AreaH / unit : 0;
  // Without exclusions the list stays empty, even for a cut pattern whose grid has cells without
  // floor.
  if (!pattern.Exclusions.empty()) {
    for (const tiling::CellRect& e : ExcludedOf(pattern, unit, cols, rows)) {
      at = out.Room(kRectRoom);
      if (!first) *at++ = ',';
      first = false;
      at = PutCellRect(at, e.Col, e.Row, e.W, e.H);
      *at++ = '}';
      out.Commit(at);
    }
  }
  out.Append("]}");
}

// Marks in owner_ what lies on each cell, then draws on canvas_ a line wherever two neighbours
// differ, and puts the Ids on top. The summary line, the drawing and the tiles used follow in that
// order. The engine must still hold the pattern that result belongs to.
void PatternWriter::Text(OutBuffer& out, tiling::SearchMethod method, const tiling::SearchResult& result,
                         const tiling::FillEngine& engine, const tiling::TileTable& table) {
  const tiling::TSavedfig& pattern = engine.Pattern();
  const bool cutEdges = pattern.Cut.Mode != tiling::TCutMode::None;
  if (cutEdges) figures_ = tiling::ComputeCutFigures(pattern);
  // A negative count becomes 0 before it is cast to size_t, where it would turn into a huge
  // number.
  const int rows = engine.Rows() > 0 ? engine.Rows() : 0;
  const int cols = engine.Cols() > 0 ? engine.Cols() : 0;
  const auto stride = static_cast<size_t>(cols);

  // Which placement covers each cell: -1 for a free cell, kExcluded for one left free
  // on purpose.
  constexpr int kExcluded = -3;
  owner_.assign(static_cast<size_t>(rows) * stride, -1);
  // These rectangles are not clipped, so they must lie within the grid. Placements are marked
  // afterwards and win where both claim a cell.
  if (!pattern.Exclusions.empty())
    for (const tiling::CellRect& e : ExcludedOf(pattern, engine.UnitSize(), cols, rows))
      for (int r = e.Row; r < e.Row + e.H; ++r)
        for (int c = e.Col; c < e.Col + e.W; ++c)
          owner_[static_cast<size_t>(r) * stride + static_cast<size_t>(c)] = kExcluded;
  for (size_t i = 0; i < pattern.Placements.size(); ++i) {
    const tiling::TPlacedTile& p = pattern.Placements[i];
    // The sum is made in 64 bits so that it can't overflow, then clipped to the grid: a tile at
    // column 3, 4 wide, marks only columns 3 and 4 of 5.
    const int64_t rowEnd = std::min<int64_t>(static_cast<int64_t>(p.Row) + p.H, rows);
    const int64_t colEnd = std::min<int64_t>(static_cast<int64_t>(p.Col) + p.W, cols);
    for (int64_t r = std::max(p.Row, 0); r < rowEnd; ++r)
      for (int64_t c = std::max(p.Col, 0); c < colEnd; ++c)
        owner_[static_cast<size_t>(r) * stride + static_cast<size_t>(c)] = static_cast<int>(i);
  }
  // -2 outside the area, so the area's edge is drawn like any tile edge.
  auto at = [&](int r, int c) {
    if (r < 0 || r >= rows || c < 0 || c >= cols) return -2;
    return owner_[static_cast<size_t>(r) * stride + static_cast<size_t>(c)];
  };

  // Each cell is three characters wide and one high inside its borders.
  const auto width = static_cast<size_t>(4 * cols + 1);
  const auto height = static_cast<size_t>(2 * rows + 1);
  canvas_.assign(width * height, ' ');
  auto put = [&](int y, int x, char ch) { canvas_[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = ch; };
  if (rows > 0 && cols > 0) {
    // Runs over the corner points, one more than the cells each way, so that the right and bottom
    // edges are drawn too.
    for (int y = 0; y <= rows; ++y) {
      for (int x = 0; x <= cols; ++x) {
        // The four flags tell which border lines leave this corner. The left one, for instance, is
        // there if the cells above and below it have different owners.
        const bool left = at(y - 1, x - 1) != at(y, x - 1);
        const bool right = at(y - 1, x) != at(y, x);
        const bool up = at(y - 1, x - 1) != at(y - 1, x);
        const bool down = at(y, x - 1) != at(y, x);
        char corner = ' ';
        // Along the top of a tile two cells wide, the middle corner has lines left and right but
        // none down, so it becomes '-' and the edge runs through.
        if ((left || right) && (up || down))
          corner = '+';
        else if (left || right)
          corner = '-';
        else if (up || down)
          corner = '|';
        put(2 * y, 4 * x, corner);
        if (x < cols && right)
          for (int k = 1; k <= 3; ++k) put(2 * y, 4 * x + k, '-');
        if (y < rows && down) put(2 * y + 1, 4 * x, '|');
        if (y < rows && x < cols && at(y, x) == -1) put(2 * y + 1, 4 * x + 2, '.');
      }
    }
    // Excluded parts hatched, with no line between excluded cells.
    if (!pattern.Exclusions.empty()) {
      // Comes after the borders and fills the blanks they left. Neighbours outside the grid read
      // as -2, so the hatching stops at the edge.
      for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
          if (at(y, x) != kExcluded) continue;
          const bool right = at(y, x + 1) == kExcluded;
          const bool below = at(y + 1, x) == kExcluded;
          for (int k = 1; k <= 3; ++k) {
            put(2 * y + 1, 4 * x + k, '/');
            if (below) put(2 * y + 2, 4 * x + k, '/');
          }
          if (right) put(2 * y + 1, 4 * x + 4, '/');
          // The corner point is hatched only if all four cells round it are excluded; with three,
          // it keeps the '+' of the border.
          if (right && below && at(y + 1, x + 1) == kExcluded) put(2 * y + 2, 4 * x + 4, '/');
        }
      }
    }
    for (size_t i = 0; i < pattern.Placements.size(); ++i) {
      const tiling::TPlacedTile& p = pattern.Placements[i];
      // The Id stands in the tile's top left cell. A placement that starts outside the grid gets
      // none, though its part inside is still outlined.
      if (p.Row < 0 || p.Row >= rows || p.Col < 0 || p.Col >= cols || p.W < 1) continue;
      // A tile two cells wide has 7 characters, since the border between its own cells is blank; a
      // tile reaching past the grid has only those up to its edge.
      int64_t room = std::min<int64_t>(4 * static_cast<int64_t>(p.W) - 1, 4 * (cols - p.Col) - 1);
      // A cut tile has a '~' after its Id, which gives up its last letter for it
      // where there is no room.
      const bool cut = cutEdges && figures_.cut[i];
      // One cell wide, a cut tile with the Id "ABC" has 3 characters, of which the Id gets 2: it
      // reads "AB~". After the loop k is the place just behind the last letter.
      if (cut) --room;
      const std::string_view id = p.Id.empty() ? std::string_view("-") : std::string_view(p.Id);
      int64_t k = 0;
      for (; k < room && k < static_cast<int64_t>(id.size()); ++k)
        put(2 * p.Row + 1, static_cast<int>(4 * p.Col + 1 + k), LabelByte(id[static_cast<size_t>(k)]));
      if (cut) put(2 * p.Row + 1, static_cast<int>(4 * p.Col + 1 + k), '~');
    }
  }

  // The first line: the outcome, the area and the effort.
  const std::string_view outcome = OutcomeName(result.outcome);
  char* w = out.Room(outcome.size() + 128 + 6 * kMaxIntChars);
  std::memcpy(w, outcome.data(), outcome.size());
  w += outcome.size();
  w = Put(w, ": ");
  w = PutInt(w, pattern.Count());
  w = pattern.Count() == 1 ? Put(w, " tile, area ") : Put(w, " tiles, area ");
  w = PutInt(w, pattern.AreaW);
  w = Put(w, " x ");
  w = PutInt(w, pattern.AreaH);
  w = Put(w, " (unit ");
  w = PutInt(w, engine.UnitSize());
  w = Put(w, ", ");
  w = PutInt(w, cols);
  w = Put(w, " x ");
  w = PutInt(w, rows);
  w = Put(w, " cells), ");
  if (method == tiling::SearchMethod::RandomFill) {
    const uint64_t fills = result.fill.fills;
    w = PutUint(w, fills);
    w = fills == 1 ? Put(w, " fill\n") : Put(w, " fills\n");
  } else {
    const uint64_t nodes = result.states.nodes;
    w = PutUint(w, nodes);
    w = nodes == 1 ? Put(w, " state searched\n") : Put(w, " states searched\n");
  }
  out.Commit(w);

  // The drawing, each line without its trailing blanks.
  w = out.Room(height * (width + 1));
  // The room reserved is for lines at full width, each with its line end, so trimming can only use
  // less. A blank line still gives its line end.
  for (size_t y = 0; y < height; ++y) {
    const char* line = canvas_.data() + y * width;
    size_t end = width;
    while (end > 0 && line[end - 1] == ' ') --end;
    std::memcpy(w, line, end);
    w += end;
    *w++ = '\n';
  }
  out.Commit(w);

  out.Append("tiles used:");
  const tiling::TTileArray& tiles = engine.Tiles();
  tiling::UsageRule rule;
  rule.unit = engine.UnitSize();
  const tiling::PatternUsage usage = tiling::ComputeUsage(pattern, table, rule);
  // Tile k is entry k of the engine's tiles and row k of the table, both from 1, but entry k - 1
  // of the usage rows.
  for (int k = 1; k <= engine.TileCount() && k <= tiling::kMaxTileTypes && k < table.RowCount(); ++k) {
    const int64_t loaded = tiling::StrToIntDef(table.Cell(tiling::kColCount, k), 0);
    const tiling::TTileType& tile = tiles[k];
    w = out.Room(tile.Id.size() + 16 + 4 * kMaxIntChars);
    if (k > 1) *w++ = ';';
    *w++ = ' ';
    w = PutLabel(w, tile.Id);
    *w++ = ' ';
    // Height comes first: 2x3 is a tile 2 high and 3 wide.
    w = PutInt(w, tile.Height);
    *w++ = 'x';
    w = PutInt(w, tile.Width);
    *w++ = ' ';
    const tiling::TileUsage& used = usage.rows[static_cast<size_t>(k - 1)];
    w = PutInt(w, used.used);
    w = Put(w, " of ");
    w = PutInt(w, loaded);
    if (cutEdges) {
      w = Put(w, " (");
      // The number used includes the cut tiles: 10 used with 3 cut reads "(7 whole, 3 cut)".
      w = PutInt(w, used.used - used.cut);
      w = Put(w, " whole, ");
      w = PutInt(w, used.cut);
      w = Put(w, " cut)");
    }
    out.Commit(w);
  }
  out.Append('\n');
  if (!cutEdges) return;
  // The cut: where the grid lies, the cut tiles and what is cut off them.
  w = out.Room(128 + 5 * kMaxIntChars);
  w = pattern.Cut.Mode == tiling::TCutMode::Centre ? Put(w, "cut at the edges, centred: grid at ")
                                                   : Put(w, "cut at the edges, at the right and bottom: grid at ");
  w = PutInt(w, pattern.Cut.OffsetX);
  *w++ = ',';
  w = PutInt(w, pattern.Cut.OffsetY);
  w = Put(w, "; ");
  w = PutInt(w, usage.cutTiles);
  w = usage.cutTiles == 1 ? Put(w, " cut tile; cut off ") : Put(w, " cut tiles; cut off ");
  w = PutInt(w, usage.waste);
  w = Put(w, " of ");
  w = PutInt(w, usage.tileArea);
  w = Put(w, " (");
  // Committed before the Append calls, which add at the buffer's end and would otherwise overwrite
  // this text.
  out.Commit(w);
  out.Append(tiling::ShareText(usage.waste, usage.tileArea));
  out.Append(" of the tiles used)\n");
}

}  // namespace tilefill
