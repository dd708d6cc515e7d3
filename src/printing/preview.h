// SPDX-License-Identifier: MIT
// TPreviewForm: the print preview window. It shows one page image and closes with
// a result code that tells the main window's preview loop what the user chose.
#pragma once

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>
#include <functional>

#include "printing/pattern_pages.h"

namespace tilearea {

// An image control: a bitmap of the control's size, shown at its natural size.
class TImage : public QWidget {
  Q_OBJECT
 public:
  TImage(int width, int height, QWidget* parent = nullptr);
  QImage& Bitmap() { return bitmap_; }
  const QImage& Bitmap() const { return bitmap_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage bitmap_;
};

class TPreviewForm : public QDialog {
  Q_OBJECT
 public:
  // Result codes of the menu items.
  static constexpr int kPrint = 100;
  static constexpr int kNextPage = 101;
  static constexpr int kPrevPage = 102;
  static constexpr int kClose = 103;
  static constexpr int kChangeLayout = 104;

  explicit TPreviewForm(QWidget* parent = nullptr);

  TImage* PreviewImage = nullptr;
  QLabel* PageLabel = nullptr;  // "Page 2 of 3"
  QMenuBar* MainMenu1 = nullptr;
  QAction* Print1 = nullptr;
  QAction* NextPage1 = nullptr;
  QAction* Close1 = nullptr;
  QAction* PrevPage1 = nullptr;
  QAction* CHangeLayout1 = nullptr;

  void Close1Click() { done(kClose); }
  void Print1Click() { done(kPrint); }
  void NextPage1Click() { done(kNextPage); }
  void PrevPage1Click() { done(kPrevPage); }
  void CHangeLayout1Click() { done(kChangeLayout); }

 protected:
  // FormClose: closing by the close box, Escape or the window manager rejects the
  // dialog; that counts as "Close". The menu's codes pass unchanged.
  void done(int result) override;
};

// The preview's pen, as heavy on its page as the printer's pen of
// PagePrinter::kPenWidth pixels is on a page `printedWidth` pixels wide: in
// proportion, at least 1 pixel; 1 when the printed width is not known.
int PreviewPenWidth(int64_t previewWidth, int64_t printedWidth);

// PrintPreview1Click's loop: draws each page into the preview's image before it is
// shown, shows the window modally and acts on its result code until "Close" (or the
// close box). "Print..." prints every page and ends the preview; "   Change Layout
// " runs the layout dialog and starts again at the first page. Errors are raised;
// the preview then ends. `showModal` shows the window modally and returns its
// result (QDialog::exec unless given).
void RunPreviewLoop(TPreviewForm& form, PrintHost& host, const std::function<int(QDialog&)>& showModal = nullptr);

}  // namespace tilearea
