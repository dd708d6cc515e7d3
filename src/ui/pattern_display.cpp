#include "ui/pattern_display.h"

#include <QPainter>
#include <exception>

#include "drawing/canvas.h"

namespace tilearea {

TPatternDisplay::TPatternDisplay(ViewSource source, QWidget* parent) : QWidget(parent), source_(std::move(source)) {
  // Drawn over its parent's background, under the controls beside it, and never in
  // the way of a click.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPatternDisplay::paintEvent(QPaintEvent*) {
  QString error;
  try {
    QPainter painter(this);
    TCanvas canvas(painter, rect());
    PaintPattern(canvas, source_());
  } catch (const std::exception& e) {
    error = QString::fromLatin1(e.what());
  }
  emit painted(error);
}

}  // namespace tilearea
