// SPDX-License-Identifier: MIT
// TCanvas: the drawing surface that the pattern display, the page drawing and the
// exports share. It draws over a QPainter with the pixel rules the drawing code
// counts on: a rectangle from (x1, y1) to (x2, y2) covers columns x1..x2-1 and rows
// y1..y2-1 (outline in the pen, inside in the brush), and a line drawn with LineTo
// leaves out its end point. Nothing is antialiased.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <climits>
#include <cstdint>

namespace tilearea {

// A colour value laid out as 00BBGGRR (red in the lowest byte); the top byte is
// ignored.
QColor ColorFromValue(int32_t value);
int32_t ValueFromColor(const QColor& color);

class TCanvas {
 public:
  // Draws on `painter`; `clip` is the canvas's extent (the page or the widget).
  TCanvas(QPainter& painter, QRect clip);

  QPainter& Painter() { return painter_; }
  QRect ClipRect() const { return clip_; }
  // The part of the device that is to be drawn afresh (a widget's exposed
  // rectangle), when set: what lies wholly outside it may be left out, the device
  // would not show it. Unset, everything is drawn.
  QRect Exposed() const {
    return exposed_.isValid() ? exposed_ : QRect(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(INT_MAX / 2, INT_MAX / 2));
  }
  void SetExposed(const QRect& rect) { exposed_ = rect; }

  void SetBrushColor(int32_t value);
  void SetBrushColor(const QColor& color);
  QColor BrushColor() const { return brush_; }
  void SetPenWidth(int width);
  int PenWidth() const { return penWidth_; }
  void SetPenColor(const QColor& color) { pen_ = color; }
  // The colour of what lies under the drawing (white on paper and in pictures, the
  // window's background on screen): what is cut off a drawing is painted in it.
  QColor Background() const { return background_; }
  void SetBackground(const QColor& color) { background_ = color; }
  void SetFont(const QString& family, double pointSize);
  QFont Font() const { return font_; }

  void Rectangle(int x1, int y1, int x2, int y2);
  void FillRect(const QRect& rect);  // with the brush, no outline
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;
  // The box of the text's ink, relative to its baseline's start (top negative).
  QRect TextInk(const QString& text) const;
  int TextAscent() const;
  // Text with its top-left corner at (x, y), on the brush colour; with a `clip`,
  // nothing outside it is touched.
  void TextOut(int x, int y, const QString& text, const QRect& clip = QRect());
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // Parallel lines from bottom-left to top-right, `spacing` pixels apart across the
  // rectangle, each ending at its edges, in `color` and the pen's width.
  void Hatch(const QRect& rect, int spacing, const QColor& color);

 private:
  QPen MakePen() const;
  bool ScaledDevice() const;  // drawn at a device pixel ratio other than 1
  bool RasterDevice() const;  // drawn by Qt's raster engine (a widget, an image)
  QPainter& painter_;
  QRect clip_;
  QRect exposed_;
  QColor brush_ = Qt::white;
  QColor background_ = Qt::white;
  QColor pen_ = Qt::black;
  int penWidth_ = 1;
  QFont font_;
  QPoint pos_;
};

}  // namespace tilearea
