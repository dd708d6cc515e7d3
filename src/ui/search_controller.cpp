// SPDX-License-Identifier: MIT
#include "ui/search_controller.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <utility>

#include "controls/cut_text.h"
#include "controls/engine_text.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"
#include "engine/exhaustive.h"
#include "engine/search_host.h"
#include "engine/tiletable.h"
#include "ui/error_text.h"
#include "ui/search_status.h"

namespace tilearea {

namespace {

// Runs a clean-up when the scope ends, however it ends.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() { f_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

}  // namespace

// The search's surroundings in the main window: its generator, the clock, the events
// let through at dead ends, "Stop", the repaints and the message box.
//
// A dead end lets pending window events run, but processEvents() is only worth its
// cost every few milliseconds: a search that reaches many dead ends a second would
// otherwise spend most of its time there. Even the clock is read only at the dead
// ends' pace (tiling::DeadEndPace, some 25 us apart), for the events and for the
// run-time limit alike, which so ends a search within a few microseconds of time.
// Repaints of the incomplete fill are throttled the same way, from the search's
// start; the one at the end of the search is never skipped. The status line's
// progress is written more rarely still, from the same dead-end call and never per
// placement.
//
// The clock the search reads (Now(), for its limit, and the status line's figures)
// is search time: it stands still while a message box or dialog waits for the user
// (Paused: the window runs every modal window through it), the search's own message
// box and the dialogs of commands given while the search lets events through. The
// pace of the events, repaints and progress is kept on a steady clock of its own
// (paceClock), which runs on through dialogs; tests replace both clocks to replay a
// search exactly.
class TSearchController::WindowHost final : public tiling::SearchHost {
 public:
  // Seconds between two runs of the events, two repaints, two progress texts.
  static constexpr double kEventInterval = 5e-3;
  static constexpr double kRepaintInterval = 40e-3;
  static constexpr double kStatusInterval = 150e-3;

  explicit WindowHost(TSearchController& controller) : c_(controller) {}

  tiling::DefaultRandom random;
  // Seconds of a steady clock: the search clock and the pace's; replaced by tests.
  std::function<double()> clock = tiling::SteadySeconds;
  std::function<double()> paceClock = tiling::SteadySeconds;

  tiling::RandomSource& Rng() override { return random; }
  double Now() override { return clock() - paused_; }
  // The limit on the search clock, read at the dead ends' pace (DeadEndClock); a dead
  // end that ran events reads it at the next one.
  bool WithinLimit(double start, int32_t maxRunSecs) override {
    return limitClock_.WithinLimit(start, maxRunSecs, [this] { return Now(); });
  }
  void ProcessMessages() override {
    // Whether events are due is itself looked up at the dead ends' pace.
    if (!eventPace_.Due()) return;
    const double now = paceClock();
    eventPace_.Read(now, true);
    if (now - lastEvents_ < kEventInterval) return;
    if (now - lastStatus_ >= kStatusInterval) {
      c_.ShowProgress();
      c_.ShowDeepestFill();
      lastStatus_ = paceClock();
    }
    ShowRunning();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_ = paceClock();
    eventPace_.ReadNext();
    limitClock_.ReadNext();
    FollowStopRequest();
  }
  void ClearStopRequest() override {
    c_.stopRequest_ = 0;
    FollowStopRequest();
  }
  bool StopRequested() override {
    FollowStopRequest();
    return stop_.load(std::memory_order_relaxed);
  }
  // The stop request as a flag the fast engine reads between placements. Only event
  // handlers set the request, and events run only in the calls above and in
  // ShowMessage, which bring the flag up to date: it is the request whenever the
  // engine reads it.
  const std::atomic<bool>* StopFlag() override { return &stop_; }
  void SearchStarted() override {
    runningShown_ = false;
    lastEvents_ = paceClock();
    eventPace_.Restart(lastEvents_);
    lastRepaint_ = paceClock();
    // The exhaustive search that goes on after the random fill gave up starts the
    // second search of the command: the time stays the command's, from the random
    // fill's set-up, and the progress is the exhaustive search's from then on.
    if (!setUp_)
      MarkStart();
    else
      c_.fallingBack_ = true;
    setUp_ = true;
    lastStatus_ = lastRepaint_;
    // The fill is empty now: the drawing and the usage say so once events run (the
    // exhaustive search lets them through too), "Stop" and the status line just
    // before (ShowRunning). A search that ends sooner shows only its result: "Stop"
    // stays disabled and the status line goes straight to the outcome, and the window
    // costs one repaint of what the result changed.
    c_.ShowStartLater();
  }
  void Repaint() override {
    const double now = paceClock();
    if (now - lastRepaint_ < kRepaintInterval) return;
    lastRepaint_ = now;
    c_.window_.RepaintPattern();
    c_.window_.UpdateUsage();  // of the fill just drawn
  }
  // The exhaustive search's watch, while it runs; its deepest fill is drawn.
  bool WatchExhaustive(const tiling::ExhaustiveWatch* watch) override {
    if (watch_ != nullptr) figures_ = watch_->Figures();  // the search's last, for its messages
    watch_ = watch;
    if (watch_ != nullptr) {
      figures_ = watch_->Figures();
      drawnDeepest = -1;
    }
    return true;
  }
  const tiling::ExhaustiveWatch* Watch() const { return watch_; }
  // The exhaustive search's figures: as it runs, or where it ended.
  tiling::ExhaustiveStats Figures() const { return watch_ != nullptr ? watch_->Figures() : figures_; }
  int64_t drawnDeepest = -1;  // the cells of the deepest fill drawn, -1 for none

  void ShowMessage(const std::string& text) override {
    // The box waits for the user: let the status line show where the search stands.
    ShowRunning();
    c_.ShowProgress();
    c_.window_.ShowMessage(TranslatedMessage(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))));
    limitClock_.ReadNext();
    FollowStopRequest();
  }

  // The search time so far: from its set-up, or from the command's start while it
  // has not got that far.
  void MarkStart() { started_ = Now(); }
  // A new command starts: it has not set itself up yet (SetUp).
  void NewCommand() {
    setUp_ = false;
    figures_ = tiling::ExhaustiveStats{};
    MarkStart();
  }
  bool SetUp() const { return setUp_; }
  double Elapsed() { return Now() - started_; }

  // Runs `f` with the search clock standing still. A pause within a pause (a message
  // over a dialog opened during the search) is part of the outer one's time.
  void Paused(const std::function<void()>& f) {
    if (pausing_) {
      f();
      return;
    }
    pausing_ = true;
    const double before = clock();
    struct Resume {
      WindowHost& host;
      double before;
      ~Resume() {
        host.paused_ += host.clock() - before;
        host.pausing_ = false;
      }
    } resume{*this, before};
    f();
  }

 private:
  void FollowStopRequest() { stop_.store(c_.stopRequest_ == 1, std::memory_order_relaxed); }

  // Before the first events of a search run: from then on the user can see the window
  // and click, so "Stop" is enabled and the status line shows the progress.
  void ShowRunning() {
    if (runningShown_) return;
    runningShown_ = true;
    c_.window_.ShowRunning();
    c_.ShowProgress();
    c_.window_.SearchStateChanged();
  }

  TSearchController& c_;
  const tiling::ExhaustiveWatch* watch_ = nullptr;
  tiling::ExhaustiveStats figures_;
  std::atomic<bool> stop_{false};
  bool runningShown_ = false;  // "Stop" enabled and the progress shown (ShowRunning)
  bool setUp_ = false;         // the command got past its set-up (SearchStarted)
  tiling::DeadEndClock limitClock_;
  tiling::DeadEndPace eventPace_;
  double paused_ = 0;     // seconds the search clock stood still, over all searches
  bool pausing_ = false;  // within Paused
  double started_ = 0;
  double lastEvents_ = 0;  // readings of paceClock
  double lastRepaint_ = 0;
  double lastStatus_ = 0;
};

TSearchController::TSearchController(tiling::FillEngine& engine, Window& window, int32_t& stopRequest, QLabel& status)
    : engine_(engine),
      window_(window),
      stopRequest_(stopRequest),
      status_(status),
      host_(std::make_unique<WindowHost>(*this)) {}

TSearchController::~TSearchController() = default;

void TSearchController::Seed(uint64_t seed) { host_->random.Seed(seed); }

void TSearchController::SetClock(std::function<double()> seconds) { host_->clock = std::move(seconds); }

void TSearchController::SetPaceClock(std::function<double()> seconds) { host_->paceClock = std::move(seconds); }

void TSearchController::WhileWaiting(const std::function<void()>& f) { host_->Paused(f); }

void TSearchController::Stop() { stopRequest_ = 1; }

bool TSearchController::StopToClose() {
  if (depth_ == 0) return false;
  // The search runs inside a handler further down the stack: ask it to stop, and
  // close once it has returned.
  closeRequested_ = true;
  stopRequest_ = 1;
  return true;
}

void TSearchController::Find() {
  if (depth_ > 0) {
    // A search is running further down the stack: stop it, and let it start the new
    // one once it has returned.
    restartPending_ = true;
    stopRequest_ = 1;
    return;
  }
  do {
    restartPending_ = false;
    std::optional<QString> message;
    try {
      message = RunOne();
    } catch (...) {
      // A search stopped for a new one may fail on the table the new command put in
      // place; the new search reports what is wrong with it.
      if (!restartPending_ || closeRequested_) throw;
    }
    // A count's result, unless another command stopped it.
    if (message && !restartPending_ && !closeRequested_) window_.ShowMessage(*message);
  } while (restartPending_ && !closeRequested_);
}

namespace {
// The end of a search that tiles only the whole cells says what of the area they
// leave bare; one that cuts the tiles at the edges, what it cuts.
QString WithBareStrip(const QString& text, const tiling::SearchRequest& request, const tiling::SearchResult& result) {
  if (request.cutEdges != tiling::TCutMode::None) {
    // Cut at the edges: what is cut, once the area is covered.
    if (result.outcome != tiling::SearchOutcome::Covered) return text;
    return text + QStringLiteral(". ") + CutFiguresText(tiling::ComputeCutFigures(result.pattern));
  }
  const QString note = BareStripText(tiling::BareStripOf(result.pattern.AreaW, result.pattern.AreaH, result.unitSize));
  return note.isEmpty() ? text : text + QStringLiteral(". ") + note;
}
}  // namespace

std::optional<QString> TSearchController::RunOne() {
  tiling::SearchRequest request = window_.SearchStarting();
  request.threads = &threads_;
  method_ = request.method;
  fallingBack_ = false;
  maxRunSecs_ = request.maxSeconds.value_or(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool cursorSet = true;
  ++depth_;
  bool completed = false;
  ScopeExit end([&] {
    if (cursorSet) QApplication::restoreOverrideCursor();
    --depth_;
    if (!completed) window_.ShowIdle(false);
    if (depth_ == 0 && closeRequested_) window_.CloseLater();
    window_.SearchStateChanged();
  });
  host_->NewCommand();
  status_.setToolTip(QString());  // a count's whole number, until the next command
  if (const std::optional<QString> why = window_.CannotWork(request)) {
    status_.setText(NotSearchedText(TranslatedMessage(why->section(QLatin1Char('\n'), 0, 0))));
    window_.SetUpFailed();
    throw tiling::Error(why->toStdString());
  }
  if (method_ == tiling::SearchMethod::Count) return RunCount(request);
  tiling::SearchResult result;
  try {
    ExplainingLimits(engine_.Table(), request.cutEdges,
                     [&] { result = tiling::Search(engine_, *host_, request, window_.ViewFrame()); });
  } catch (const std::exception& e) {
    status_.setText(SearchErrorText(ErrorText(e).section(QLatin1Char('\n'), 0, 0), host_->Elapsed()));
    if (!host_->SetUp()) window_.SetUpFailed();
    window_.UpdateUsage();
    throw;
  }
  const bool exhaustiveEnd = method_ == tiling::SearchMethod::Exhaustive || result.fellBack;
  QString text = exhaustiveEnd ? ExhaustiveEndText(result.outcome, host_->Elapsed())
                               : SearchEndText(result.outcome, result.fill, host_->Elapsed());
  if (!exhaustiveEnd && result.outcome == tiling::SearchOutcome::GaveUp) text += ExhaustiveHintText();
  status_.setText(WithBareStrip(text, request, result));
  window_.UpdateUsage();
  // The engine has recorded the area in the pattern.
  QApplication::restoreOverrideCursor();
  cursorSet = false;
  window_.ShowIdle(true);
  completed = true;
  return std::nullopt;
}

namespace {

// The host of a count on its own thread: the steady clock, and a stop flag that the
// window's thread sets. The count draws nothing, and no events run on its thread.
class CountHost final : public tiling::SearchHost {
 public:
  tiling::RandomSource& Rng() override { return random_; }
  double Now() override { return tiling::SteadySeconds(); }
  // The flag starts clear; a stop asked for before the count starts must hold.
  bool StopRequested() override { return stop.load(std::memory_order_relaxed); }
  const std::atomic<bool>* StopFlag() override { return &stop; }

  std::atomic<bool> stop{false};

 private:
  tiling::DefaultRandom random_;
};

struct CountRun {
  tiling::SearchResult result;
  double seconds = 0;
};

}  // namespace

std::optional<QString> TSearchController::RunCount(const tiling::SearchRequest& request) {
  stopRequest_ = 0;
  // The count reads a copy of the table as it stands now: edits made meanwhile are the
  // next command's.
  auto table = std::make_shared<tiling::PlainTileTable>();
  const tiling::TileTable& shown = engine_.Table();
  table->SetRowCount(shown.RowCount());
  for (int r = 0; r < shown.RowCount(); ++r)
    for (int c = 0; c < tiling::kTileColumns; ++c) table->SetCell(c, r, shown.Cell(c, r));
  table->SetAreaHeight(shown.AreaHeight());
  table->SetAreaWidth(shown.AreaWidth());
  auto host = std::make_shared<CountHost>();
  tiling::SearchRequest own = request;
  own.threads = nullptr;  // the window's threads are the window thread's to hand out
  std::future<CountRun> done = std::async(std::launch::async, [table, host, request = std::move(own)] {
    const std::unique_ptr<tiling::FillEngine> engine = tiling::MakeFastEngine(*table);
    tiling::TDrawFrame view;
    CountRun run;
    const double start = tiling::SteadySeconds();
    run.result = tiling::Search(*engine, *host, request, view);
    run.seconds = tiling::SteadySeconds() - start;
    return run;
  });
  // The window's events run meanwhile; "Stop" and Escape reach the count through the
  // stop request. A count that ends at once shows only its result.
  const double start = host_->paceClock();
  double lastStatus = start;
  bool running = false;
  try {
    for (auto wait = std::chrono::microseconds{500};; wait = std::chrono::microseconds{5000}) {
      if (done.wait_for(wait) == std::future_status::ready) break;
      if (!running) {
        running = true;
        window_.ShowRunning();
        window_.SearchStateChanged();
        status_.setText(CountProgressText(0, maxRunSecs_));
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (stopRequest_ == 1) host->stop.store(true, std::memory_order_relaxed);
      const double now = host_->paceClock();
      if (now - lastStatus >= WindowHost::kStatusInterval) {
        status_.setText(CountProgressText(now - start, maxRunSecs_));
        lastStatus = now;
      }
    }
  } catch (...) {
    // The count stops before the error goes on (the future waits for its end).
    host->stop.store(true, std::memory_order_relaxed);
    throw;
  }
  CountRun run;
  try {
    ExplainingLimits(*table, request.cutEdges, [&] { run = done.get(); });
  } catch (const std::exception& e) {
    status_.setText(SearchErrorText(ErrorText(e).section(QLatin1Char('\n'), 0, 0), host_->paceClock() - start));
    throw;
  }
  const CountTexts texts = CountEndTexts(run.result.count, run.result.outcome, run.seconds);
  status_.setText(texts.status);
  status_.setToolTip(texts.toolTip);
  return texts.message;
}

void TSearchController::ShowProgress() {
  if (method_ == tiling::SearchMethod::Exhaustive || fallingBack_)
    status_.setText(ExhaustiveProgressText(host_->Figures(), host_->Elapsed(), maxRunSecs_));
  else
    status_.setText(SearchProgressText(engine_.Stats(), host_->Elapsed(), maxRunSecs_));
}

void TSearchController::ShowDeepestFill() {
  const tiling::ExhaustiveWatch* watch = host_->Watch();
  if (watch == nullptr) return;
  const int64_t deepest = watch->Figures().deepest;
  if (deepest == host_->drawnDeepest) return;
  host_->drawnDeepest = deepest;
  // The search keeps its own fill: the engine's pattern is only what the window draws
  // until the search records its end there.
  engine_.SetPattern(watch->DeepestFill());
  window_.RepaintPattern();
  window_.UpdateUsage();
}

void TSearchController::ShowStartLater() {
  const uint64_t serial = ++serial_;
  QTimer::singleShot(0, &status_, [this, serial] {
    if (depth_ == 0 || serial != serial_) return;
    window_.RepaintPattern();
    window_.UpdateUsage();
  });
}

}  // namespace tilearea
