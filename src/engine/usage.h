// How many tiles of each type a pattern uses, and what the stock would keep.
#pragma once

#include <cstdint>
#include <string>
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
};

struct PatternUsage {
  std::vector<TileUsage> rows;  // one per table row, in table order
  int64_t unmatched = 0;        // placements whose Id names no row
  bool tilesTakenOut = false;   // the counts have the pattern's tiles taken out already
};

// Placements are matched to table rows the way holding a pattern matches them: the
// first row whose Id equals the placement's Id exactly. With `tilesTakenOut` the
// pattern's tiles have been taken out of the counts already (it was held with
// reduced counts), so what is left is the count as it stands.
PatternUsage ComputeUsage(const TSavedfig& pattern, const TileTable& table, bool tilesTakenOut = false);

}  // namespace tiling
