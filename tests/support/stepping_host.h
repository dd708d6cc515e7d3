// SPDX-License-Identifier: MIT
// The search host of the engine tests, the limit tests and the fuzzer: a seeded
// generator (or one the test hands in), a clock the test drives, a stop request the
// test raises, and a record of what the search asked of its surroundings.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/search_host.h"

namespace tiling::test {

class SteppingHost final : public SearchHost {
 public:
  explicit SteppingHost(uint64_t seed = 1) : owned_(seed), rng_(&owned_) {}
  // Draws from `rng` instead (a scripted or recording generator).
  explicit SteppingHost(RandomSource& rng) : rng_(&rng) {}
  SteppingHost(const SteppingHost&) = delete;
  SteppingHost& operator=(const SteppingHost&) = delete;

  RandomSource& Rng() override { return *rng_; }
  double Now() override {
    if (realClock) return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    clock += step;
    return clock;
  }
  // A message round: first `onProcessMessages` with the round's number (it may press
  // "Stop", edit the table...), then the stop request at round `stopAfter`, then the
  // clock moves on by `tick`.
  void ProcessMessages() override {
    ++processed;
    if (onProcessMessages) onProcessMessages(processed);
    if (stopAfter > 0 && processed >= stopAfter) stop = true;
    clock += tick;
  }
  void ClearStopRequest() override {
    ++stopCleared;
    stop = false;
  }
  bool StopRequested() override { return stop; }
  const std::atomic<bool>* StopFlag() override { return handsOutStopFlag ? &stop : nullptr; }
  bool QuietDeadEnds() override { return quietDeadEnds; }
  void SearchStarted() override { ++started; }
  void Repaint() override { ++repaints; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  // The clock: it reads `clock`, which moves on by `step` seconds at every reading
  // and by `tick` seconds at every message round; with `realClock` it follows the
  // monotonic clock instead.
  double clock = 1000.0;
  double step = 0.0;
  double tick = 1.0;
  bool realClock = false;

  std::atomic<bool> stop{false};
  int stopAfter = 0;  // > 0: the stop request is raised at that message round
  // The stop request handed out as a flag, and the dead ends declared quiet (then
  // onProcessMessages must leave the engine and the table alone).
  bool handsOutStopFlag = false;
  bool quietDeadEnds = false;
  std::function<void(int)> onProcessMessages;

  int processed = 0;  // message rounds (dead ends of the random fill)
  int stopCleared = 0;
  int started = 0;
  int repaints = 0;
  std::vector<std::string> messages;

 private:
  DefaultRandom owned_;
  RandomSource* rng_;
};

}  // namespace tiling::test
