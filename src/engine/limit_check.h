// SPDX-License-Identifier: MIT
// In words, which limit of the data model a tile table and its area break: the
// second line of a "Range check error" that a user can meet by what they typed.
#pragma once

#include <string>

#include "engine/model.h"
#include "engine/tiletable.h"

namespace tiling {

// The first limit that a search's set-up would meet, in the order it checks them:
// a table without tile types; then row by row, a tile type past kMaxTileTypes or a
// side outside 1..kMaxSide grid units; then the area beyond kMaxAreaCells grid cells
// (or below 0) along a side. With the tiles cut at the edges (`cut` other than None)
// the area's cells are its sides divided by the unit rounded up, as the set-up has them.
// Empty when the table and the area keep every one of these limits, or when the
// set-up would fail before it reached them (a cell that is not a number, a grid unit
// of 0 or beyond 16 bits): those failures have messages of their own.
std::string DescribeBrokenLimit(const TileTable& table, TCutMode cut = TCutMode::None);

}  // namespace tiling
