// SPDX-License-Identifier: MIT
// Drawing one page of held patterns on any canvas.
#pragma once

#include <QString>
#include <cstdint>

#include "drawing/canvas.h"
#include "printing/pattern_pages.h"

namespace tilearea {

// Draws the page whose first cell shows held pattern `firstIndex`: the canvas's
// clip rectangle is cut into `columns` x `rows` equal cells, filled in reading order
// with held patterns firstIndex, firstIndex + 1, ... until the held patterns run out.
// All patterns are drawn at one scale, worked out from the current area size and
// grid unit so that a pattern of the current area spans at most 80 % of a cell and
// starts 10 % in from the cell's top-left corner (where a cell has fewer pixels than
// the area has grid cells, a grid cell is drawn smaller than a pixel). Tiles are
// drawn with DrawPlacements: on paper (a printer, a PDF file) with outlines down to
// OutlinedCellPixels per grid cell; on screen, for an area of up to 30 cells a side,
// down to a pixel per grid cell, and for a larger one down to the larger of
// OutlinedCellPixels and 4 pen widths, so that its tiles' colours show; smaller, by
// colour. Each
// pattern's exclusions are drawn hatched over it, cut at the area it was found for.
// The caller sets the pen width and clears the canvas; the grid unit is worked out
// again and stored (pages).
//
// Fails with "Division by zero" for 0 columns or rows (before anything else) and
// for a larger area side of 0 (after the grid unit), with "Range check error" for a
// negative first index or a frame outside 32 bits, and with whatever the grid unit
// or DrawPlacement raise. What was drawn before the failure stays on the canvas.
// Negative columns or rows draw nothing.
//
// With captions (pages.Captions()), a band a tenth of the cell high just under each
// pattern as drawn (at the lowest, the cell's last tenth) holds the pattern's
// CaptionText in black on white, cut to the cell's width; a cell too small for a
// 4-pixel line shows none.
void DrawPatternPage(PatternPages& pages, int64_t firstIndex, int64_t columns, int64_t rows, TCanvas& canvas);

// "#3   8 × 12   A: 5, B: 1": the label, the pattern's area (width × height, in length
// units) and how many tiles of each Id it uses, the Ids in order.
QString CaptionText(const QString& label, const tiling::TSavedfig& pattern);

}  // namespace tilearea
