// SPDX-License-Identifier: MIT
// TExportSizeForm: the size of the pictures "Export Pattern..." makes: the longer
// side of the area's drawing in pixels, with the exact size of the picture of the
// pattern shown.
#pragma once

#include <QDialog>
#include <QSize>
#include <cstdint>
#include <functional>

#include "controls/intedit.h"

class QLabel;
class QPushButton;

namespace tilearea {

class TExportSizeForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int32_t kDefaultSide = 800;
  static constexpr int32_t kMinSide = 16;
  static constexpr int32_t kMaxSide = 16000;

  explicit TExportSizeForm(QWidget* parent = nullptr);

  QLabel* SideLabel = nullptr;
  TIntEdit* SideEdit = nullptr;
  QLabel* PixelsLabel = nullptr;
  QLabel* ResultLabel = nullptr;  // "The picture of this pattern: 800 × 534 pixels."
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // The side the dialog last closed with by OK (kDefaultSide at first).
  int32_t Side() const { return side_; }
  // Sets it as if typed and confirmed (remembered settings); kept within the range.
  void SetSide(int64_t side);

  // The picture's size for a side, for the pattern shown; an invalid size when it
  // cannot be drawn. Given by the main window.
  std::function<QSize(int32_t side)> pictureSize;
  // Shows why a value was refused; the dialog then stays open.
  std::function<void(const QString&)> showMessage;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowResult();
  int32_t side_ = kDefaultSide;
};

}  // namespace tilearea
