// SPDX-License-Identifier: MIT
// TExcludeForm: the modal dialog in which the user sets one part of the area that is
// not to be tiled: its left and top edge, measured from the area's top-left corner,
// and its width and height, all in length units. A preview shows the area with the
// cells the part takes at the current grid unit (rounded outward, cut at the area's
// edge). One instance lives as long as the window; its fields keep their contents
// between uses.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "controls/intedit.h"
#include "engine/model.h"

class QLabel;
class QPushButton;

namespace tilearea {

// The area with one exclusion, drawn to scale.
class TExclusionPreview final : public QWidget {
  Q_OBJECT
 public:
  explicit TExclusionPreview(QWidget* parent = nullptr);
  void Show(int64_t areaHeight, int64_t areaWidth, int32_t unit, const tiling::TExclusion& e);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int64_t areaHeight_ = 0;
  int64_t areaWidth_ = 0;
  int32_t unit_ = 0;
  tiling::TExclusion exclusion_;
};

// The reasons OK is refused, in English; shown in the user's language.
inline constexpr const char* kExclusionRangeMessage = QT_TRANSLATE_NOOP(
    "tilearea::TExcludeForm", "Left, top, width and height must be whole numbers from -2147483648 to 2147483647.");
inline constexpr const char* kExclusionSizeMessage =
    QT_TRANSLATE_NOOP("tilearea::TExcludeForm", "A part not to be tiled needs a width and a height of at least 1.");

class TExcludeForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TExcludeForm(QWidget* parent = nullptr);

  // The area and the grid unit the preview shows.
  void SetArea(int64_t areaHeight, int64_t areaWidth, int32_t unit);
  // The four fields as an exclusion, a field that gives no 32-bit number as 0; once
  // the dialog was accepted, exactly as typed.
  tiling::TExclusion Exclusion() const;
  void SetExclusion(const tiling::TExclusion& e);

  // Refuses OK, with the reason through showMessage, while a field holds no 32-bit
  // whole number (too large, a lone sign, nothing) or the width or height is below
  // 1; the dialog then stays open.
  void done(int result) override;

  // Shows why a value was refused.
  std::function<void(const QString&)> showMessage;

  QLabel* LeftLabel = nullptr;
  QLabel* TopLabel = nullptr;
  QLabel* WidthLabel = nullptr;
  QLabel* HeightLabel = nullptr;
  TIntEdit* LeftEdit = nullptr;
  TIntEdit* TopEdit = nullptr;
  TIntEdit* WidthEdit = nullptr;
  TIntEdit* HeightEdit = nullptr;
  TExclusionPreview* Preview = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void UpdatePreview();
  int64_t areaHeight_ = 0;
  int64_t areaWidth_ = 0;
  int32_t unit_ = 0;
};

}  // namespace tilearea
