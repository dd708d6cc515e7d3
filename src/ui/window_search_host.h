// The search's surroundings in the main window (TForm1's search host): its generator,
// the clock, the events let through at dead ends, "Stop", the repaints and the
// message box. Private to the window's sources.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <functional>
#include <string>

#include "engine/search_host.h"
#include "ui/mainwindow.h"

namespace tilearea {

// A dead end lets pending window events run, but processEvents() is only worth its
// cost every few milliseconds: a search that reaches many dead ends a second would
// otherwise spend most of its time there. Even the clock is read only at the dead
// ends' pace (tiling::DeadEndPace, some 25 us apart), for the events and for the
// run-time limit alike, which so ends a search within a few microseconds of time. Repaints of
// the incomplete fill are throttled the same way, from the search's start; the one
// at the end of the search is never skipped. The status line's progress is written more rarely still,
// from the same dead-end call and never per placement.
//
// The clock the search reads (Now(), for its limit, and the status line's figures)
// is search time: it stands still while a message box or dialog waits for the user
// (Paused: the window runs every modal window through it), the search's own message
// box and the dialogs of commands given while the search lets events through. The
// pace of the events, repaints and progress is kept on a steady clock of its own
// (paceClock), which runs on through dialogs; tests replace both clocks to replay a
// search exactly.
class TForm1::WindowSearchHost final : public tiling::SearchHost {
 public:
  // Seconds between two runs of the events, two repaints, two progress texts.
  static constexpr double kEventInterval = 5e-3;
  static constexpr double kRepaintInterval = 40e-3;
  static constexpr double kStatusInterval = 150e-3;

  explicit WindowSearchHost(TForm1& form) : form_(form) {}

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
      form_.ShowSearchProgress(Elapsed());
      lastStatus_ = paceClock();
    }
    ShowRunning();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_ = paceClock();
    eventPace_.ReadNext();
    limitClock_.ReadNext();
    FollowTag();
  }
  void ClearStopRequest() override {
    form_.Tag = 0;
    FollowTag();
  }
  bool StopRequested() override {
    FollowTag();
    return stop_.load(std::memory_order_relaxed);
  }
  // Tag as a flag the fast engine reads between placements. Only event handlers set
  // Tag, and events run only in the calls above and in ShowMessage, which bring the
  // flag up to date: it is Tag == 1 whenever the engine reads it.
  const std::atomic<bool>* StopFlag() override { return &stop_; }
  void SearchStarted() override {
    runningShown_ = false;
    lastEvents_ = paceClock();
    eventPace_.Restart(lastEvents_);
    lastRepaint_ = paceClock();
    MarkStart();
    lastStatus_ = lastRepaint_;
    // The fill is empty now: the drawing and the usage say so once events run (the
    // exhaustive search lets them through too), "Stop" and the status line just
    // before (ShowRunning). A search that ends sooner shows only its result: "Stop"
    // stays disabled and the status line goes straight to the outcome, and the window
    // costs one repaint of what the result changed.
    form_.QueueSearchStartShown();
  }
  void Repaint() override {
    const double now = paceClock();
    if (now - lastRepaint_ < kRepaintInterval) return;
    lastRepaint_ = now;
    form_.RepaintDrawing();
    form_.UpdateUsage();  // of the fill just drawn
  }
  void ShowMessage(const std::string& text) override {
    // The box waits for the user: let the status line show where the search stands.
    ShowRunning();
    form_.ShowSearchProgress(Elapsed());
    form_.ShowMessage(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    limitClock_.ReadNext();
    FollowTag();
  }

  // The search time so far: from its set-up, or from the command's start while it
  // has not got that far.
  void MarkStart() { started_ = Now(); }
  double Elapsed() { return Now() - started_; }

  // Runs `f` with the search clock standing still.
  template <typename F>
  void Paused(F f) {
    const double before = clock();
    struct Resume {
      WindowSearchHost& host;
      double before;
      ~Resume() { host.paused_ += host.clock() - before; }
    } resume{*this, before};
    f();
  }

 private:
  void FollowTag() { stop_.store(form_.Tag == 1, std::memory_order_relaxed); }

  // Before the first events of a search run: from then on the user can see the window
  // and click, so "Stop" is enabled and the status line shows the progress.
  void ShowRunning() {
    if (runningShown_) return;
    runningShown_ = true;
    form_.StopBtn->setEnabled(true);
    form_.ShowSearchProgress(Elapsed());
    form_.WriteTestStatus();
  }

  TForm1& form_;
  std::atomic<bool> stop_{false};
  bool runningShown_ = false;  // "Stop" enabled and the progress shown (ShowRunning)
  tiling::DeadEndClock limitClock_;
  tiling::DeadEndPace eventPace_;
  double paused_ = 0;  // seconds the search clock stood still, over all searches
  double started_ = 0;
  double lastEvents_ = 0;  // readings of paceClock
  double lastRepaint_ = 0;
  double lastStatus_ = 0;
};

}  // namespace tilearea
