// SPDX-License-Identifier: MIT
#include "ui/exclusion_drag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace tilearea {

namespace {

// The cell under pixel v along one axis (floor((v - origin) / cell)), held to
// 0..count-1 when `hold`; none outside when not.
std::optional<int64_t> CellAt(int v, int32_t origin, int32_t cell, int64_t count, bool hold) {
  // Widened before the subtraction, which could overflow in 32 bits.
  const int64_t offset = int64_t{v} - origin;
  // Integer division rounds toward zero, which would put pixels just before the origin into cell
  // 0. The negative branch rounds down instead: with cells of 10 pixels, offset -1 gives -((1 + 9)
  // / 10) = -1 and offset -11 gives -2.
  int64_t k = offset >= 0 ? offset / cell : -((-offset + cell - 1) / cell);
  if (k < 0 || k >= count) {
    if (!hold) return std::nullopt;
    k = std::clamp<int64_t>(k, 0, count - 1);
  }
  return k;
}

// CellAt relies on this check: it divides by the cell size, and its clamp needs a count of at
// least 1.
bool Usable(const TExclusionDrag::Grid& g) {
  // Cells smaller than a pixel cannot be picked out with the mouse.
  return g.unit >= 1 && g.cols >= 1 && g.rows >= 1 && g.frame.CellW >= 1 && g.frame.CellH >= 1 && g.frame.Cells == 1;
}

bool Fits32(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

struct CellSpan {
  int64_t col0, row0, col1, row1;  // inclusive
};

std::optional<CellSpan> Span(const TExclusionDrag::Grid& g, QPoint from, QPoint to) {
  if (!Usable(g)) return std::nullopt;
  const auto c0 = CellAt(from.x(), g.frame.Left, g.frame.CellW, g.cols, false);
  const auto r0 = CellAt(from.y(), g.frame.Top, g.frame.CellH, g.rows, false);
  if (!c0 || !r0) return std::nullopt;
  // With `hold` set CellAt gives a value for every pixel, so the result can be dereferenced
  // unchecked.
  const int64_t c1 = *CellAt(to.x(), g.frame.Left, g.frame.CellW, g.cols, true);
  const int64_t r1 = *CellAt(to.y(), g.frame.Top, g.frame.CellH, g.rows, true);
  // Ordered per axis, so a drag may go in any direction: from column 5 back to column 2 gives
  // columns 2 to 5.
  return CellSpan{std::min(*c0, c1), std::min(*r0, r1), std::max(*c0, c1), std::max(*r0, r1)};
}

}  // namespace

TExclusionDrag::TExclusionDrag(QWidget* surface, std::function<std::optional<Grid>()> grid,
                               std::function<void(const tiling::TExclusion&)> drawn)
    : QObject(surface), surface_(surface), grid_(std::move(grid)), drawn_(std::move(drawn)) {
  band_ = new QRubberBand(QRubberBand::Rectangle, surface_);
  band_->hide();
  // Without tracking, moves arrive only while a button is down, and the cross could not follow the
  // pointer.
  surface_->setMouseTracking(true);
  surface_->installEventFilter(this);
}

std::optional<tiling::TExclusion> TExclusionDrag::CellsBetween(const Grid& g, QPoint from, QPoint to) {
  const std::optional<CellSpan> s = Span(g, from, to);
  if (!s) return std::nullopt;
  const int64_t left = s->col0 * g.unit;
  const int64_t top = s->row0 * g.unit;
  // Both ends count, hence the + 1: columns 2 to 4 at unit 5 give left 10 and width 15.
  const int64_t width = (s->col1 - s->col0 + 1) * g.unit;
  const int64_t height = (s->row1 - s->row0 + 1) * g.unit;
  if (!Fits32(left) || !Fits32(top) || !Fits32(width) || !Fits32(height)) return std::nullopt;
  return tiling::TExclusion{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(width),
                            static_cast<int32_t>(height)};
}

QRect TExclusionDrag::BandFor(const Grid& g, QPoint from, QPoint to) const {
  const std::optional<CellSpan> s = Span(g, from, to);
  if (!s) return {};
  const int64_t x1 = g.frame.Left + s->col0 * g.frame.CellW, y1 = g.frame.Top + s->row0 * g.frame.CellH;
  const int64_t x2 = g.frame.Left + (s->col1 + 1) * g.frame.CellW, y2 = g.frame.Top + (s->row1 + 1) * g.frame.CellH;
  // Held to one pixel beyond the surface before narrowing to int, so an edge outside stays out of
  // sight. QRect's second corner is inclusive, hence the - 1: columns 2 to 4 of 10 pixels from
  // Left 0 cover pixels 20 to 49.
  const QRect r(QPoint(static_cast<int>(std::clamp<int64_t>(x1, -1, surface_->width() + 1)),
                       static_cast<int>(std::clamp<int64_t>(y1, -1, surface_->height() + 1))),
                QPoint(static_cast<int>(std::clamp<int64_t>(x2, -1, surface_->width() + 1)) - 1,
                       static_cast<int>(std::clamp<int64_t>(y2, -1, surface_->height() + 1)) - 1));
  return r;
}

// Leaves from_ alone; the release handler still reads it after this call.
void TExclusionDrag::Cancel() {
  dragGrid_.reset();
  moved_ = false;
  band_->hide();
}

bool TExclusionDrag::eventFilter(QObject* watched, QEvent* event) {
  if (watched != surface_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (dragGrid_ && e->button() == Qt::RightButton) {
        Cancel();
        return true;
      }
      if (e->button() != Qt::LeftButton) break;
      const std::optional<Grid> grid = grid_();
      // A span from the point to itself only asks whether it lies on a cell. A press elsewhere
      // goes on to the surface.
      if (!grid || !Span(*grid, e->position().toPoint(), e->position().toPoint())) break;
      // Kept for the whole drag, so band and result use the grid of the press even if grid_ would
      // give another one meanwhile.
      dragGrid_ = grid;
      from_ = e->position().toPoint();
      moved_ = false;
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint at = e->position().toPoint();
      if (!dragGrid_) {
        // A cross over the area says that a part can be drawn there.
        const std::optional<Grid> grid = grid_();
        if (grid && Span(*grid, at, at))
          surface_->setCursor(Qt::CrossCursor);
        else
          surface_->unsetCursor();
        break;
      }
      // The distance counts only until it is first passed. After that, coming back to the start
      // still draws, at least the one cell.
      if (!moved_ && (at - from_).manhattanLength() < QApplication::startDragDistance()) return true;
      if (!moved_) surface_->setFocus(Qt::MouseFocusReason);  // so that Escape reaches the filter
      moved_ = true;
      band_->setGeometry(BandFor(*dragGrid_, from_, at));
      band_->show();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!dragGrid_ || e->button() != Qt::LeftButton) break;
      // Copied because Cancel resets both. Cancel runs before drawn_, so the callback finds the
      // drag over and the band hidden.
      const Grid grid = *dragGrid_;
      const bool moved = moved_;
      Cancel();
      if (moved)
        if (const auto cells = CellsBetween(grid, from_, e->position().toPoint())) drawn_(*cells);
      return true;
    }
    case QEvent::ShortcutOverride:
      // Escape ends the drag before it can stop a running search.
      if (dragGrid_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Escape as an ordinary key press instead of
        // triggering a shortcut; the KeyPress case below then cancels the drag.
        event->accept();
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (dragGrid_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
      }
      break;
    case QEvent::Leave:
      // During a drag the cross stays, even when the pointer leaves the surface.
      if (!dragGrid_) surface_->unsetCursor();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tilearea
