// SPDX-License-Identifier: MIT
#include "drawing/canvas.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <algorithm>

namespace tilearea {

QColor ColorFromValue(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

int32_t ValueFromColor(const QColor& color) {
  const QColor c = color.toRgb();
  return static_cast<int32_t>(static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
                              (static_cast<uint32_t>(c.blue()) << 16));
}

TCanvas::TCanvas(QPainter& painter, QRect clip) : painter_(painter), clip_(clip), font_(painter.font()) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void TCanvas::SetBrushColor(int32_t value) { brush_ = ColorFromValue(value); }
void TCanvas::SetBrushColor(const QColor& color) { brush_ = color; }
void TCanvas::SetPenWidth(int width) { penWidth_ = std::max(1, width); }

void TCanvas::SetFont(const QString& family, double pointSize) {
  font_ = QFont(family);
  font_.setPointSizeF(pointSize);
}

QPen TCanvas::MakePen() const {
  QPen pen(pen_);
  pen.setWidth(penWidth_);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int w = x2 - x1;
  const int h = y2 - y1;
  if (w <= 0 || h <= 0) return;
  // The outline runs along the outermost pixels of the covered block; a wider pen
  // grows inwards and outwards about that line.
  if (penWidth_ == 1 && (ScaledDevice() || RasterDevice())) {
    // The ring of outermost pixels filled, not stroked: the block in the pen's
    // colour, then all but that ring in the brush's. At a device pixel ratio of 2 a
    // stroked one-pixel line lands half a logical pixel off, while a filled rectangle
    // covers exactly its device pixels; at a ratio of 1 on a raster device (the
    // window, a PNG picture) these are the very pixels of the stroked outline, at a
    // fraction of its cost. Elsewhere (SVG drawings, pages) the outline stays one
    // stroked rectangle.
    painter_.fillRect(QRect(x1, y1, w, h), pen_);
    if (w > 2 && h > 2) painter_.fillRect(QRect(x1 + 1, y1 + 1, w - 2, h - 2), brush_);
    return;
  }
  painter_.fillRect(QRect(x1, y1, w, h), brush_);
  painter_.setPen(MakePen());
  painter_.setBrush(Qt::NoBrush);
  if (penWidth_ == 1) {
    painter_.drawRect(QRect(x1, y1, w - 1, h - 1));  // QRect(x, y, w-1, h-1) outlines x..x+w-1
  } else {
    painter_.drawRect(QRectF(x1 + 0.5, y1 + 0.5, w - 1, h - 1));
  }
}

bool TCanvas::RasterDevice() const {
  const QPaintEngine* engine = painter_.paintEngine();
  return engine && engine->type() == QPaintEngine::Raster;
}

bool TCanvas::ScaledDevice() const {
  const QPaintDevice* device = painter_.device();
  return device && device->devicePixelRatioF() != 1.0;
}

void TCanvas::FillRect(const QRect& rect) { painter_.fillRect(rect, brush_); }

int TCanvas::TextWidth(const QString& text) const {
  return QFontMetrics(font_, painter_.device()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& text) const {
  (void)text;
  return QFontMetrics(font_, painter_.device()).height();
}

QRect TCanvas::TextInk(const QString& text) const {
  return QFontMetrics(font_, painter_.device()).tightBoundingRect(text);
}

int TCanvas::TextAscent() const { return QFontMetrics(font_, painter_.device()).ascent(); }

void TCanvas::TextOut(int x, int y, const QString& text, const QRect& clip) {
  const QFontMetrics fm(font_, painter_.device());
  const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
  if (clip.isValid()) {
    painter_.save();
    painter_.setClipRect(clip, Qt::IntersectClip);
  }
  painter_.fillRect(box, brush_);
  painter_.setFont(font_);
  painter_.setPen(QPen(Qt::black));
  painter_.drawText(QPoint(x, y + fm.ascent()), text);
  if (clip.isValid()) painter_.restore();
}

void TCanvas::MoveTo(int x, int y) { pos_ = QPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
  const QPoint from = pos_;
  const QPoint to(x, y);
  pos_ = to;
  if (from == to) return;
  painter_.setPen(MakePen());
  // Leave out the end point: stop one pixel short along the line's major axis.
  const int dx = to.x() - from.x();
  const int dy = to.y() - from.y();
  QPoint last = to;
  if (std::abs(dx) >= std::abs(dy)) {
    last.rx() -= dx > 0 ? 1 : -1;
    if (dx != 0) last.ry() = from.y() + static_cast<int>((static_cast<int64_t>(dy) * (last.x() - from.x())) / dx);
  } else {
    last.ry() -= dy > 0 ? 1 : -1;
    last.rx() = from.x() + static_cast<int>((static_cast<int64_t>(dx) * (last.y() - from.y())) / dy);
  }
  if (penWidth_ == 1 && (dx == 0 || dy == 0) && ScaledDevice()) {
    // Straight across or down: fill the pixels from `from` to `last`, which stays
    // exact at any device pixel ratio (see Rectangle).
    painter_.fillRect(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                            QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                      pen_);
  } else if (penWidth_ == 1) {
    painter_.drawLine(from, last);
  } else {
    painter_.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(last) + QPointF(0.5, 0.5));
  }
}

void TCanvas::Hatch(const QRect& rect, int spacing, const QColor& color) {
  if (rect.isEmpty() || spacing < 1) return;
  QPen pen = MakePen();
  pen.setColor(color);
  pen.setCapStyle(Qt::FlatCap);
  painter_.save();
  // Each line is cut at the rectangle's edges here: an SVG drawing keeps no clipping.
  // The clip still holds a wide pen's sides in where the device keeps it.
  painter_.setClipRect(rect, Qt::IntersectClip);
  painter_.setPen(pen);
  // Lines x + y = k, from the rectangle's top-left corner to its bottom-right one.
  const int64_t left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
  for (int64_t k = left + top + spacing / 2; k <= right + bottom; k += spacing) {
    const int64_t x1 = std::max(left, k - bottom);
    const int64_t x2 = std::min(right, k - top);
    if (x1 > x2) continue;
    painter_.drawLine(QPoint(static_cast<int>(x1), static_cast<int>(k - x1)),
                      QPoint(static_cast<int>(x2), static_cast<int>(k - x2)));
  }
  painter_.restore();
}

}  // namespace tilearea
