// Keeping the user's work: the question before anything unsaved is thrown away, Save
// that offers Save As when its file cannot be written, the recent files, the
// remembered settings and where the file dialogs start.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "drawing/savefile.h"
#include "printing/printlayout.h"
#include "ui/mainwindow.h"
#include "ui/maxrunform.h"
#include "ui/settings.h"

namespace tilearea {

namespace {

// The settings' keys.
const QString kMaxRunSecs = QStringLiteral("maxRunSeconds");
const QString kColumns = QStringLiteral("pageColumns");
const QString kRows = QStringLiteral("pageRows");
const QString kCaptions = QStringLiteral("pageCaptions");
const QString kMethod = QStringLiteral("searchMethod");
const QString kFourCorners = QStringLiteral("avoidFourCorners");
const QString kLongestJoint = QStringLiteral("longestJoint");
const QString kAllCores = QStringLiteral("searchOnAllCores");
const QString kReduce = QStringLiteral("reduceCounts");
const QString kShowIds = QStringLiteral("showIds");
const QString kShowTicks = QStringLiteral("showTicks");
const QString kShowColors = QStringLiteral("showColors");
const QString kGeometry = QStringLiteral("windowGeometry");
const QString kTileFolder = QStringLiteral("tileFileFolder");
const QString kExportFolder = QStringLiteral("exportFolder");
// Keys count from one while the list counts from zero: RecentKey(0) is "recentFile1". LoadSettings
// and SaveSettings both go through here, so the two agree on the numbering.
QString RecentKey(int i) { return QStringLiteral("recentFile%1").arg(i + 1); }

// The same file, however it was named.
QString Canonical(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

// ---------------------------------------------------------------------------
// What changed since the last Open or Save.

tiling::TileSetDocument TForm1::Document() const {
  // The copy brings along what saved_ holds besides the tile set. Its table, exclusions and held
  // patterns were emptied by KeepSaved, so all three have to be filled in from the window below.
  tiling::TileSetDocument document = saved_;
  std::vector<tiling::PlainTileTable::Row> rows;
  rows.reserve(static_cast<size_t>(std::max(Tilegrid->RowCount(), 1)));  // and room for the header row
  // Row 0 of the grid is its header, so a grid of 4 rows gives 3 table rows and an empty tile set
  // gives none.
  for (int r = 1; r < Tilegrid->RowCount(); ++r) {
    tiling::PlainTileTable::Row& row = rows.emplace_back();
    for (int col = 0; col < tiling::kTileColumns; ++col) row[static_cast<size_t>(col)] = Tilegrid->Cell(col, r);
  }
  document.table.ReplaceRows(std::move(rows));
  // The edits' texts, which read as the values the engine sees.
  document.table.SetAreaWidthText(AreaWidthEdit->text().toStdString());
  document.table.SetAreaHeightText(AreaHeightEdit->text().toStdString());
  document.exclusions = Exclusions();
  document.held = HeldPatterns->Records();
  document.heldCount = HeldCount;
  document.fileName = FileNameBytes();
  return document;
}

// A file name on disk is bytes, and decoding it to a QString can lose some of them. The bytes kept
// are used as long as they still decode to FileName; once FileName has become another name they no
// longer match, and the name is encoded afresh.
std::string TForm1::FileNameBytes() const {
  if (!fileNameBytes_.empty() && QFile::decodeName(fileNameBytes_.c_str()) == FileName) return fileNameBytes_;
  return QFile::encodeName(FileName).toStdString();
}

// Takes the document by value so that it can be stripped and moved into saved_. From then on
// saved_ alone is not a whole document: Document() has to put the window's tile set back before
// its content can be used.
void TForm1::KeepSaved(tiling::TileSetDocument document) {
  // What the document held of the tile set is the window's own; it keeps no copy.
  document.table = tiling::PlainTileTable();
  document.exclusions = {};
  document.held = {};
  saved_ = std::move(document);
}

void TForm1::MarkSaved() {
  tiling::TileSetDocument document = Document();
  document.MarkSaved();
  KeepSaved(std::move(document));
}

std::string TForm1::FileContent() const { return Document().Content(); }

// Gathers the whole document from the window on every call, so no edit has to set a flag, at a
// cost that grows with the number of rows.
bool TForm1::Modified() const { return Document().Modified(); }

QString TForm1::DocumentName() const {
  return FileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(FileName).fileName();
}

// True means the caller may go on and replace the tile set: nothing was unsaved, the user chose to
// discard it, or the save went through. Cancelling, or a save that fails or is called off, gives
// false, and the caller must then leave everything as it is.
bool TForm1::ConfirmDiscard() {
  if (asking_) return false;  // a second request while the question is up
  if (!Modified()) return true;
  // Cancel stands until the question gives another answer, so the default keeps the work.
  SaveAnswer answer = SaveAnswer::Cancel;
  asking_ = true;
  // A running search waits under the question, its clock standing still.
  WhileWaiting([&] { answer = askSaveChanges(DocumentName()); });
  asking_ = false;
  if (answer == SaveAnswer::Discard) return true;
  if (answer == SaveAnswer::Cancel) return false;
  // A failed write of the named file is handled inside SaveOrOfferSaveAs. What still arrives here,
  // such as an error from SaveAsChosen, counts as not saved, so the work is not thrown away.
  try {
    return SaveOrOfferSaveAs();
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
    return false;
  }
}

// With a file name, the disk is compared first, then the file is written, and Save As follows only
// if the user wants it. Without a name it goes straight to Save As. False means that the tile set
// was not saved.
bool TForm1::SaveOrOfferSaveAs() {
  if (!FileName.isEmpty()) {
    // The file as the last Open or Save left it, or changed by someone else since.
    tiling::TileSetDocument last = saved_;
    // The check is made under the window's present name, on a copy, so that saved_ stays as it was
    // whatever the user answers.
    last.fileName = FileNameBytes();
    if (const tiling::DiskChange change = last.ChangedOnDisk(); change != tiling::DiskChange::None) {
      const QString name = QString::fromLatin1(ShownPath(FileName).c_str());
      const QString text = change == tiling::DiskChange::Deleted
                               ? QStringLiteral(
                                     "'%1' has been deleted since it was last opened or saved here.\n"
                                     "Save it again?")
                                     .arg(name)
                               : QStringLiteral(
                                     "'%1' has been changed by another program since it was last opened "
                                     "or saved here.\nOverwrite it with the tile set shown?")
                                     .arg(name);
      DiskAnswer answer = DiskAnswer::Cancel;
      WhileWaiting([&] { answer = askDiskChange(text, change); });
      if (answer == DiskAnswer::Cancel) return false;
      // Chosen before WriteTileFile has run, so the changed file on disk has not been overwritten
      // at this point.
      if (answer == DiskAnswer::SaveAs) return SaveAsChosen();
    }
    try {
      WriteTileFile();
      // A name the text cannot hold would not open again from the list.
      if (FileNameBytes() == QFile::encodeName(FileName).toStdString()) AddRecentFile(FileName);
      return true;
    } catch (const std::exception& e) {
      // The reason, naming the file, and the way out.
      const QString text = ErrorText(e) + QStringLiteral("\nSave it under another name?");
      bool another = false;
      WhileWaiting([&] { another = offerSaveAs(text); });
      if (!another) return false;
    }
  }
  // Reached when there is no file name yet, or when the write failed and the user agreed to
  // another name.
  return SaveAsChosen();
}

// ---------------------------------------------------------------------------
// Recent files.

void TForm1::AddRecentFile(const QString& path) {
  const QString file = Canonical(path);
  // Taken out before it is put in front, so a file already listed moves up instead of appearing
  // twice: adding C to A, B, C gives C, A, B.
  RecentFiles.removeIf([&](const QString& p) { return Canonical(p) == file; });
  RecentFiles.prepend(file);
  while (RecentFiles.size() > kMaxRecentFiles) RecentFiles.removeLast();
  UpdateRecentMenu();
}

// File1 and Save1 must exist already, since the submenu is inserted just before Save1.
void TForm1::BuildRecentMenu() {
  RecentFiles1 = new QMenu(QStringLiteral("Open Recent"), this);
  RecentFiles1->setObjectName(QStringLiteral("RecentFiles1"));
  File1->insertMenu(Save1, RecentFiles1);
  // Whether a file is still there is looked at each time the menu opens.
  connect(RecentFiles1, &QMenu::aboutToShow, this, [this] { UpdateRecentMenu(); });
  // Filled once at the start as well, because this also enables or disables the submenu: one left
  // disabled could not be opened, and so aboutToShow would never come to enable it.
  UpdateRecentMenu();
}

void TForm1::UpdateRecentMenu() {
  // The list can change before the menu is built; BuildRecentMenu then fills the menu from it.
  if (!RecentFiles1) return;
  RecentFiles1->clear();
  for (int i = 0; i < RecentFiles.size(); ++i) {
    const QString path = RecentFiles[i];
    QString name = QFileInfo(path).fileName();
    // A single ampersand would be taken as a mnemonic mark: "R&D.til" has to be passed as
    // "R&&D.til" to show as it is named.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The number goes in first and the name last, so a name that itself contains "%1" is not
    // filled in. The ampersand before the number makes the digit the entry's key.
    QAction* a = RecentFiles1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
    a->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    a->setToolTip(QDir::toNativeSeparators(path));
    a->setStatusTip(QDir::toNativeSeparators(path));
    // A missing file is greyed but stays listed, so it can be chosen again once it is back.
    a->setEnabled(QFileInfo::exists(path));
    // The path is captured by value, since opening the file reorders RecentFiles and rebuilds this
    // menu while the handler runs.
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
    // Both sides are made canonical because entries read from the settings are kept as they were
    // written there.
    RecentFiles.removeIf([&](const QString& p) { return Canonical(p) == file; });
    UpdateRecentMenu();
    ShowMessage(ErrorText(e) + QStringLiteral("\nIt has been removed from the recent files."));
    return;
  }
  // Opened: a failure of its first search is the search's, not the file's.
  AddRecentFile(path);
  RunSearchCommand();
}

// ---------------------------------------------------------------------------
// Settings.

QString TForm1::DefaultSettingsFile() {
  // The generic location is shared by all programs, so the path adds its own folder; on Linux this
  // is usually ~/.config/tilearea/tilearea.conf.
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("tilearea/tilearea.conf"));
}

// Tries the program's own folder if it can be written to, then the documents folder if it exists,
// and falls back to the home folder.
QString TForm1::StartFolder() {
  QString dir = QCoreApplication::applicationDirPath();
  if (QFileInfo(dir).isWritable()) return dir;
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

// Open and Save share one folder; the export dialog keeps its own.
void TForm1::RememberFolder(const TFileDialog& d) {
  const QString folder = QFileInfo(d.FileName).absolutePath();
  OpenDialog1.InitialDir = folder;
  SaveDialog1.InitialDir = folder;
}

// False when no geometry is stored or Qt does not accept it, so the caller can tell that the
// window was not placed.
bool TForm1::RestorePlacement() {
  const QByteArray geometry = TSettings::Read(SettingsFile).Data(kGeometry);
  return !geometry.isEmpty() && restoreGeometry(geometry);
}

// Each setting stands by itself: one that yields no value leaves the control or field as it was.
// The controls and PrintLayoutForm must exist before this is called.
void TForm1::LoadSettings() {
  const TSettings s = TSettings::Read(SettingsFile);
  constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
  // What the run-time dialog can show: minutes within its 16-bit position.
  if (auto secs = s.Integer(kMaxRunSecs, 0, int64_t{32767} * 60 + 59)) MaxRunSecs = static_cast<int32_t>(*secs);
  const auto columns = s.Integer(kColumns, 1, kInt32Max);
  const auto rows = s.Integer(kRows, 1, kInt32Max);
  // Each number may be in range and the product still too large: 50000 by 50000 is 2500000000,
  // above the limit of 2147483647. Both are then ignored together, and the present layout stays.
  if (columns && rows && *columns * *rows <= kInt32Max) {
    PrintLayoutForm->SetLayout(*columns, *rows);
    PatternsPerPage = LayoutProduct(*PrintLayoutForm);
  }
  if (auto captions = s.Flag(kCaptions)) PrintLayoutForm->CaptionBox->setChecked(*captions);
  if (auto method = s.Text(kMethod)) {
    if (*method == QStringLiteral("exhaustive")) ExhaustiveSearch1->setChecked(true);
    if (*method == QStringLiteral("random")) RandomFill1->setChecked(true);
    // Checking an action from code does not emit triggered, so the handler is called here. It also
    // runs when the stored word is neither of the two, with the checked method unchanged.
    SearchMethodClick();
  }
  if (auto avoid = s.Flag(kFourCorners)) Rules.avoidFourCorners = *avoid;
  if (auto joint = s.Integer(kLongestJoint, 0, kInt32Max)) Rules.maxJointLength = *joint;
  ShowLayingRules();
  if (auto all = s.Flag(kAllCores)) {
    AllCores1->setChecked(*all);
    AllCores1Click();
  }
  const std::pair<QCheckBox*, QString> boxes[] = {
      {ReduceBox, kReduce}, {SizeBox, kShowIds}, {TickBox, kShowTicks}, {ColorBox, kShowColors}};
  for (const auto& [box, key] : boxes)
    if (auto on = s.Flag(key)) box->setChecked(*on);
  // A folder that has since been removed is passed over, and the dialogs keep the one they have.
  if (auto folder = s.Text(kTileFolder); folder && !folder->isEmpty() && QFileInfo(*folder).isDir()) {
    OpenDialog1.InitialDir = *folder;
    SaveDialog1.InitialDir = *folder;
  }
  if (auto folder = s.Text(kExportFolder); folder && !folder->isEmpty() && QFileInfo(*folder).isDir())
    ExportDialog1.InitialDir = *folder;
  RecentFiles.clear();
  // Gaps and exact repeats are skipped: with only recentFile1 and recentFile3 stored, the list has
  // two entries. The loop's bound also keeps it within kMaxRecentFiles.
  for (int i = 0; i < kMaxRecentFiles; ++i)
    if (auto path = s.Text(RecentKey(i)); path && !path->isEmpty() && !RecentFiles.contains(*path))
      RecentFiles.append(*path);
  UpdateRecentMenu();
}

// Starts from empty settings rather than from those in the file, so a recent list that has become
// shorter sets no keys for the places it no longer fills.
void TForm1::SaveSettings() {
  TSettings s;
  s.SetInteger(kMaxRunSecs, MaxRunSecs);
  s.SetInteger(kColumns, PrintLayoutForm->LastGoodColumns());
  s.SetInteger(kRows, PrintLayoutForm->LastGoodRows());
  s.SetFlag(kCaptions, PrintLayoutForm->CaptionBox->isChecked());
  // These words must stay the ones LoadSettings compares with. Any method other than Exhaustive is
  // stored as "random".
  s.SetText(kMethod,
            SearchMethod == tiling::SearchMethod::Exhaustive ? QStringLiteral("exhaustive") : QStringLiteral("random"));
  s.SetFlag(kFourCorners, Rules.avoidFourCorners);
  s.SetInteger(kLongestJoint, Rules.maxJointLength);
  s.SetFlag(kAllCores, SearchOnAllCores);
  s.SetFlag(kReduce, ReduceBox->isChecked());
  s.SetFlag(kShowIds, SizeBox->isChecked());
  s.SetFlag(kShowTicks, TickBox->isChecked());
  s.SetFlag(kShowColors, ColorBox->isChecked());
  s.SetData(kGeometry, saveGeometry());
  if (!OpenDialog1.InitialDir.isEmpty()) s.SetText(kTileFolder, OpenDialog1.InitialDir);
  if (!ExportDialog1.InitialDir.isEmpty()) s.SetText(kExportFolder, ExportDialog1.InitialDir);
  for (int i = 0; i < RecentFiles.size(); ++i) s.SetText(RecentKey(i), RecentFiles[i]);
  s.Write(SettingsFile);
}

}  // namespace tilearea
