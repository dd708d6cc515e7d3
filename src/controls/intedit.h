// SPDX-License-Identifier: MIT
// TIntEdit: a single-line edit for whole numbers. Typed characters other than
// digits, the two signs, Backspace and Enter are swallowed with the warning sound;
// Value reads the text as an integer (0 for text that does not read).
//
// The editing keys of any edit work as usual: select all, copy, cut, undo and redo,
// and Escape reaches the dialog the edit sits in. Pasted or dropped text (by key,
// context menu, middle click, drag or an input method) keeps only the digits and signs, with the
// warning sound when something was left out.
#pragma once

#include <QLineEdit>
#include <cstdint>

class QAction;
class QMenu;

namespace tilearea {

// The "Paste" item of a line edit's standard context menu, or null.
QAction* PasteItemOf(const QMenu& menu);

class TIntEdit : public QLineEdit {
  Q_OBJECT
 public:
  // Builds the integer edit over a placeholder edit: same parent, place, size,
  // font and colours, the placeholder's number in normal form as its text; the
  // placeholder is hidden (the caller deletes it where it is not kept).
  TIntEdit(QWidget* owner, QLineEdit* placeholder);
  explicit TIntEdit(QWidget* parent = nullptr);

  int64_t Value() const;
  void SetValue(int64_t value);

  // The reading of Value, for any text.
  static int64_t ReadValue(const QString& text);
  // The characters of `text` that the key filter would let through as typed text
  // (digits and signs).
  static QString Filtered(const QString& text);

  // Inserts the filtered `text` at the cursor, in place of the selection, as one
  // step that undo takes back.
  void PasteFiltered(const QString& text);

 signals:
  // A typed character passed the filter and is about to be acted on.
  void keyPressed(QChar ch);
  // A typed character was swallowed (the warning sound was played).
  void keyRejected(QChar ch);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace tilearea
