// SPDX-License-Identifier: MIT
// The drawing of a pattern in a window: a widget that paints the view it is given,
// asked afresh at every paint (so the drawing always shows the pattern, the frame
// and the check boxes of that moment, also in the middle of a search).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "drawing/pattern_paint.h"

namespace tilearea {

class TPatternDisplay final : public QWidget {
  Q_OBJECT
 public:
  // What to paint. The view's frame is in this widget's coordinates.
  using ViewSource = std::function<PatternView()>;

  TPatternDisplay(ViewSource source, QWidget* parent);

  // Repaints at once the part of the widget that the view paints now and the part the
  // last paint drew on: all that a new pattern, frame or check box can change. The
  // controls beside the drawing are left alone (a repaint of the whole window with
  // them costs a millisecond or two).
  void RepaintView();

 signals:
  // After every paint: empty when it succeeded, else the failure's message. The
  // widget shows no message itself: a message box inside a paint would paint the
  // window again, and fail again.
  void painted(const QString& error);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ViewSource source_;
  QRect painted_;  // the part the paints drew on that no paint has erased since
};

}  // namespace tilearea
