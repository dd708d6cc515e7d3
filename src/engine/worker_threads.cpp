#include "engine/worker_threads.h"

#include <algorithm>
#include <system_error>

#include "engine/search_host.h"

namespace tiling {

namespace {

// How long a thread that has finished a task watches for the next one: enough for a
// front end to take the pattern and ask again (tilefill writes one in microseconds).
constexpr double kWatchSeconds = 250e-6;

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Watches `done` until it holds or `seconds` have gone by: whether it held.
template <class Done>
bool Watch(double seconds, Done&& done) {
  if (seconds <= 0) return done();
  const double until = SteadySeconds() + seconds;
  for (uint32_t k = 1;; ++k) {
    if (done()) return true;
    Relax();
    // Reading the clock costs some 25 ns, a pause some 10 to 40.
    if ((k & 63u) == 0 && SteadySeconds() > until) return done();
  }
}

}  // namespace

WorkerThreads::~WorkerThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_.store(true, std::memory_order_relaxed);
    // A new number with no thread to run it: watching threads see it and end.
    order_.store((Number(order_.load(std::memory_order_relaxed)) + 1) << kActiveBits, std::memory_order_release);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerThreads::Grow(size_t n) {
  if (n > kMostThreads) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  if (threads_.size() >= n) return;
  threads_.reserve(n);
  const uint64_t seen = Number(order_.load(std::memory_order_acquire));
  auto counted = [this] {
    const unsigned processors = std::thread::hardware_concurrency();
    watch_.store(processors == 0 || threads_.size() < processors, std::memory_order_relaxed);
  };
  try {
    while (threads_.size() < n) {
      const size_t index = threads_.size();
      threads_.emplace_back([this, index, seen] { Loop(index, seen); });
    }
  } catch (...) {
    counted();
    throw;
  }
  counted();
}

void WorkerThreads::Begin(size_t n, const Task& task) {
  if (n == 0) return;
  task_ = &task;
  remaining_.store(n, std::memory_order_relaxed);
  bool sleeping = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    order_.store((Number(order_.load(std::memory_order_relaxed)) + 1) << kActiveBits | n, std::memory_order_release);
    sleeping = sleepers_ > 0;
  }
  if (sleeping) wake_.notify_all();
}

bool WorkerThreads::Wait(std::chrono::microseconds timeout, std::chrono::microseconds watch) {
  auto ended = [this] { return remaining_.load(std::memory_order_acquire) == 0; };
  if (Watch(std::chrono::duration<double>(std::min(watch, timeout)).count(), ended)) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  callerWaits_ = true;
  const bool done = done_.wait_for(lock, timeout, ended);
  callerWaits_ = false;
  return done;
}

void WorkerThreads::Loop(size_t index, uint64_t seen) {
  for (;;) {
    uint64_t order = order_.load(std::memory_order_acquire);
    auto next = [&] {
      order = order_.load(std::memory_order_acquire);
      return Number(order) != seen;
    };
    if (!(watch_.load(std::memory_order_relaxed) && Watch(kWatchSeconds, next))) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++sleepers_;
      wake_.wait(lock, next);
      --sleepers_;
    }
    if (quit_.load(std::memory_order_relaxed)) return;
    seen = Number(order);
    if (index >= Active(order)) continue;
    (*task_)(index);
    if (remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (callerWaits_) done_.notify_one();
    }
  }
}

}  // namespace tiling
