// SPDX-License-Identifier: MIT
// Painting a whole pattern with its optional tick marks, and exporting it as a
// picture. The window's paint event and the exports share it.
#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/drawing.h"
#include "engine/model.h"

namespace tilearea {

struct PatternView {
  const tiling::TSavedfig* pattern = nullptr;
  tiling::TDrawFrame frame;
  DrawOptions options;
  bool ticks = false;      // tick marks along the bottom and the right edge
  int64_t areaHeight = 0;  // length units
  int64_t areaWidth = 0;
  int32_t unitSize = 1;
  // The parts of the area drawn as left free, in length units (the pattern's own, or
  // those the window holds at the moment).
  std::vector<tiling::TExclusion> exclusions;
};

// The view of `pattern` with its exclusions over an area of areaHeight x areaWidth
// length units, drawn at `frame`: the one place a view is put together.
PatternView MakePatternView(const tiling::TSavedfig& pattern, int64_t areaHeight, int64_t areaWidth, int32_t unitSize,
                            DrawOptions options, bool ticks, const tiling::TDrawFrame& frame);

// The least gap, in pixels, between two tick marks.
inline constexpr int kMinTickGap = 4;
// ... and where a grid cell is smaller than a pixel.
inline constexpr int kReadableTickGap = 10;

// Draws every placement in recording order (DrawPlacements: with outlines down to
// OutlinedCellPixels per grid cell, by colour below), then the excluded cells hatched
// (cut at the view's area), the strips its whole cells leave bare (DrawBareStrips),
// then the tick marks, 10 pixels long, starting 5 pixels
// off the area's bottom and right edges: one per length unit where they stand at
// least kMinTickGap pixels apart, else one per smallest multiple of the grid unit
// that does; at a frame of less than a pixel per grid cell, one per 1, 2 or 5 times
// a power of ten grid cells, the least that keeps them kReadableTickGap apart.
// Fails with "Division by zero" (ticks with a unit of 0) or "Range check error";
// what was drawn before the failure stays.
void PaintPattern(TCanvas& canvas, const PatternView& view);

// The part of the canvas PaintPattern draws on for a view: the area's cells, every
// placement (one outside the area too), a bare strip to the area's real edge and,
// with ticks, their room beside the area,
// with a pixel or two to spare for the pen. Raises nothing.
QRect PaintedExtent(const PatternView& view);

enum class ExportFormat { Png, Svg };

// A frame that draws an area of areaHeight x areaWidth length units with its longer
// side about `longSide` pixels, 10 pixels from the top-left corner.
tiling::TDrawFrame ExportFrame(int64_t areaHeight, int64_t areaWidth, int32_t unitSize, int32_t longSide = 800);
// The view at a frame of its own for a picture (ExportFrame, the area's longer side
// about `longSide` pixels); raises "Division by zero" for a view that cannot be scaled.
PatternView ForExport(PatternView view, int32_t longSide = 800);
// The picture's size for a view: the area, the margins and, with ticks, room for them.
QSize ExportSize(const PatternView& view);
// Writes the view as a PNG or SVG file; returns an error message, empty on success.
QString ExportPattern(const PatternView& view, const QString& path, ExportFormat format);
ExportFormat ExportFormatForPath(const QString& path);  // by the file name's extension

}  // namespace tilearea
