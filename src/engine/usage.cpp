/*
 * Indexes the table rows by Id, counts the pattern's placements against that index, then works out
 * what is left of each tile type.
 */
#include "engine/usage.h"

#include <unordered_map>

#include "engine/convert.h"

namespace tiling {

PatternUsage ComputeUsage(const TSavedfig& pattern, const TileTable& table, bool tilesTakenOut) {
  PatternUsage usage;
  usage.tilesTakenOut = tilesTakenOut;
  std::unordered_map<std::string, size_t> firstRow;
  for (int r = 1; r < table.RowCount(); ++r) {
    TileUsage u;
    u.row = r;
    u.id = table.Cell(kColId, r);
    int32_t count = 0;
    u.countKnown = TryStrToInt(table.Cell(kColCount, r), count);
    u.count = count;
    // emplace keeps the first entry of a repeated Id, so later duplicates stay at 0 used.
    firstRow.emplace(u.id, usage.rows.size());
    usage.rows.push_back(std::move(u));
  }
  for (const TPlacedTile& p : pattern.Placements) {
    auto it = firstRow.find(p.Id);
    if (it == firstRow.end())
      ++usage.unmatched;
    else
      ++usage.rows[it->second].used;
  }
  // This can go negative: count 3 with 5 used leaves -2.
  for (TileUsage& u : usage.rows) u.left = tilesTakenOut ? u.count : u.count - u.used;
  return usage;
}

}  // namespace tiling
