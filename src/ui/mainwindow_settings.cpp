// SPDX-License-Identifier: MIT
// TForm1's remembered settings (the options, the page layout, the check boxes, the
// window's place, the folders and the recent files), read by the start-up steps and
// written when the window closes, and where the file dialogs start.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <limits>
#include <utility>

#include "printing/printlayout.h"
#include "ui/exportsizeform.h"
#include "ui/mainwindow.h"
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
const QString kApartSizes = QStringLiteral("apartSizes");
const QString kApartTypes = QStringLiteral("apartTypes");
const QString kAllCores = QStringLiteral("searchOnAllCores");
const QString kFallback = QStringLiteral("fallBackToExhaustive");
const QString kCutEdges = QStringLiteral("cutEdges");
const QString kMinCut = QStringLiteral("minCut");
const QString kReduce = QStringLiteral("reduceCounts");
const QString kShowIds = QStringLiteral("showIds");
const QString kShowTicks = QStringLiteral("showTicks");
const QString kShowColors = QStringLiteral("showColors");
const QString kGeometry = QStringLiteral("windowGeometry");
const QString kTileFolder = QStringLiteral("tileFileFolder");
const QString kExportFolder = QStringLiteral("exportFolder");
const QString kExportSide = QStringLiteral("exportSide");
// The index counts from 0 but the stored names count from 1: i = 0 gives recentFile1. LoadSettings
// and SaveSettings both go through here, so the numbering cannot drift apart.
QString RecentKey(int i) { return QStringLiteral("recentFile%1").arg(i + 1); }

}  // namespace

QString TForm1::DefaultSettingsFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("tilearea/tilearea.conf"));
}

// Tries the program's own folder first, then the documents folder, and falls back to the home
// folder, so a program installed in a read-only place does not start its dialogs there.
QString TForm1::StartFolder() {
  QString dir = QCoreApplication::applicationDirPath();
  if (QFileInfo(dir).isWritable()) return dir;
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Qt can name a documents folder that does not exist on disk, so the path is checked before it
  // is offered.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

// Opening and saving share one folder, which is why SaveSettings can store it from OpenDialog1
// alone. The export dialog keeps its own.
void TForm1::RememberFolder(const TFileDialog& d) {
  const QString folder = QFileInfo(d.FileName).absolutePath();
  OpenDialog1.InitialDir = folder;
  SaveDialog1.InitialDir = folder;
}

// Returns false when no geometry is stored or Qt rejects the stored bytes, so the caller can tell
// that the window was not placed. It reads the file itself and does not depend on LoadSettings
// having run.
bool TForm1::RestorePlacement() {
  const QByteArray geometry = TSettings::Read(SettingsFile).Data(kGeometry);
  return !geometry.isEmpty() && restoreGeometry(geometry);
}

// Each setting is applied only if the reader returns a value for it; otherwise the window keeps
// what it already has. The recent files are the exception: their list is always rebuilt from the
// file.
void TForm1::LoadSettings() {
  const TSettings s = TSettings::Read(SettingsFile);
  constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
  // What the run-time dialog can show: minutes within its 16-bit position.
  if (auto secs = s.Integer(kMaxRunSecs, 0, int64_t{32767} * 60 + 59)) MaxRunSecs = static_cast<int32_t>(*secs);
  const auto columns = s.Integer(kColumns, 1, kInt32Max);
  const auto rows = s.Integer(kRows, 1, kInt32Max);
  // Columns and rows count only as a pair, and their product must fit 32 bits. 65536 by 65536
  // passes both single checks but gives 4294967296 and is refused. The product of two 32-bit
  // limits still fits the 64-bit arithmetic used here.
  if (columns && rows && *columns * *rows <= kInt32Max) {
    PrintLayoutForm->SetLayout(*columns, *rows);
    PatternsPerPage = LayoutProduct(*PrintLayoutForm);
  }
  if (auto captions = s.Flag(kCaptions)) PrintLayoutForm->CaptionBox->setChecked(*captions);
  // Setting a check mark from code does not run the click handler, so SearchMethodClick is called
  // by hand. An unknown word changes no check mark, and the handler then works from the marks as
  // they stand.
  if (auto method = s.Text(kMethod)) {
    if (*method == QStringLiteral("exhaustive")) ExhaustiveSearch1->setChecked(true);
    if (*method == QStringLiteral("random")) RandomFill1->setChecked(true);
    if (*method == QStringLiteral("count")) CountTilings1->setChecked(true);
    SearchMethodClick();
  }
  if (auto avoid = s.Flag(kFourCorners)) Rules.avoidFourCorners = *avoid;
  // The limits in length units as the dialogs take them: any value from 0 up.
  if (auto joint = s.Integer(kLongestJoint, 0, std::numeric_limits<int64_t>::max())) Rules.maxJointLength = *joint;
  if (auto apart = s.Flag(kApartSizes)) Rules.apartSizes = *apart;
  if (auto apart = s.Flag(kApartTypes)) Rules.apartTypes = *apart;
  if (auto piece = s.Integer(kMinCut, 0, std::numeric_limits<int64_t>::max())) Rules.minCut = *piece;
  // Called once after all the rule fields are filled, so that what it shows includes every value
  // loaded above.
  ShowLayingRules();
  if (auto fallback = s.Flag(kFallback)) {
    Fallback1->setChecked(*fallback);
    Fallback1Click();
  }
  if (auto all = s.Flag(kAllCores)) {
    AllCores1->setChecked(*all);
    AllCores1Click();
  }
  // An unknown word leaves CutEdges as it was. The three words must stay the same as those
  // SaveSettings writes.
  if (auto cut = s.Text(kCutEdges)) {
    if (*cut == QStringLiteral("end")) CutEdges = tiling::TCutMode::End;
    if (*cut == QStringLiteral("centre")) CutEdges = tiling::TCutMode::Centre;
    if (*cut == QStringLiteral("off")) CutEdges = tiling::TCutMode::None;
    ShowCutEdges();
  }
  const std::pair<QCheckBox*, QString> boxes[] = {
      {ReduceBox, kReduce}, {SizeBox, kShowIds}, {TickBox, kShowTicks}, {ColorBox, kShowColors}};
  for (const auto& [box, key] : boxes)
    if (auto on = s.Flag(key)) box->setChecked(*on);
  // A folder that has been deleted or is not reachable now is passed over, and both dialogs keep
  // the folder they had.
  if (auto folder = s.Text(kTileFolder); folder && !folder->isEmpty() && QFileInfo(*folder).isDir()) {
    OpenDialog1.InitialDir = *folder;
    SaveDialog1.InitialDir = *folder;
  }
  if (auto folder = s.Text(kExportFolder); folder && !folder->isEmpty() && QFileInfo(*folder).isDir())
    ExportDialog1.InitialDir = *folder;
  // The bounds are the export size dialog's own, so a hand-edited file cannot bring in a side
  // outside them.
  if (auto side = s.Integer(kExportSide, TExportSizeForm::kMinSide, TExportSizeForm::kMaxSide))
    ExportSide = static_cast<int32_t>(*side);
  // Empty, absent and repeated entries are skipped and the rest close up in order: A, A, B under
  // the first three keys gives the list A, B.
  RecentFiles.clear();
  for (int i = 0; i < kMaxRecentFiles; ++i)
    if (auto path = s.Text(RecentKey(i)); path && !path->isEmpty() && !RecentFiles.contains(*path))
      RecentFiles.append(*path);
  UpdateRecentMenu();
}

// Starts from an empty TSettings, not from what the file holds, so a setting missing here is not
// carried over by this method. Keys and words must match what LoadSettings reads.
void TForm1::SaveSettings() {
  TSettings s;
  s.SetInteger(kMaxRunSecs, MaxRunSecs);
  // Both numbers are stored because the patterns per page alone would not bring the layout back: 2
  // by 3 and 3 by 2 both make 6.
  s.SetInteger(kColumns, PrintLayoutForm->LastGoodColumns());
  s.SetInteger(kRows, PrintLayoutForm->LastGoodRows());
  s.SetFlag(kCaptions, PrintLayoutForm->CaptionBox->isChecked());
  // Any method other than Exhaustive and Count is written as random, so a new method needs its own
  // word here and in LoadSettings.
  s.SetText(kMethod, SearchMethod == tiling::SearchMethod::Exhaustive ? QStringLiteral("exhaustive")
                     : SearchMethod == tiling::SearchMethod::Count    ? QStringLiteral("count")
                                                                      : QStringLiteral("random"));
  s.SetFlag(kFourCorners, Rules.avoidFourCorners);
  s.SetInteger(kLongestJoint, Rules.maxJointLength);
  s.SetFlag(kApartSizes, Rules.apartSizes);
  s.SetFlag(kApartTypes, Rules.apartTypes);
  s.SetInteger(kMinCut, Rules.minCut);
  s.SetFlag(kAllCores, SearchOnAllCores);
  s.SetFlag(kFallback, FallBackToExhaustive);
  s.SetText(kCutEdges, CutEdges == tiling::TCutMode::End      ? QStringLiteral("end")
                       : CutEdges == tiling::TCutMode::Centre ? QStringLiteral("centre")
                                                              : QStringLiteral("off"));
  s.SetFlag(kReduce, ReduceBox->isChecked());
  s.SetFlag(kShowIds, SizeBox->isChecked());
  s.SetFlag(kShowTicks, TickBox->isChecked());
  s.SetFlag(kShowColors, ColorBox->isChecked());
  s.SetData(kGeometry, saveGeometry());
  // Without a folder the key is left out, and the next LoadSettings then leaves the dialogs' start
  // folder alone.
  if (!OpenDialog1.InitialDir.isEmpty()) s.SetText(kTileFolder, OpenDialog1.InitialDir);
  if (!ExportDialog1.InitialDir.isEmpty()) s.SetText(kExportFolder, ExportDialog1.InitialDir);
  s.SetInteger(kExportSide, ExportSide);
  for (int i = 0; i < RecentFiles.size(); ++i) s.SetText(RecentKey(i), RecentFiles[i]);
  s.Write(SettingsFile);
}

}  // namespace tilearea
