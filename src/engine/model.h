// SPDX-License-Identifier: MIT
// The data model of a tiling: tile types, placed tiles, patterns and the view frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tiling {

inline constexpr int kMaxTileTypes = 256;
inline constexpr int kMaxSide = 1000;       // longest tile side, in grid units
inline constexpr int kMaxAreaCells = 1000;  // longest area side, in grid cells
inline constexpr int kIdLength = 6;         // characters of a tile Id kept in a placement

// One tile type as loaded from a row of the tile table.
struct TTileType {
  std::string Id;
  int32_t Height = 0;  // grid units
  int32_t Width = 0;   // grid units
  int32_t Count = 0;   // tiles still available
  int32_t Color = 0;   // 00BBGGRR
  bool operator==(const TTileType&) const = default;
};

// Tile types 1..kMaxTileTypes; indexing outside that range fails with "Range check error".
class TTileArray {
 public:
  TTileType& operator[](int k);
  const TTileType& operator[](int k) const;
  bool operator==(const TTileArray&) const = default;

 private:
  std::array<TTileType, kMaxTileTypes> items_{};
};

// One placed tile, in grid units, corner counted from 0 at the area's top-left.
struct TPlacedTile {
  int32_t Col = 0;
  int32_t Row = 0;
  int32_t W = 0;
  int32_t H = 0;
  std::string Id;  // at most kIdLength characters
  int32_t Color = 0;
  bool operator==(const TPlacedTile&) const = default;
};

// A rectangle of the area that is not to be tiled: a pillar, a hearth, the missing
// corner of an L-shaped room. In length units from the area's top-left corner (Left
// to the right, Top downwards), as typed or as the tile file gives it; the cells it
// takes are worked out with the grid unit (engine/exclusions.h).
struct TExclusion {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TExclusion&) const = default;
};

// Whether a search cuts tiles at the area's real edges, and where its grid lies then
// (engine/cut_edges.h): None, the grid covers the whole cells that fit from the
// area's top-left corner; End, the cells are rounded up and the tiles are cut at the
// right and bottom; Centre, rounded up and the grid shifted left and up by half the
// overhang, so both sides are cut alike.
enum class TCutMode : int8_t { None, End, Centre };

// How the grid of a pattern meets the area when its tiles were cut at the edges: the
// mode, the grid unit the search worked with (length units per cell), and the grid's
// top-left corner relative to the area's top-left corner, in length units (0 or
// negative). All zero for a pattern whose tiles were not cut.
struct TCutGrid {
  TCutMode Mode = TCutMode::None;
  int32_t Unit = 0;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  bool operator==(const TCutGrid&) const = default;
};

// One pattern: every placement in the order placed, the area (length units) at the
// end of the search that made it, the parts of the area that search was told to
// leave free and, when it cut the tiles at the edges, its grid. It keeps every
// placement, however many.
class TSavedfig {
 public:
  std::vector<TPlacedTile> Placements;
  int32_t AreaW = 0;
  int32_t AreaH = 0;
  std::vector<TExclusion> Exclusions;
  TCutGrid Cut;

  int32_t Count() const { return static_cast<int32_t>(Placements.size()); }
  bool operator==(const TSavedfig&) const = default;
};

void CopyPattern(TSavedfig& Dest, const TSavedfig& Source);

// Where and how large a pattern is drawn on a canvas, in pixels: the area's top-left
// corner at (Left, Top), and CellW pixels across and CellH down for every Cells grid
// cells. Cells is 1 wherever a grid cell takes a pixel or more; a larger Cells draws
// a cell smaller than a pixel (CellW = 300 and Cells = 1000 put 1000 cells in 300
// pixels).
struct TDrawFrame {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t CellW = 0;
  int32_t CellH = 0;
  int32_t Cells = 1;
  bool operator==(const TDrawFrame&) const = default;

  // The pixel column where grid column `col` starts, and the pixel row of grid row
  // `row`: Left + col x CellW / Cells, rounded down (exact for Cells 1), in 64 bits.
  // A Cells below 1 counts as 1.
  int64_t X(int64_t col) const { return Left + Scaled(col, CellW); }
  int64_t Y(int64_t row) const { return Top + Scaled(row, CellH); }
  // Whether a grid cell is drawn smaller than `pixels` pixels along either axis.
  bool CellBelow(int64_t pixels) const;

 private:
  int64_t Scaled(int64_t cells, int32_t size) const;
};

// The view scale rule: sets frame.CellW and frame.CellH, both to one scale, so that
// the longer area side (whole grid cells, in length units) fits the panel along both
// axes and tiles keep their shape, with a whole number of pixels per length unit, or,
// where the panel has fewer pixels than that side has length units, a whole number
// of pixels per grid cell; frame.Cells is then 1. Where the panel has fewer pixels
// than that side has grid cells, the side's n cells take the panel's smaller extent:
// CellW = CellH = that many pixels, Cells = n. Fails with "Division by zero" (unit 0,
// or the longer side under one unit) or "Range check error"; the frame is then
// unchanged.
void ApplyViewScale(TDrawFrame& frame, int64_t areaHeight, int64_t areaWidth, int32_t unitSize, int32_t panelWidth,
                    int32_t panelHeight);

}  // namespace tiling
