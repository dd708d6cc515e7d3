#include "controls/intedit.h"

#include <QApplication>
#include <QKeyEvent>

#include "engine/convert.h"

namespace tilearea {

TIntEdit::TIntEdit(QWidget* parent) : QLineEdit(parent) { SetValue(0); }

TIntEdit::TIntEdit(QWidget* owner, QLineEdit* placeholder)
    : QLineEdit(placeholder->parentWidget() ? placeholder->parentWidget() : owner) {
  setObjectName(QStringLiteral("Int") + placeholder->objectName());
  SetValue(ReadValue(placeholder->text()));
  setGeometry(placeholder->geometry());
  setSizePolicy(placeholder->sizePolicy());
  setFont(placeholder->font());
  setPalette(placeholder->palette());
  placeholder->setVisible(false);
  setVisible(true);
}

int64_t TIntEdit::ReadValue(const QString& text) { return tiling::StrToIntDef(text.toStdString(), 0); }

int64_t TIntEdit::Value() const { return ReadValue(text()); }

void TIntEdit::SetValue(int64_t value) { setText(QString::number(value)); }

void TIntEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (typed.isEmpty()) {  // arrows, Delete, Home, End, function keys
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QChar ch = typed.at(0);
  const ushort code = ch.unicode();
  const bool allowed = code == 8 || code == 13 || ch == u'+' || ch == u'-' || (ch >= u'0' && ch <= u'9');
  if (!allowed) {
    QApplication::beep();
    emit keyRejected(ch);
    event->accept();
    return;
  }
  emit keyPressed(ch);
  QLineEdit::keyPressEvent(event);
}

}  // namespace tilearea
