// SPDX-License-Identifier: MIT
// Drawing one placed tile: the routine behind the window's pattern display, the
// printed and previewed pages and the exports.
#pragma once

#include <span>

#include "drawing/canvas.h"
#include "engine/exclusions.h"
#include "engine/model.h"

namespace tilearea {

// The display settings that the drawing follows (the main window's check boxes).
struct DrawOptions {
  bool showColors = true;  // fill with the tile's colour, else white
  bool showIds = false;    // write the tile's Id in its middle
};

// The Id's font: Arial at this size where the Id fits inside its tile, smaller down
// to kMinIdPointSize where it does not, and no Id in a tile too small for that.
inline constexpr double kIdPointSize = 8;
inline constexpr double kMinIdPointSize = 5;

// Draws `placement` on `canvas` at `frame`, with its Id inside the tile when
// options.showIds. Every corner must lie within 0..65535, checked before anything is
// drawn, and so must the label's width and height in the 8-point font; either fails
// with "Range check error".
void DrawPlacement(const tiling::TPlacedTile& placement, tiling::TDrawFrame frame, TCanvas& canvas,
                   const DrawOptions& options);

// Draws `placements` in recording order on `canvas` at `frame`. Where a grid cell
// is drawn at least `minOutlinedCell` pixels wide and high, each with DrawPlacement;
// smaller, the pattern is drawn by colour: each tile's colour (white without
// options.showColors) over the pixels its cells cover, with no outline and no Id, a
// pixel that holds parts of several tiles showing one of them. Tiles wholly outside
// the canvas's exposed part may be left out. Corners are checked as
// DrawPlacement checks them ("Range check error"), and the tiles before a failing one
// are drawn.
void DrawPlacements(std::span<const tiling::TPlacedTile> placements, tiling::TDrawFrame frame, TCanvas& canvas,
                    const DrawOptions& options, int minOutlinedCell);

// The least pixels per grid cell at which a pattern is drawn with outlines with the
// canvas's pen: below 2 x pen + 1 the outline of a one-cell tile would leave it no
// inside, and the pattern would show as a block in the pen's colour.
int OutlinedCellPixels(const TCanvas& canvas);

// Draws a part of the area left free (cells of an exclusion) on `canvas` at
// `frame`: white, hatched in grey and outlined in the canvas's pen, so that it reads
// as no tile on screen, on paper and in a picture alike; the hatch lines at least
// `minSpacing` pixels apart. Corners are checked as DrawPlacement checks them
// ("Range check error").
void DrawExclusion(const tiling::CellRect& cells, tiling::TDrawFrame frame, TCanvas& canvas, int minSpacing = 0);

// The cells `exclusions` take in an area of areaHeight x areaWidth length units with
// the grid unit `unitSize`, each drawn with DrawExclusion, the hatch lines at least
// a 150th of the area's longer side apart (lines, not a grey, where a large area's
// cells are a few pixels of a page).
void DrawExclusions(std::span<const tiling::TExclusion> exclusions, int64_t areaHeight, int64_t areaWidth,
                    int32_t unitSize, tiling::TDrawFrame frame, TCanvas& canvas);

// For a pattern whose tiles were cut at the area's edges (pattern.Cut), drawn with
// DrawPlacements at `frame`: its cut tiles a lighter shade, what lies past the
// area's real outline in the canvas's background, `exclusions` (length units) at their real size cut at
// the area, white and hatched, and the area's outline, so that what shows is what is
// laid. Nothing for a pattern of no cut. Corners are checked as DrawPlacement checks
// them ("Range check error").
void DrawCutEdges(const tiling::TSavedfig& pattern, std::span<const tiling::TExclusion> exclusions,
                  tiling::TDrawFrame frame, TCanvas& canvas);

// The shade of floor that no tile covers: the strips the whole cells leave at the
// right and bottom of an area that is not a whole number of them. A light cool grey:
// it reads as bare floor beside the usual tile colours (warm and earthy ones above
// all), on screen and on paper, and unlike the white and grey hatching of a part not
// to be tiled.
inline constexpr QRgb kBareShade = 0xFFD4DBE3;

// For a pattern whose tiles lie on the whole cells of its area (no cut at the
// edges), drawn with DrawPlacements at `frame` with the grid unit `unitSize`: where
// the area (pattern.AreaW x pattern.AreaH length units) is not a whole number of
// cells, the strips past the last whole column and row in kBareShade, and the area's
// real outline round them. Nothing for an area of whole cells, a pattern without tiles or one
// cut at the edges. Raises nothing; what lies outside the canvas is left out.
void DrawBareStrips(const tiling::TSavedfig& pattern, int32_t unitSize, tiling::TDrawFrame frame, TCanvas& canvas);

}  // namespace tilearea
