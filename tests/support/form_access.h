// SPDX-License-Identifier: MIT
// What the tests reach inside the main window beyond its designed names: its seams
// (the message box, the file dialog, the modal dialogs, the browser, the questions
// about unsaved changes and about a file changed on disk), the controls beyond the design (the usage grid, the status
// line, the parts not to be tiled, the menu items of the options), the document, the
// engine and the search's host, and the helpers the tests call directly.
//
// TForm1Access is the window's friend: `TForm1Access in(form);` and then
// `in.UsageGrid`, `in.showMessage = ...`, `in.Engine()`. The members are references
// into the window, so writing one writes the window's.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QShortcut>
#include <QStatusBar>

#include "drawing/pattern_paint.h"
#include "engine/fill_engine.h"
#include "ui/document_model.h"
#include "ui/excludeform.h"
#include "ui/exclusiongrid.h"
#include "ui/exportsizeform.h"
#include "ui/helpform.h"
#include "ui/jointform.h"
#include "ui/mainwindow.h"
#include "ui/pattern_display.h"
#include "ui/usagegrid.h"
#include "ui/window_widgets.h"

namespace tilearea {

// Binds one reference to each window member the tests need, and forwards the remaining calls to
// the window or to its document, so it holds no state of its own to fall out of step. A test
// writes through a reference to replace a seam or change a setting, then calls a forwarding method
// or works a control, and the window runs with the new value. Copies reach the same window. The
// window must outlive this object, since nothing here keeps it alive or notices its end.
struct TForm1Access {
  using SaveAnswer = TForm1::SaveAnswer;
  using DiskAnswer = TForm1::DiskAnswer;
  // A constant copied at compile time, so unlike the reference members it needs no window, and
  // neither do the static functions below.
  static constexpr int kMaxRecentFiles = TForm1::kMaxRecentFiles;
  static const QString& NothingHeldMessage() { return TForm1::kNothingHeldMessage; }
  static QString StartFolder() { return TForm1::StartFolder(); }
  static QString GuideFile() { return TForm1::GuideFile(); }
  static QString AboutText() { return TForm1::AboutText(); }

  // Each reference needs an entry here as well as its declaration below, in the same order; one
  // left out doesn't compile. Binding reads no pointer's value, so this may run before the window
  // has filled its pointers: TestWindow builds it ahead of CreateDialogs().
  explicit TForm1Access(TForm1& window)
      : form(window),
        showMessage(window.showMessage),
        runFileDialog(window.runFileDialog),
        execDialog(window.execDialog),
        openUrl(window.openUrl),
        askSaveChanges(window.askSaveChanges),
        offerSaveAs(window.offerSaveAs),
        askDiskChange(window.askDiskChange),
        SettingsFile(window.SettingsFile),
        HomePage(window.HomePage),
        Surface(window.Surface),
        Drawing(window.Drawing),
        UsageGrid(window.UsageGrid),
        StatusBar1(window.StatusBar1),
        SearchStatus(window.SearchStatus),
        ExportPattern1(window.ExportPattern1),
        ExportDialog1(window.ExportDialog1),
        HelpForm(window.HelpForm),
        RecentFiles1(window.RecentFiles1),
        RecentFiles(window.RecentFiles),
        RandomFill1(window.RandomFill1),
        ExhaustiveSearch1(window.ExhaustiveSearch1),
        CountTilings1(window.CountTilings1),
        AvoidFourCorners1(window.AvoidFourCorners1),
        LongestJoint1(window.LongestJoint1),
        ApartSizes1(window.ApartSizes1),
        ApartTypes1(window.ApartTypes1),
        AllCores1(window.AllCores1),
        Fallback1(window.Fallback1),
        CutEdgesMenu(window.CutEdgesMenu),
        CutAtEnd1(window.CutAtEnd1),
        CutCentred1(window.CutCentred1),
        MinCut1(window.MinCut1),
        JointForm(window.JointForm),
        MinCutForm(window.MinCutForm),
        SearchMethod(window.SearchMethod),
        Rules(window.Rules),
        SearchOnAllCores(window.SearchOnAllCores),
        FallBackToExhaustive(window.FallBackToExhaustive),
        CutEdges(window.CutEdges),
        GroupBox3(window.GroupBox3),
        ExcludeGrid(window.ExcludeGrid),
        ExcludeAddBtn(window.ExcludeAddBtn),
        ExcludeRemoveBtn(window.ExcludeRemoveBtn),
        ExcludeChangeBtn(window.ExcludeChangeBtn),
        ExcludeForm(window.ExcludeForm),
        New1(window.New1),
        EditMenu1(window.EditMenu1),
        Undo1(window.Undo1),
        Redo1(window.Redo1),
        PatternTilesTakenOut(window.PatternTilesTakenOut),
        showAbout(window.showAbout),
        Help1(window.Help1),
        UserGuide1(window.UserGuide1),
        About1(window.About1),
        MenuKey(window.MenuKey),
        StopKey(window.StopKey),
        ExportSize1(window.ExportSize1),
        ExportSizeForm(window.ExportSizeForm),
        ExportSide(window.ExportSide) {}

  // The forwarding methods are const yet can change the window, because constness of this object
  // doesn't extend through a reference.
  TForm1& form;

  // ---- Seams ----
  std::function<void(const QString&)>& showMessage;
  std::function<bool(TFileDialog&)>& runFileDialog;
  std::function<int(QDialog&)>& execDialog;
  std::function<bool(const QUrl&)>& openUrl;
  // Assigning here overwrites the window's own function, so a test that wants it back must copy it
  // first, as TestWindow does with ownAskSaveChanges.
  std::function<SaveAnswer(const QString&)>& askSaveChanges;
  std::function<bool(const QString&)>& offerSaveAs;
  // The second argument carries the kind of change separately from the text, so a replacement can
  // decide by it without parsing the wording.
  std::function<DiskAnswer(const QString&, tiling::DiskChange)>& askDiskChange;
  QString& SettingsFile;
  QString& HomePage;

  // ---- Controls and settings beyond the design ----
  TFormSurface*& Surface;
  // A reference to the pointer, not a copy of it: if the window sets or replaces the object later,
  // the new one is seen here, and assigning here redirects the window's own pointer.
  TPatternDisplay*& Drawing;
  TUsageGrid*& UsageGrid;
  QStatusBar*& StatusBar1;
  QLabel*& SearchStatus;
  QAction*& ExportPattern1;
  // Refers to the dialog object itself, where most neighbours refer to a pointer, so use a dot and
  // expect no null.
  TFileDialog& ExportDialog1;
  THelpForm*& HelpForm;
  QMenu*& RecentFiles1;
  QStringList& RecentFiles;
  QAction*& RandomFill1;
  QAction*& ExhaustiveSearch1;
  QAction*& CountTilings1;
  QAction*& AvoidFourCorners1;
  QAction*& LongestJoint1;
  QAction*& ApartSizes1;
  QAction*& ApartTypes1;
  QAction*& AllCores1;
  QAction*& Fallback1;
  QMenu*& CutEdgesMenu;
  QAction*& CutAtEnd1;
  QAction*& CutCentred1;
  QAction*& MinCut1;
  TJointForm*& JointForm;
  TMinCutForm*& MinCutForm;
  tiling::SearchMethod& SearchMethod;
  tiling::LayingRules& Rules;
  // A plain value: assigning it runs no window code, so no menu item's check mark follows. Trigger
  // the action instead when the test is about the menu.
  bool& SearchOnAllCores;
  bool& FallBackToExhaustive;
  tiling::TCutMode& CutEdges;
  QGroupBox*& GroupBox3;
  TExclusionGrid*& ExcludeGrid;
  QPushButton*& ExcludeAddBtn;
  QPushButton*& ExcludeRemoveBtn;
  QPushButton*& ExcludeChangeBtn;
  TExcludeForm*& ExcludeForm;
  QAction*& New1;
  QMenu*& EditMenu1;
  QAction*& Undo1;
  QAction*& Redo1;
  bool& PatternTilesTakenOut;
  std::function<void(const QString&, const QString&)>& showAbout;
  QMenu*& Help1;
  QAction*& UserGuide1;
  QAction*& About1;
  QShortcut*& MenuKey;
  QShortcut*& StopKey;
  QAction*& ExportSize1;
  TExportSizeForm*& ExportSizeForm;
  int32_t& ExportSide;

  // ---- The document, the engine, the search ----
  TDocumentModel& Document() const { return *form.document_; }
  // Handed out by reference, so what a test changes in the engine stays changed for the window's
  // next search.
  tiling::FillEngine& Engine() const { return form.Engine(); }
  tiling::TileTable& Table() const { return form.Table(); }
  bool Searching() const { return form.Searching(); }
  void ShowMessage(const QString& text) const { form.ShowMessage(text); }
  bool StartupDone() const { return form.StartupDone(); }
  void SeedRandom(uint64_t seed) const { form.SeedRandom(seed); }
  // The function is moved on and may be called long after this returns, so whatever it captures by
  // reference must live as long as the window can call it.
  void SetSearchClock(std::function<double()> seconds) const { form.SetSearchClock(std::move(seconds)); }
  void SetPaceClock(std::function<double()> seconds) const { form.SetPaceClock(std::move(seconds)); }
  // Returned by value: a request obtained before a setting changes doesn't follow the change, so
  // ask again afterwards.
  tiling::SearchRequest SearchRequest() const { return form.SearchRequest(); }
  void SetUnitSize(int32_t unit) const { form.SetUnitSize(unit); }
  int32_t ComputeAndStoreUnitSize() const { return form.ComputeAndStoreUnitSize(); }
  void UpdateUsage() const { form.UpdateUsage(); }
  PatternView PaintedView() const { return form.PaintedView(); }
  int32_t LayoutPatternsPerPage() const { return form.LayoutPatternsPerPage(); }

  // ---- The held patterns, the parts not to be tiled, the file ----
  int HeldPatternCount() const { return form.HeldPatternCount(); }
  const tiling::TSavedfig& HeldPattern(int index) const { return form.HeldPattern(index); }
  // Asks the document directly, as FileNameBytes() does, while the calls around it go through the
  // window.
  QString HeldLabel(int index) const { return form.document_->HeldLabel(index); }
  void ClearHeldPatterns() const { form.ClearHeldPatterns(); }
  const std::vector<tiling::TExclusion>& Exclusions() const { return form.Exclusions(); }
  // Takes the list by value, so passing Exclusions() itself hands over a copy and not the window's
  // own list.
  void SetExclusions(std::vector<tiling::TExclusion> exclusions) const { form.SetExclusions(std::move(exclusions)); }
  void AddExclusion(const tiling::TExclusion& e) const { form.AddExclusion(e); }
  std::string FileContent() const { return form.FileContent(); }
  bool Modified() const { return form.Modified(); }
  // Two overloads, for QString and for std::string. A bare string literal can match both where
  // QString accepts char pointers, so give the argument one of the two types.
  void ReadTileFile(const QString& path) const { form.ReadTileFile(path); }
  void ReadTileFile(const std::string& path) const { form.ReadTileFile(path); }
  const std::string& FileNameBytes() const { return form.document_->FileNameBytes(); }
  void OpenRecentFile(const QString& path) const { form.OpenRecentFile(path); }
};

}  // namespace tilearea
