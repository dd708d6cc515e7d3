#include "engine/usage.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/convert.h"

namespace tiling {

namespace {

// A tile type as a placement shows it: Id, colour and the two sides in grid cells,
// the shorter first. The numbers lead, each of a fixed size, so that no two types
// share a key whatever bytes the Id holds.
std::string TypeKey(std::string_view id, int32_t color, int32_t side1, int32_t side2) {
  const int32_t numbers[] = {color, std::min(side1, side2), std::max(side1, side2)};
  std::string key(sizeof numbers, '\0');
  std::memcpy(key.data(), numbers, sizeof numbers);
  key += id;
  return key;
}

// The rows of one tile type in table order, and the first of them that may still
// have tiles left: rows before it have none.
struct TypeRows {
  std::vector<size_t> rows;
  size_t firstWithTiles = 0;
};

// Counts the pattern's placements into `usage` (one entry per table row) and returns
// the row of each placement.
std::vector<int> CountPlacements(const TSavedfig& pattern, const TileTable& table, const UsageRule& rule,
                                 PatternUsage& usage) {
  usage.tilesTakenOut = rule.tilesTakenOut;
  std::unordered_map<std::string, size_t> firstOfId;
  std::unordered_map<std::string, TypeRows> types;
  for (int r = 1; r < table.RowCount(); ++r) {
    TileUsage u;
    u.row = r;
    u.id = table.Cell(kColId, r);
    int32_t count = 0;
    u.countKnown = TryStrToInt(table.Cell(kColCount, r), count);
    u.count = count;
    const std::string key(rule.match == IdMatch::Recorded ? PlacedId(u.id) : std::string_view(u.id));
    firstOfId.emplace(key, usage.rows.size());
    int32_t height = 0;
    int32_t width = 0;
    if (rule.unit > 0 && TryStrToInt(table.Cell(kColHeight, r), height) &&
        TryStrToInt(table.Cell(kColWidth, r), width) && height % rule.unit == 0 && width % rule.unit == 0)
      types[TypeKey(key, HexToInt(table.Cell(kColColor, r)), height / rule.unit, width / rule.unit)].rows.push_back(
          usage.rows.size());
    usage.rows.push_back(std::move(u));
  }
  const auto hasTilesLeft = [&](size_t i) {
    const TileUsage& u = usage.rows[i];
    return u.countKnown && u.used < u.count;
  };
  std::vector<int> placementRows;
  placementRows.reserve(pattern.Placements.size());
  for (const TPlacedTile& p : pattern.Placements) {
    const auto first = firstOfId.find(p.Id);
    if (first == firstOfId.end()) {
      ++usage.unmatched;
      placementRows.push_back(0);
      continue;
    }
    size_t chosen = first->second;
    if (rule.unit > 0) {
      const auto type = types.find(TypeKey(p.Id, p.Color, p.W, p.H));
      if (type != types.end()) {
        TypeRows& same = type->second;
        chosen = same.rows.front();
        if (!rule.tilesTakenOut) {
          // Counts only go down as placements are counted: a row without tiles left
          // never has any again.
          while (same.firstWithTiles < same.rows.size() && !hasTilesLeft(same.rows[same.firstWithTiles]))
            ++same.firstWithTiles;
          if (same.firstWithTiles < same.rows.size()) chosen = same.rows[same.firstWithTiles];
        }
      }
    }
    ++usage.rows[chosen].used;
    placementRows.push_back(usage.rows[chosen].row);
  }
  for (TileUsage& u : usage.rows) u.left = rule.tilesTakenOut ? u.count : u.count - u.used;
  return placementRows;
}

}  // namespace

std::string_view PlacedId(std::string_view id) { return id.substr(0, kIdLength); }

std::vector<int> PlacementRows(const TSavedfig& pattern, const TileTable& table, const UsageRule& rule) {
  PatternUsage usage;
  return CountPlacements(pattern, table, rule, usage);
}

PatternUsage ComputeUsage(const TSavedfig& pattern, const TileTable& table, const UsageRule& rule) {
  PatternUsage usage;
  CountPlacements(pattern, table, rule, usage);
  return usage;
}

PatternUsage ComputeUsage(const TSavedfig& pattern, const TileTable& table, bool tilesTakenOut) {
  UsageRule rule;
  rule.tilesTakenOut = tilesTakenOut;
  return ComputeUsage(pattern, table, rule);
}

}  // namespace tiling
