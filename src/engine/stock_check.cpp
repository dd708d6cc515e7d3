// SPDX-License-Identifier: MIT
#include "engine/stock_check.h"

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

#include "engine/convert.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"
#include "engine/exclusions.h"

namespace tiling {

namespace {

// Whole numbers with thousands separators: "12,345".
std::string Figure(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Starts three digits from the end and moves left, so an inserted comma never shifts a position
  // still to come: 1234567 gets one at 4, then at 1, giving "1,234,567". The signed index matters
  // for numbers under three digits, where size minus 3 is negative and the loop must not run.
  for (auto i = static_cast<int64_t>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, ',');
  return n < 0 ? "-" + digits : digits;
}

// "10", "10 and 20", "10, 20 and 30".
std::string Listed(const std::set<int64_t>& values) {
  std::string s;
  size_t i = 0;
  for (int64_t v : values) {
    // The set yields its values ascending and without duplicates; only the last of several is
    // joined with " and ".
    if (i > 0) s += i + 1 == values.size() ? " and " : ", ";
    s += Figure(v);
    ++i;
  }
  return s;
}

// Filled only from rows with a count of at least 1. The cell figures serve the arithmetic, the
// length units only the messages.
struct Stock {
  int64_t cells = 0;            // grid cells the tiles in stock cover together
  std::set<int64_t> sideCells;  // the sides of the tiles in stock, in cells
  std::set<int64_t> sides;      // the same in length units
};

}  // namespace

int32_t TableUnitSize(const TileTable& table) {
  const int rows = table.RowCount();
  std::vector<int32_t> sides;
  // A table without even a header row must not ask for a negative capacity.
  sides.reserve(static_cast<size_t>(rows > 1 ? 2 * (rows - 1) : 0));
  for (int r = 1; r < rows; ++r) {
    sides.push_back(StrToInt(table.Cell(kColHeight, r)));
    sides.push_back(StrToInt(table.Cell(kColWidth, r)));
  }
  const int32_t unit = ArrayGCD(sides);
  // The bounds are tested before zero: a single tile type of 40000 x 40000 has the unit 40000 and
  // fails here. A negative unit within the range is returned, so callers that divide by it test
  // for unit < 1 themselves.
  if (unit < -32768 || unit > 32767) ThrowRangeError();
  if (unit == 0) ThrowDivisionByZero();
  return unit;
}

std::optional<std::string> StockCannotCover(const TileTable& table, std::span<const TExclusion> exclusions,
                                            TCutMode cut) {
  int32_t unit = 0;
  Stock stock;
  bool anyRow = false;
  // Text that is not a number and a unit that cannot be used both arrive as exceptions, and any of
  // them ends the check without a reason.
  try {
    unit = TableUnitSize(table);
    if (unit < 1) return std::nullopt;
    // More types than the set-up takes: it says so. At most that many counts, their
    // cells sum within 64 bits.
    if (table.RowCount() > kMaxTileTypes + 1) return std::nullopt;
    for (int r = 1; r < table.RowCount(); ++r) {
      // The unit divides every side, so nothing is lost here: with a unit of 20, a 60 x 40 tile is
      // 3 x 2 cells.
      const int64_t h = StrToInt(table.Cell(kColHeight, r)) / unit;
      const int64_t w = StrToInt(table.Cell(kColWidth, r)) / unit;
      const int64_t count = StrToInt(table.Cell(kColCount, r));
      if (h < 1 || w < 1 || h > kMaxSide || w > kMaxSide) return std::nullopt;  // the set-up refuses it
      // Set before the count is looked at, so that a table whose rows all have a count of 0 still
      // reaches the message about empty stock.
      anyRow = true;
      // A negative count would take cells away from the sum, and the sides of a tile that is not
      // in stock must not help to make a length.
      if (count < 1) continue;
      stock.cells += count * h * w;
      stock.sideCells.insert(h);
      stock.sideCells.insert(w);
      stock.sides.insert(h * unit);
      stock.sides.insert(w * unit);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!anyRow) return std::nullopt;
  // Cut at the edges, the grid's cells with no floor are the ones left free.
  const bool cutting = cut != TCutMode::None;
  // Without a cut the division drops the remainder: a width of 105 at a unit of 10 has 10 columns.
  const int64_t cols = cutting ? CutCells(table.AreaWidth(), unit) : table.AreaWidth() / unit;
  const int64_t rows = cutting ? CutCells(table.AreaHeight(), unit) : table.AreaHeight() / unit;
  // An area text that does not read gives 0 cells and ends here. The sides are bounded before they
  // are multiplied and narrowed to 32 bits below.
  if (cols < 1 || rows < 1 || cols > kMaxAreaCells || rows > kMaxAreaCells) return std::nullopt;

  CellMask excluded;
  if (cutting) {
    excluded.Reset(static_cast<int32_t>(cols), static_cast<int32_t>(rows));
    const FloorMap floor(CutGridOf(cut, table.AreaWidth(), table.AreaHeight(), unit), table.AreaWidth(),
                         table.AreaHeight(), exclusions);
    for (const CellRect& cells : floor.FreeCells()) excluded.SetRect(cells);
  } else {
    excluded = ExcludedCellMask(exclusions, unit, cols, rows);
  }
  const int64_t toCover = cols * rows - excluded.Count();
  // With nothing left to cover, even an empty stock is no obstacle, so this comes before the stock
  // is judged.
  if (toCover <= 0) return std::nullopt;
  // Tested ahead of the general shortage, which would be true as well. Past this point at least
  // one tile is in stock, so sideCells is not empty.
  if (stock.cells == 0)
    return "No tiles are in stock: every count is 0.\nRaise the count of the tiles to lay, then search again.";
  // Ten tiles of 2 x 3 cells cover 60; a free grid of 8 x 8 needs 64, so the message says 4 short.
  // An exact match passes.
  if (stock.cells < toCover)
    return "The tiles in stock cannot cover the area: together they cover " + Figure(stock.cells) +
           " grid cells, and the area has " + Figure(toCover) + " to cover (" + Figure(toCover - stock.cells) +
           " short).\nAdd tiles or raise their counts, then search again.";

  // Which lengths, in cells, a row of tiles makes: sums of the sides in stock.
  const int64_t longest = std::max(cols, rows);
  std::vector<bool> makes(static_cast<size_t>(longest) + 1, false);
  // The empty sum, from which every other length is built.
  makes[0] = true;
  // A side may be used any number of times, whatever its count, so a false entry is certain while
  // a true one proves nothing about the stock. Sides 3 and 5 make 3, 5, 6 and 8, but not 1, 2, 4
  // or 7.
  for (int64_t n = 1; n <= longest; ++n)
    for (int64_t side : stock.sideCells) {
      // The sides ascend, so the ones after this are too long as well.
      if (side > n) break;
      if (makes[static_cast<size_t>(n - side)]) {
        makes[static_cast<size_t>(n)] = true;
        break;
      }
    }
  // Takes row then column, while the mask is asked for column then row.
  auto isExcluded = [&](int64_t r, int64_t c) {
    return excluded.Test(static_cast<int32_t>(c), static_cast<int32_t>(r));
  };
  const std::string sides = "no sum of the tile sides in stock (" + Listed(stock.sides) + ") makes ";
  const std::string after = ".\nAdd tiles whose sides make it, then search again.";
  // Along each row, then down each column: every free run between the area's sides
  // and the parts left free.
  for (int pass = 0; pass < 2; ++pass) {
    const bool alongRows = pass == 0;
    const int64_t lines = alongRows ? rows : cols;
    const int64_t length = alongRows ? cols : rows;
    for (int64_t line = 0; line < lines; ++line) {
      int64_t start = 0;
      // Goes one step past the last cell: i == length counts as not free and closes a run that
      // reaches the far side. The test i < length comes first below so that the mask is not asked
      // for that cell.
      for (int64_t i = 0; i <= length; ++i) {
        const bool free = i < length && !(alongRows ? isExcluded(line, i) : isExcluded(i, line));
        if (free) continue;
        // With 12 cells and only cell 4 left free, the runs are 4 (cells 0 to 3) and 7 (cells 5 to
        // 12, exclusive). With sides 3 and 5 the 4 is reported first. Neighbouring cells left free
        // give runs of 0, which are skipped.
        const int64_t run = i - start;
        if (run > 0 && !makes[static_cast<size_t>(run)]) {
          // A run over the full length means nothing interrupts this line, so the message speaks
          // of the area's width or height instead of a single row or column.
          if (run == length)
            return "The area cannot be covered: " + std::string(cutting ? "cut at the edges, its grid is " : "it is ") +
                   Figure(length * unit) + (alongRows ? " wide" : " high") + ", and " + sides + Figure(length * unit) +
                   after;
          return "The area cannot be covered: " + std::string(alongRows ? "row " : "column ") + Figure(line + 1) +
                 " of the grid has a free run of " + Figure(run * unit) + " between parts left free, and " + sides +
                 Figure(run * unit) + after;
        }
        start = i + 1;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> MinCutCannotBeKept(const TileTable& table, std::span<const TExclusion> exclusions,
                                              TCutMode cut, int64_t minCut) {
  // Settled before the table is read, so without a cut or a limit no cell is converted.
  if (cut == TCutMode::None || minCut <= 0) return std::nullopt;
  int32_t unit = 0;
  std::set<int64_t> sides;  // in cells
  try {
    unit = TableUnitSize(table);
    if (unit < 1) return std::nullopt;
    for (int r = 1; r < table.RowCount(); ++r) {
      const int64_t h = StrToInt(table.Cell(kColHeight, r)) / unit;
      const int64_t w = StrToInt(table.Cell(kColWidth, r)) / unit;
      // Comes before the count is read, so an unusable size ends the check even for a type with no
      // tiles.
      if (h < 1 || w < 1 || h > kMaxSide || w > kMaxSide) return std::nullopt;  // the set-up refuses it
      if (StrToInt(table.Cell(kColCount, r)) < 1) continue;
      sides.insert(h);
      sides.insert(w);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (sides.empty()) return std::nullopt;  // the stock check says why
  // Ascending and without duplicates: tiles of 30 x 60 and 60 x 60 at a unit of 30 give 1 and 2.
  const std::vector<int64_t> sideCells(sides.begin(), sides.end());
  const std::optional<PieceShortfall> shortfall =
      PieceCannotBeKept(CutGridOf(cut, table.AreaWidth(), table.AreaHeight(), unit), table.AreaWidth(),
                        table.AreaHeight(), exclusions, sideCells, minCut);
  if (!shortfall) return std::nullopt;
  // Back from cells to length units for the message: 2 cells at a unit of 30 read as 60.
  std::set<int64_t> lengths;
  for (const int64_t side : sides) lengths.insert(side * unit);
  return "The smallest cut piece of " + Figure(minCut) + " cannot be kept at " + AreaEdgeName(shortfall->edge) +
         ": the grid leaves a strip of " + Figure(shortfall->strip) + " there, and the tile sides in stock (" +
         Listed(lengths) + ") leave at most " + Figure(shortfall->best) +
         ".\nLower the smallest cut piece, or add tiles whose sides leave more, then search again.";
}

}  // namespace tiling
