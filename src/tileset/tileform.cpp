// SPDX-License-Identifier: MIT
#include "tileset/tileform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "controls/engine_text.h"
#include "controls/form_style.h"
#include "controls/intedit.h"
#include "drawing/canvas.h"
#include "engine/errors.h"

namespace tilearea {

// ---------------------------------------------------------------------------
// TShape

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(int32_t color) {
  color_ = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TCanvas canvas(painter, rect());
  canvas.SetBrushColor(color_);
  canvas.SetPenWidth(1);
  canvas.Rectangle(0, 0, width(), height());
}

// ---------------------------------------------------------------------------
// TIdEdit

TIdEdit::TIdEdit(QWidget* parent) : QLineEdit(parent) {
  // A drop would bypass the filter; the field is two characters long anyway.
  setAcceptDrops(false);
}

void TIdEdit::InsertFiltered(const QString& typed) {
  const qsizetype kept = text().size() - selectedText().size();
  const qsizetype room = kMaxTyped - kept;
  if (room <= 0) return;
  insert(typed.toUpper().left(room));
}

void TIdEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    InsertFiltered(QGuiApplication::clipboard()->text());
    event->accept();
    return;
  }
  const QString typed = event->text();
  const bool printable =
      !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
  if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    InsertFiltered(typed);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);  // editing keys, shortcuts, Backspace
}

void TIdEdit::mouseReleaseEvent(QMouseEvent* event) {
  // X11's middle-button paste of the selection goes through the same filter.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    InsertFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TIdEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (QAction* paste = PasteItemOf(*menu)) {
    disconnect(paste, nullptr, this, nullptr);
    connect(paste, &QAction::triggered, this, [this] { InsertFiltered(QGuiApplication::clipboard()->text()); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TIdEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Composed characters are typed characters too.
  const QString committed = event->commitString();
  if (!committed.isEmpty() && event->preeditString().isEmpty() && event->replacementLength() == 0) {
    InsertFiltered(committed);
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

// ---------------------------------------------------------------------------
// TTileForm

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
  // The labels end where the fields begin; a font wider than the designed one
  // grows them to the left rather than clipping the text.
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int right = left + width;
  const int w = std::max(width, label->sizeHint().width());
  const int h = std::max(height, label->sizeHint().height());
  label->setGeometry(right - w, top - (h - height) / 2, w, h);
  return label;
}

QLineEdit* MakePlaceholder(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(left, top, 33, 21);
  return edit;
}

// Rounds to the nearest integer, a half going to the even neighbour, and checks that
// the result is a 32-bit integer.
int RoundToInt(long double value) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long double r = std::nearbyintl(value);
  std::fesetround(saved);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    tiling::ThrowRangeError();
  return static_cast<int>(r);
}

}  // namespace

TTileForm::TTileForm(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, QStringLiteral("TileForm"), tr("Tile"), 289, 271);

  // The tab order is set by FormCreate, once the integer edits exist.
  const OkCancelButtons buttons = AddOkCancel(*this, 222, QStringLiteral("TileOKBtn"), QStringLiteral("TileCancelBtn"));
  TileOKBtn = buttons.ok;
  TileCancelBtn = buttons.cancel;
  IdEdt = new TIdEdit(this);
  IdEdt->setObjectName(QStringLiteral("IdEdt"));
  IdEdt->setText(QStringLiteral("A"));
  IdEdt->setGeometry(96, 16, 33, 21);
  Button1 = new QPushButton(tr("Choose Co&lor"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(56, 152, 75, 25);
  Edit1 = MakePlaceholder(this, "Edit1", "1", 96, 48);
  Edit2 = MakePlaceholder(this, "Edit2", "2", 96, 80);
  Edit3 = MakePlaceholder(this, "Edit3", "1", 96, 112);

  Label4 = MakeLabel(this, tr("&Id"), 64, 20, 9, 13);
  Label1 = MakeLabel(this, tr("&Height"), 42, 50, 31, 13);
  Label2 = MakeLabel(this, tr("&Width"), 45, 81, 28, 13);
  Label3 = MakeLabel(this, tr("How &many?"), 17, 111, 56, 13);
  Label4->setBuddy(IdEdt);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(152, 8, 121, 121);
  Panel1->setVisible(false);

  prototile = new TShape(this);
  prototile->setObjectName(QStringLiteral("prototile"));
  prototile->setGeometry(152, 16, previewWidth_, previewHeight_);
  prototile->SetBrushColor(0xFFFFFF);

  ColorDialog1 = new QColorDialog(this);
  ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
  ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

  connect(Button1, &QPushButton::clicked, this, &TTileForm::Button1Click);

  FormCreate();
  IdEdt->setFocus();
}

void TTileForm::FormCreate() {
  HeightEdit = new TIntEdit(this, Edit1);
  WidthEdit = new TIntEdit(this, Edit2);
  CountEdit = new TIntEdit(this, Edit3);
  Label1->setBuddy(HeightEdit);
  Label2->setBuddy(WidthEdit);
  Label3->setBuddy(CountEdit);
  // Tab walks the fields from the top down, then OK and Cancel.
  QWidget* const order[] = {IdEdt, HeightEdit, WidthEdit, CountEdit, Button1, TileOKBtn, TileCancelBtn};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

int32_t TTileForm::TileColor() const { return prototile->BrushColor(); }

void TTileForm::SetTileColor(int32_t color) { prototile->SetBrushColor(color); }

void TTileForm::SizeChange() {
  const int64_t h = HeightEdit->Value();
  const int64_t w = WidthEdit->Value();
  const int64_t m = w >= h ? w : h;
  if (m == 0) tiling::ThrowFloatDivisionByZero();
  const long double s = static_cast<long double>(Panel1->height() - 5) / static_cast<long double>(m);
  const int height = RoundToInt(static_cast<long double>(h) * s);
  const int width = RoundToInt(static_cast<long double>(w) * s);
  previewHeight_ = height;
  previewWidth_ = width;
  // A negative side is shown as an empty preview; a huge one is cut by the dialog.
  constexpr int kShownMax = 4096;
  prototile->setGeometry(152, 16, std::clamp(width, 0, kShownMax), std::clamp(height, 0, kShownMax));
}

void TTileForm::FormActivate() {
  SizeChange();
  ColorDialog1->setCurrentColor(ColorFromValue(TileColor()));
}

void TTileForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // shown again by the window system, not opened
  try {
    FormActivate();
  } catch (const std::exception& e) {
    ReportError(TranslatedMessage(QString::fromLocal8Bit(e.what())));
  }
}

void TTileForm::Button1Click() {
  const QColor start = ColorDialog1->currentColor();
  if (ColorDialog1->exec() == QDialog::Accepted) {
    SetTileColor(ValueFromColor(ColorDialog1->selectedColor()));
  } else {
    // Browsing colours moves the dialog's current colour; a cancel keeps the old one.
    ColorDialog1->setCurrentColor(start);
  }
}

void TTileForm::ReportError(const QString& message) {
  if (errorHandler_) {
    errorHandler_(message);
    return;
  }
  // Shown once the dialog is up, not from inside its show event.
  QTimer::singleShot(
      0, this, [this, message] { QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), message); });
}

}  // namespace tilearea
