// SPDX-License-Identifier: MIT
#include "engine/usage.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/convert.h"
#include "engine/cut_edges.h"

namespace tiling {

namespace {

constexpr size_t kNoRow = std::numeric_limits<size_t>::max();

// What tells tile types of one Id apart in a placement: the colour and the two sides
// in grid cells, the shorter first.
struct Look {
  int32_t color = 0;
  int32_t shorter = 0;
  int32_t longer = 0;
  bool operator==(const Look&) const = default;
};

Look LookOf(int32_t color, int32_t side1, int32_t side2) {
  return {color, std::min(side1, side2), std::max(side1, side2)};
}

struct LookHash {
  size_t operator()(const Look& l) const {
    const auto u = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v)); };
    const uint64_t h = (u(l.color) * 0x9E3779B97F4A7C15u) ^ (u(l.shorter) << 32 | u(l.longer));
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

// The rows of one tile type in table order, and the first of them that may still
// have tiles left: rows before it have none.
struct TypeRows {
  std::vector<size_t> rows;
  size_t firstWithTiles = 0;
};

using RowsByLook = std::unordered_map<Look, TypeRows, LookHash>;

// The rows of one Id: the first and the last read (the others are chained through
// nextOfId), and, from the first placement of the Id on, its rows by their look.
struct IdRows {
  size_t first = 0;
  size_t last = 0;
  std::unique_ptr<RowsByLook> types;
};

// Counts the pattern's placements into `usage` (one entry per table row) and returns
// the row of each placement.
std::vector<int> CountPlacements(const TSavedfig& pattern, const TileTable& table, const UsageRule& rule,
                                 PatternUsage& usage) {
  usage.tilesTakenOut = rule.tilesTakenOut;
  const bool byLook = rule.unit > 0;
  std::unordered_map<std::string, IdRows> ids;
  std::vector<size_t> nextOfId;  // the next row of the same Id, with byLook
  for (int r = 1; r < table.RowCount(); ++r) {
    TileUsage u;
    u.row = r;
    u.id = table.Cell(kColId, r);
    int32_t count = 0;
    u.countKnown = TryStrToInt(table.Cell(kColCount, r), count);
    u.count = count;
    const size_t i = usage.rows.size();
    auto [entry, inserted] =
        ids.try_emplace(std::string(rule.match == IdMatch::Recorded ? PlacedId(u.id) : std::string_view(u.id)));
    if (inserted) {
      entry->second.first = i;
    } else if (byLook) {
      nextOfId[entry->second.last] = i;
    }
    entry->second.last = i;
    if (byLook) nextOfId.push_back(kNoRow);
    usage.rows.push_back(std::move(u));
  }

  // The colour and the size of the rows of an Id, read when a placement first has it:
  // a table may hold a hundred thousand rows.
  const auto sortByLook = [&](IdRows& id) {
    id.types = std::make_unique<RowsByLook>();
    for (size_t i = id.first; i != kNoRow; i = nextOfId[i]) {
      const int row = usage.rows[i].row;
      int32_t height = 0;
      int32_t width = 0;
      if (TryStrToInt(table.Cell(kColHeight, row), height) && TryStrToInt(table.Cell(kColWidth, row), width) &&
          height % rule.unit == 0 && width % rule.unit == 0)
        (*id.types)[LookOf(HexToInt(table.Cell(kColColor, row)), height / rule.unit, width / rule.unit)].rows.push_back(
            i);
    }
  };
  const auto hasTilesLeft = [&](size_t i) {
    const TileUsage& u = usage.rows[i];
    return u.countKnown && u.used < u.count;
  };

  std::vector<int> placementRows;
  placementRows.reserve(pattern.Placements.size());
  for (const TPlacedTile& p : pattern.Placements) {
    const auto entry = ids.find(p.Id);
    if (entry == ids.end()) {
      ++usage.unmatched;
      placementRows.push_back(0);
      continue;
    }
    IdRows& id = entry->second;
    size_t chosen = id.first;
    if (byLook) {
      if (!id.types) sortByLook(id);
      const auto type = id.types->find(LookOf(p.Color, p.W, p.H));
      if (type != id.types->end()) {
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
  const std::vector<int> rows = CountPlacements(pattern, table, rule, usage);
  if (pattern.Cut.Mode == TCutMode::None) return usage;
  const CutFigures figures = ComputeCutFigures(pattern);
  usage.cut = true;
  usage.cutTiles = figures.cutTiles;
  usage.waste = figures.waste;
  usage.tileArea = figures.tileArea;
  for (size_t i = 0; i < rows.size(); ++i)
    if (figures.cut[i] && rows[i] > 0) ++usage.rows[static_cast<size_t>(rows[i] - 1)].cut;
  return usage;
}

PatternUsage ComputeUsage(const TSavedfig& pattern, const TileTable& table, bool tilesTakenOut) {
  UsageRule rule;
  rule.tilesTakenOut = tilesTakenOut;
  return ComputeUsage(pattern, table, rule);
}

}  // namespace tiling
