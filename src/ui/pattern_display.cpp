// SPDX-License-Identifier: MIT
#include "ui/pattern_display.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <exception>

#include "drawing/canvas.h"

namespace tilearea {

TPatternDisplay::TPatternDisplay(ViewSource source, QWidget* parent) : QWidget(parent), source_(std::move(source)) {
  // Drawn over its parent's background, under the controls beside it, and never in
  // the way of a click.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPatternDisplay::paintEvent(QPaintEvent* event) {
  QString error;
  try {
    const PatternView view = source_();
    // A paint of part of the widget (a control beside the drawing repainted, the
    // cursor of an area edit blinking) erases only that part: what the last paint
    // drew elsewhere stays on the screen until a repaint covers it.
    const QRect extent = PaintedExtent(view);
    painted_ = (QRegion(painted_) - event->region()).isEmpty() ? extent : painted_.united(extent);
    QPainter painter(this);
    TCanvas canvas(painter, rect());
    canvas.SetBackground(palette().color(QPalette::Window));
    // Only the exposed part shows what is drawn: tiles wholly outside it are left out.
    canvas.SetExposed(event->rect());
    PaintPattern(canvas, view);
  } catch (const std::exception& e) {
    error = QString::fromLatin1(e.what());
    // Whatever it drew before the failure lies within the widget.
    painted_ = rect();
  }
  emit painted(error);
}

void TPatternDisplay::RepaintView() {
  QRect now;
  try {
    now = PaintedExtent(source_());
  } catch (const std::exception&) {
    // A view that cannot be made: the paint will say why.
    now = rect();
  }
  const QRect dirty = now.united(painted_).intersected(rect());
  if (!dirty.isEmpty()) repaint(dirty);
}

}  // namespace tilearea
