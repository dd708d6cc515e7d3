// Drawing one placed tile: the routine behind the window's pattern display, the
// printed and previewed pages and the exports.
#pragma once

#include "drawing/canvas.h"
#include "engine/model.h"

namespace tilearea {

// The display settings that the drawing follows (the main window's check boxes).
struct DrawOptions {
  bool showColors = true;  // fill with the tile's colour, else white
  bool showIds = false;    // write the tile's Id in its middle
};

// Draws `placement` on `canvas` at `frame`. Every corner and the label's width and
// height must lie within 0..65535; they are checked before anything is drawn and
// fail with "Range check error".
void DrawPlacement(const tiling::TPlacedTile& placement, tiling::TDrawFrame frame, TCanvas& canvas,
                   const DrawOptions& options);

}  // namespace tilearea
