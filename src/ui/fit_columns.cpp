// SPDX-License-Identifier: MIT
#include "ui/fit_columns.h"

#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>
#include <numeric>

namespace tilearea {

// Measures header texts through the style and sizes a header's columns to the widths they need.
// FitColumns tries an equal stretched share first and falls back to fixed widths; modes and sizes
// already right are not set again.
int HeaderTextWidth(const QHeaderView& header, int section) {
  QStyleOptionHeader option;
  option.initFrom(&header);
  option.section = section;
  option.orientation = header.orientation();
  option.text = header.model() ? header.model()->headerData(section, header.orientation()).toString() : QString();
  option.sortIndicator = QStyleOptionHeader::None;
  return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
}

ColumnFit FitColumns(QHeaderView& header, const std::vector<int>& needed, int available) {
  const int n = static_cast<int>(needed.size());
  // Also keeps max_element below from dereferencing the end of an empty vector.
  if (n == 0) return ColumnFit::Shared;
  const int64_t most = *std::max_element(needed.begin(), needed.end());
  if (most * n <= available) {
    if (header.sectionResizeMode(0) != QHeaderView::Stretch || header.stretchSectionCount() != n)
      header.setSectionResizeMode(QHeaderView::Stretch);
    return ColumnFit::Shared;
  }
  // Fixed before the sizes are set: a stretched section would not take them.
  for (int c = 0; c < n; ++c)
    if (header.sectionResizeMode(c) != QHeaderView::Fixed) header.setSectionResizeMode(c, QHeaderView::Fixed);
  const int64_t total = std::accumulate(needed.begin(), needed.end(), int64_t{0});
  const int64_t spare = total < available ? available - total : 0;
  for (int c = 0; c < n; ++c) {
    // The first spare % n columns take the odd pixels. Needs of 40, 60, 50 and 30 in 222 pixels: 4
    // * 60 is too wide to share, 42 are spare, and the widths become 51, 71, 60 and 40.
    const int64_t width = needed[static_cast<size_t>(c)] + spare / n + (c < spare % n ? 1 : 0);
    if (header.sectionSize(c) != width) header.resizeSection(c, static_cast<int>(width));
  }
  return total <= available ? ColumnFit::Widened : ColumnFit::Scrolled;
}

}  // namespace tilearea
