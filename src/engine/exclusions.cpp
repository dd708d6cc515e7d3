// SPDX-License-Identifier: MIT
#include "engine/exclusions.h"

#include <algorithm>
#include <bit>
#include <map>
#include <utility>
#include <vector>

#include "engine/errors.h"

namespace tiling {

namespace {

// Division rounding toward minus infinity, and toward plus infinity; d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

void CheckArea(int64_t cols, int64_t rows, int64_t limit) {
  if (cols > limit || rows > limit) ThrowRangeError();
}

// Bits from..to-1 of a word, 0 <= from < to <= 64.
uint64_t BitsOfWord(int32_t from, int32_t to) {
  const uint64_t upTo = to >= 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1u;
  return upTo & ~((uint64_t{1} << from) - 1u);
}

}  // namespace

std::optional<CellRect> ExcludedCells(const TExclusion& e, int32_t unit, int64_t cols, int64_t rows) {
  if (e.Width <= 0 || e.Height <= 0 || unit < 1 || cols < 1 || rows < 1) return std::nullopt;
  // Cell k spans k x unit .. (k + 1) x unit; it is excluded when that span and the
  // rectangle's overlap by more than a point. In 64 bits: Left + Width may pass 2^31.
  const int64_t col0 = std::max<int64_t>(FloorDiv(e.Left, unit), 0);
  const int64_t col1 = std::min<int64_t>(CeilDiv(int64_t{e.Left} + e.Width, unit), cols);
  const int64_t row0 = std::max<int64_t>(FloorDiv(e.Top, unit), 0);
  const int64_t row1 = std::min<int64_t>(CeilDiv(int64_t{e.Top} + e.Height, unit), rows);
  if (col1 <= col0 || row1 <= row0) return std::nullopt;
  // Every bound lies within 0..cols (0..rows) and within the rectangle's own cells,
  // which a 32-bit rectangle and a unit of at least 1 keep within 32 bits.
  return CellRect{static_cast<int32_t>(col0), static_cast<int32_t>(row0), static_cast<int32_t>(col1 - col0),
                  static_cast<int32_t>(row1 - row0)};
}

std::vector<CellRect> ExcludedCellRects(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols,
                                        int64_t rows) {
  std::vector<CellRect> rects;
  for (const TExclusion& e : exclusions)
    if (const std::optional<CellRect> cells = ExcludedCells(e, unit, cols, rows)) rects.push_back(*cells);
  return rects;
}

void CellMask::Reset(int32_t cols, int32_t rows) {
  if (cols < 0 || rows < 0 || cols > kMaxAreaCells || rows > kMaxAreaCells) ThrowRangeError();
  cols_ = cols;
  rows_ = rows;
  words_ = (cols + 63) / 64;
  bits_.clear();
}

void CellMask::SetRect(const CellRect& cells) {
  if (cells.W < 1 || cells.H < 1) return;
  if (cells.Col < 0 || cells.Row < 0 || cells.W > cols_ - cells.Col || cells.H > rows_ - cells.Row) ThrowRangeError();
  if (bits_.empty()) bits_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(words_), 0);
  const int32_t end = cells.Col + cells.W;
  for (int32_t r = cells.Row; r < cells.Row + cells.H; ++r) {
    uint64_t* row = &bits_[static_cast<size_t>(r) * static_cast<size_t>(words_)];
    for (int32_t w = cells.Col / 64; w * 64 < end; ++w)
      row[w] |= BitsOfWord(std::max(cells.Col - w * 64, 0), std::min(end - w * 64, 64));
  }
}

bool CellMask::Any() const {
  return std::any_of(bits_.begin(), bits_.end(), [](uint64_t bits) { return bits != 0; });
}

int64_t CellMask::Count() const {
  int64_t n = 0;
  for (uint64_t bits : bits_) n += std::popcount(bits);
  return n;
}

bool CellMask::operator==(const CellMask& other) const {
  if (cols_ != other.cols_ || rows_ != other.rows_) return false;
  for (int32_t r = 0; r < rows_; ++r)
    for (int32_t w = 0; w < words_; ++w)
      if (Word(r, w) != other.Word(r, w)) return false;
  return true;
}

void MarkExcludedCells(CellMask& mask, std::span<const TExclusion> exclusions, int32_t unit) {
  for (const TExclusion& e : exclusions)
    if (const std::optional<CellRect> cells = ExcludedCells(e, unit, mask.Cols(), mask.Rows())) mask.SetRect(*cells);
}

CellMask ExcludedCellMask(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols, int64_t rows) {
  CheckArea(cols, rows, kMaxAreaCells);
  CellMask mask;
  if (cols < 1 || rows < 1) return mask;
  mask.Reset(static_cast<int32_t>(cols), static_cast<int32_t>(rows));
  MarkExcludedCells(mask, exclusions, unit);
  return mask;
}

ExcludedRows ExcludedCellRows(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols, int64_t rows) {
  CheckArea(cols, rows, kExcludedRowsCells);
  ExcludedRows mask{};
  for (const TExclusion& e : exclusions) {
    const std::optional<CellRect> cells = ExcludedCells(e, unit, cols, rows);
    if (!cells) continue;
    // Col + W is at most 30 here: the bits stay inside 32.
    const uint32_t bits = ((1u << cells->W) - 1u) << cells->Col;
    for (int32_t r = cells->Row; r < cells->Row + cells->H; ++r) mask[static_cast<size_t>(r)] |= bits;
  }
  return mask;
}

ExcludedRows ExcludedRowsOf(const CellMask& mask) {
  CheckArea(mask.Cols(), mask.Rows(), kExcludedRowsCells);
  ExcludedRows rows{};
  for (int32_t r = 0; r < mask.Rows(); ++r)
    if (mask.Cols() > 0) rows[static_cast<size_t>(r)] = static_cast<uint32_t>(mask.Word(r, 0));
  return rows;
}

bool AnyExcluded(const ExcludedRows& rows) {
  return std::any_of(rows.begin(), rows.end(), [](uint32_t bits) { return bits != 0; });
}

int32_t ExcludedCount(const ExcludedRows& rows) {
  int32_t n = 0;
  for (uint32_t bits : rows) n += std::popcount(bits);
  return n;
}

bool CoversArea(const TSavedfig& pattern, int32_t unit, int32_t cols, int32_t rows) {
  CheckArea(cols, rows, kMaxAreaCells);
  if (cols < 0 || rows < 0) return false;
  // Excluded cells start out taken, so a placement over one overlaps.
  const CellMask excluded = ExcludedCellMask(pattern.Exclusions, unit, cols, rows);
  const auto words = static_cast<size_t>((cols + 63) / 64);
  std::vector<uint64_t> taken(words * static_cast<size_t>(rows), 0);
  for (int32_t r = 0; r < rows; ++r)
    for (size_t w = 0; w < words; ++w)
      taken[static_cast<size_t>(r) * words + w] = excluded.Word(r, static_cast<int32_t>(w));
  for (const TPlacedTile& p : pattern.Placements) {
    if (p.W < 1 || p.H < 1 || p.Col < 0 || p.Row < 0 || int64_t{p.Col} + p.W > cols || int64_t{p.Row} + p.H > rows)
      return false;
    const int32_t end = p.Col + p.W;
    for (int32_t r = p.Row; r < p.Row + p.H; ++r) {
      uint64_t* row = &taken[static_cast<size_t>(r) * words];
      for (int32_t w = p.Col / 64; w * 64 < end; ++w) {
        const uint64_t bits = BitsOfWord(std::max(p.Col - w * 64, 0), std::min(end - w * 64, 64));
        if ((row[w] & bits) != 0) return false;
        row[w] |= bits;
      }
    }
  }
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t w = 0; w * 64 < cols; ++w)
      if (taken[static_cast<size_t>(r) * words + static_cast<size_t>(w)] != BitsOfWord(0, std::min(cols - w * 64, 64)))
        return false;
  return true;
}

namespace {

struct Block {
  int64_t col, row, w, h;
};

// The excluded cells as disjoint blocks: the rectangles may overlap, so the plane is
// cut at every edge of theirs and each piece inside one of them is a block.
std::vector<Block> DisjointBlocks(const std::vector<CellRect>& rects) {
  std::vector<int64_t> xs, ys;
  for (const CellRect& r : rects) {
    xs.insert(xs.end(), {int64_t{r.Col}, int64_t{r.Col} + r.W});
    ys.insert(ys.end(), {int64_t{r.Row}, int64_t{r.Row} + r.H});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<Block> blocks;
  for (size_t j = 0; j + 1 < ys.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const bool inside = std::any_of(rects.begin(), rects.end(), [&](const CellRect& r) {
        return r.Col <= xs[i] && xs[i + 1] <= int64_t{r.Col} + r.W && r.Row <= ys[j] &&
               ys[j + 1] <= int64_t{r.Row} + r.H;
      });
      if (inside) blocks.push_back(Block{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]});
    }
  return blocks;
}

}  // namespace

bool CoversAreaOfAnySize(const TSavedfig& pattern, int32_t unit, int64_t cols, int64_t rows) {
  if (cols < 0 || rows < 0) return false;
  if (cols == 0 || rows == 0) return pattern.Placements.empty();
  const std::vector<CellRect> excluded = ExcludedCellRects(pattern.Exclusions, unit, cols, rows);
  if (excluded.size() > kMostCoverExclusions) return false;
  std::vector<Block> blocks = DisjointBlocks(excluded);
  blocks.reserve(blocks.size() + pattern.Placements.size());
  for (const TPlacedTile& p : pattern.Placements) {
    if (p.W < 1 || p.H < 1 || p.Col < 0 || p.Row < 0 || int64_t{p.Col} + p.W > cols || int64_t{p.Row} + p.H > rows)
      return false;
    blocks.push_back(Block{p.Col, p.Row, p.W, p.H});
  }
  // In an exact cover, taken by their top-left cells in row-major order, each block
  // lies on the columns' filled depths: every column it spans is filled down to its
  // top row and no further. The depths are kept as runs of columns of one depth.
  std::sort(blocks.begin(), blocks.end(),
            [](const Block& a, const Block& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  std::map<int64_t, std::pair<int64_t, int64_t>> runs;  // first column -> (end column, depth)
  runs.emplace(0, std::pair<int64_t, int64_t>{cols, 0});
  for (const Block& b : blocks) {
    auto it = std::prev(runs.upper_bound(b.col));
    const int64_t end = b.col + b.w;
    const int64_t before = it->first;
    for (auto r = it; r != runs.end() && r->first < end; ++r)
      if (r->second.second != b.row) return false;
    auto last = std::prev(runs.lower_bound(end));
    const int64_t after = last->second.first;
    runs.erase(it, std::next(last));
    if (before < b.col) runs.emplace(before, std::pair<int64_t, int64_t>{b.col, b.row});
    runs.emplace(b.col, std::pair<int64_t, int64_t>{end, b.row + b.h});
    if (end < after) runs.emplace(end, std::pair<int64_t, int64_t>{after, b.row});
  }
  return std::all_of(runs.begin(), runs.end(), [&](const auto& r) { return r.second.second == rows; });
}

}  // namespace tiling
