// SPDX-License-Identifier: MIT
// TPrintLayoutForm: the page layout dialog ("Print Layout"), columns and rows of
// held patterns on a printed page.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>

#include "controls/intedit.h"

namespace tilearea {

class TPrintLayoutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPrintLayoutForm(QWidget* parent = nullptr);

  // The text shown when a value below 1 is refused.
  static const QString kTooSmallMessage;

  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* CancelBtn = nullptr;  // puts back what the dialog opened with
  TIntEdit* ColumnsEdit = nullptr;
  TIntEdit* RowsEdit = nullptr;
  // Beyond the designed dialog: under each printed pattern its label, its area and
  // the tiles it uses. Off at first, so that pages stay as they were.
  QCheckBox* CaptionBox = nullptr;

  // Shows a refusal to the user; a modal message box unless replaced (tests).
  std::function<void(const QString&)> showMessage;

  // The values the dialog last closed with (at first the designed 1 and 2).
  int64_t LastGoodColumns() const { return lastColumns_; }
  int64_t LastGoodRows() const { return lastRows_; }
  // Both values at once, as if typed and confirmed (remembered settings); each must
  // be at least 1.
  void SetLayout(int64_t columns, int64_t rows);

 protected:
  // Every way of closing (OK, Enter, Cancel, Escape, the close box) comes through
  // here. Cancel, Escape and the close box put back the values the dialog opened
  // with. On OK a columns or rows value below 1 is refused: the message is shown,
  // that edit gets its last good value back and the dialog stays open.
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  int64_t lastColumns_ = 1;
  int64_t lastRows_ = 2;
  struct Opened {
    QString columns = QStringLiteral("1");
    QString rows = QStringLiteral("2");
    bool captions = false;
  } openedWith_;
};

// Shows the dialog modally and returns PatternsPerPage, rows x columns, as it then
// stands (after a Cancel, as it opened). A product outside the 32-bit
// range fails with "Range check error" (the caller then keeps its old value).
int32_t RunPrintLayout(TPrintLayoutForm& form);
// Rows x columns of the dialog as it stands, with the same range check.
int32_t LayoutProduct(const TPrintLayoutForm& form);

}  // namespace tilearea
