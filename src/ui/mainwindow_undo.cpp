// SPDX-License-Identifier: MIT
// TForm1's Undo and Redo: the Edit menu over the document's undo stack, which holds
// every change of the tile rows, the area, the parts not to be tiled, the held
// patterns and the document as a whole (Open, New). A search is no change of the
// document: what it finds is undone only as a held pattern.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QUndoStack>

#include "engine/fill_engine.h"
#include "ui/document_model.h"
#include "ui/mainwindow.h"
#include "ui/window_widgets.h"

namespace tilearea {

void TForm1::BuildEditMenu() {
  QUndoStack* stack = document_->UndoStack();
  // "Undo Add Tile", "Redo Hold #3": the command the item takes back or makes again.
  auto follow = [](QAction* a, const QString& plain, const QString& named, const QString& command) {
    QString text = command;
    a->setText(command.isEmpty() ? plain : named.arg(text.replace(QLatin1Char('&'), QStringLiteral("&&"))));
  };
  connect(stack, &QUndoStack::undoTextChanged, this,
          [this, follow](const QString& command) { follow(Undo1, tr("&Undo"), tr("&Undo %1"), command); });
  connect(stack, &QUndoStack::redoTextChanged, this,
          [this, follow](const QString& command) { follow(Redo1, tr("&Redo"), tr("&Redo %1"), command); });
  connect(stack, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
  connect(stack, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
  Undo1->setEnabled(stack->canUndo());
  Redo1->setEnabled(stack->canRedo());
  connect(document_, &TDocumentModel::replaced, this, [this] { DocumentReplaced(); });
}

void TForm1::Undo1Click() { UndoOrRedo(true); }

void TForm1::Redo1Click() { UndoOrRedo(false); }

void TForm1::UndoOrRedo(bool undo) {
  QUndoStack* stack = document_->UndoStack();
  // The held list's selection follows its rows: nothing is shown for it meanwhile.
  selfSelecting_ = true;
  try {
    if (undo)
      stack->undo();
    else
      stack->redo();
  } catch (...) {
    selfSelecting_ = false;
    throw;
  }
  selfSelecting_ = false;
}

void TForm1::DocumentReplaced() {
  if (Searching()) {
    // The running search fills the other document's area: it stops, and the empty
    // pattern comes once it has.
    clearAfterSearch_ = true;
    search_->Stop();
    return;
  }
  ClearShownPattern();
}

void TForm1::ClearShownPattern() {
  clearAfterSearch_ = false;
  engine_->SetPattern(tiling::TSavedfig{});
  ++shownSerial_;
  PatternHeld = false;
  PatternTilesTakenOut = false;
  SelectHeldRow(-1);
  Panel1->show();
  SearchStatus->clear();  // it told of a search of the tile set that went
  UpdateUsage();
  Surface->update();
}

}  // namespace tilearea
