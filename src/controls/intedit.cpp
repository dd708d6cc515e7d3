// SPDX-License-Identifier: MIT
#include "controls/intedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "engine/convert.h"

namespace tilearea {

namespace {
bool NumberChar(QChar ch) { return ch == u'+' || ch == u'-' || (ch >= u'0' && ch <= u'9'); }
}  // namespace

QAction* PasteItemOf(const QMenu& menu) {
  // Qt names the item in newer versions; before that its caption is the one sure
  // mark, "&Paste" in the edit's translation (Qt's own, and so kept out of the
  // program's: a text in a variable), with the shortcut after a tab.
  static constexpr const char* kPaste = "&Paste";
  const QString caption = QCoreApplication::translate("QLineEdit", kPaste);
  for (QAction* item : menu.actions())
    if (item->objectName() == QLatin1String("edit-paste") || item->text().section(QLatin1Char('\t'), 0, 0) == caption)
      return item;
  return nullptr;
}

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

QString TIntEdit::Filtered(const QString& text) {
  QString kept;
  for (const QChar ch : text)
    if (NumberChar(ch)) kept += ch;
  return kept;
}

void TIntEdit::PasteFiltered(const QString& text) {
  if (isReadOnly()) return;
  const QString kept = Filtered(text);
  if (kept.size() != text.size()) QApplication::beep();
  if (!kept.isEmpty() || hasSelectedText()) insert(kept);
}

void TIntEdit::keyPressEvent(QKeyEvent* event) {
  // The edit's own commands come first: their keys type control characters that
  // the filter below would swallow, and a paste must pass the filter.
  if (event->matches(QKeySequence::Paste)) {
    PasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    event->accept();
    return;
  }
  for (const QKeySequence::StandardKey command :
       {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo}) {
    if (event->matches(command)) {
      QLineEdit::keyPressEvent(event);
      return;
    }
  }
  if (event->key() == Qt::Key_Escape) {
    // Not the edit's: the dialog it sits in closes on it.
    event->ignore();
    return;
  }
  const QString typed = event->text();
  if (typed.isEmpty()) {  // arrows, Delete, Home, End, function keys
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QChar ch = typed.at(0);
  const ushort code = ch.unicode();
  const bool allowed = code == 8 || code == 13 || NumberChar(ch);
  if (!allowed) {
    QApplication::beep();
    emit keyRejected(ch);
    event->accept();
    return;
  }
  emit keyPressed(ch);
  QLineEdit::keyPressEvent(event);
}

void TIntEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (QAction* paste = PasteItemOf(*menu)) {
    disconnect(paste, nullptr, this, nullptr);
    connect(paste, &QAction::triggered, this,
            [this] { PasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TIntEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Composed characters are typed characters too: only digits and signs get in.
  const QString committed = event->commitString();
  if (!committed.isEmpty() && event->preeditString().isEmpty() && event->replacementLength() == 0) {
    PasteFiltered(committed);
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void TIntEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X selection: filtered like any paste.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    if (!isReadOnly()) {
      deselect();
      PasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TIntEdit::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  if (!dropped || !dropped->hasText() || Filtered(dropped->text()) == dropped->text()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData kept;
  kept.setText(Filtered(dropped->text()));
  QApplication::beep();
  QDropEvent filtered(event->position(), event->possibleActions(), &kept, event->buttons(), event->modifiers(),
                      event->type());
  filtered.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&filtered);
  event->setDropAction(filtered.dropAction());
  event->setAccepted(filtered.isAccepted());
}

}  // namespace tilearea
