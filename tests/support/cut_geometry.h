// SPDX-License-Identifier: MIT
// The floor of an area cut at its edges worked out on its own, for checking what the
// engine and tilefill say of it: rectangles cut into the pieces every edge in sight
// makes, each piece judged by its middle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/cut_edges.h"
#include "engine/model.h"

namespace tiling::test {

// The floor's area inside `r`, worked out on its own: `r` cut into the pieces the
// area's and the exclusions' edges make, each piece judged by its middle (coordinates
// doubled, so the middle is whole).
inline int64_t FloorAreaIn(const LengthRect& r, int64_t areaW, int64_t areaH,
                           const std::vector<TExclusion>& exclusions) {
  std::vector<int64_t> xs{r.X0, r.X1, 0, areaW};
  std::vector<int64_t> ys{r.Y0, r.Y1, 0, areaH};
  for (const TExclusion& e : exclusions) {
    xs.insert(xs.end(), {int64_t{e.Left}, int64_t{e.Left} + e.Width});
    ys.insert(ys.end(), {int64_t{e.Top}, int64_t{e.Top} + e.Height});
  }
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  int64_t area = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      const int64_t mx = xs[i] + xs[i + 1], my = ys[j] + ys[j + 1];  // doubled
      if (mx < 2 * r.X0 || mx > 2 * r.X1 || my < 2 * r.Y0 || my > 2 * r.Y1) continue;
      if (mx < 0 || mx > 2 * areaW || my < 0 || my > 2 * areaH) continue;
      bool hole = false;
      for (const TExclusion& e : exclusions)
        hole = hole || (e.Width > 0 && e.Height > 0 && mx > 2 * e.Left && mx < 2 * (int64_t{e.Left} + e.Width) &&
                        my > 2 * e.Top && my < 2 * (int64_t{e.Top} + e.Height));
      if (!hole) area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
    }
  return area;
}

}  // namespace tiling::test
