// TIntEdit: a single-line edit for whole numbers. Typed characters other than
// digits, the two signs, Backspace and Enter are swallowed with the warning sound;
// Value reads the text as an integer (0 for text that does not read).
#pragma once

#include <QLineEdit>
#include <cstdint>

namespace tilearea {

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

 signals:
  // A typed character passed the filter and is about to be acted on.
  void keyPressed(QChar ch);
  // A typed character was swallowed (the warning sound was played).
  void keyRejected(QChar ch);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tilearea
