// SPDX-License-Identifier: MIT
// Patterns built by hand for the drawing tests, of any size, and a fingerprint of a
// picture.
#pragma once

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/model.h"

namespace testsupport {

// A mosaic of cols x rows cells: at each free cell, row by row, one of six tile
// shapes that fits (1 x 1, 2 x 1, 1 x 2, 2 x 2, 3 x 2, 2 x 3), picked by a fixed
// sequence from `seed`; each shape has its Id "T0".."T5" and its colour. The area is
// left at 0.
inline tiling::TSavedfig Mosaic(int cols, int rows, uint32_t seed) {
  const int shapes[6][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}};  // w, h
  const int32_t colours[6] = {0x3050E0, 0x20B040, 0xD08020, 0x9020A0, 0x10C0C0, 0x808080};
  std::vector<char> used(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
  auto at = [&](int x, int y) -> char& {
    return used[static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x)];
  };
  tiling::TSavedfig fig;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (at(c, r)) continue;
      seed = seed * 1103515245u + 12345u;
      int k = static_cast<int>((seed >> 16) % 6);
      for (;; k = (k + 5) % 6) {
        const int w = shapes[k][0], h = shapes[k][1];
        bool fits = c + w <= cols && r + h <= rows;
        for (int y = r; fits && y < r + h; ++y)
          for (int x = c; fits && x < c + w; ++x) fits = !at(x, y);
        if (fits || k == 0) break;
      }
      const int w = shapes[k][0], h = shapes[k][1];
      for (int y = r; y < r + h; ++y)
        for (int x = c; x < c + w; ++x) at(x, y) = 1;
      fig.Placements.push_back({c, r, w, h, std::string{'T', static_cast<char>('0' + k)}, colours[k]});
    }
  return fig;
}

// cols x rows cells covered by tiles of 1 x 2 cells (two cells across), row by
// row; the tile at (c, r) takes colour(c, r). The area is cols x rows length units.
template <typename Colour>
tiling::TSavedfig Dominoes(int cols, int rows, Colour colour) {
  tiling::TSavedfig fig;
  fig.Placements.reserve(static_cast<size_t>(cols / 2) * static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c + 1 < cols; c += 2) fig.Placements.push_back({c, r, 2, 1, "D", colour(c, r)});
  fig.AreaW = cols;
  fig.AreaH = rows;
  return fig;
}

// The MD5 of a picture's pixels as 32-bit RGB, row by row, in hexadecimal.
inline std::string ImageMd5(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  QCryptographicHash hash(QCryptographicHash::Md5);
  for (int y = 0; y < rgb.height(); ++y)
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype{rgb.width()} * 4));
  return hash.result().toHex().toStdString();
}

}  // namespace testsupport
