// SPDX-License-Identifier: MIT
// Two small widgets of the main window: its client area, which reports its resizes,
// and the credit line.
#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>

namespace tilearea {

// The window's client area, which holds the controls and, under them, the drawing.
class TFormSurface : public QWidget {
  Q_OBJECT
 public:
  explicit TFormSurface(QWidget* parent = nullptr);
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The credit line: a label that reports a click, or Enter or Space once Tab has
// reached it.
class TStaticText : public QLabel {
  Q_OBJECT
 public:
  explicit TStaticText(const QString& text, QWidget* parent = nullptr);
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tilearea
