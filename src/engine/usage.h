// SPDX-License-Identifier: MIT
// How many tiles of each type a pattern uses, and what the stock would keep: the one
// rule that says which table row a placed tile is of. The usage grid of the window
// and tilefill's drawing count with it; the hold command finds the rows whose counts
// it lowers with it too, matching Ids in its own way (IdMatch::Whole).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model.h"
#include "engine/tiletable.h"

namespace tiling {

struct TileUsage {
  int row = 0;              // table row of the tile type (1-based)
  std::string id;           // its Id cell
  int64_t used = 0;         // placements of the pattern counted for this row
  bool countKnown = false;  // the Count cell reads as a number
  int64_t count = 0;        // the Count cell's value
  int64_t left = 0;         // count - used; the count itself once they are taken out
  int64_t cut = 0;          // of the placements counted here, those cut at the edges
};

struct PatternUsage {
  std::vector<TileUsage> rows;  // one per table row, in table order
  int64_t unmatched = 0;        // placements whose Id names no row
  bool tilesTakenOut = false;   // the counts have the pattern's tiles taken out already
  // For a pattern whose tiles were cut at the edges (engine/cut_edges.h): the cut
  // tiles, the area cut off them and the area of all its tiles, in length units
  // squared. All 0 (and cut false) for a pattern of no cut.
  bool cut = false;
  int64_t cutTiles = 0;
  int64_t waste = 0;
  int64_t tileArea = 0;
};

// The Id a placement records for a tile type of Id `id`: its first kIdLength
// characters.
std::string_view PlacedId(std::string_view id);

enum class IdMatch {
  // A row is of a placement's Id when its Id, cut as placements record it, is the
  // placement's: what the pattern uses.
  Recorded,
  // Only a row whose whole Id is the placement's: an Id of more than kIdLength
  // characters is of no placement (the hold command's matching).
  Whole,
};

struct UsageRule {
  // The grid unit the pattern was found with. Above 0, a placement goes to a row of
  // its Id that also has its colour and its size (either way round, the row's sides
  // being lengths in this unit) when there is one; 0 tells types apart by Id alone.
  int32_t unit = 0;
  // The pattern's tiles have been taken out of the counts already (it was held with
  // reduced counts), so what is left is the count as it stands.
  bool tilesTakenOut = false;
  IdMatch match = IdMatch::Recorded;
};

// The table row (1-based) of each placement, in the pattern's order; 0 for one whose
// Id names no row. Among the rows of its Id, those of its colour and size (see
// UsageRule::unit) come first; of these the first that still has tiles left after
// the placements before it (unless the tiles were taken out already, when the counts
// no longer say what was there), else the first of them; without such a row, the
// first row of its Id. So a pattern found with the table's tiles is counted as it was
// laid, tile types of one Id told apart by their colour and size, and no row is given
// more than its count while a row of the same type has tiles left.
std::vector<int> PlacementRows(const TSavedfig& pattern, const TileTable& table, const UsageRule& rule);

// The placements counted per row by PlacementRows; those of no row are unmatched. A
// pattern cut at the edges has its cut tiles counted per row too, and its figures.
PatternUsage ComputeUsage(const TSavedfig& pattern, const TileTable& table, const UsageRule& rule);
// Types told apart by Id alone (unit 0).
PatternUsage ComputeUsage(const TSavedfig& pattern, const TileTable& table, bool tilesTakenOut = false);

}  // namespace tiling
