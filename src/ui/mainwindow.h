// TForm1: the main window. It owns the tile table, the fill engine with the current
// pattern, the view frame, the held patterns and the settings, lays out its
// controls, and runs "Find pattern" through the search command.
//
// The controls and handlers keep the names the window was designed with. What the
// less plain ones are:
//   Panel1       the framed panel that marks where the pattern is drawn; it shows
//                "Click "Find Pattern" button" until the first search hides it
//   Panel2       the small panel under the drawing that holds the width edit
//   Edit1, Edit2 the designer's placeholders of the area edits, hidden; the edits
//                are AreaHeightEdit and AreaWidthEdit, with the up-downs AreaHUD
//                and AreaWUD
//   GetNextBtn   "Find pattern"
//   SaveBtn      "Hold this pattern"
//   SaveFigList  the list of held patterns ("#1", "#2", ...), over HeldPatterns
//   N1, N2       the File menu's "Exit" and the separator above it
//   Oprtions1    the Options menu
//   Tag          the stop request: "Stop" sets it to 1, a search clears it
//   FormPaint    the window's paint: the drawing (Drawing) paints PaintedView()
//
// Every event handler catches what it raises: no exception crosses Qt's event loop.
// A failure shows its message through showMessage and the handler stops there,
// leaving the state as far as it got.
//
// The engine sees the window through TWindowTileTable (Table()), the printing
// layer through a PrintHost (mainwindow_print.cpp). The tile table commands
// (mainwindow_tiles.cpp), the search options (mainwindow_options.cpp) and the
// window's extras beyond its design (the tile usage grid, the search's status line
// and the export of the pattern, in mainwindow_desktop.cpp) are written apart from
// the rest of the window.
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
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/intedit.h"
#include "controls/updown.h"
#include "document/document.h"
#include "drawing/drawing.h"
#include "engine/fill_engine.h"
#include "engine/laying_rules.h"
#include "engine/model.h"
#include "engine/search_command.h"
#include "engine/search_host.h"
#include "engine/tiletable.h"
#include "ui/held_patterns.h"
#include "ui/pattern_display.h"
#include "ui/tilegrid.h"
#include "ui/window_table.h"

class QAction;
class QMenuBar;
class QStatusBar;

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

// The text a failure shows: the whole message of the program's own errors (a NUL as
// \0), "Out of memory" for an allocation that failed.
QString ErrorText(const std::exception& e);

// The engine every window of the program uses; switching engines is this one call.
std::unique_ptr<tiling::FillEngine> MakeEngine(tiling::TileTable& table);

// A file dialog as the window keeps it: its settings and the name last chosen.
struct TFileDialog {
  enum Kind { Open, Save };
  Kind kind = Open;
  QString Filter;          // Qt's form: "Tile File (*.til)"
  QString InitialDir;      // empty: the dialog's own choice
  QString FileName;        // the name chosen by the last Execute that was confirmed
  QString SelectedFilter;  // in: the filter to start with; out: the one chosen
  QString DefaultSuffix;   // added to a name typed without an extension ("til")
};

// The window's client area, which holds the controls and, under them, the drawing;
// it reports its resizes.
class TFormSurface : public QWidget {
  Q_OBJECT
 public:
  explicit TFormSurface(QWidget* parent = nullptr);
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The credit line: a label that reports a click, or Enter or Space once Tab has
// reached it.
class TStaticText : public QLabel {
  Q_OBJECT
 public:
  explicit TStaticText(const QString& text, QWidget* parent = nullptr);
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // The client area the layout below is designed for.
  static constexpr int kDesignClientWidth = 808;
  static constexpr int kDesignClientHeight = 570;
  // The least client area at which no control overlaps another (the height: the held
  // list keeps 40 pixels above the "Not to be tiled" group).
  static constexpr int kMinClientWidth = 670;
  static constexpr int kMinClientHeight = 504;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- Controls (designer names) ----
  TFormSurface* Surface = nullptr;     // the client area
  TPatternDisplay* Drawing = nullptr;  // the current pattern, over the whole client area
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* OpenTileSet1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* ExportPattern1 = nullptr;
  QAction* PrintPreview1 = nullptr;
  QAction* PrintSavedPages1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N1 = nullptr;  // "Exit"
  QMenu* Oprtions1 = nullptr;
  QAction* SetMaxRunTime1 = nullptr;
  QAction* PrintOptions1 = nullptr;
  QAction* RandomFill1 = nullptr;        // search method: the random fill (default)
  QAction* ExhaustiveSearch1 = nullptr;  // search method: the exhaustive search
  QAction* AvoidFourCorners1 = nullptr;  // laying rule, checkable
  QAction* LongestJoint1 = nullptr;      // laying rule, opens TJointForm
  QAction* AllCores1 = nullptr;          // "Search on all processor cores", checkable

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
  THeldPatterns* HeldPatterns = nullptr;  // what SaveFigList shows
  QLabel* Panel1 = nullptr;
  QLabel* HLabel = nullptr;
  QLineEdit* Edit1 = nullptr;  // placeholder, hidden
  TUpDown* AreaHUD = nullptr;
  QCheckBox* SizeBox = nullptr;
  QCheckBox* TickBox = nullptr;
  QCheckBox* ColorBox = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit2 = nullptr;  // placeholder, hidden
  TUpDown* AreaWUD = nullptr;
  TStaticText* StaticText1 = nullptr;
  TIntEdit* AreaHeightEdit = nullptr;
  TIntEdit* AreaWidthEdit = nullptr;
  // Beyond the designed layout: the tile usage of the shown pattern, in the gap
  // between the "Tiles" group and "Find pattern", and the status line under the
  // credit line.
  TUsageGrid* UsageGrid = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* SearchStatus = nullptr;

  // The text shown when printing or previewing with no held patterns.
  static const QString kNothingHeldMessage;

  TFileDialog OpenDialog1;
  TFileDialog SaveDialog1;
  TFileDialog ExportDialog1;

  // ---- The other windows, created hidden at start (CreateDialogs) ----
  TTileForm* TileForm = nullptr;
  TMaxRunForm* MaxRunForm = nullptr;
  TPrintLayoutForm* PrintLayoutForm = nullptr;
  TPreviewForm* PreviewForm = nullptr;
  // The print dialog with its printer, kept with its settings from print to print.
  std::shared_ptr<PagePrinter> PrintDialog1;
  // Creates the four dialogs, hidden, in the program's order.
  void CreateDialogs();

  // ---- State ----
  int32_t MaxRunSecs = 30;
  int32_t HeldCount = 0;  // patterns held since the program started; never reset
  bool PatternHeld = false;
  int32_t PatternsPerPage = 2;
  int32_t Tag = 0;  // the stop request: 1 asks a running search to stop
  // The shown pattern's tiles have been taken out of the counts (it was held with
  // reduced counts): the usage grid then shows the counts as they stand.
  bool PatternTilesTakenOut = false;
  tiling::TDrawFrame ViewFrame;
  QString FileName;  // where Save writes
  // FileName as the system names it: the bytes a tile file was opened from, where the
  // text cannot hold them (a folder whose name is not UTF-8); else FileName's own.
  std::string FileNameBytes() const;

  tiling::FillEngine& Engine() { return *engine_; }
  const tiling::TSavedfig& Pattern() const { return engine_->Pattern(); }
  int32_t UnitSize() const { return engine_->UnitSize(); }
  void SetUnitSize(int32_t unit) { engine_->SetUnitSize(unit); }
  // ComputeUnitSize, stored as UnitSize; returns it.
  int32_t ComputeAndStoreUnitSize();
  // The "Show colors" and "Show  tile Ids " settings.
  DrawOptions Options() const;

  // Held patterns, in list order.
  int HeldPatternCount() const;
  const tiling::TSavedfig& HeldPattern(int index) const;  // "Range check error" outside
  void ClearHeldPatterns();                               // the numbering goes on

  bool Searching() const { return searching_ > 0; }
  bool StartupDone() const { return startupDone_; }

  // ---- Seams, replaced by tests ----
  // A modal message box with an OK button (ShowMessage, and every error's message).
  std::function<void(const QString& text)> showMessage;
  // Runs a file dialog; true when the user confirmed a name (then in d.FileName).
  std::function<bool(TFileDialog& d)> runFileDialog;
  // Shows a dialog modally and returns its result.
  std::function<int(QDialog& dialog)> execDialog;
  // Opens an address with the desktop's handler; false when that failed.
  std::function<bool(const QUrl& url)> openUrl;

  // The seams as the window uses them: modal windows that wait for the user, during
  // which a running search's clock stands still.
  void ShowMessage(const QString& text);
  bool ExecuteFileDialog(TFileDialog& d);
  int ExecDialog(QDialog& dialog);
  // Runs `f`, which waits for the user, with a running search's clock standing still.
  void WhileWaiting(const std::function<void()>& f);
  // The home page the credit line opens in the browser, from the build's settings;
  // empty: the credit line shows the user guide in the program's help window.
  QString HomePage;
  // The address the credit line opens: the home page, or else the user guide.
  QUrl HomePageUrl() const;
  // The user guide: beside the program, or else in the installed documentation
  // folder; the first of them when neither exists.
  static QString GuideFile();
  // Shows the user guide in the help window; a guide that cannot be read is shown
  // as a message.
  void ShowGuide();
  THelpForm* HelpForm = nullptr;  // made when first needed
  // The tile set the start-up steps load: sample.til beside the program, or else the
  // one in the installed data folder (<exe dir>/../share/tilearea); the first of
  // them when neither exists. Byte for byte as the system names it, whatever the
  // folder's name is.
  static std::string StartupSampleFile();
  // The folder that holds the program, byte for byte; empty when the system does not
  // say.
  static std::string ProgramFolder();
  // The tile set the start-up steps open in place of the sample (tilearea FILE);
  // empty: the sample. Opened as "Open Tile Set" opens a file: its folder becomes the
  // file dialogs' and it joins the recent files. One that cannot be read shows its
  // message, and the window starts with an empty table.
  QString StartupFile;

  // Runs f; a failure shows its message (the handlers' common wrapper).
  void Guard(const std::function<void()>& f);
  // Runs f, which reads the tile table and the area; a "Range check error" that comes
  // from one of their limits gets a second line saying which, and what was found.
  void ExplainingLimits(const std::function<void()>& f);

  // ---- Event handlers ----
  void FormCreate();
  void FormActivate();  // the start-up steps, once per run of the program
  // What the drawing paints: the current pattern at ViewFrame, with the check boxes
  // and the area values of the moment (the export draws it too, at a frame of its own).
  PatternView PaintedView() const;
  void FormResize();
  void RescaleView();
  void CheckBoxClick();
  void GetNextBtnClick();
  void StopBtnClick();
  void SaveBtnClick();
  void SaveFigListClick();
  void SaveFigListKeyPress(QChar key);
  void SaveFigListKeyDown(int key, Qt::KeyboardModifiers shift);
  void SetMaxRunTime1Click();
  void StaticText1Click();
  void N1Click();              // "Exit"
  void ExportPattern1Click();  // "Export Pattern...": PNG or SVG of the pattern shown

  // Shows the usage of the current pattern at once (also queued after table edits).
  void UpdateUsage();

  // "Find pattern": searches never nest. While a search runs, this asks it to stop
  // and runs a new search once it has returned. File loading uses it too. Errors
  // are raised to the caller.
  void RunSearchCommand();

  // ---- Tile table and files (mainwindow_tiles.cpp) ----
  void Loadtiles(const QString& path);  // ReadTileFile, then a search; raises on failure
  // The tile file at `path` into the table, the area, the parts not to be tiled and
  // the held list, FileName set; raises on failure, and nothing has changed then. A
  // save of that file that a kill cut short is finished first, with a message.
  void ReadTileFile(const QString& path);
  // The same for a path as the system names it, byte for byte.
  void ReadTileFile(const std::string& path);
  void WriteTileFile();  // raises on failure
  void OpenTileSet1Click();
  void Save1Click();
  void SaveAs1Click();
  void AddBtnClick();
  void RemoveBtnClick();
  void ChangeBtnClick();
  void TilegridSelectCell(int col, int row, bool& canSelect);
  void CreateTileForm();

  // ---- Search method and laying rules (mainwindow_options.cpp) ----
  // RandomFill or Exhaustive (the window does not count).
  tiling::SearchMethod SearchMethod = tiling::SearchMethod::RandomFill;
  tiling::LayingRules Rules;  // none at start: the plain random fill
  // The random fill on every processor thread at once; off at start: one thread.
  bool SearchOnAllCores = false;
  class TJointForm* JointForm = nullptr;
  void BuildOptionsMenu();
  void SearchMethodClick();
  void AvoidFourCorners1Click();
  void LongestJoint1Click();
  void AllCores1Click();
  void ShowLayingRules();  // the menu's checks and caption after Rules changed
  // What "Find pattern" asks for: the chosen method and rules, the parts not to be
  // tiled, the run-time limit, the threads and the drawing panel.
  tiling::SearchRequest SearchRequest() const;
  tiling::SearchHost& Host();      // the window's search host
  void SeedRandom(uint64_t seed);  // reseeds the window's generator (tests, benchmarks)
  // Replaces the steady clock, in seconds, that the search time is measured on (tests).
  void SetSearchClock(std::function<double()> seconds);
  // Replaces the steady clock, in seconds, that paces a running search's events,
  // repaints and progress texts (tests).
  void SetPaceClock(std::function<double()> seconds);
  void RepaintDrawing();  // repaints the pattern's part of the window at once

  // ---- Parts not to be tiled (mainwindow_exclusions.cpp) ----
  QGroupBox* GroupBox3 = nullptr;  // "Not to be tiled"
  TExclusionGrid* ExcludeGrid = nullptr;
  QPushButton* ExcludeAddBtn = nullptr;
  QPushButton* ExcludeRemoveBtn = nullptr;
  QPushButton* ExcludeChangeBtn = nullptr;
  TExcludeForm* ExcludeForm = nullptr;
  TExclusionDrag* ExcludeDrag = nullptr;
  // What the table holds, in its order: what the next search leaves free.
  const std::vector<tiling::TExclusion>& Exclusions() const;
  void SetExclusions(std::vector<tiling::TExclusion> exclusions);
  // At the end of the table, selected (Add and drawing over the pattern).
  void AddExclusion(const tiling::TExclusion& e);
  void ExcludeAddBtnClick();
  void ExcludeRemoveBtnClick();
  void ExcludeChangeBtnClick();

  // ---- Keeping the user's work (mainwindow_keep.cpp) ----
  // The tile set as a document, as Open and Save see it: the table's rows, the area,
  // the parts not to be tiled, the held list, HeldCount and FileName as they stand
  // now, with what the last Open or Save left (Modified).
  tiling::TileSetDocument Document() const;
  // The bytes Save writes now: the tile set with its parts not to be tiled, then the
  // held patterns.
  std::string FileContent() const;
  // Whether what Save writes (the tile table, the area, the held patterns) differs
  // from what the last Open or Save left; a search alone changes none of it.
  bool Modified() const;
  // The name the question shows: the tile file's name, "Untitled" without one.
  QString DocumentName() const;
  // Before something is thrown away (closing the window, Exit, Open): when something
  // changed, asks "Save changes to <name>?". True to go on (nothing changed, saved, or
  // discarded); false to leave everything as it is (Cancel, or a save that did not
  // happen).
  bool ConfirmDiscard();
  enum class SaveAnswer { Save, Discard, Cancel };
  // The question with Save, Discard and Cancel; a message box unless replaced (tests).
  std::function<SaveAnswer(const QString& name)> askSaveChanges;
  // Offered when Save cannot write its file, with the reason: true to choose another
  // name (Save As). A message box with Yes and No unless replaced (tests).
  std::function<bool(const QString& text)> offerSaveAs;
  // Asked before Save writes over a file that another program changed since it was
  // opened or saved here, or that has been deleted since: the question, and what it
  // is about. A message box with Overwrite (Save for a deleted file), Save As and
  // Cancel unless replaced (tests).
  enum class DiskAnswer { Overwrite, SaveAs, Cancel };
  std::function<DiskAnswer(const QString& text, tiling::DiskChange change)> askDiskChange;
  // Save; a file that cannot be written back offers Save As. False when nothing was
  // saved (a cancelled dialog or a failure, whose message has been shown).
  bool SaveOrOfferSaveAs();
  // Save As: false when its dialog was cancelled; a failure is raised.
  bool SaveAsChosen();

  // The recent files: the last eight opened or saved, most recent first, in the File
  // menu's "Open Recent"; missing ones are greyed, and one that cannot be opened
  // when chosen is removed with a message.
  static constexpr int kMaxRecentFiles = 8;
  QMenu* RecentFiles1 = nullptr;
  QStringList RecentFiles;
  void AddRecentFile(const QString& path);
  void UpdateRecentMenu();
  void OpenRecentFile(const QString& path);

  // The remembered settings: where they are kept (DefaultSettingsFile(), unless a test
  // puts them elsewhere), read by the start-up steps over the defaults and written
  // when the window closes.
  QString SettingsFile;
  static QString DefaultSettingsFile();
  void LoadSettings();
  void SaveSettings();  // raises on failure
  // The window's remembered size and position, before it is first shown; false when
  // there are none (it is then centred, as on a first start).
  bool RestorePlacement();
  // Where the file dialogs start: the program's folder where it may be written (a
  // copy of the program of one's own), else the documents folder (an installed one).
  static QString StartFolder();

  // ---- Printing (mainwindow_print.cpp) ----
  void PrintOptions1Click();
  void PrintPreview1Click();
  void PrintSavedPages1Click();
  void CreatePrintForms();
  // Rows x columns of the page layout dialog (start-up steps); raises on failure.
  int32_t LayoutPatternsPerPage();

  // ---- The engine's view of the window: Tilegrid, the area edits and up-downs ----
  tiling::TileTable& Table() { return *table_; }
  const tiling::TileTable& Table() const { return *table_; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class WindowSearchHost;
  struct Anchor {
    QWidget* widget;
    QRect design;
    Qt::Edges edges;
  };

  void BuildControls();
  void BuildMenu();
  void LayoutAnchors();
  void SetReadingTabOrder();
  void RunOneSearch();
  void ShowHeld(int row);
  // Raises a message when the tiles of `held` lie beyond its area's cells at the
  // table's grid unit (it was held with other tile sizes).
  void CheckDrawable(const tiling::TSavedfig& held, const QString& label) const;
  // Selects held pattern `row` in the list (none for -1), showing nothing.
  void SelectHeldRow(int row);
  void ReportLater(const QString& text);  // queued, once per distinct failure
  void StartupSteps();
  void BuildExtras();             // the usage grid and the status line (mainwindow_desktop.cpp)
  void BuildExclusionControls();  // mainwindow_exclusions.cpp
  void QueueUsageUpdate();
  // The drawing and the usage of a search's empty fill, shown once events run if
  // that search is still running then.
  void QueueSearchStartShown();
  void ShowSearchProgress(double elapsedSecs);
  bool usageQueued_ = false;
  // With TILEAREA_TEST_STATUS naming a file, the window writes its search state and
  // the places of its buttons (in the window's own coordinates, which a window
  // manager's frame does not move) there whenever a search starts or ends, for tests
  // that drive the real program from outside. Without it, nothing is written.
  void WriteTestStatus();
  QString testStatusFile_;

  std::unique_ptr<TWindowTileTable> table_;
  std::unique_ptr<tiling::FillEngine> engine_;
  std::unique_ptr<WindowSearchHost> host_;
  std::vector<Anchor> anchors_;
  int searching_ = 0;
  uint64_t searchSerial_ = 0;  // searches started, nested ones too
  bool restartPending_ = false;
  bool closeRequested_ = false;
  bool closeConfirmed_ = false;  // the question before closing has been answered
  bool asking_ = false;          // the question is up
  // The document of the last Open or Save, for what it keeps of them (Modified); the
  // tile set itself is in the window's controls, and Document() takes it from there.
  tiling::TileSetDocument saved_;
  std::string fileNameBytes_;  // see FileNameBytes()
  void KeepSaved(tiling::TileSetDocument document);
  void MarkSaved();  // what the window holds now is saved
  void BuildRecentMenu();
  void RememberFolder(const TFileDialog& d);
  bool startupDone_ = false;
  bool startupQueued_ = false;
  bool selfSelecting_ = false;  // the list's selection is being changed by the program
  QString lastDeferredError_;
  bool deferredPending_ = false;
};

}  // namespace tilearea
