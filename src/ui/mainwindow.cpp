// SPDX-License-Identifier: MIT
// TForm1's creation, its window events (activation, closing, the held list's keys),
// the start-up steps, and the common handling of errors and of modal windows.
#include "ui/mainwindow.h"

#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <exception>
#include <string>

#include "controls/engine_text.h"
#include "controls/form_style.h"
#include "engine/fill_engine.h"
#include "files/files.h"
#include "ui/document_model.h"
#include "ui/error_text.h"
#include "ui/maxrunform.h"
#include "ui/search_controller.h"
#include "ui/window_table.h"
#include "ui/window_widgets.h"

#ifndef TILEAREA_HOME_PAGE
#define TILEAREA_HOME_PAGE ""
#endif

namespace tilearea {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(BoxTitle());
  setFont(DesignFont());
  setAcceptDrops(true);  // a tile file dropped on the window opens

  showMessage = [this](const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, BoxTitle(), shown, QMessageBox::Ok, this);
    box.exec();
  };
  runFileDialog = [this](TFileDialog& d) { return RunFileDialog(this, d); };
  askSaveChanges = [this](const QString& name) {
    QMessageBox box(QMessageBox::Warning, BoxTitle(), tr("Save changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    return answer == QMessageBox::Save      ? SaveAnswer::Save
           : answer == QMessageBox::Discard ? SaveAnswer::Discard
                                            : SaveAnswer::Cancel;
  };
  offerSaveAs = [this](const QString& text) {
    return QMessageBox::question(this, BoxTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
  };
  askDiskChange = [this](const QString& text, tiling::DiskChange change) {
    QMessageBox box(QMessageBox::Warning, BoxTitle(), text, QMessageBox::NoButton, this);
    QPushButton* overwrite =
        box.addButton(change == tiling::DiskChange::Deleted ? tr("&Save") : tr("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* saveAs = box.addButton(tr("Save &As..."), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == overwrite ? DiskAnswer::Overwrite
           : box.clickedButton() == saveAs  ? DiskAnswer::SaveAs
                                            : DiskAnswer::Cancel;
  };
  SettingsFile = DefaultSettingsFile();
  execDialog = [](QDialog& dialog) { return dialog.exec(); };
  openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  HomePage = QStringLiteral(TILEAREA_HOME_PAGE);

  // Tile files first, and every file for a tile set named otherwise.
  const QString tileFilter = tr("Tile files (*.til)") + QStringLiteral(";;") + tr("All files (*)");
  OpenDialog1.kind = TFileDialog::Open;
  OpenDialog1.Title = tr("Open Tile Set");
  OpenDialog1.Filter = tileFilter;
  SaveDialog1.kind = TFileDialog::Save;
  SaveDialog1.Title = tr("Save As");
  SaveDialog1.Filter = tileFilter;
  SaveDialog1.DefaultSuffix = QStringLiteral("til");
  ExportDialog1.kind = TFileDialog::Save;
  ExportDialog1.Title = tr("Export Pattern");
  ExportDialog1.Filter = tr("PNG image (*.png)") + QStringLiteral(";;") + tr("SVG drawing (*.svg)");

  testStatusFile_ = qEnvironmentVariable("TILEAREA_TEST_STATUS");
  document_ = new TDocumentModel(this);
  BuildControls();
  BuildMenu();
  BuildRecentMenu();
  BuildUsageAndStatus();
  BuildExclusionControls();
  table_ = std::make_unique<TWindowTileTable>(*document_, *AreaHUD, *AreaWUD);
  engine_ = tiling::MakeFastEngine(*table_);
  CreateSearch();
  FormCreate();
  FollowDocument();
  document_->MarkSaved();  // nothing to save yet
  UpdateTitle();
  // The designed client area, plus the menu bar above it and the status line under it.
  resize(kDesignClientWidth, kDesignClientHeight + MainMenu1->sizeHint().height() + StatusBar1->sizeHint().height());
}

TForm1::~TForm1() {
  // The document goes with the window's children, after the window's own part: its
  // undo stack, cleared as it goes, tells no one here.
  document_->UndoStack()->disconnect();
  document_->disconnect(this);
}

void TForm1::CreateDialogs() {
  CreateTileForm();
  MaxRunForm = new TMaxRunForm(this);
  MaxRunForm->hide();
  CreatePrintForms();
}

const tiling::TSavedfig& TForm1::Pattern() const { return engine_->Pattern(); }
int32_t TForm1::UnitSize() const { return engine_->UnitSize(); }
void TForm1::SetUnitSize(int32_t unit) { engine_->SetUnitSize(unit); }
int32_t TForm1::HeldCount() const { return document_->HeldCount(); }
QString TForm1::FileName() const { return document_->FileName(); }
tiling::TileTable& TForm1::Table() { return *table_; }
const tiling::TileTable& TForm1::Table() const { return *table_; }

int32_t TForm1::ComputeAndStoreUnitSize() {
  ExplainingLimits([this] { SetUnitSize(engine_->ComputeUnitSize()); });
  return UnitSize();
}

// ---------------------------------------------------------------------------
// Window events.

bool TForm1::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && !startupDone_ && !startupQueued_) {
    startupQueued_ = true;
    QTimer::singleShot(0, this, [this] { FormActivate(); });
  }
  // Another font or style (a style sheet set while the window is open): the controls
  // that fit their texts are laid out again, once the change has reached them.
  if ((e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) && Surface && !refitQueued_) {
    refitQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      refitQueued_ = false;
      Surface->onResize();
    });
  }
  return QMainWindow::event(e);
}

void TForm1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Without a window manager the window may never become active; the start-up
  // steps then run once the window is shown.
  if (!startupDone_ && !startupQueued_) {
    startupQueued_ = true;
    QTimer::singleShot(0, this, [this] { FormActivate(); });
  }
}

void TForm1::closeEvent(QCloseEvent* e) {
  if (!closeConfirmed_) {
    // Asked before a running search is stopped: Cancel lets it go on.
    if (!ConfirmDiscard()) {
      e->ignore();
      return;
    }
    closeConfirmed_ = true;
  }
  // A running search is asked to stop, and the window closes once it has returned.
  if (search_->StopToClose()) {
    e->ignore();
    return;
  }
  closeConfirmed_ = false;
  try {
    SaveSettings();
  } catch (const std::exception& error) {
    ShowMessage(tr("The settings could not be saved: ") + ErrorText(error));
  }
  e->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == AreaHeightEdit || watched == AreaWidthEdit) {
    // The area edits leave Undo and Redo to the window: what is typed into them is
    // the document's, undone with its other changes.
    if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      const QKeySequence key(k->keyCombination());
      if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo) || Undo1->shortcuts().contains(key) ||
          Redo1->shortcuts().contains(key))
        return true;  // not taken by the edit: the window's shortcut runs
    }
    // A tile file dragged over them is the window's, not text for the edit.
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop) {
      auto* d = static_cast<QDropEvent*>(e);
      if (!DraggedTileFile(d->mimeData()).isEmpty()) {
        if (e->type() == QEvent::Drop)
          dropEvent(d);
        else
          d->acceptProposedAction();
        return true;
      }
    }
  }
  if (watched == SaveFigList && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Delete) {
      Guard([this, k] { SaveFigListKeyDown(k->key(), k->modifiers()); });
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Guard([this] { SaveFigListKeyPress(QChar(13)); });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// The start-up steps.

void TForm1::FormActivate() {
  if (startupDone_) return;  // once per run of the program, whatever activations come
  startupDone_ = true;
  Guard([this] { StartupSteps(); });
}

void TForm1::StartupSteps() {
  MaxRunSecs = 30;
  if (MaxRunForm) {
    MaxRunForm->UpDown2->SetPosition(30);
    MaxRunForm->UpDown1->SetPosition(0);
  }
  engine_->SetPattern(tiling::TSavedfig{});
  PatternsPerPage = LayoutPatternsPerPage();
  OpenDialog1.InitialDir = StartFolder();
  SaveDialog1.InitialDir = OpenDialog1.InitialDir;
  // What the last run left, over the defaults; a first start keeps the defaults.
  LoadSettings();
  document_->MarkSaved();
  // Saves that a kill cut short are finished before any file is read.
  for (const tiling::InterruptedSave& save : tiling::CompleteInterruptedSaves())
    ShowMessage(TranslatedMessage(QString::fromLatin1(tiling::InterruptedSaveMessage(save).c_str())));
  // The header row is written even when the file fails to load. Undo goes back to
  // the tile set the window starts with, no further; what is changed during its
  // first search can be undone.
  std::exception_ptr failure;
  try {
    if (!StartupFile.isEmpty()) {
      {
        TDocumentModel::Unrecorded startup(*document_);
        ReadTileFile(StartupFile);
      }
      document_->ForgetSteps();
      const QString folder = QFileInfo(StartupFile).absolutePath();
      OpenDialog1.InitialDir = folder;
      SaveDialog1.InitialDir = folder;
      AddRecentFile(StartupFile);
      SearchOpenedFile();
    } else if (const std::string sample = StartupSampleFile(); ::access(sample.c_str(), F_OK) == 0) {
      {
        TDocumentModel::Unrecorded startup(*document_);
        ReadTileFile(sample);  // by its bytes, whatever the program's folder is named
      }
      document_->ForgetSteps();
      SearchOpenedFile();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  {
    TDocumentModel::Unrecorded startup(*document_);
    const char* headers[] = {"Id", "Height", "Width", "Count", "Color"};
    for (int c = 0; c < tiling::kTileColumns; ++c) document_->SetCell(c, 0, headers[c]);
  }
  if (failure) std::rethrow_exception(failure);
}

// ---------------------------------------------------------------------------
// Errors and modal windows.

QString TForm1::BoxTitle() { return tr("Tile an area"); }

void TForm1::ExplainingLimits(const std::function<void()>& f) { tilearea::ExplainingLimits(Table(), CutEdges, f); }

void TForm1::WhileWaiting(const std::function<void()>& f) {
  if (search_)
    search_->WhileWaiting(f);
  else
    f();
}

void TForm1::ShowMessage(const QString& text) {
  WhileWaiting([&] { showMessage(Visible(text)); });
}

bool TForm1::ExecuteFileDialog(TFileDialog& d) {
  bool chosen = false;
  WhileWaiting([&] { chosen = runFileDialog(d); });
  return chosen;
}

int TForm1::ExecDialog(QDialog& dialog) {
  int result = 0;
  WhileWaiting([&] { result = execDialog(dialog); });
  return result;
}

void TForm1::Guard(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
  } catch (...) {
    ShowMessage(tr("Unknown error"));
  }
}

void TForm1::ReportLater(const QString& text) {
  if (text == lastDeferredError_) return;  // shown already, or about to be
  lastDeferredError_ = text;
  QTimer::singleShot(0, this, [this, text] { ShowMessage(text); });
}

}  // namespace tilearea
