// SPDX-License-Identifier: MIT
// TForm1: the main window, a shell over the tile-set document (TDocumentModel), the
// fill engine with the current pattern and the search controller. It lays out its
// controls, shows the document and the pattern, and turns what the user does into
// the document's operations, searches and the other windows.
//
// Public are the names the window was designed with: its controls, the fields other
// windows and the start of the program read, and the event handlers. What the less
// plain ones are:
//   Panel1       the framed panel that marks where the pattern is drawn; it shows
//                "Click "Find Pattern" button" until the first search hides it
//   Panel2       the small panel under the drawing that holds the width edit
//   Edit1, Edit2 the designer's placeholders of the area edits, hidden; the edits
//                are AreaHeightEdit and AreaWidthEdit, with the up-downs AreaHUD
//                and AreaWUD
//   GetNextBtn   "Find pattern"
//   SaveBtn      "Hold this pattern"
//   SaveFigList  the list of held patterns ("#1", "#2", ...)
//   N1, N2       the File menu's "Exit" and the separator above it
//   Oprtions1    the Options menu
//   Tag          the stop request: "Stop" sets it to 1, a search clears it
// Everything else (the controls beyond the design, the seams, the helpers) is
// private.
//
// Every event handler catches what it raises: no exception crosses Qt's event loop.
// A failure shows its message and the handler stops there, leaving the state as far
// as it got.
//
// The window's sources, by what they hold:
//   mainwindow.cpp             creation, the window's events, the start-up steps,
//                              errors and modal windows
//   mainwindow_layout.cpp      the controls and their places, the menus, resizing
//   mainwindow_tiles.cpp       the tile table's commands (Add, Remove, Change)
//   mainwindow_files.cpp       New, Open, Save, Save As, the question before unsaved
//                              changes go, the recent files, the title, opening a
//                              dropped file
//   mainwindow_undo.cpp        Undo and Redo
//   mainwindow_settings.cpp    the remembered settings and where the dialogs start
//   mainwindow_held.cpp        holding a pattern, showing and deleting held ones
//   mainwindow_search.cpp      "Find pattern" and "Stop" over the search controller
//   mainwindow_options.cpp     the Options menu: run time, method, laying rules
//   mainwindow_exclusions.cpp  the parts not to be tiled
//   mainwindow_status.cpp      the tile usage grid and the status line
//   mainwindow_export.cpp      "Export Pattern..."
//   mainwindow_print.cpp       the page layout, the preview and printing
//   mainwindow_help.cpp        the credit line, the user guide, the shipped files
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/intedit.h"
#include "controls/updown.h"
#include "drawing/drawing.h"
#include "engine/laying_rules.h"
#include "engine/model.h"
#include "engine/search_command.h"
#include "files/files.h"
#include "ui/file_dialog.h"
#include "ui/search_controller.h"
#include "ui/tilegrid.h"

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QShortcut;
class QMenuBar;
class QMimeData;
class QStatusBar;

namespace tiling {
class FillEngine;
class TileTable;
}  // namespace tiling

namespace tilearea {

class TMaxRunForm;
class TTileForm;         // the tile dialog
class TPrintLayoutForm;  // the page layout dialog
class TPreviewForm;      // the print preview
class PagePrinter;       // the print dialog and the printer it sets up
class TUsageGrid;        // the tiles the shown pattern uses
class THelpForm;         // the user guide
class TExclusionGrid;    // the table "Not to be tiled"
class TExcludeForm;      // its dialog
class TExclusionDrag;    // drawing a part not to be tiled over the pattern
class TJointForm;        // the longest straight joint
class TMinCutForm;       // the smallest cut piece
class TExportSizeForm;   // the size of exported pictures
class TFormSurface;      // the client area
class TStaticText;       // the credit line
class TPatternDisplay;   // the drawing of the current pattern
class TDocumentModel;    // the tile-set document
class TWindowTileTable;  // the engine's view of the document
struct PatternView;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // The client area the layout is designed for.
  static constexpr int kDesignClientWidth = 808;
  static constexpr int kDesignClientHeight = 570;
  // The least client area at which no control overlaps another (the height: the held
  // list keeps 40 pixels above the "Not to be tiled" group).
  static constexpr int kMinClientWidth = 670;
  static constexpr int kMinClientHeight = 504;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- The start of the program (main) ----
  // Creates the four dialogs, hidden, in the program's order.
  void CreateDialogs();
  // The tile set the start-up steps open in place of the sample (tilearea FILE);
  // empty: the sample. Opened as "Open Tile Set" opens a file: its folder becomes the
  // file dialogs' and it joins the recent files. One that cannot be read shows its
  // message, and the window starts with an empty table.
  QString StartupFile;
  // The window's remembered size and position, before it is first shown; false when
  // there are none (it is then centred, as on a first start).
  bool RestorePlacement();

  // ---- Controls ----
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* OpenTileSet1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* PrintPreview1 = nullptr;
  QAction* PrintSavedPages1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N1 = nullptr;
  QMenu* Oprtions1 = nullptr;
  QAction* SetMaxRunTime1 = nullptr;
  QAction* PrintOptions1 = nullptr;

  QGroupBox* GroupBox2 = nullptr;
  TTileGrid* Tilegrid = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* RemoveBtn = nullptr;
  QPushButton* ChangeBtn = nullptr;
  QPushButton* GetNextBtn = nullptr;
  QPushButton* StopBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  QCheckBox* ReduceBox = nullptr;
  QListView* SaveFigList = nullptr;
  QLabel* Panel1 = nullptr;
  QLabel* HLabel = nullptr;
  QLineEdit* Edit1 = nullptr;
  TUpDown* AreaHUD = nullptr;
  QCheckBox* SizeBox = nullptr;
  QCheckBox* TickBox = nullptr;
  QCheckBox* ColorBox = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  TUpDown* AreaWUD = nullptr;
  TStaticText* StaticText1 = nullptr;
  TIntEdit* AreaHeightEdit = nullptr;
  TIntEdit* AreaWidthEdit = nullptr;

  TFileDialog OpenDialog1;
  TFileDialog SaveDialog1;
  // The print dialog with its printer, kept with its settings from print to print.
  std::shared_ptr<PagePrinter> PrintDialog1;

  // The other windows, created hidden at start (CreateDialogs).
  TTileForm* TileForm = nullptr;
  TMaxRunForm* MaxRunForm = nullptr;
  TPrintLayoutForm* PrintLayoutForm = nullptr;
  TPreviewForm* PreviewForm = nullptr;

  // ---- Fields ----
  int32_t MaxRunSecs = 30;
  bool PatternHeld = false;
  int32_t PatternsPerPage = 2;
  int32_t Tag = 0;
  tiling::TDrawFrame ViewFrame;
  // The current pattern, the one drawn (the engine's).
  const tiling::TSavedfig& Pattern() const;
  int32_t UnitSize() const;
  // Patterns held since the program started (the document's); never lowered.
  int32_t HeldCount() const;
  // Where Save writes (the document's).
  QString FileName() const;

  // ---- Event handlers ----
  void FormCreate();
  void FormActivate();  // the start-up steps, once per run of the program
  void FormResize();
  void RescaleView();
  void CheckBoxClick();
  void GetNextBtnClick();
  // The first search of a file just opened: "Find pattern", or with the count chosen
  // none (the file's area shows, empty).
  void SearchOpenedFile();
  void StopBtnClick();
  void SaveBtnClick();
  void SaveFigListClick();
  void SaveFigListKeyPress(QChar key);
  void SaveFigListKeyDown(int key, Qt::KeyboardModifiers shift);
  void SetMaxRunTime1Click();
  void StaticText1Click();
  void OpenTileSet1Click();
  void Save1Click();
  void SaveAs1Click();
  void AddBtnClick();
  void RemoveBtnClick();
  void ChangeBtnClick();
  void TilegridSelectCell(int col, int row, bool& canSelect);
  void PrintOptions1Click();
  void PrintPreview1Click();
  void PrintSavedPages1Click();
  // The tile file at `path` into the document, then a search; raises on failure, and
  // nothing has changed then.
  void Loadtiles(const QString& path);
  // The document to its file; raises on failure.
  void WriteTileFile();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend struct TForm1Access;  // tests
  class SearchWindow;
  class HeldMark;
  class Pages;
  struct Anchor {
    QWidget* widget;
    QRect design;
    Qt::Edges edges;
  };
  enum class SaveAnswer { Save, Discard, Cancel };
  enum class DiskAnswer { Overwrite, SaveAs, Cancel };

  // ---- The document, the engine, the search (mainwindow.cpp) ----
  TDocumentModel* document_ = nullptr;
  std::unique_ptr<TWindowTileTable> table_;
  std::unique_ptr<tiling::FillEngine> engine_;
  std::unique_ptr<TSearchController::Window> searchWindow_;
  std::unique_ptr<TSearchController> search_;
  void CreateSearch();  // the controller with the window as it sees it
  tiling::FillEngine& Engine() { return *engine_; }
  // The engine's view of the document: the tile rows, the area and its up-downs.
  tiling::TileTable& Table();
  const tiling::TileTable& Table() const;
  void SetUnitSize(int32_t unit);
  // ComputeUnitSize, stored as UnitSize; returns it.
  int32_t ComputeAndStoreUnitSize();
  bool StartupDone() const { return startupDone_; }
  void StartupSteps();
  bool startupDone_ = false;
  bool startupQueued_ = false;

  // ---- Seams, replaced by tests ----
  // A modal message box with an OK button (ShowMessage, and every error's message).
  std::function<void(const QString& text)> showMessage;
  // Runs a file dialog; true when the user confirmed a name (then in d.FileName).
  std::function<bool(TFileDialog& d)> runFileDialog;
  // Shows a dialog modally and returns its result.
  std::function<int(QDialog& dialog)> execDialog;
  // Opens an address with the desktop's handler; false when that failed.
  std::function<bool(const QUrl& url)> openUrl;
  // The question before unsaved changes go, with Save, Discard and Cancel.
  std::function<SaveAnswer(const QString& name)> askSaveChanges;
  // Offered when Save cannot write its file, with the reason: true to choose another
  // name (Save As).
  std::function<bool(const QString& text)> offerSaveAs;
  // Asked before Save writes over a file that another program changed since it was
  // opened or saved here, or that has been deleted since: the question, and what it
  // is about. A message box with Overwrite (Save for a deleted file), Save As and
  // Cancel.
  std::function<DiskAnswer(const QString& text, tiling::DiskChange change)> askDiskChange;
  // The title of the message boxes: the program's name.
  static QString BoxTitle();
  // The seams as the window uses them: modal windows that wait for the user, during
  // which a running search's clock stands still.
  void ShowMessage(const QString& text);
  bool ExecuteFileDialog(TFileDialog& d);
  int ExecDialog(QDialog& dialog);
  void WhileWaiting(const std::function<void()>& f);
  // Runs f; a failure shows its message (the handlers' common wrapper).
  void Guard(const std::function<void()>& f);
  // Runs f, which reads the tile table and the area, explaining a broken limit.
  void ExplainingLimits(const std::function<void()>& f);
  void ReportLater(const QString& text);  // queued, once per distinct failure
  QString lastDeferredError_;

  // ---- Layout and menus (mainwindow_layout.cpp) ----
  TFormSurface* Surface = nullptr;     // the client area
  TPatternDisplay* Drawing = nullptr;  // the current pattern, over the whole client area
  QAction* ExportPattern1 = nullptr;
  QShortcut* MenuKey = nullptr;  // F10: the menu bar
  QShortcut* StopKey = nullptr;  // Escape: "Stop", while a search runs
  void BuildControls();
  void BuildMenu();
  void FollowDocument();  // the area edits and the document keep each other's texts
  void LayoutAnchors();
  // The area's edits, their labels and up-downs as large as their texts need at the
  // font in use, at the designed font where they are designed: the height's beside
  // the drawing (LayoutAnchors), the width's panel under it (FormResize).
  void FitHeightControls();
  void FitWidthPanel();
  // Down the left column: the group titles, the buttons and the reduce box as large
  // as their captions need, each control moving down by what those above it grew;
  // the "Not to be tiled" group grows up from the bottom-left corner, and the held
  // list between them gives up the room. Returns the client height the column needs
  // at the least.
  int FitLeftColumn(int dh);
  // The display's check boxes as large as their captions, stacked up from the
  // designed bottom of the last one, clear of the "Not to be tiled" group.
  void FitDisplayBoxes(int dh);
  bool refitQueued_ = false;
  void SetReadingTabOrder();
  // What the drawing paints: the current pattern at ViewFrame, with the check boxes
  // and the area values of the moment (the export draws it too, at a frame of its own).
  PatternView PaintedView() const;
  // The "Show colors" and "Show  tile Ids " settings.
  DrawOptions Options() const;
  void RepaintDrawing();  // repaints the pattern's part of the window at once
  void N1Click();         // "Exit"
  std::vector<Anchor> anchors_;

  // ---- Tile table (mainwindow_tiles.cpp) ----
  void CreateTileForm();

  // ---- Files (mainwindow_files.cpp) ----
  // The tile file at `path` into the document; raises on failure, and nothing has
  // changed then. A save of that file that a kill cut short is finished first, with
  // a message.
  void ReadTileFile(const QString& path);
  // The same for a path as the system names it, byte for byte.
  void ReadTileFile(const std::string& path);
  // The bytes Save writes now.
  std::string FileContent() const;
  // Whether what Save writes differs from what the last Open or Save left.
  bool Modified() const;
  // The name the question shows: the tile file's name, "Untitled" without one.
  QString DocumentName() const;
  // Before something is thrown away (closing the window, Exit, Open): when something
  // changed, asks "Save changes to <name>?". True to go on (nothing changed, saved, or
  // discarded); false to leave everything as it is (Cancel, or a save that did not
  // happen).
  bool ConfirmDiscard();
  // Save; a file that cannot be written back offers Save As. False when nothing was
  // saved (a cancelled dialog or a failure, whose message has been shown).
  bool SaveOrOfferSaveAs();
  // Save As: false when its dialog was cancelled; a failure is raised.
  bool SaveAsChosen();
  // "New": an empty tile set, after the question when something would be lost.
  QAction* New1 = nullptr;
  void New1Click();
  // The window's title: the file's name, with "*" while the document is not what
  // the last Open, Save or New left, then the program's name; the name alone
  // without a file and with nothing to save.
  void UpdateTitle();
  // The tile file a drag brings, if it brings one file that is a tile file (its name
  // ends in ".til"); empty otherwise.
  static QString DraggedTileFile(const QMimeData* data);
  // Dropped on the window: opened as "Open Tile Set" opens a file, after the
  // question when something would be lost; its folder becomes the file dialogs'.
  void OpenDroppedFile(const QString& path);
  bool asking_ = false;          // the question is up
  bool closeConfirmed_ = false;  // the question before closing has been answered
  // The recent files: the last eight opened or saved, most recent first, in the File
  // menu's "Open Recent"; missing ones are greyed, and one that cannot be opened
  // when chosen is removed with a message.
  static constexpr int kMaxRecentFiles = 8;
  QMenu* RecentFiles1 = nullptr;
  QStringList RecentFiles;
  void BuildRecentMenu();
  void AddRecentFile(const QString& path);
  void UpdateRecentMenu();
  void OpenRecentFile(const QString& path);

  // ---- Undo and Redo (mainwindow_undo.cpp) ----
  // The Edit menu with Undo and Redo over the document's undo stack.
  QMenu* EditMenu1 = nullptr;
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;
  void BuildEditMenu();
  void Undo1Click();
  void Redo1Click();
  void UndoOrRedo(bool undo);
  // Undo or Redo put another document in place: the pattern shown is of none of its
  // tiles, and makes way for an empty one (once a running search has stopped).
  void DocumentReplaced();
  // The current pattern made empty, the prompt panel shown again, nothing held
  // (New, and Undo or Redo of an Open or a New).
  void ClearShownPattern();
  bool clearAfterSearch_ = false;  // ClearShownPattern once the running search ends
  // Changes whenever another pattern is shown (a search, a held one, none): a hold
  // undone makes the current pattern one not held only while it is still shown.
  uint64_t shownSerial_ = 0;

  // ---- Settings (mainwindow_settings.cpp) ----
  // Where the settings are kept (DefaultSettingsFile(), unless a test puts them
  // elsewhere), read by the start-up steps over the defaults and written when the
  // window closes.
  QString SettingsFile;
  static QString DefaultSettingsFile();
  void LoadSettings();
  void SaveSettings();  // raises on failure
  // Where the file dialogs start: the program's folder where it may be written (a
  // copy of the program of one's own), else the documents folder (an installed one).
  static QString StartFolder();
  void RememberFolder(const TFileDialog& d);

  // ---- Held patterns (mainwindow_held.cpp) ----
  // The shown pattern's tiles have been taken out of the counts (it was held with
  // reduced counts): the usage grid then shows the counts as they stand.
  bool PatternTilesTakenOut = false;
  // Whether the pattern shown covers the area it records at the grid unit, every
  // cell not left free: only such a pattern is held.
  bool PatternCoversArea() const;
  // Why "Hold this pattern" held nothing when it does not.
  static QString NotCoveringMessage();
  int HeldPatternCount() const;
  const tiling::TSavedfig& HeldPattern(int index) const;  // "Range check error" outside
  void ClearHeldPatterns();                               // the numbering goes on
  // Shows held pattern `row`; one that cannot be drawn raises its message, and
  // nothing has changed then.
  void ShowHeld(int row);
  // Raises a message when the tiles of `held` lie beyond its area's cells at the
  // table's grid unit (it was held with other tile sizes).
  void CheckDrawable(const tiling::TSavedfig& held, const QString& label) const;
  // Selects held pattern `row` in the list (none for -1), showing nothing.
  void SelectHeldRow(int row);
  bool selfSelecting_ = false;  // the list's selection is being changed by the program

  // ---- The search (mainwindow_search.cpp) and its options (mainwindow_options.cpp) ----
  bool Searching() const;
  void SeedRandom(uint64_t seed);  // reseeds the window's generator (tests, benchmarks)
  // Replaces the steady clock, in seconds, that the search time is measured on (tests).
  void SetSearchClock(std::function<double()> seconds);
  // Replaces the steady clock, in seconds, that paces a running search's events,
  // repaints and progress texts (tests).
  void SetPaceClock(std::function<double()> seconds);
  // What "Find pattern" asks for: the chosen method and rules, the parts not to be
  // tiled, the run-time limit, the threads and the drawing panel.
  tiling::SearchRequest SearchRequest() const;
  // What the drawing shows: the pattern with the unit and frame it is drawn at, and
  // whether it is held and its tiles taken out of the counts.
  struct ShownView {
    tiling::TSavedfig pattern;
    int32_t unit = 0;
    tiling::TDrawFrame frame;
    bool held = false;
    bool tilesTakenOut = false;
  };
  ShownView CurrentView() const;
  void ShowView(const ShownView& v);  // the usage and the drawing follow at once
  // After a file is opened: its area, empty, with its usage, so that nothing of the
  // pattern before can be held or drawn with the file's tiles, whatever its first
  // search meets (also when it is opened during a search).
  void ShowOpenedFile();
  ShownView viewBefore_;                 // shown again when a search fails at its set-up
  bool fileViewPending_ = false;         // viewBefore_ is a file's just opened
  bool fileViewAfterSearch_ = false;     // ... to be shown once the running search has stopped
  QAction* RandomFill1 = nullptr;        // search method: the random fill (default)
  QAction* ExhaustiveSearch1 = nullptr;  // search method: the exhaustive search
  QAction* CountTilings1 = nullptr;      // "Find pattern" counts the tilings instead
  QAction* AvoidFourCorners1 = nullptr;  // laying rule, checkable
  QAction* LongestJoint1 = nullptr;      // laying rule, opens TJointForm
  QAction* ApartSizes1 = nullptr;        // laying rule "Keep tiles of one size apart", checkable
  QAction* ApartTypes1 = nullptr;        // laying rule "Keep tiles of one type apart", checkable
  QAction* AllCores1 = nullptr;          // "Search on all processor cores", checkable
  // "Go on with the exhaustive search when the random fill has not covered the area in
  // a second", checkable, off by default.
  QAction* Fallback1 = nullptr;
  // "Cut tiles at the edges": its submenu's "at the right and bottom" and "centred",
  // at most one of them checked; neither: the whole cells that fit (the default).
  QMenu* CutEdgesMenu = nullptr;
  QAction* MinCut1 = nullptr;  // the smallest cut piece, opens TMinCutForm
  QAction* CutAtEnd1 = nullptr;
  QAction* CutCentred1 = nullptr;
  TJointForm* JointForm = nullptr;
  TMinCutForm* MinCutForm = nullptr;
  // RandomFill, Exhaustive or Count.
  tiling::SearchMethod SearchMethod = tiling::SearchMethod::RandomFill;
  tiling::LayingRules Rules;  // none at start: the plain random fill
  // The random fill on every processor thread at once; off at start: one thread.
  bool SearchOnAllCores = false;
  bool FallBackToExhaustive = false;  // Fallback1's state
  // Whether and how the tiles are cut at the area's real edges; None at start.
  tiling::TCutMode CutEdges = tiling::TCutMode::None;
  void CutEdgesClick();
  void ShowCutEdges();  // the submenu's checks after CutEdges changed
  void BuildOptionsMenu();
  void SearchMethodClick();
  void AvoidFourCorners1Click();
  void LongestJoint1Click();
  void MinCut1Click();
  void ApartClick();  // either "Keep tiles of one ... apart"
  void AllCores1Click();
  void Fallback1Click();
  void ShowLayingRules();  // the menu's checks and caption after Rules changed

  // ---- Parts not to be tiled (mainwindow_exclusions.cpp) ----
  QGroupBox* GroupBox3 = nullptr;  // "Not to be tiled"
  TExclusionGrid* ExcludeGrid = nullptr;
  QPushButton* ExcludeAddBtn = nullptr;
  QPushButton* ExcludeRemoveBtn = nullptr;
  QPushButton* ExcludeChangeBtn = nullptr;
  TExcludeForm* ExcludeForm = nullptr;
  TExclusionDrag* ExcludeDrag = nullptr;
  void BuildExclusionControls();
  // What the table holds, in its order: what the next search leaves free.
  const std::vector<tiling::TExclusion>& Exclusions() const;
  void SetExclusions(std::vector<tiling::TExclusion> exclusions);
  // At the end of the table, selected (Add and drawing over the pattern).
  void AddExclusion(const tiling::TExclusion& e);
  void ExcludeAddBtnClick();
  void ExcludeRemoveBtnClick();
  void ExcludeChangeBtnClick();

  // ---- Usage and status (mainwindow_status.cpp) ----
  // The tile usage of the shown pattern, in the gap between the "Tiles" group and
  // "Find pattern", and the status line under the credit line.
  TUsageGrid* UsageGrid = nullptr;
  // Where the usage grid stands as designed: in the gap between the "Tiles" group
  // (which ends at 171) and "Find pattern" (at 219), as wide as the tile table.
  static constexpr QRect kUsageGridPlace{13, 173, 265, 45};
  QStatusBar* StatusBar1 = nullptr;
  QLabel* SearchStatus = nullptr;
  void BuildUsageAndStatus();
  // A command done that the window does not show otherwise (Save, Export, Print), on
  // the status line for a while in place of the search's text.
  void Confirm(const QString& text);
  static constexpr int kConfirmMs = 10000;
  // Shows the usage of the current pattern at once (also queued after table edits).
  void UpdateUsage();
  void QueueUsageUpdate();
  bool usageQueued_ = false;
  // With TILEAREA_TEST_STATUS naming a file, the window writes its search state and
  // the places of its buttons (in the window's own coordinates, which a window
  // manager's frame does not move) there whenever a search starts or ends, for tests
  // that drive the real program from outside. Without it, nothing is written.
  void WriteTestStatus();
  QString testStatusFile_;

  // ---- Export (mainwindow_export.cpp) ----
  TFileDialog ExportDialog1;
  void ExportPattern1Click();  // "Export Pattern...": PNG or SVG of the pattern shown
  // The longer side of the area in an exported picture, in pixels, and the dialog
  // that sets it ("Export Picture Size...", made when first needed).
  int32_t ExportSide = 800;
  QAction* ExportSize1 = nullptr;
  TExportSizeForm* ExportSizeForm = nullptr;
  void ExportSize1Click();

  // ---- Printing (mainwindow_print.cpp) ----
  // The text shown when printing or previewing with no held patterns.
  static const QString kNothingHeldMessage;
  void CreatePrintForms();
  // Rows x columns of the page layout dialog (start-up steps); raises on failure.
  int32_t LayoutPatternsPerPage();

  // ---- The Help menu, the credit line and the user guide (mainwindow_help.cpp) ----
  QMenu* Help1 = nullptr;
  QAction* UserGuide1 = nullptr;  // F1
  QAction* About1 = nullptr;      // "About Tile an area"
  void BuildHelpMenu();
  // The program's name, its version from the build, what it does, its copyright
  // and its licence (the MIT License, as in LICENSE).
  static QString AboutText();
  void About1Click();
  // Shows the About box; replaced by tests.
  std::function<void(const QString& title, const QString& text)> showAbout;
  // The home page the credit line opens in the browser, from the build's settings;
  // empty: the credit line shows the user guide in the program's help window.
  QString HomePage;
  THelpForm* HelpForm = nullptr;  // made when first needed
  // The address the credit line opens: the home page, or else the user guide.
  QUrl HomePageUrl() const;
  // The user guide: beside the program, or else in the installed documentation
  // folder; the first of them when neither exists.
  static QString GuideFile();
  // Shows the user guide in the help window; a guide that cannot be read is shown
  // as a message.
  void ShowGuide();
  // The tile set the start-up steps load: sample.til beside the program, or else the
  // one in the installed data folder (<exe dir>/../share/tilearea); the first of
  // them when neither exists. Byte for byte as the system names it, whatever the
  // folder's name is.
  static std::string StartupSampleFile();
};

}  // namespace tilearea
