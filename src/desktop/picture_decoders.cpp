/*
 * Runs a queue of picture decodes on a fixed set of threads. `Add` and `AddFile` queue a job and
 * return at once with a handle that shares its state; a worker takes the oldest job, decodes it
 * without holding the lock, and delivers through that shared state. `guard_` covers the queue and
 * the busy count, while the stop and abandon flags are atomics that a running decode polls.
 */
#include "desktop/picture_decoders.h"

#include <sys/resource.h>
#include <unistd.h>

namespace desktop {
namespace {

/// A nice value: the least that such a thread gets is a tenth of a core.
constexpr int kLowPriority = 10;

engine::FittedPicture Abandoned() { return {.refusal = kNoLongerWanted, .abandoned = true}; }

}  // namespace

PictureDecoders::PictureDecoders(int threads, Decode decode, Priority priority)
    : decode_(std::move(decode)), priority_(priority) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

PictureDecoders::~PictureDecoders() {
  std::deque<Job> waiting;
  {
    const std::lock_guard lock(guard_);
    stopping_ = true;
    // Emptied under the same lock that raises the stop, so no worker can take one of these jobs as
    // well.
    waiting.swap(jobs_);
  }
  changed_.notify_all();
  // No worker will reach these now, so they are finished here for whoever holds their handles.
  for (Job& job : waiting) job.shared->Finish(Abandoned());
  for (std::thread& thread : threads_) thread.join();
}

engine::Decoding PictureDecoders::Add(std::string path, glm::ivec2 largest, bool keepFitted) {
  auto shared = std::make_shared<engine::Decoding::Job>();
  {
    const std::lock_guard lock(guard_);
    jobs_.push_back({shared, std::move(path), largest, keepFitted});
  }
  changed_.notify_one();
  return engine::Decoding(std::move(shared));
}

engine::Decoding PictureDecoders::AddFile(std::string file, glm::ivec2 largest) {
  auto shared = std::make_shared<engine::Decoding::Job>();
  {
    const std::lock_guard lock(guard_);
    // Having `file` set is what sends the job to `DecodeToFit`, even when the bytes are empty; the
    // path stays unused.
    jobs_.push_back({shared, "", largest, false, std::move(file)});
  }
  changed_.notify_one();
  return engine::Decoding(std::move(shared));
}

void PictureDecoders::WaitUntilIdle(std::chrono::steady_clock::time_point limit) {
  std::unique_lock lock(guard_);
  changed_.wait_until(lock, limit, [this] { return jobs_.empty() && busy_ == 0; });
}

void PictureDecoders::Work() {
  // Below the game's own threads, so that a large picture slows no frame.
  if (priority_ == Priority::Low)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLowPriority);
  for (;;) {
    std::unique_lock lock(guard_);
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Raised under the lock that took the job out, so `WaitUntilIdle` cannot see an empty queue
    // while a job is in hand.
    ++busy_;
    lock.unlock();
    const auto goOn = [this, &job] {
      return !stopping_.load(std::memory_order_relaxed) &&
             !job.shared->abandoned.load(std::memory_order_relaxed);
    };
    // A job abandoned while it queued is answered without reading or decoding anything.
    engine::FittedPicture picture = !goOn() ? Abandoned()
                                    : job.file
                                        ? DecodeToFit(*job.file, job.largest, goOn)
                                        : decode_(job.path, job.largest, job.keepFitted, goOn);
    // A decoder that stops for `goOn` gives its own reason; whatever it gave, nobody reads it.
    picture.abandoned = !goOn();
    // Delivered before the busy count drops, so idle means that the results have been handed over
    // too.
    job.shared->Finish(std::move(picture));
    lock.lock();
    --busy_;
    lock.unlock();
    changed_.notify_all();
  }
}

}  // namespace desktop
