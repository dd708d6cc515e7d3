// SPDX-License-Identifier: MIT
// The plain model of the random fill, the speed yardstick of the engine suite: the
// fill as its rules read, with nothing made faster. The tile rows are kept as the
// table's texts and read afresh at every restart (the unit twice, from every row),
// the grid is scanned cell by cell, the fit and supply tables are scanned in full at
// every attempt, and after every placement the free cell is searched from the top-
// left corner. The clock is read at every dead end. Its random draws are its own (a
// 64-bit Mersenne twister) and it keeps no pattern: only its speed counts.
// engine_suite runs it beside the engines; plain_fill.cpp runs it from the command
// line.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plain {

// A row of the tile table, as its cells hold it.
struct TileRow {
  std::string id, height, width, count, color;
};

class PlainFill {
 public:
  static constexpr int kMaxSide = 20;   // the longest side, in grid units
  static constexpr int kMaxCells = 30;  // the most cells across or down
  static constexpr int kMaxTypes = 16;
  static constexpr std::size_t kMaxCandidates = 30;

  PlainFill(std::vector<TileRow> rows, int areaWidth, int areaHeight)
      : table_(std::move(rows)), areaWidth_(areaWidth), areaHeight_(areaHeight) {}

  // One search as "Find pattern" makes it, in a fresh window: fills from the empty
  // area until one covers it, or until a dead end comes more than `maxSeconds` after
  // the start. True when the area is covered. Adds to the counters below.
  bool Search(double maxSeconds) {
    freeCol_ = freeRow_ = 0;
    LoadSupply();
    ResetFill();
    const auto start = std::chrono::steady_clock::now();
    bool done = false, covered = false, endFlag = false;
    auto deadEnd = [&] {
      ++deadEnds;
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (elapsed <= maxSeconds) {
        ResetFill();
        endFlag = false;
        LoadSupply();
      } else {
        done = true;
      }
    };
    while (!done) {
      int chosen = 0;
      const bool placed = Attempt(chosen);
      if (!placed && (freeCol_ < cols_ || freeRow_ < rows_)) deadEnd();
      if (placed) {
        Tile& t = tiles_[chosen];
        --t.count;
        --supply_[t.height][t.width];
        if (t.height != t.width) --supply_[t.width][t.height];
      }
      if (endFlag) {
        int filled = 0;
        for (int r = 1; r <= rows_; ++r)
          for (int c = 1; c <= cols_; ++c) filled += grid_[r][c];
        if (filled == cols_ * rows_) {
          done = true;
          covered = true;
        } else {
          deadEnd();
        }
      }
      if (freeCol_ >= cols_ && freeRow_ >= rows_) endFlag = true;
    }
    return covered;
  }

  uint64_t placements = 0;
  uint64_t deadEnds = 0;

 private:
  struct Tile {
    std::string id;
    int height = 0, width = 0, count = 0;
    long color = 0;
  };
  struct Candidate {
    int c, r;
  };
  struct Match {
    int type, total;
  };

  // A whole cell as a decimal integer (std::stoi throws on no digits or too many).
  static int Integer(const std::string& text) {
    std::size_t used = 0;
    const int v = std::stoi(text, &used, 10);
    if (used != text.size()) throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return v;
  }

  int ComputeUnitSize() const {
    if (table_.empty()) throw std::out_of_range("Range check error");
    int unit = 0;
    for (const TileRow& row : table_) {
      unit = std::gcd(unit, Integer(row.height));
      unit = std::gcd(unit, Integer(row.width));
    }
    if (unit == 0) throw std::domain_error("Division by zero");
    return unit;
  }

  void ResetFill() {
    unit_ = ComputeUnitSize();
    cols_ = areaWidth_ / unit_;
    rows_ = areaHeight_ / unit_;
    if (cols_ < 0 || rows_ < 0 || cols_ > kMaxCells || rows_ > kMaxCells) throw std::out_of_range("Range check error");
    for (int c = 1; c <= cols_; ++c)
      for (int r = 1; r <= rows_; ++r) grid_[r][c] = 0;
    startCol_ = startRow_ = 0;
  }

  void LoadSupply() {
    for (auto& line : supply_)
      for (int& n : line) n = 0;
    for (auto& line : fit_)
      for (int& n : line) n = 0;
    unit_ = ComputeUnitSize();
    int k = 0;
    for (const TileRow& row : table_) {
      if (++k > kMaxTypes) throw std::out_of_range("Range check error");
      Tile& t = tiles_[k];
      t.id = row.id;
      t.height = Integer(row.height) / unit_;
      t.width = Integer(row.width) / unit_;
      t.count = Integer(row.count);
      t.color = std::strtol(row.color.c_str(), nullptr, 16);
      if (t.height < 1 || t.height > kMaxSide || t.width < 1 || t.width > kMaxSide)
        throw std::out_of_range("Range check error");
      supply_[t.height][t.width] += t.count;
      if (t.width != t.height) supply_[t.width][t.height] += t.count;
    }
    typeCount_ = k;
  }

  // One placement attempt at the start cell, made again while a size was drawn but
  // no tile placed. True when a tile of type `chosen` was placed.
  bool Attempt(int& chosen) {
    for (;;) {
      // The blocks that fit at the start cell: rows downwards, each no wider than
      // the free run of every row above it.
      int widest = kMaxSide;
      for (int i = 1; i <= kMaxSide; ++i) {
        const int y = startRow_ + i;
        if (y > rows_ || grid_[y][startCol_ + 1] != 0) break;
        int run = 0;
        for (int x = startCol_ + 1; x <= cols_ && grid_[y][x] == 0; ++x) ++run;
        if (run < widest) widest = run;
        for (int k = 1; k <= widest; ++k) fit_[i][k] = 1;
      }
      // The sizes that fit and are in stock, columns outer, rows inner; the fit
      // table is emptied on the way.
      std::vector<Candidate> candidates;
      for (int c = 1; c <= kMaxSide; ++c)
        for (int r = 1; r <= kMaxSide; ++r) {
          if (fit_[r][c] > 0 && supply_[r][c] > 0) {
            if (candidates.size() == kMaxCandidates) throw std::out_of_range("Range check error");
            candidates.push_back({c, r});
          }
          fit_[r][c] = 0;
        }
      if (candidates.empty()) return false;
      const Candidate drawn = candidates[static_cast<std::size_t>(Random(static_cast<int>(candidates.size())))];
      // The tile types of that size, with the running total of their counts.
      std::vector<Match> matches;
      int total = 0;
      for (int t = 1; t <= typeCount_; ++t)
        if ((tiles_[t].height == drawn.c && tiles_[t].width == drawn.r) ||
            (tiles_[t].height == drawn.r && tiles_[t].width == drawn.c)) {
          total += tiles_[t].count;
          matches.push_back({t, total});
        }
      if (matches.empty()) continue;
      const int v = Random(total) + 1;
      for (const Match& m : matches)
        if (m.total >= v) {
          chosen = m.type;
          break;
        }
      if (TryPlaceTile(tiles_[chosen])) return true;
    }
  }

  // A copy of the tile type, as the fill's rules hand it over.
  bool TryPlaceTile(Tile tile) {  // NOLINT(performance-unnecessary-value-param)
    int c = tile.width, r = tile.height;
    if (Random(2) == 1) std::swap(c, r);
    if (TileFits(c, r)) {
      PlaceTile(c, r);
      return true;
    }
    if (tile.height != tile.width && TileFits(r, c)) {
      PlaceTile(r, c);
      return true;
    }
    return false;
  }

  bool TileFits(int c, int r) const {
    for (int y = startRow_ + 1; y <= startRow_ + r; ++y)
      for (int x = startCol_ + 1; x <= startCol_ + c; ++x)
        if (x > cols_ || y > rows_ || grid_[y][x] != 0) return false;
    return true;
  }

  void PlaceTile(int c, int r) {
    for (int y = startRow_ + 1; y <= startRow_ + r; ++y)
      for (int x = startCol_ + 1; x <= startCol_ + c; ++x) grid_[y][x] = 1;
    ++placements;
    // The first free cell from the top-left corner, or the last cell.
    const auto [col, row] = [this] {
      for (int y = 1; y <= rows_; ++y)
        for (int x = 1; x <= cols_; ++x)
          if (grid_[y][x] == 0 || (x == cols_ && y == rows_)) return std::pair{x, y};
      return std::pair{cols_, rows_};
    }();
    startCol_ = col - 1;
    startRow_ = row - 1;
    freeCol_ = col;
    freeRow_ = row;
  }

  int Random(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

  std::vector<TileRow> table_;
  int areaWidth_, areaHeight_;
  int unit_ = 0, cols_ = 0, rows_ = 0;
  int startCol_ = 0, startRow_ = 0, freeCol_ = 0, freeRow_ = 0;
  int typeCount_ = 0;
  // Indexed from 1, as the rules count: grid_[row][column], supply_[rows][columns],
  // fit_[rows][columns], tiles_[type].
  int grid_[kMaxCells + 1][kMaxCells + 1]{};
  int supply_[kMaxSide + 1][kMaxSide + 1]{};
  int fit_[kMaxSide + 1][kMaxSide + 1]{};
  Tile tiles_[kMaxTypes + 1]{};
  std::mt19937_64 rng_{12345};
};

}  // namespace plain
