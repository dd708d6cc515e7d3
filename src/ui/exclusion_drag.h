// SPDX-License-Identifier: MIT
// Drawing a part not to be tiled by dragging over the pattern display: the left
// button pressed on a cell of the area and released on another gives the rectangle of
// cells from the one to the other, in length units. A press that does not move the
// platform's drag distance draws nothing, and the right button or Escape during a
// drag drops it. While dragging, a rubber band shows the cells that will be taken;
// over the area the pointer is a cross.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

#include "engine/model.h"

class QRubberBand;
class QWidget;

namespace tilearea {

class TExclusionDrag final : public QObject {
  Q_OBJECT
 public:
  // The grid the pattern is drawn on: its frame on the surface, its cells, the unit.
  struct Grid {
    tiling::TDrawFrame frame;
    int64_t cols = 0;
    int64_t rows = 0;
    int32_t unit = 0;
  };
  // `grid`: the grid of this moment, none while nothing can be drawn on. `drawn`: a
  // rectangle dragged out.
  TExclusionDrag(QWidget* surface, std::function<std::optional<Grid>()> grid,
                 std::function<void(const tiling::TExclusion&)> drawn);

  // The rectangle of length units that the cells from `from` to `to` (pixels on the
  // surface, `from` inside the area, `to` anywhere: it is held to the area) take on
  // `grid`, or none when `from` lies outside the area or the lengths leave 32 bits.
  static std::optional<tiling::TExclusion> CellsBetween(const Grid& grid, QPoint from, QPoint to);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The pixels of the cells CellsBetween takes.
  QRect BandFor(const Grid& grid, QPoint from, QPoint to) const;
  void Cancel();

  QWidget* surface_;
  std::function<std::optional<Grid>()> grid_;
  std::function<void(const tiling::TExclusion&)> drawn_;
  QRubberBand* band_ = nullptr;
  std::optional<Grid> dragGrid_;  // set from the press to the release
  QPoint from_;
  bool moved_ = false;
};

}  // namespace tilearea
