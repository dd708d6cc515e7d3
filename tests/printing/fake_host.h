// SPDX-License-Identifier: MIT
// A main window stand-in for the printing tests: held patterns, area, unit and
// layout as plain values, with counters for the calls that matter.
#pragma once

#include <QColor>
#include <QImage>
#include <functional>
#include <vector>

#include "engine/errors.h"
#include "printing/pattern_pages.h"

namespace printing_test {

// Colour value (00BBGGRR) of held pattern i, distinct for small i and never white
// or black.
inline int32_t PatternColor(int i) { return 0x102030 + i * 0x0A1408; }

// One tile covering the whole current area (12 x 8 length units at unit 1).
inline tiling::TSavedfig WholeAreaPattern(int32_t color, int32_t unit = 1) {
  tiling::TSavedfig fig;
  fig.Placements.push_back({0, 0, 8 / unit, 12 / unit, "A", color});
  fig.AreaH = 12;
  fig.AreaW = 8;
  return fig;
}

class FakeHost : public tilearea::PrintHost {
 public:
  std::vector<tiling::TSavedfig> held;
  int64_t areaHeight = 12;
  int64_t areaWidth = 8;
  int32_t unit = 1;
  tilearea::DrawOptions options{true, false};
  int64_t columns = 1;
  int64_t rows = 2;
  int32_t patternsPerPage = 2;
  std::function<void()> unitFailure;  // called by ComputeAndStoreUnitSize when set
  std::function<void()> onChangeLayout;
  std::function<void()> onPrintPages;

  int unitCalls = 0;
  int storedUnit = 0;
  int changeLayoutCalls = 0;
  int printCalls = 0;

  // `n` held patterns, each one tile over the whole area in its own colour.
  void Hold(int n) {
    held.clear();
    for (int i = 0; i < n; ++i) held.push_back(WholeAreaPattern(PatternColor(i), unit));
  }

  int HeldCount() const override { return static_cast<int>(held.size()); }
  const tiling::TSavedfig& Held(int index) const override { return held.at(static_cast<size_t>(index)); }
  int64_t AreaHeight() const override { return areaHeight; }
  int64_t AreaWidth() const override { return areaWidth; }
  int32_t ComputeAndStoreUnitSize() override {
    ++unitCalls;
    if (unitFailure) unitFailure();
    storedUnit = unit;
    return unit;
  }
  tilearea::DrawOptions Options() const override { return options; }
  bool captions = false;
  bool Captions() const override { return captions; }
  QString HeldLabel(int index) const override { return QStringLiteral("#%1").arg(index + 1); }
  int64_t LayoutColumns() const override { return columns; }
  int64_t LayoutRows() const override { return rows; }
  int32_t PatternsPerPage() const override { return patternsPerPage; }
  void ChangeLayout() override {
    ++changeLayoutCalls;
    if (onChangeLayout) onChangeLayout();
  }
  void PrintPages() override {
    ++printCalls;
    if (onPrintPages) onPrintPages();
  }
  QString tileFile;
  QString TileFileName() const override { return tileFile; }
  int64_t printedWidth = 0;
  int64_t PrintedPageWidth() const override { return printedWidth; }
  QSizeF paper;
  QSizeF PrintedPageMillimetres() const override { return paper; }
};

inline QImage WhitePage(int w = 249, int h = 337) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// The held pattern whose colour is at (x, y), or -1 for white, -2 for anything else.
inline int PatternAt(const QImage& img, const FakeHost& host, int x, int y) {
  const QColor c = img.pixelColor(x, y);
  if (c == QColor(Qt::white)) return -1;
  for (int i = 0; i < host.HeldCount(); ++i)
    if (c == tilearea::ColorFromValue(PatternColor(i))) return i;
  return -2;
}

// What each cell of a columns x rows page shows, in reading order, sampled a few
// pixels inside the corner where a pattern starts (10 % in from the cell's corner).
inline std::vector<int> CellsShown(const QImage& img, const FakeHost& host, int columns, int rows) {
  std::vector<int> cells;
  const int cw = img.width() / columns;
  const int rh = img.height() / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) cells.push_back(PatternAt(img, host, c * cw + cw / 10 + 3, r * rh + rh / 10 + 3));
  return cells;
}

}  // namespace printing_test
