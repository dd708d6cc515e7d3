// SPDX-License-Identifier: MIT
// Columns of a table sized so that every header and cell text shows whole, at any
// font, style sheet and number of columns.
#pragma once

#include <QHeaderView>
#include <QObject>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tilearea {

enum class ColumnFit {
  Shared,   // the designed equal share of the view: every column's text fits it
  Widened,  // each column as wide as its text, the room left shared out
  Scrolled  // each column as wide as its text, together wider than the view
};

// The width a header's section needs for its text: the style's size for it, with
// the margins and a style sheet's padding and border, without the room the header
// keeps for a sort indicator it does not show.
int HeaderTextWidth(const QHeaderView& header, int section);

// The widths a view's columns need: the header's text or the widest cell the view
// shows in it (View::ColumnTextWidth), whichever is more.
template <typename View>
std::vector<int> NeededColumnWidths(const View& view) {
  std::vector<int> needed;
  const QHeaderView& header = *view.horizontalHeader();
  for (int c = 0; c < header.count(); ++c)
    needed.push_back(std::max(HeaderTextWidth(header, c), view.ColumnTextWidth(c)));
  return needed;
}

// Runs a call once from the event loop however often it is asked for before then: a
// fit after a burst of changes (rows, font, size) runs once, when they are done.
class QueuedCall {
 public:
  QueuedCall(QObject* context, std::function<void()> call) : context_(context), call_(std::move(call)) {}
  void Queue() {
    if (queued_) return;
    queued_ = true;
    QTimer::singleShot(0, context_, [this] {
      queued_ = false;
      call_();
    });
  }

 private:
  QObject* context_;
  std::function<void()> call_;
  bool queued_ = false;
};

// Sizes the header's sections to `needed` within `available` pixels: stretched
// alike where the widest fits an equal share (as designed), else each its need and
// an equal part of what is left. Returns how they fit.
ColumnFit FitColumns(QHeaderView& header, const std::vector<int>& needed, int available);

}  // namespace tilearea
