// The search's surroundings in the main window (TForm1's search host): its generator,
// the clock, the events let through at dead ends, "Stop", the repaints and the
// message box. Private to the window's sources.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <string>

#include "engine/search_host.h"
#include "ui/mainwindow.h"

namespace tilearea {

// A dead end lets pending window events run, but processEvents() is only worth its
// cost every few milliseconds: a search that reaches many dead ends a second would
// otherwise spend most of its time there. The clock itself is read at every dead
// end (by the engine, through Now()), so the run-time limit is exact. Repaints of
// the incomplete fill are throttled the same way; the last one at the end of the
// search is never skipped. The status line's progress is written more rarely still,
// from the same dead-end call and never per placement.
class TForm1::WindowSearchHost final : public tiling::SearchHost {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kEventInterval{5};
  static constexpr std::chrono::milliseconds kRepaintInterval{40};
  static constexpr std::chrono::milliseconds kStatusInterval{150};

  explicit WindowSearchHost(TForm1& form) : form_(form) {}

  tiling::DefaultRandom random;

  tiling::RandomSource& Rng() override { return random; }
  double Now() override { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
  void ProcessMessages() override {
    const auto now = Clock::now();
    if (now - lastEvents_ < kEventInterval) return;
    if (now - lastStatus_ >= kStatusInterval) {
      form_.ShowSearchProgress(Seconds(now));
      lastStatus_ = Clock::now();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_ = Clock::now();
  }
  void ClearStopRequest() override { form_.Tag = 0; }
  bool StopRequested() override { return form_.Tag == 1; }
  void SearchStarted() override {
    form_.StopBtn->setEnabled(true);
    form_.WriteTestStatus();
    lastEvents_ = Clock::now();
    lastRepaint_ = Clock::time_point{};
    MarkStart();
    lastStatus_ = started_;
    form_.ShowSearchProgress(0.0);
    form_.UpdateUsage();  // the fill is empty now
  }
  void Repaint() override {
    const auto now = Clock::now();
    if (now - lastRepaint_ < kRepaintInterval) return;
    lastRepaint_ = now;
    form_.RepaintDrawing();
    form_.UpdateUsage();  // of the fill just drawn
  }
  void ShowMessage(const std::string& text) override {
    // The box waits for the user: let the status line show where the search stands.
    form_.ShowSearchProgress(Seconds(Clock::now()));
    form_.ShowMessage(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  }

  // The time of the search so far: from its set-up, or from the command's start
  // while it has not got that far.
  void MarkStart() { started_ = Clock::now(); }
  double Seconds(Clock::time_point now) const { return std::chrono::duration<double>(now - started_).count(); }
  double Elapsed() const { return Seconds(Clock::now()); }

 private:
  TForm1& form_;
  Clock::time_point lastEvents_{};
  Clock::time_point lastRepaint_{};
  Clock::time_point lastStatus_{};
  Clock::time_point started_{};
};

}  // namespace tilearea
