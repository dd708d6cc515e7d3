// SPDX-License-Identifier: MIT
#include "ui/window_widgets.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace tilearea {

TFormSurface::TFormSurface(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TFormSurface::resizeEvent(QResizeEvent*) {
  if (onResize) onResize();
}

TStaticText::TStaticText(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // Reached by Tab like a link, and followed with Enter or Space.
  setFocusPolicy(Qt::TabFocus);
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  emit clicked();
}

void TStaticText::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    event->accept();
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TStaticText::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  // The focus frame around the text, as a focused button shows it.
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
  option.rect = QStyle::alignedRect(layoutDirection(), alignment(), text + QSize(6, 2), rect());
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace tilearea
