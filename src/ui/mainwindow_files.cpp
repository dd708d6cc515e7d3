// SPDX-License-Identifier: MIT
// TForm1's file commands: New, Open, Save and Save As over the document, the
// question before unsaved changes are thrown away, Save that asks before writing
// over a file changed or deleted on disk and offers Save As when its file cannot be
// written, the recent files, the title that names the file, and a tile file dropped
// on the window.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <string>
#include <utility>
#include <vector>

#include "controls/engine_text.h"
#include "drawing/savefile.h"
#include "ui/document_model.h"
#include "ui/error_text.h"
#include "ui/mainwindow.h"
#include "ui/search_controller.h"

namespace tilearea {

namespace {
// The same file, however it was named.
QString Canonical(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
}  // namespace

// ---------------------------------------------------------------------------
// Open, Save, Save As.

void TForm1::Loadtiles(const QString& path) {
  ReadTileFile(path);
  SearchOpenedFile();
}

void TForm1::ReadTileFile(const QString& path) { ReadTileFile(QFile::encodeName(path).toStdString()); }

void TForm1::ReadTileFile(const std::string& path) {
  // The whole file is read and parsed before anything changes: a file that can't be
  // opened, fails part-way or holds a bad "TABLESIZE" field leaves the table, the
  // area, the held patterns and the file name as they were, so a later Save can't
  // write another table over the file that failed to load. A file without a single
  // record (a text file, a picture, an empty file) and anything but a regular file
  // are refused the same way. Open replaces all but the area (where the file gives
  // none) and the numbering of held patterns, which goes on after the highest label
  // read, or where it was.
  selfSelecting_ = true;  // the held list's selection goes with its rows
  std::vector<std::string> notes;
  try {
    notes = document_->Open(path);
  } catch (...) {
    selfSelecting_ = false;
    throw;
  }
  selfSelecting_ = false;
  // Nothing of the pattern shown before belongs to the file's tiles.
  ShowOpenedFile();
  for (const std::string& note : notes) ShowMessage(TranslatedMessage(QString::fromLatin1(note.c_str())));
}

void TForm1::WriteTileFile() {
  // The old file is replaced only once the new content has been written in full.
  document_->Save();
}

void TForm1::OpenTileSet1Click() {
  if (!ConfirmDiscard()) return;
  if (!ExecuteFileDialog(OpenDialog1)) return;
  RememberFolder(OpenDialog1);
  ReadTileFile(OpenDialog1.FileName);
  AddRecentFile(OpenDialog1.FileName);  // opened, whatever its first search meets
  SearchOpenedFile();
}

void TForm1::Save1Click() {
  if (FileName().isEmpty()) return;
  SaveOrOfferSaveAs();
}

void TForm1::SaveAs1Click() { SaveAsChosen(); }

void TForm1::New1Click() {
  if (!ConfirmDiscard()) return;
  document_->New();
  // Nothing found for the tile set that went stays: a running search stops.
  DocumentReplaced();
}

bool TForm1::SaveAsChosen() {
  if (!ExecuteFileDialog(SaveDialog1)) return false;
  QString name = SaveDialog1.FileName;
  // A name typed without an extension is a tile file all the same (as the file
  // dialog has it: a folder keeps its name).
  const QFileInfo chosen(name);
  if (chosen.suffix().isEmpty() && !chosen.isDir()) name += QStringLiteral(".til");
  RememberFolder(SaveDialog1);
  document_->SaveAs(name);
  AddRecentFile(name);
  Confirm(tr("Saved %1").arg(QFileInfo(name).fileName()));
  return true;
}

// ---------------------------------------------------------------------------
// What changed since the last Open or Save.

std::string TForm1::FileContent() const { return document_->Document().Content(); }

bool TForm1::Modified() const { return document_->Modified(); }

QString TForm1::DocumentName() const {
  const QString name = FileName();
  return name.isEmpty() ? tr("Untitled") : QFileInfo(name).fileName();
}

bool TForm1::ConfirmDiscard() {
  if (asking_) return false;  // a second request while the question is up
  if (!Modified()) return true;
  SaveAnswer answer = SaveAnswer::Cancel;
  asking_ = true;
  // A running search waits under the question, its clock standing still.
  WhileWaiting([&] { answer = askSaveChanges(DocumentName()); });
  asking_ = false;
  if (answer == SaveAnswer::Discard) return true;
  if (answer == SaveAnswer::Cancel) return false;
  try {
    return SaveOrOfferSaveAs();
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
    return false;
  }
}

bool TForm1::SaveOrOfferSaveAs() {
  if (!FileName().isEmpty()) {
    // The file as the last Open or Save left it, or changed by someone else since.
    if (const tiling::DiskChange change = document_->ChangedOnDisk(); change != tiling::DiskChange::None) {
      const QString name = QString::fromLatin1(ShownPath(FileName()).c_str());
      const QString text = change == tiling::DiskChange::Deleted
                               ? tr("'%1' has been deleted since it was last opened or saved here.\n"
                                    "Save it again?")
                                     .arg(name)
                               : tr("'%1' has been changed by another program since it was last opened "
                                    "or saved here.\nOverwrite it with the tile set shown?")
                                     .arg(name);
      DiskAnswer answer = DiskAnswer::Cancel;
      WhileWaiting([&] { answer = askDiskChange(text, change); });
      if (answer == DiskAnswer::Cancel) return false;
      if (answer == DiskAnswer::SaveAs) return SaveAsChosen();
    }
    try {
      WriteTileFile();
      Confirm(tr("Saved %1").arg(QFileInfo(FileName()).fileName()));
      // A name the text cannot hold would not open again from the list.
      if (document_->FileNameBytes() == QFile::encodeName(FileName()).toStdString()) AddRecentFile(FileName());
      return true;
    } catch (const std::exception& e) {
      // The reason, naming the file, and the way out.
      const QString text = ErrorText(e) + tr("\nSave it under another name?");
      bool another = false;
      WhileWaiting([&] { another = offerSaveAs(text); });
      if (!another) return false;
    }
  }
  return SaveAsChosen();
}

// ---------------------------------------------------------------------------
// The title.

void TForm1::UpdateTitle() {
  const bool unsaved = !document_->AtSavedState();
  if (FileName().isEmpty() && !unsaved) {
    setWindowTitle(BoxTitle());
    return;
  }
  const QString name = FileName().isEmpty() ? tr("Untitled") : QFileInfo(FileName()).fileName();
  setWindowTitle((unsaved ? tr("%1* \u2014 %2") : tr("%1 \u2014 %2")).arg(name, BoxTitle()));
}

// ---------------------------------------------------------------------------
// A tile file dropped on the window.

QString TForm1::DraggedTileFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  const QString path = urls.front().toLocalFile();
  return QFileInfo(path).suffix().compare(QStringLiteral("til"), Qt::CaseInsensitive) == 0 ? path : QString();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedTileFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (!DraggedTileFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DraggedTileFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop has ended: the question and the search wait for the user,
  // and the program the file came from waits for the drop meanwhile.
  QTimer::singleShot(0, this, [this, path] { Guard([this, path] { OpenDroppedFile(path); }); });
}

void TForm1::OpenDroppedFile(const QString& path) {
  if (!ConfirmDiscard()) return;
  ReadTileFile(path);
  const QString folder = QFileInfo(path).absolutePath();
  OpenDialog1.InitialDir = folder;
  SaveDialog1.InitialDir = folder;
  AddRecentFile(path);  // opened, whatever its first search meets
  SearchOpenedFile();
}

// ---------------------------------------------------------------------------
// Recent files.

void TForm1::AddRecentFile(const QString& path) {
  const QString file = Canonical(path);
  RecentFiles.removeIf([&](const QString& p) { return Canonical(p) == file; });
  RecentFiles.prepend(file);
  while (RecentFiles.size() > kMaxRecentFiles) RecentFiles.removeLast();
  UpdateRecentMenu();
}

void TForm1::BuildRecentMenu() {
  RecentFiles1 = new QMenu(tr("Open &Recent"), this);
  RecentFiles1->setObjectName(QStringLiteral("RecentFiles1"));
  File1->insertMenu(Save1, RecentFiles1);
  // Whether a file is still there is looked at each time the menu opens.
  connect(RecentFiles1, &QMenu::aboutToShow, this, [this] { UpdateRecentMenu(); });
  UpdateRecentMenu();
}

void TForm1::UpdateRecentMenu() {
  if (!RecentFiles1) return;
  RecentFiles1->clear();
  for (int i = 0; i < RecentFiles.size(); ++i) {
    const QString path = RecentFiles[i];
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* a = RecentFiles1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
    a->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    a->setToolTip(QDir::toNativeSeparators(path));
    a->setStatusTip(QDir::toNativeSeparators(path));
    a->setEnabled(QFileInfo::exists(path));
    connect(a, &QAction::triggered, this, [this, path] { Guard([this, path] { OpenRecentFile(path); }); });
  }
  RecentFiles1->setEnabled(!RecentFiles.isEmpty());
}

void TForm1::OpenRecentFile(const QString& path) {
  if (!ConfirmDiscard()) return;
  try {
    ReadTileFile(path);
  } catch (const std::exception& e) {
    // A file that cannot be opened any more leaves the list.
    const QString file = Canonical(path);
    RecentFiles.removeIf([&](const QString& p) { return Canonical(p) == file; });
    UpdateRecentMenu();
    ShowMessage(ErrorText(e) + tr("\nIt has been removed from the recent files."));
    return;
  }
  // Opened: a failure of its first search is the search's, not the file's.
  AddRecentFile(path);
  SearchOpenedFile();
}

}  // namespace tilearea
