// SPDX-License-Identifier: MIT
// TSearchController: "Find pattern" as the main window runs it. One search runs at a
// time, on the window's engine and inside the handler that asked for it (the window
// is the search's host: a dead end lets the window's events run). A search asked for
// while one runs (a second "Find pattern", opening a tile file) stops the running
// one and starts once that has returned; "Stop" and closing the window stop it. The
// controller is the searches' host, and writes the status line: a running search's
// progress, and how the last one ended.
//
// However a search ends, by an error too, the window is left idle: the default
// cursor, "Stop" disabled, "Hold this pattern" enabled.
//
// The count of the tilings is the exception: it runs on a thread of its own, on a copy
// of the tile table and an engine of its own, while the window's events run, and it
// leaves the window's engine, its pattern and the drawing alone. Its end is said on
// the status line and, unless it was stopped, in a message box once it has returned.
//
// While the exhaustive search runs, the status line shows its figures (the states
// tried, the deepest cover so far, the dead states remembered) and the drawing its
// deepest fill, both at the pace of the progress texts.
#pragma once

#include <QLabel>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/fill_engine.h"
#include "engine/model.h"
#include "engine/search_command.h"
#include "engine/search_threads.h"

namespace tilearea {

class TSearchController {
 public:
  // What the controller needs of the window it searches for.
  class Window {
   public:
    virtual ~Window() = default;
    // A search is about to be set up. The window shows that it runs (the pattern it
    // finds is neither held nor one of the held list, the prompt panel goes), puts
    // the view frame's corner at the drawing's, and says what to search for.
    virtual tiling::SearchRequest SearchStarting() = 0;
    // Why the search asked for cannot work, said before it starts (the tiles in stock
    // too few for the area, say); none when nothing is seen. The search is then not
    // made, and the window shows again what it showed before (SetUpFailed).
    virtual std::optional<QString> CannotWork(const tiling::SearchRequest& request) = 0;
    // The search failed at its set-up, before it laid a tile (a table or an area it
    // cannot search): the window shows again what it showed before, at the scale it
    // was drawn with.
    virtual void SetUpFailed() = 0;
    // Where the pattern is drawn: the search scales it.
    virtual tiling::TDrawFrame& ViewFrame() = 0;
    // The fill as it stands, drawn at once; the usage of its tiles.
    virtual void RepaintPattern() = 0;
    virtual void UpdateUsage() = 0;
    // The user can reach the window now (its events run): "Stop" is enabled.
    virtual void ShowRunning() = 0;
    // The search has ended: "Stop" disabled, "Hold this pattern" enabled. Having
    // `completed`, the pattern it found is drawn at once; else the window is
    // repainted once events run.
    virtual void ShowIdle(bool completed) = 0;
    // A modal message box with an OK button; the search clock stands still meanwhile.
    virtual void ShowMessage(const QString& text) = 0;
    // Closes the window once events run (a close asked for during the search).
    virtual void CloseLater() = 0;
    // A search started to run, or ended.
    virtual void SearchStateChanged() = 0;
  };

  // `stopRequest` is the window's stop request (TForm1::Tag): 1 asks a running search
  // to stop; a search clears it when it starts. `status` is the status line.
  TSearchController(tiling::FillEngine& engine, Window& window, int32_t& stopRequest, QLabel& status);
  ~TSearchController();
  TSearchController(const TSearchController&) = delete;
  TSearchController& operator=(const TSearchController&) = delete;

  // Runs a search to its end, and the one asked for meanwhile if any; with a search
  // running already, asks it to stop and returns: that search then runs the new one.
  // Errors are raised to the caller (a search stopped for another one only raises
  // where the other one cannot run).
  void Find();
  // "Stop": asks the running search to stop.
  void Stop();
  bool Running() const { return depth_ > 0; }
  // Before the window closes: with a search running, asks it to stop and returns true,
  // and the window is closed (CloseLater) once the search has returned; without one,
  // false.
  bool StopToClose();

  // Runs `f`, which waits for the user, with a running search's clock standing still.
  void WhileWaiting(const std::function<void()>& f);

  // Starts the generator again from `seed` (the window seeds it once at creation).
  void Seed(uint64_t seed);
  // Replaces the steady clock, in seconds, that the search time is measured on.
  void SetClock(std::function<double()> seconds);
  // Replaces the steady clock, in seconds, that paces a running search's events,
  // repaints and progress texts.
  void SetPaceClock(std::function<double()> seconds);

 private:
  class WindowHost;
  // Runs one search; a count gives the message to show once it has returned.
  std::optional<QString> RunOne();
  std::optional<QString> RunCount(const tiling::SearchRequest& request);
  void ShowProgress();
  // The exhaustive search's deepest fill, drawn when it went deeper since last time.
  void ShowDeepestFill();
  void ShowStartLater();  // the empty fill, once events run, if the search still runs then

  tiling::FillEngine& engine_;
  Window& window_;
  int32_t& stopRequest_;
  QLabel& status_;
  std::unique_ptr<WindowHost> host_;
  // The threads of a search on every core, kept from one search to the next.
  tiling::SearchThreads threads_;
  int depth_ = 0;
  uint64_t serial_ = 0;  // searches started
  bool restartPending_ = false;
  bool closeRequested_ = false;
  // Of the running search, for its status texts.
  tiling::SearchMethod method_ = tiling::SearchMethod::RandomFill;
  bool fallingBack_ = false;  // the exhaustive search goes on after the random fill
  int32_t maxRunSecs_ = 0;
};

}  // namespace tilearea
