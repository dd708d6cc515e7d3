// SPDX-License-Identifier: MIT
// The long random run: the main window, with its dialogs, driven offscreen through
// thousands of random actions, some of them from inside running searches, and
// checked after every step.
//
// SOAK_SEED seeds the run (default 1), SOAK_ACTIONS sets how many top-level actions
// run (default 400); a failure prints the actions that led to it. The seed replays
// the run: it seeds the choice of actions and the window's generator, the window's
// clocks are the run's own (each reading a tick later than the one before), and the
// actions during a search come at its event passes, not at moments of real time.
// SOAK_UNDO=1 adds Undo, Redo and New to the actions.
// The run prints a digest of its journal (every action and the window after it):
// the same seed gives the same digest, run after run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "controls/intedit.h"
#include "document/format.h"
#include "engine/errors.h"
#include "engine/exclusions.h"
#include "engine/model.h"
#include "engine/search_host.h"
#include "printing/print_pages.h"
#include "support/filesize_limit.h"
#include "support/window_fixture.h"
#include "ui/mainwindow.h"
#include "ui/maxrunform.h"

using tilearea::TForm1;
using tilearea::TIntEdit;
using tiling::TPlacedTile;
using tiling::TSavedfig;

namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  bool ok = false;
  const qulonglong v = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? v : fallback;
}

// Every text the program may show: its own messages and the errors' messages (a
// file's, with the file's path on a line of its own).
bool KnownMessage(const QString& m) {
  static const std::vector<QRegularExpression> known = [] {
    std::vector<QRegularExpression> v;
    for (const char* p : {
             "Current pattern has already been retained",
             "No complete tilings found in \\rRetry or increase tile set and then retry",
             "System error: Tile with ID .{0,6} not found ",
             "Range check error(\\n.*)?",
             "Division by zero",
             "Floating point division by zero",
             "'.*' is not a valid integer value(\\n.*)?",
             "File not found(\\n.*)?",
             "Invalid filename(\\n.*)?",
             "File access denied(\\n.*)?",
             "Too many open files(\\n.*)?",
             "Disk full(\\n.*)?",
             "Out of memory",
             "I/O error -?[0-9]+(\\n.*)?",
             "'.*' is not a tile file",
             "'.*' line [0-9]+: .*",
             "#[0-9]+ cannot be drawn with the tile sizes of the table: .*",
             "'.*' is not a regular file",
             "Columns and rows must be at least 1.",
             "Printer selected is not valid",
             "There are no held patterns to print\\..*",
             "The exhaustive search was cut short by the time limit.*",
             "This pattern does not cover the area, so it has not been held\\..*",
             "No tiles are in stock: .*",
             "The tiles in stock cannot cover the area: .*",
             "The area cannot be covered: .*",
         })
      v.emplace_back(QRegularExpression::anchoredPattern(QString::fromLatin1(p)),
                     QRegularExpression::DotMatchesEverythingOption);
    return v;
  }();
  for (const QRegularExpression& re : known)
    if (re.match(m).hasMatch()) return true;
  return false;
}

// What a tile file is expected to do when opened.
enum class OpenKind { Loads, ReadFails };

struct TileFile {
  QString path;
  OpenKind kind;
};

class Soak {
 public:
  static constexpr double kTick = 1e-5;  // seconds from one reading of a clock to the next

  Soak(uint64_t seed) : rng_(seed), undo_(EnvNumber("SOAK_UNDO", 0) != 0) {}

  void SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // The window of the tests, its file and other dialogs answered at random.
    window_ = std::make_unique<windowtest::TestWindow>();
    form_ = window_->form.get();
    window_->in->runFileDialog = [this](tilearea::TFileDialog& d) { return AnswerFileDialog(d); };
    window_->in->execDialog = [this](QDialog& d) { return AnswerDialog(d); };
    form_->PrintDialog1->choosePrinter = [this](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(Path("print.pdf"));
      printed_ = Chance(0.6);
      return printed_;
    };
    form_->StopBtn->installEventFilter(&searchCounter_);
    // An Open puts a file's held patterns in the list at once, which a check inside
    // the search it starts may see before the Open returns.
    QObject::connect(window_->in->Document().HeldRows(), &QAbstractItemModel::modelReset,
                     [this] { heldReplaced_ = true; });
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    form_->FormActivate();
    window_->in->SeedRandom(rng_());
    window_->in->SetSearchClock([this] { return now_ += kTick; });
    window_->in->SetPaceClock([this] { return now_ += kTick; });
    MakeFiles();
    // A first table to search on, until the actions bring others.
    form_->Tilegrid->SetRowCount(3);
    const std::array<std::array<const char*, 5>, 2> rows = {
        {{"A", "1", "1", "16", "0000FF"}, {"B", "2", "2", "4", "00FF00"}}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 5; ++c)
        form_->Tilegrid->SetCell(c, r + 1, rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    form_->AreaHeightEdit->SetValue(4);
    form_->AreaWidthEdit->SetValue(4);
    // Short searches: a run-time limit of one second, set through the dialog.
    nextRunTime_ = {"0", "1"};
    form_->SetMaxRunTime1->trigger();
    ASSERT_EQ(form_->MaxRunSecs, 1);
    hook_.run = [this] { DuringSearch(); };
    hook_.Start();
  }

  void TearDown() {
    hook_.Stop();
    form_ = nullptr;
    window_.reset();
  }

  // Runs `count` random top-level actions; stops at the first broken invariant.
  void Run(int count) {
    for (int i = 0; i < count && failure_.empty(); ++i) {
      actionIndex_ = i;
      TopLevelAction();
    }
    if (failure_.empty()) FinalCheck();
    std::printf("%d searches (%d covered), %d actions during searches, %d held, %zu messages; run %016llx\n",
                searchCounter_.started, covered_, nestedActions_, form_->HeldCount(), window_->messages.size(),
                static_cast<unsigned long long>(Digest()));
    if (!failure_.empty()) {
      std::string trace;
      for (const std::string& s : trace_) trace += "  " + s + "\n";
      ADD_FAILURE() << failure_ << "\nlast actions (oldest first):\n" << trace;
    }
  }

 private:
  // Calls `run` once in every pass of the event loop that delivers posted events
  // (a search's dead end runs one when events are due): an event that posts itself
  // again, which Qt delivers in the next pass.
  class PassHook : public QObject {
   public:
    std::function<void()> run;
    void Start() {
      if (!active_) QCoreApplication::postEvent(this, new QEvent(kType));
      active_ = true;
    }
    void Stop() { active_ = false; }
    bool event(QEvent* e) override {
      if (e->type() != kType) return QObject::event(e);
      if (!active_) return true;
      QCoreApplication::postEvent(this, new QEvent(kType));
      run();
      return true;
    }

   private:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1);
    bool active_ = false;
  };

  // Counts the searches started: each one enables "Stop".
  class SearchCounter : public QObject {
   public:
    int started = 0;
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (e->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled()) ++started;
      return false;
    }
  };

  enum Action {
    kFind,
    kStop,
    kHold,
    kReduceToggle,
    kShow,
    kEnter,
    kDel,
    kAdd,
    kRemove,
    kChange,
    kTypeArea,
    kStepArea,
    kOpen,
    kSave,
    kSaveAs,
    kSaveFull,
    kRunTime,
    kLayout,
    kPreview,
    kPrint,
    kCheckBox,
    kResize,
    kUndo,
    kRedo,
    kNew,
    kActionCount
  };
  static const char* Name(Action a) {
    static const char* names[] = {"Find pattern",    "Stop",      "Hold",   "Reduce box", "Show held",
                                  "Enter",           "Del",       "Add",    "Remove",     "Change",
                                  "Type area",       "Step area", "Open",   "Save",       "Save As",
                                  "Save, disk full", "Run time",  "Layout", "Preview",    "Print",
                                  "Check box",       "Resize",    "Undo",   "Redo",       "New"};
    return names[a];
  }

  int Pick(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <typename T>
  const T& PickOf(const std::vector<T>& v) {
    return v[static_cast<size_t>(Pick(static_cast<int>(v.size())))];
  }

  Action RandomAction(bool nested) {
    // Weights: the searches and the table edits most, the dialogs less.
    // Undo, Redo and New only with SOAK_UNDO=1: without, every seed runs as before.
    static const int top[kActionCount] = {14, 2, 8, 2, 6, 2, 5, 6, 4, 4, 6, 3, 7, 3, 3, 3, 2, 2, 3, 1, 2, 1, 0, 0, 0};
    static const int inner[kActionCount] = {6, 12, 6, 1, 5, 2, 4, 4, 3, 3, 5, 2, 5, 2, 2, 2, 1, 1, 2, 1, 1, 1, 0, 0, 0};
    static const int topUndo[kActionCount] = {14, 2, 8, 2, 6, 2, 5, 6, 4, 4, 6, 3, 7,
                                              3,  3, 3, 2, 2, 3, 1, 2, 1, 8, 4, 1};
    static const int innerUndo[kActionCount] = {6, 12, 6, 1, 5, 2, 4, 4, 3, 3, 5, 2, 5,
                                                2, 2,  2, 1, 1, 2, 1, 1, 1, 5, 3, 1};
    const int* w = undo_ ? (nested ? innerUndo : topUndo) : (nested ? inner : top);
    int total = 0;
    for (int a = 0; a < kActionCount; ++a) total += w[a];
    int v = Pick(total);
    for (int a = 0; a < kActionCount; ++a) {
      if (v < w[a]) return static_cast<Action>(a);
      v -= w[a];
    }
    return kFind;
  }

  void Note(const std::string& s) {
    trace_.push_back(std::to_string(actionIndex_) + (nested_ ? "   (during search) " : " ") + s);
    if (trace_.size() > 60) trace_.pop_front();
    Journal(trace_.back());
  }
  // The run as it went, every action and the window after each, without the name of
  // the folder the files are in: two runs of one seed write the same journal.
  void Journal(std::string line) {
    const std::string folder = dir_.path().toStdString();
    for (size_t at; !folder.empty() && (at = line.find(folder)) != std::string::npos;)
      line.replace(at, folder.size(), "<dir>");
    journal_.push_back(std::move(line));
  }
  void Fail(const std::string& what) {
    if (failure_.empty()) failure_ = what;
  }

  // ---- Files ----

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    files_[path] = bytes;
  }

  void MakeFiles() {
    struct Def {
      const char* name;
      const char* bytes;
      OpenKind kind;
    } defs[] = {
        {"small.til", "TABLESIZE 4,4\r\nTILE A,1,1,16,0000FF\r\nTILE B,2,2,4,00FF00\r\n", OpenKind::Loads},
        {"unit2.til", "TABLESIZE 6,4\r\nTILE A,2,2,6,0000FF\r\nTILE L,2,4,2\r\n", OpenKind::Loads},
        {"deadend.til", "TABLESIZE 3,1\r\nTILE D,1,2,5,FF0000\r\n", OpenKind::Loads},
        {"mixed.til", "tile X\t1\t3\t4\r\ntablesize 3,3\r\n; a comment\r\nTILE Y,1,1,9\r\nTILES Z,1,1,1\r\n",
         OpenKind::Loads},
        {"hex.til", "TABLESIZE $4,0x2\r\nTILE H,1,2,4\r\n", OpenKind::Loads},
        {"wide.til", "TABLESIZE 8,2\r\nTILE W,1,4,4,00FFFF\r\nTILE S,1,1,16\r\nTILE T,2,2,4\r\n", OpenKind::Loads},
        {"badtile.til", "TABLESIZE 2,2\r\nTILE Q,x,1,4\r\n", OpenKind::Loads},
        {"short.til", "TABLESIZE 2,2\r\nTILE A,1,1\r\nTILE\r\n", OpenKind::Loads},
        {"badsize.til", "TILE A,1,1,4\r\nTABLESIZE 4\r\n", OpenKind::ReadFails},
        {"lf.til", "TABLESIZE 2,2\nTILE A,1,1,4\n", OpenKind::Loads},
        // Not tile sets: opening them must change nothing.
        {"empty.til", "", OpenKind::ReadFails},
        {"list.txt", "milk\neggs, 12\nTILES for the bathroom\n", OpenKind::ReadFails},
        {"noise.png", "\x89PNG\r\n\x01\x02 IHDR\xff\r\nTILES,1,1\n\x1aTILE A,1,1,1", OpenKind::ReadFails},
    };
    for (const Def& d : defs) {
      WriteFile(Path(d.name), QByteArray(d.bytes));
      openable_.push_back({Path(d.name), d.kind});
    }
    // The fuzzers' crafted files of held patterns and of comment lines named like
    // records: those the program cannot have held are refused whole.
    const std::pair<const char*, OpenKind> crafted[] = {
        {"old_comments.til", OpenKind::Loads},
        {"held_reduced.til", OpenKind::Loads},
        {"held_huge_area.til", OpenKind::Loads},
        {"held_label_max.til", OpenKind::Loads},
        {"held.til", OpenKind::Loads},
        {"held_outside.til", OpenKind::ReadFails},
        {"held_overlap.til", OpenKind::ReadFails},
        {"held_area0.til", OpenKind::ReadFails},
        {"held_no_grid.til", OpenKind::ReadFails},
        {"held_sweep.til", OpenKind::ReadFails},
        {"held_damaged_after.til", OpenKind::ReadFails},
        {"place_before_pattern.til", OpenKind::ReadFails},
    };
    for (const auto& [name, kind] : crafted) {
      QFile corpus(QStringLiteral(TILEAREA_READER_CORPUS "/") + QString::fromLatin1(name));
      ASSERT_TRUE(corpus.open(QIODevice::ReadOnly)) << name;
      WriteFile(Path(name), corpus.readAll());
      openable_.push_back({Path(name), kind});
    }
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.til")));
    openable_.push_back({Path("folder.til"), OpenKind::ReadFails});
    openable_.push_back({Path("missing.til"), OpenKind::ReadFails});
    openable_.push_back({Path("nodir/x.til"), OpenKind::ReadFails});
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.til")).constData(), 0644), 0);
    openable_.push_back({Path("fifo.til"), OpenKind::ReadFails});
    saveTargets_ = {Path("out1.til"),   Path("out2.til"), Path("small.til"), Path("nodir/y.til"),
                    Path("folder.til"), Path("fifo.til"), Path("list.txt")};
  }

  // A save said nothing: the file now holds `bytes` and opens as a tile set.
  void Written(const QString& path, const QByteArray& bytes) {
    files_[path] = bytes;
    bool listed = false;
    for (TileFile& t : openable_)
      if (t.path == path) {
        t.kind = OpenKind::Loads;
        listed = true;
      }
    if (!listed) openable_.push_back({path, OpenKind::Loads});
  }

  OpenKind KindOf(const QString& path) const {
    for (const TileFile& f : openable_)
      if (f.path == path) return f.kind;
    return OpenKind::Loads;
  }

  // What the writer must produce for the table and area of this moment.
  QByteArray Expected() const {
    QByteArray out = "TABLESIZE " + QByteArray::number(static_cast<qlonglong>(form_->AreaWidthEdit->Value())) + "," +
                     QByteArray::number(static_cast<qlonglong>(form_->AreaHeightEdit->Value())) + "\r\n";
    for (int r = 1; r < form_->Tilegrid->RowCount(); ++r) {
      out += "TILE ";
      for (int c = 0; c < 5; ++c) {
        if (c) out += ",";
        out += QByteArray::fromStdString(form_->Tilegrid->Cell(c, r));
      }
      out += "\r\n";
    }
    // The parts not to be tiled (a held pattern shown brings back its own), then the
    // held patterns, each as the reader takes it back.
    const tilearea::TForm1Access& in = *window_->in;
    for (const tiling::TExclusion& e : in.Exclusions()) out += QByteArray::fromStdString(tiling::ExcludeLine(e));
    for (int i = 0; i < in.HeldPatternCount(); ++i)
      out += QByteArray::fromStdString(tiling::HeldPatternLines(
          tiling::THeldRecord{in.HeldLabel(i).toStdString(), in.HeldPattern(i), in.Document().TilesTakenOut(i)}));
    return out;
  }

  bool AnswerFileDialog(tilearea::TFileDialog& d) {
    if (Chance(0.1)) return false;
    if (d.kind == tilearea::TFileDialog::Open) {
      std::vector<QString> names;
      for (const TileFile& f : openable_) names.push_back(f.path);
      d.FileName = PickOf(names);
    } else {
      d.FileName = PickOf(saveTargets_);
    }
    lastDialogName_ = d.FileName;
    return true;
  }

  // ---- Dialogs ----

  // Random text as typed into an integer edit (the edit's filter sees every key).
  QString RandomNumberText() {
    static const std::vector<QString> texts = {"0",  "1", "2",  "3",           "4", "1", "2",  "",  "-1",
                                               "+2", "x", "2a", "99999999999", "-", "6", "12", "31"};
    return PickOf(texts);
  }

  void TypeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    if (!e->text().isEmpty()) e->clear();  // a field the program fills cannot always be emptied by one key
    QTest::keyClicks(e, text);
  }

  // Fills the dialog's fields as a user would and picks how it is closed.
  int ChooseAnswer(QDialog& d, int attempt) {
    const QString cls = QString::fromLatin1(d.metaObject()->className());
    int result = Chance(0.7) ? int{QDialog::Accepted} : int{QDialog::Rejected};
    if (&d == form_->MaxRunForm) {
      QString min = "0", sec = Chance(0.5) ? "0" : "1";
      if (!nextRunTime_.empty()) {
        min = nextRunTime_[0];
        sec = nextRunTime_[1];
        nextRunTime_.clear();
        result = QDialog::Accepted;  // Cancel would keep the old limit
      } else if (Chance(0.1)) {
        min = PickOf(std::vector<QString>{"-1", "99999999999", "x", "1"});
        sec = RandomNumberText();
      }
      TypeInto(form_->MaxRunForm->MinutesEdit, min);
      TypeInto(form_->MaxRunForm->SecondsEdit, sec);
      Note("  run time " + min.toStdString() + " min " + sec.toStdString() + " sec");
    } else if (cls.endsWith(QLatin1String("TPreviewForm"))) {
      // Page turns, layout changes and printing; "Close" ends the loop.
      static const int codes[] = {100, 101, 102, 103, 104, 0, 2, 101, 103};
      result = previewShows_++ > 6 ? 103 : codes[Pick(9)];
      Note("  preview answers " + std::to_string(result));
    } else {
      std::string typed;
      for (TIntEdit* e : d.findChildren<TIntEdit*>())
        if (e->isVisibleTo(&d)) {
          // A dialog that refused its values twice gets plain ones.
          // Mostly sizes and counts that make searchable tables, now and then any text.
          const QString t = attempt >= 2  ? QStringLiteral("1")
                            : Chance(0.8) ? PickOf(std::vector<QString>{"1", "2", "3", "1", "2", "4", "6"})
                                          : RandomNumberText();
          TypeInto(e, t);
          typed += " " + t.toStdString();
        }
      for (QLineEdit* e : d.findChildren<QLineEdit*>())
        if (!qobject_cast<TIntEdit*>(e) && e->isVisibleTo(&d) && Chance(0.5)) {
          const QString t = PickOf(std::vector<QString>{"A", "b", "CD", "", "Q1", "xyz"});
          TypeInto(e, t);
          typed += " '" + t.toStdString() + "'";
        }
      Note("  " + cls.toStdString() + typed + " -> " + std::to_string(result));
    }
    return result;
  }

  // Shows the dialog modally, as the program does, and answers it from the dialog's
  // own event loop, closing it through done() as its buttons would.
  int AnswerDialog(QDialog& d) {
    ++dialogsShown_;
    int attempt = 0;
    std::function<void()> answer = [&] {
      if (!d.isVisible()) return;
      // A preview loop that would not end is closed; so is a dialog that keeps
      // refusing its values.
      const int result = dialogsShown_ > 40 || attempt > 4 ? int{QDialog::Rejected} : ChooseAnswer(d, attempt);
      ++attempt;
      d.done(result);
      if (d.isVisible()) QTimer::singleShot(0, &d, answer);  // refused: try again
    };
    QTimer::singleShot(0, &d, answer);
    return d.exec();
  }

  // ---- Actions ----

  void Do(Action a) {
    Note(Name(a));
    TForm1& f = *form_;
    const tilearea::TForm1Access& in = *window_->in;
    switch (a) {
      case kFind:
        f.GetNextBtn->click();
        break;
      case kStop:
        f.StopBtn->click();  // does nothing while it is disabled
        stopIssued_ = true;
        break;
      case kHold:
        f.SaveBtn->click();
        break;
      case kReduceToggle:
        f.ReduceBox->click();
        break;
      case kShow:
      case kEnter: {
        const int n = in.HeldPatternCount();
        if (n == 0) break;
        const int row = Pick(n + 1) - 1;  // -1: no selection
        showIssued_ = true;
        if (nested_) nestedShow_ = true;
        if (a == kShow) {
          if (row < 0) break;
          const QRect r = window_->HeldRect(row);
          QTest::mouseClick(f.SaveFigList->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        } else {
          if (row >= 0) window_->SelectHeld(row);
          QTest::keyClick(f.SaveFigList, Qt::Key_Return);
        }
        break;
      }
      case kDel:
        if (in.HeldPatternCount() > 0 && Chance(0.7)) {
          const int row = Pick(in.HeldPatternCount());
          const QRect r = window_->HeldRect(row);
          QTest::mouseClick(f.SaveFigList->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        }
        showIssued_ = true;
        if (nested_) nestedShow_ = true;
        QTest::keyClick(f.SaveFigList, Qt::Key_Delete);
        break;
      case kAdd:
        f.AddBtn->click();
        break;
      case kRemove:
      case kChange:
        f.Tilegrid->SetRow(Pick(f.Tilegrid->RowCount()));
        (a == kRemove ? f.RemoveBtn : f.ChangeBtn)->click();
        break;
      case kTypeArea: {
        const QString t = PickOf(
            std::vector<QString>{"1", "2", "3", "4", "6", "8", "2", "4", "0", "", "-2", "x", "40", "99999999999"});
        Note("  area text " + t.toStdString());
        TypeInto(Chance(0.5) ? f.AreaHeightEdit : f.AreaWidthEdit, t);
        break;
      }
      case kStepArea: {
        tilearea::TUpDown* ud = Chance(0.5) ? f.AreaHUD : f.AreaWUD;
        if (Chance(0.5))
          ud->StepUp();
        else
          ud->StepDown();
        break;
      }
      case kOpen: {
        const Snapshot before = Take();
        const size_t firstMessage = window_->messages.size();
        lastDialogName_.clear();
        f.OpenTileSet1->trigger();
        stopIssued_ = true;  // a load stops a running search for its own
        Note("  opened " + QFileInfo(lastDialogName_).fileName().toStdString());
        if (!lastDialogName_.isEmpty() && KindOf(lastDialogName_) == OpenKind::ReadFails) {
          if (window_->messages.size() == firstMessage) Fail("a broken file opened without a message");
          const Snapshot after = Take();
          if (!(after == before)) Fail("a failing Open changed the window: " + before.Diff(after));
        }
        break;
      }
      case kSave:
      case kSaveAs: {
        const QByteArray expected = Expected();
        const size_t firstMessage = window_->messages.size();
        lastDialogName_.clear();
        const QString target = a == kSave ? f.FileName() : QString();
        (a == kSave ? f.Save1 : f.SaveAs1)->trigger();
        const QString written = a == kSave ? target : lastDialogName_;
        Note("  to " + QFileInfo(written).fileName().toStdString());
        if (written.isEmpty()) break;  // Save without a name, or Save As cancelled
        if (window_->messages.size() == firstMessage && window_->saveAsOffers.empty()) Written(written, expected);
        window_->saveAsOffers.clear();
        break;
      }
      case kSaveFull: {
        // Save or Save As with the disk full after `room` bytes: the old file stays
        // (checked with every file after each action) and the user is told.
        const QByteArray expected = Expected();
        const size_t firstMessage = window_->messages.size();
        lastDialogName_.clear();
        const bool saveAs = Chance(0.5);
        const QString target = saveAs ? QString() : f.FileName();
        const rlim_t room = PickOf(std::vector<rlim_t>{0, 16, 40});
        {
          testsupport::FileSizeLimit limit(room);
          (saveAs ? f.SaveAs1 : f.Save1)->trigger();
        }
        const QString written = saveAs ? lastDialogName_ : target;
        Note("  to " + QFileInfo(written).fileName().toStdString() + " with room for " + std::to_string(room) +
             " bytes");
        if (written.isEmpty()) break;
        // Save offers Save As with the reason (declined here); Save As says it.
        if (window_->messages.size() == firstMessage && window_->saveAsOffers.empty()) {
          if (static_cast<rlim_t>(expected.size()) > room) Fail("a save on a full disk said nothing");
          Written(written, expected);
        }
        window_->saveAsOffers.clear();
        break;
      }
      case kRunTime:
        f.SetMaxRunTime1->trigger();
        break;
      case kLayout:
        f.PrintOptions1->trigger();
        break;
      case kPreview:
        previewShows_ = 0;
        f.PrintPreview1->trigger();
        break;
      case kPrint: {
        QFile::remove(Path("print.pdf"));
        printed_ = false;
        const size_t firstMessage = window_->messages.size();
        f.PrintSavedPages1->trigger();
        if (printed_ && window_->messages.size() == firstMessage && in.HeldPatternCount() > 0 &&
            QFileInfo(Path("print.pdf")).size() == 0)
          Fail("printing said nothing but wrote no pages");
        break;
      }
      case kCheckBox:
        PickOf(std::vector<QCheckBox*>{f.ColorBox, f.SizeBox, f.TickBox})->click();
        break;
      case kResize:
        f.resize(600 + Pick(500), 400 + Pick(400));
        break;
      case kUndo:
      case kRedo: {
        // Undo then Redo (or Redo then Undo) leaves the window's document as it was.
        QAction* first = a == kUndo ? in.Undo1 : in.Redo1;
        QAction* second = a == kUndo ? in.Redo1 : in.Undo1;
        if (!first->isEnabled()) break;
        Note("  " + first->text().toStdString());
        const Snapshot before = Take();
        first->trigger();
        second->trigger();
        const Snapshot after = Take();
        if (!(after == before))
          Fail(first->text().toStdString() + " and back changed the window: " + before.Diff(after));
        first->trigger();
        stopIssued_ = true;    // Undo of an Open stops a running search
        heldReplaced_ = true;  // the held list as it was once
        break;
      }
      case kNew:
        in.New1->trigger();
        stopIssued_ = true;
        heldReplaced_ = true;
        break;
      case kActionCount:
        break;
    }
  }

  // Runs from the event loop; acts only inside a running search's event processing,
  // and never from inside a modal dialog (the user could not reach the window then).
  void DuringSearch() {
    if (!form_ || !window_->in->Searching() || nested_ || QApplication::activeModalWidget()) return;
    ++firings_;
    nested_ = true;
    if (firings_ > 12) {
      // Enough: stop whatever runs now, so that every search ends soon.
      Note("Stop (enough)");
      form_->StopBtn->click();
      stopIssued_ = true;
    } else if (Chance(0.6)) {
      ++nestedActions_;
      const QString outerDialogName = lastDialogName_;  // the command that runs the search reads it later
      Do(RandomAction(true));
      lastDialogName_ = outerDialogName;
      QuickCheck();
    }
    nested_ = false;
  }

  // ---- Invariants ----

  struct Snapshot {
    std::vector<std::array<std::string, 5>> table;
    QString height, width, fileName;
    std::vector<QString> held;
    bool operator==(const Snapshot&) const = default;
    std::string Diff(const Snapshot& o) const {
      std::string d;
      if (table != o.table)
        d += "table rows " + std::to_string(table.size()) + "->" + std::to_string(o.table.size()) + "; ";
      if (height != o.height || width != o.width)
        d += "area " + height.toStdString() + "x" + width.toStdString() + "->" + o.height.toStdString() + "x" +
             o.width.toStdString() + "; ";
      if (fileName != o.fileName) d += "file name " + fileName.toStdString() + "->" + o.fileName.toStdString() + "; ";
      if (held != o.held) d += "held " + std::to_string(held.size()) + "->" + std::to_string(o.held.size()) + "; ";
      return d;
    }
  };

  Snapshot Take() const {
    Snapshot s;
    for (int r = 0; r < form_->Tilegrid->RowCount(); ++r) {
      std::array<std::string, 5> row;
      for (int c = 0; c < 5; ++c) row[static_cast<size_t>(c)] = form_->Tilegrid->Cell(c, r);
      s.table.push_back(row);
    }
    s.height = form_->AreaHeightEdit->text();
    s.width = form_->AreaWidthEdit->text();
    s.fileName = form_->FileName();
    for (int i = 0; i < window_->in->HeldPatternCount(); ++i) s.held.push_back(window_->HeldLabel(i));
    return s;
  }

  static std::string Describe(const TSavedfig& p) {
    std::string s = "area " + std::to_string(p.AreaW) + "x" + std::to_string(p.AreaH) + ":";
    for (const TPlacedTile& t : p.Placements)
      s += " (" + std::to_string(t.Col) + "," + std::to_string(t.Row) + " " + std::to_string(t.W) + "x" +
           std::to_string(t.H) + " " + t.Id + ")";
    return s;
  }

  // Placements with sides of at least 1 at non-negative places, none overlapping;
  // with a unit, all within the area the pattern records. Returns the covered cells.
  std::optional<int64_t> CheckPattern(const TSavedfig& p, const std::string& what, int32_t unit) {
    std::set<std::pair<int, int>> cells;
    for (const TPlacedTile& t : p.Placements) {
      if (t.W < 1 || t.H < 1 || t.Col < 0 || t.Row < 0 || t.W > tiling::kMaxSide || t.H > tiling::kMaxSide ||
          t.Col >= tiling::kMaxAreaCells || t.Row >= tiling::kMaxAreaCells) {
        Fail(what + ": a placement out of shape: " + Describe(p));
        return std::nullopt;
      }
      if (unit > 0 && (t.Col + t.W > p.AreaW / unit || t.Row + t.H > p.AreaH / unit)) {
        Fail(what + ": a placement outside the area it records (unit " + std::to_string(unit) + "): " + Describe(p));
        return std::nullopt;
      }
      for (int r = t.Row; r < t.Row + t.H; ++r)
        for (int c = t.Col; c < t.Col + t.W; ++c)
          if (!cells.insert({r, c}).second) {
            Fail(what + ": placements overlap: " + Describe(p));
            return std::nullopt;
          }
    }
    return static_cast<int64_t>(cells.size());
  }

  // Checks that hold at any moment, inside a search too.
  void QuickCheck() {
    TForm1& f = *form_;
    const tilearea::TForm1Access& in = *window_->in;
    for (size_t i = checkedMessages_; i < window_->messages.size(); ++i)
      if (!KnownMessage(window_->messages[i])) Fail("an unexpected message: " + window_->messages[i].toStdString());
    checkedMessages_ = window_->messages.size();
    if (f.Tilegrid->RowCount() < 1) Fail("the tile table lost its header row");
    if (f.HeldCount() < lastHeldCount_) Fail("HeldCount went down");
    lastHeldCount_ = f.HeldCount();
    if (heldReplaced_) {
      // An Open put the file's held patterns in the list, in the file's order.
      heldReplaced_ = false;
      held_.clear();
      heldUnit_.clear();
      fromFile_.clear();
      for (int i = 0; i < in.HeldPatternCount(); ++i) fromFile_.insert(window_->HeldLabel(i).mid(1).toLongLong());
    }
    // Once the numbers run out, a label is the least free one.
    const bool numbersRanOut = f.HeldCount() == std::numeric_limits<int32_t>::max();
    std::set<int64_t> labels;
    int64_t previous = 0;
    for (int i = 0; i < in.HeldPatternCount(); ++i) {
      const QString label = window_->HeldLabel(i);
      bool ok = label.startsWith(QLatin1Char('#'));
      const int64_t n = ok ? label.mid(1).toLongLong(&ok) : 0;
      const bool held = !fromFile_.contains(n);  // in this run
      if (!ok || !labels.insert(n).second || n > f.HeldCount() || (held && n <= previous && !numbersRanOut)) {
        Fail("held labels not unique and increasing: " + label.toStdString() + " after #" + std::to_string(previous));
        return;
      }
      if (held) previous = n;
      // A held pattern never changes once held.
      const auto known = held_.find(n);
      if (known == held_.end()) {
        if (held && n <= lastLabelSeen_ && !numbersRanOut) Fail("a held label came back: " + label.toStdString());
        held_[n] = in.HeldPattern(i);
        // Its unit is known when the pattern held is the current one, checked between
        // actions; a fill held during a search may have been made at another unit
        // than the table has now.
        heldUnit_[n] = !nested_ && in.HeldPattern(i) == f.Pattern() ? patternUnit_ : 0;
        CheckPattern(in.HeldPattern(i), "held " + label.toStdString(), heldUnit_[n]);
      } else if (!(known->second == in.HeldPattern(i))) {
        Fail("held pattern " + label.toStdString() + " changed");
      }
    }
    if (previous > lastLabelSeen_) lastLabelSeen_ = previous;
    // A label no longer held may be borne again once the numbers ran out.
    std::erase_if(held_, [&](const auto& h) { return !labels.contains(h.first); });
    if (QApplication::activeModalWidget() && !QApplication::activeModalWidget()->isHidden())
      Fail("a modal window was left open");
  }

  // Checks that hold between actions.
  void IdleCheck(const Snapshot& before, const TSavedfig& patternBefore, int searchesBefore, size_t firstMessage) {
    TForm1& f = *form_;
    const tilearea::TForm1Access& in = *window_->in;
    QuickCheck();
    if (in.Searching()) Fail("a search still runs between actions");
    if (f.StopBtn->isEnabled()) Fail("\"Stop\" enabled with no search running");
    if (QApplication::overrideCursor()) Fail("the hour-glass was left on");
    for (QDialog* d : f.findChildren<QDialog*>())
      if (d->isVisible()) Fail(std::string("a dialog is still shown: ") + d->metaObject()->className());
    const std::array<std::string, 5> header = {"Id", "Height", "Width", "Count", "Color"};
    for (int c = 0; c < 5; ++c)
      if (f.Tilegrid->Cell(c, 0) != header[static_cast<size_t>(c)]) Fail("the header row changed");
    // The title says saved only when Save would write nothing new.
    if (in.Document().AtSavedState() && in.Modified()) Fail("the title says saved, but Save would write a change");
    (void)before;

    // The current pattern.
    const bool searched = searchCounter_.started != searchesBefore;
    const bool errors = window_->messages.size() != firstMessage;
    if (!(f.Pattern() == patternBefore)) {
      // Made by a search at the engine's unit, or a held pattern shown again.
      patternUnit_ = searched && !nestedShow_ ? f.UnitSize() : 0;
      if (!searched)
        for (int i = 0; i < in.HeldPatternCount(); ++i)
          if (in.HeldPattern(i) == f.Pattern()) patternUnit_ = heldUnit_[window_->HeldLabel(i).mid(1).toLongLong()];
    }
    const auto cells = CheckPattern(f.Pattern(), "the current pattern", errors ? 0 : patternUnit_);
    if (searched && !errors && !stopIssued_ && !showIssued_ && cells) {
      ++covered_;
      // Neither stopped nor given up: the area is covered exactly, but for the parts
      // not to be tiled (a held pattern shown brings back its own).
      const int64_t area =
          int64_t{in.Engine().Cols()} * in.Engine().Rows() -
          tiling::ExcludedCellMask(f.Pattern().Exclusions, f.UnitSize(), in.Engine().Cols(), in.Engine().Rows())
              .Count();
      if (*cells != area)
        Fail("a search ended without a message but the area is not covered: " + std::to_string(*cells) + " of " +
             std::to_string(area) + " cells; " + Describe(f.Pattern()));
    }

    // No file lost: every file written or made here reads back as last written.
    for (const auto& [path, bytes] : files_) {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) {
        Fail("a file is gone: " + path.toStdString());
        continue;
      }
      if (file.readAll() != bytes) Fail("a file does not hold what was last written to it: " + path.toStdString());
    }
  }

  void TopLevelAction() {
    const Snapshot before = Take();
    const TSavedfig patternBefore = form_->Pattern();
    const int searchesBefore = searchCounter_.started;
    const size_t firstMessage = window_->messages.size();
    firings_ = 0;
    dialogsShown_ = 0;
    stopIssued_ = false;
    showIssued_ = false;
    nestedShow_ = false;
    Do(RandomAction(false));
    QCoreApplication::processEvents();  // queued reports and closes
    if (!failure_.empty()) return;
    IdleCheck(before, patternBefore, searchesBefore, firstMessage);
    if (window_->messages.size() != firstMessage) Note("  said: " + window_->messages.back().toStdString());
    Journal("  now " + Describe(form_->Pattern()) + "; " + std::to_string(form_->Tilegrid->RowCount() - 1) +
            " rows, area " + form_->AreaHeightEdit->text().toStdString() + "x" +
            form_->AreaWidthEdit->text().toStdString() + ", " + std::to_string(window_->in->HeldPatternCount()) +
            " held of " + std::to_string(form_->HeldCount()) + ", " + std::to_string(searchCounter_.started) +
            " searches, " + std::to_string(window_->messages.size()) + " messages");
  }

  // The program still responds: a known-good table is covered.
  void FinalCheck() {
    hook_.Stop();
    TForm1& f = *form_;
    f.Tilegrid->SetRowCount(3);
    const std::array<std::array<const char*, 5>, 2> rows = {
        {{"A", "1", "1", "40", "0000FF"}, {"B", "1", "2", "10", "00FF00"}}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 5; ++c) f.Tilegrid->SetCell(c, r + 1, rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    f.AreaHeightEdit->SetValue(4);
    f.AreaWidthEdit->SetValue(5);
    window_->in->SetExclusions({});
    f.MaxRunSecs = 30;
    const size_t firstMessage = window_->messages.size();
    f.GetNextBtn->click();
    if (window_->messages.size() != firstMessage)
      Fail("the final search said: " + window_->messages.back().toStdString());
    int64_t cells = 0;
    for (const TPlacedTile& t : f.Pattern().Placements) cells += int64_t{t.W} * t.H;
    if (cells != 20) Fail("the final search did not cover 4 x 5: " + Describe(f.Pattern()));
  }

  std::mt19937_64 rng_;
  bool undo_;  // SOAK_UNDO=1: Undo, Redo and New among the actions
  QTemporaryDir dir_;
  std::unique_ptr<windowtest::TestWindow> window_;
  TForm1* form_ = nullptr;
  PassHook hook_;
  double now_ = 1000;  // the window's clocks, in seconds
  SearchCounter searchCounter_;
  size_t checkedMessages_ = 0;
  std::vector<TileFile> openable_;
  std::vector<QString> saveTargets_;
  std::map<QString, QByteArray> files_;
  QString lastDialogName_;
  std::vector<QString> nextRunTime_;
  std::map<int64_t, TSavedfig> held_;
  int64_t lastLabelSeen_ = 0;
  bool heldReplaced_ = false;   // the list was replaced: a file's held patterns, or none
  std::set<int64_t> fromFile_;  // the labels the last file opened gave
  int32_t lastHeldCount_ = 0;
  int32_t patternUnit_ = 0;
  int firings_ = 0;
  int covered_ = 0;
  int nestedActions_ = 0;
  int dialogsShown_ = 0;
  int previewShows_ = 0;
  bool nested_ = false;
  bool printed_ = false;
  bool stopIssued_ = false;
  bool showIssued_ = false;
  bool nestedShow_ = false;
  std::map<int64_t, int32_t> heldUnit_;
  int actionIndex_ = 0;
  std::deque<std::string> trace_;
  std::vector<std::string> journal_;
  std::string failure_;

 public:
  const std::vector<std::string>& JournalLines() const { return journal_; }
  // FNV-1a over the journal.
  uint64_t Digest() const {
    uint64_t h = 14695981039346656037ull;
    for (const std::string& line : journal_)
      for (const char c : line + "\n") h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
  }
};

TEST(Soak, RandomActionsLeaveTheWindowSound) {
  const uint64_t seed = EnvNumber("SOAK_SEED", 1);
  const int actions = static_cast<int>(EnvNumber("SOAK_ACTIONS", 400));
  SCOPED_TRACE("SOAK_SEED=" + std::to_string(seed) + " SOAK_ACTIONS=" + std::to_string(actions));
  Soak soak(seed);
  soak.SetUp();
  if (::testing::Test::HasFatalFailure()) return;
  soak.Run(actions);
  soak.TearDown();
}

// The same seed twice in a row: the same actions, searches, patterns and messages.
TEST(Soak, TheSeedReplaysTheRun) {
  const uint64_t seed = EnvNumber("SOAK_SEED", 1);
  const int actions = static_cast<int>(std::min<uint64_t>(EnvNumber("SOAK_ACTIONS", 400), 300));
  SCOPED_TRACE("SOAK_SEED=" + std::to_string(seed) + " SOAK_ACTIONS=" + std::to_string(actions));
  std::vector<std::string> journals[2];
  for (std::vector<std::string>& journal : journals) {
    Soak soak(seed);
    soak.SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    soak.Run(actions);
    journal = soak.JournalLines();
    soak.TearDown();
  }
  ASSERT_GT(journals[0].size(), static_cast<size_t>(actions));
  const auto [first, second] =
      std::mismatch(journals[0].begin(), journals[0].end(), journals[1].begin(), journals[1].end());
  if (first != journals[0].end() || second != journals[1].end())
    FAIL() << "the runs part at line " << (first - journals[0].begin()) << ":\n  "
           << (first != journals[0].end() ? *first : "(end)") << "\n  "
           << (second != journals[1].end() ? *second : "(end)");
}

}  // namespace
