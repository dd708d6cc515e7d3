// SPDX-License-Identifier: MIT
// What a tile table plainly cannot do, said before a search sets out: the stock of
// tiles too small for the area, or tile sides that no sum makes a side of the area.
// A search of such a table runs to its time limit for nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/model.h"
#include "engine/tiletable.h"

namespace tiling {

// The grid unit of `table`: the GCD of every tile side, as a search works it out, but
// changing nothing (the up-downs and the area values stay as they are). Fails as the
// search's set-up does: "'<text>' is not a valid integer value", "Range check error"
// (no tile row, a unit beyond the up-downs' range) or "Division by zero" (a unit of 0).
int32_t TableUnitSize(const TileTable& table);

// Why the tiles of `table` cannot cover its area, the parts `exclusions` takes left
// free, or none when this check sees no reason:
//   - the tiles in stock (every count below 1 counts as none) cover fewer cells than
//     the area has to cover;
//   - a row or a column of the area, or a free run of one between parts left free,
//     has a length that no sum of tile sides makes: every tile crossing it lies
//     along it with one of its two sides.
// With the tiles cut at the edges (`cut` other than None) the area is the cut grid's
// cells, and the cells to cover are those with floor (engine/cut_edges.h).
// None as well for a table the search itself refuses (a cell that is not a number,
// a unit of 0, an area of more than kMaxAreaCells cells or of none): its set-up says why.
std::optional<std::string> StockCannotCover(const TileTable& table, std::span<const TExclusion> exclusions,
                                            TCutMode cut = TCutMode::None);

// Why no tiling of `table` keeps the smallest cut piece of `minCut` length units at
// the area's edges, with its tiles cut at the edges as `cut` says and the parts
// `exclusions` takes left free, or none when this check sees no reason: an edge whose
// line of cells holds floor to tile, where the strip the grid leaves there plus whole
// cells of any tile side in stock stays narrower than minCut (engine/cut_edges.h,
// PieceCannotBeKept). The message names the edge and the lengths:
//   "The smallest cut piece of 10 cannot be kept at the right edge: the grid leaves a
//   strip of 5 there, and the tile sides in stock (30 and 60) leave at most 5."
// None without a cut or a limit, and for a table the search itself refuses.
std::optional<std::string> MinCutCannotBeKept(const TileTable& table, std::span<const TExclusion> exclusions,
                                              TCutMode cut, int64_t minCut);

}  // namespace tiling
