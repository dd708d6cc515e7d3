// SPDX-License-Identifier: MIT
// What the page drawing, the preview and printing need of the main window: the held
// patterns, the current area, the grid unit, the display settings and the layout.
// The main window implements these over its controls; tests implement them over
// plain values.
#pragma once

#include <QSizeF>
#include <QString>
#include <cstdint>

#include "drawing/drawing.h"
#include "engine/model.h"

namespace tilearea {

class PatternPages {
 public:
  virtual ~PatternPages() = default;

  // Number of held patterns, read afresh at every use.
  virtual int HeldCount() const = 0;
  // Held pattern `index`, 0 <= index < HeldCount().
  virtual const tiling::TSavedfig& Held(int index) const = 0;
  // The area edits' current values, in length units.
  virtual int64_t AreaHeight() const = 0;
  virtual int64_t AreaWidth() const = 0;
  // Works the grid unit out again from the tile table, stores it as the window's
  // unit size and returns it. May fail with a tiling::Error.
  virtual int32_t ComputeAndStoreUnitSize() = 0;
  // The "Show colors" and "Show  tile Ids " settings.
  virtual DrawOptions Options() const = 0;
  // Whether each pattern gets its caption (the page layout's option, off unless
  // chosen), and the label a held pattern is shown under ("#3").
  virtual bool Captions() const { return false; }
  virtual QString HeldLabel(int index) const {
    (void)index;
    return {};
  }
};

// The preview loop and the print loop also need the layout and the two commands
// they can start.
class PrintHost : public PatternPages {
 public:
  // The page layout dialog's columns and rows values.
  virtual int64_t LayoutColumns() const = 0;
  virtual int64_t LayoutRows() const = 0;
  virtual int32_t PatternsPerPage() const = 0;
  // Shows the page layout dialog and sets PatternsPerPage ("Print Page Layout...").
  // Errors are raised, not shown.
  virtual void ChangeLayout() = 0;
  // Prints every page ("Print Saved Page(s)..."). Errors are raised, not shown.
  virtual void PrintPages() = 0;
  // The tile file in use (where Save writes), empty for none: print jobs are named
  // after it.
  virtual QString TileFileName() const = 0;
  // The printable width of the printer's page in its pixels, which the printer's
  // pen width is counted in; 0 when not known.
  virtual int64_t PrintedPageWidth() const { return 0; }
  // The printable part of the printer's page in millimetres, which the preview shows
  // at 100 %; empty when not known.
  virtual QSizeF PrintedPageMillimetres() const { return {}; }
};

}  // namespace tilearea
