// A search host for fuzzing and limit tests: a seeded generator, a clock that moves
// on by a fixed step at every reading (so the run-time limit bounds the work without
// any real waiting), and a record of the messages shown.
#pragma once

#include <string>
#include <vector>

#include "engine/search_host.h"

namespace tiling::fuzz {

class SteppingHost final : public SearchHost {
 public:
  SteppingHost(uint64_t seed, double step) : rng_(seed), step_(step) {}

  RandomSource& Rng() override { return rng_; }
  double Now() override {
    now_ += step_;
    return now_;
  }
  void ProcessMessages() override { ++deadEnds; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  std::vector<std::string> messages;
  int deadEnds = 0;

 private:
  DefaultRandom rng_;
  double step_;
  double now_ = 0.0;
};

}  // namespace tiling::fuzz
