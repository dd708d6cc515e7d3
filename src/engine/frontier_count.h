// SPDX-License-Identifier: MIT
// The tiling count as a dynamic program over the fill's frontier.
//
// The area is walked cell by cell in row-major order. Before cell i is looked at, every
// cell before it is covered, and each column's covered cells form one run from the top,
// so the state is the depth of each column past the walk's broken line (the row of
// cell i right of it, the row below left of it), together with what the rest of the
// fill still depends on: the tiles left of every type whose count can bind, and, with
// laying rules, the joints that end at the frontier. States that agree on all of it
// have the same completions, so they are merged, each carrying its number of ways.
//
// The numbers of ways are kept modulo several primes just below 2^62 (as many as an
// upper bound of the count needs) and joined into the exact count at the end.
//
// At cell i a covered cell is passed over; a free one gets each tile that fits there
// with its top-left corner on it, in each orientation. Tiles are taken by size: a size
// whose every type has tiles enough to cover the area alone stays out of the state
// (each tile of it is one of its types, any way); for any other size the state holds
// the tiles of it left, and with several types of that size the states count tilings
// by size, whose tiles of the size get their types, within the counts, at the end.
//
// The laying rules ride along in the state: the length of the horizontal joint that
// ends left of the cell, how many cells of the last tile of this row are still to
// pass, and for each vertical grid line the length of the joint that ends at the
// upper of its two columns' free cells. Lengths are kept up to the longest allowed
// (or as one bit for "Avoid four-corner joints" alone); a placement that makes one
// longer, or that closes a four-corner joint, is left out.
//
// Tiles kept apart ride along as well: for each column the size (or, with types kept
// apart, the type: then the types of a size are moves of their own) of the tile of the
// column's last cell walked, none past an excluded cell. A tile placed at cell i has
// as neighbours placed so far the tiles of its columns above it, of the column left of
// it, and of the column right of it where that reaches past the broken line; a
// placement beside one of its own kind is left out.
//
// The smallest cut piece leaves out the placements it forbids, each by its place and
// size alone (CutPieceRule): it adds nothing to the state.
//
// Excluded cells (left free on purpose) are read where the walk reads a column's
// depth: the walk passes over them, and no tile covers one. They are the same in every
// state, so the state stays as it is; a joint beside one is none (frontier_joints.h).
//
// The states of a cell are kept in one of three ways:
// - hashed: an open-addressing table, for every problem (the only way with laying
//   rules or tiles whose count can bind);
// - sorted: in the order of their keys, when the state is the columns' depths alone:
//   each kind of step moves a key by a fixed amount, so the states of the next cell
//   are a merge of a few sorted runs of this cell's, read and written in order;
// - dense: one array entry for every possible set of depths, when that set is small
//   and most of it is reached: each cell changes a few columns' depths, so the array is
//   rewritten in place a block of columns at a time, one prime after the other.
// The sorted walk hands its states to the dense one once they fill enough of the array.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/cut_edges.h"

namespace tiling {

struct FrontierTile {
  int32_t h = 0;  // grid units, 1 or more
  int32_t w = 0;
  int32_t count = 0;  // 0 or more
};

// An area of cols x rows cells. Nothing here is bounded but by memory: the count
// mirrors the area so that its frontier runs along the shorter side, and gives up
// (TooLarge) when its states would need more memory than allowed.
struct FrontierProblem {
  int32_t cols = 0;
  int32_t rows = 0;
  std::vector<FrontierTile> tiles;  // told apart by their place in the list
  bool avoidFourCorners = false;
  int32_t maxJointCells = -1;  // longest straight joint in cells; -1: no limit
  // No two tiles that share a piece of an edge of the same size (either way round) /
  // of the same tile type (place in the list).
  bool apartSizes = false;
  bool apartTypes = false;
  // The smallest cut piece, on this area's cells; none: no limit.
  CutPieceRule pieces;
  // excluded[r * cols + c] != 0: the cell in row r, column c is left free. Empty: none.
  std::vector<uint8_t> excluded;
};

enum class FrontierEnd {
  Complete,     // count holds every tiling
  Interrupted,  // the callback asked to end
  TooLarge,     // the states would need more memory than allowed
};

// How the states are kept (see above). Auto chooses; the others are for tests and
// benchmarks, and fall back to hashed where they cannot count the problem.
enum class FrontierWalk { Auto, Hashed, Sorted, Dense };

struct FrontierResult {
  boost::multiprecision::cpp_int count;  // 0 unless Complete
  FrontierEnd end = FrontierEnd::Complete;
  uint64_t states = 0;                       // states looked at, all cells together
  uint64_t merged = 0;                       // successors that met a state already there
  uint64_t pruned = 0;                       // placements left out by a rule or a dead-end test
  uint64_t peakStates = 0;                   // most states at one cell
  int primes = 0;                            // primes the count was made modulo
  FrontierWalk walk = FrontierWalk::Hashed;  // the way the last cells' states were kept
};

// The tables may take about memoryBudget bytes. `interrupted` is called every 1024
// states or so; when it returns true the count ends, Interrupted. Throws
// std::invalid_argument for a problem that is not one (a negative side, a tile side
// below 1, an exclusion mask of the wrong size).
FrontierResult CountByFrontier(const FrontierProblem& problem, size_t memoryBudget,
                               const std::function<bool()>& interrupted, FrontierWalk walk = FrontierWalk::Auto);

}  // namespace tiling
