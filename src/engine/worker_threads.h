// SPDX-License-Identifier: MIT
// Threads started once that run one task at a time, each task on as many of them as
// it asks for. Starting a thread costs tens of microseconds and waking a sleeping one
// about as much, against a few microseconds for a whole search on one thread; so the
// threads stay, and a thread that has just finished a task watches for the next one
// for a while before it goes to sleep (unless the threads outnumber the processors,
// where watching would take the time of the threads still at work).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tiling {

class WorkerThreads {
 public:
  // What runs on each thread: task(i) on thread i. It must not throw.
  using Task = std::function<void(size_t)>;
  // The most threads one task may run on.
  static constexpr size_t kMostThreads = (size_t{1} << 24) - 1;

  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  // Ends and joins every thread. No task may be running.
  ~WorkerThreads();

  // The threads started so far.
  size_t Size() const { return threads_.size(); }
  // Starts `task` on threads 0..n-1 (n at most kMostThreads), first starting threads
  // until there are n, and returns at once. The task before must have ended (Wait
  // said so); `task` must live until this one has. When the system has no more
  // threads, throws what std::thread throws (std::system_error), the task begun on
  // the threads there are, for Wait to wait for.
  void Begin(size_t n, const Task& task);
  // The threads end once they have run the task begun last (for threads started for
  // one task: they end while the caller waits, not when it joins them).
  void EndAfterTask() { endAfterTask_.store(true, std::memory_order_relaxed); }
  // Waits until the task has ended on every thread it was started on, at most
  // `timeout`, watching for its end for up to `watch` of that before sleeping: whether
  // it has ended.
  bool Wait(std::chrono::microseconds timeout, std::chrono::microseconds watch = std::chrono::microseconds{0});

 private:
  // order_ holds the task's number (above) and the threads it runs on (below).
  static constexpr int kActiveBits = 24;
  static uint64_t Number(uint64_t order) { return order >> kActiveBits; }
  static size_t Active(uint64_t order) { return static_cast<size_t>(order & kMostThreads); }

  void Loop(size_t index, uint64_t seen);

  std::mutex mutex_;
  std::condition_variable wake_;  // a new task, or the end
  std::condition_variable done_;  // the task has ended on every thread
  std::atomic<uint64_t> order_{0};
  std::atomic<size_t> remaining_{0};  // threads still at the task
  const Task* task_ = nullptr;
  std::atomic<bool> quit_{false};
  std::atomic<bool> endAfterTask_{false};
  std::atomic<bool> watch_{false};  // threads watch for the next task (no more than processors)
  size_t sleepers_ = 0;             // under mutex_
  bool callerWaits_ = false;        // under mutex_
  std::vector<std::thread> threads_;
};

}  // namespace tiling
