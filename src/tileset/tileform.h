// SPDX-License-Identifier: MIT
// TTileForm: the modal dialog in which the user edits one tile type: its Id, height,
// width and count, and its colour, with a preview of the tile's shape to scale.
// One instance lives as long as the program; its fields keep their contents between
// uses, so each Add offers whatever the previous Add or Change left in it.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "controls/intedit.h"

class QColorDialog;
class QLabel;
class QPushButton;

namespace tilearea {

// A filled rectangle with a thin black outline: the tile preview.
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* parent = nullptr);
  // Colour value laid out as 00BBGGRR.
  int32_t BrushColor() const { return color_; }
  void SetBrushColor(int32_t color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t color_ = 0xFFFFFF;
};

// The Id field: letters typed appear in upper case and at most two characters can
// be typed or pasted. Text set by the program is shown as it is, even when it is
// longer or holds lower-case letters; such a text can be shortened but not grown.
class TIdEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kMaxTyped = 2;
  explicit TIdEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Inserts `typed` at the cursor, upper-cased and cut to the room that is left.
  void InsertFiltered(const QString& typed);
};

class TTileForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTileForm(QWidget* parent = nullptr);

  // The preview's size from the height and width fields: the longer side becomes
  // Panel1's height less 5 pixels, the shorter one in proportion, each rounded to
  // the nearest integer with a half going to the even neighbour. Both fields 0 (or
  // the larger one 0) fail with "Floating point division by zero"; a size outside
  // the 32-bit range fails with "Range check error". Either way the preview keeps
  // its size.
  void SizeChange();

  // The colour of the preview, which is the tile's colour (00BBGGRR).
  int32_t TileColor() const;
  void SetTileColor(int32_t color);

  // The size SizeChange gave last; the preview widget shows it, a negative side
  // shown as 0.
  int PreviewHeight() const { return previewHeight_; }
  int PreviewWidth() const { return previewWidth_; }

  // Where the dialog's own failures (SizeChange while it opens) are reported. By
  // default a message box is shown once the dialog is up.
  void SetErrorHandler(std::function<void(const QString&)> handler) { errorHandler_ = std::move(handler); }

  // Controls, with the names the rest of the program knows them by.
  QLabel* Label4 = nullptr;  // "Id"
  TIdEdit* IdEdt = nullptr;
  QLabel* Label1 = nullptr;    // "Height"
  QLabel* Label2 = nullptr;    // "Width"
  QLabel* Label3 = nullptr;    // "How many?"
  QLineEdit* Edit1 = nullptr;  // placeholders, hidden once the integer edits exist
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  TIntEdit* HeightEdit = nullptr;
  TIntEdit* WidthEdit = nullptr;
  TIntEdit* CountEdit = nullptr;
  TShape* prototile = nullptr;
  QWidget* Panel1 = nullptr;       // never visible; its height sets the preview's scale
  QPushButton* Button1 = nullptr;  // "Choose Color"
  QPushButton* TileOKBtn = nullptr;
  QPushButton* TileCancelBtn = nullptr;
  QColorDialog* ColorDialog1 = nullptr;

 public slots:
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  // Runs every time the dialog is shown: SizeChange, then the colour dialog starts
  // from the preview's colour.
  void FormActivate();
  void ReportError(const QString& message);

  int previewHeight_ = 57;
  int previewWidth_ = 57;
  std::function<void(const QString&)> errorHandler_;
};

}  // namespace tilearea
