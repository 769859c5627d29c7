#include "desktop/picture_memory.h"

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

/// Enough for a phone's photograph of 4032 by 3024, progressive, whose decoder holds 37 MB of
/// coefficients, and for a lossless screenshot of 2732 by 2048 at 22 MB; not for both at once.
constexpr std::size_t kSharedBudgetBytes = 48 << 20;
/// How often one who waits for room looks whether it is still wanted. The stop is raised by a flag
/// that nobody notifies.
constexpr auto kLookAgain = std::chrono::milliseconds(5);

thread_local DecodeAccount* current = nullptr;

}  // namespace

PictureBudget& PictureBudget::Shared() {
  static PictureBudget budget(kSharedBudgetBytes);
  return budget;
}

std::size_t PictureBudget::Held() const {
  const std::lock_guard lock(guard_);
  return held_;
}

DecodeAccount::DecodeAccount(PictureBudget& budget, std::function<bool()> goOn)
    : budget_(budget), goOn_(std::move(goOn)), outer_(current) {
  const std::lock_guard lock(budget_.guard_);
  serial_ = budget_.nextSerial_++;
  budget_.holders_.insert(serial_);
  current = this;
}

DecodeAccount::~DecodeAccount() {
  current = outer_;
  {
    const std::lock_guard lock(budget_.guard_);
    budget_.held_ -= held_;
    budget_.holders_.erase(serial_);
  }
  budget_.released_.notify_all();
}

DecodeAccount* DecodeAccount::Current() { return current; }

bool DecodeAccount::Charge(std::size_t bytes) {
  if (shortfall_ != Shortfall::None) return false;
  asked_ = std::max(asked_, held_ + bytes);
  if (bytes > budget_.bytes_ || held_ + bytes > budget_.bytes_) {
    shortfall_ = Shortfall::OverTheBound;
    return false;
  }
  std::unique_lock lock(budget_.guard_);
  while (budget_.held_ + bytes > budget_.bytes_) {
    if (*budget_.holders_.begin() != serial_) {
      shortfall_ = Shortfall::NoRoomNow;
      return false;
    }
    if (goOn_ && !goOn_()) {
      shortfall_ = Shortfall::Stopped;
      return false;
    }
    budget_.released_.wait_for(lock, kLookAgain);
  }
  budget_.held_ += bytes;
  held_ += bytes;
  peak_ = std::max(peak_, held_);
  return true;
}

void DecodeAccount::Release(std::size_t bytes) {
  // What was allocated before the account opened may be freed within it.
  bytes = std::min(bytes, held_);
  if (bytes == 0) return;
  {
    const std::lock_guard lock(budget_.guard_);
    budget_.held_ -= bytes;
    held_ -= bytes;
  }
  budget_.released_.notify_all();
}

bool DecodeAccount::WaitForRoom(PictureBudget& budget, std::size_t bytes,
                                const std::function<bool()>& goOn) {
  std::unique_lock lock(budget.guard_);
  const std::uint64_t next = budget.nextSerial_;
  for (;;) {
    if (goOn && !goOn()) return false;
    const bool eldest = budget.holders_.empty() || *budget.holders_.begin() >= next;
    if (eldest || budget.held_ + bytes <= budget.bytes_) return true;
    budget.released_.wait_for(lock, kLookAgain);
  }
}

}  // namespace desktop

using desktop::DecodeAccount;

// The size of a block is the allocator's own, so that a block freed here may come from anywhere.
extern "C" void* desktop_picture_malloc(std::size_t bytes) {
  DecodeAccount* account = DecodeAccount::Current();
  if (!account) return std::malloc(bytes);
  if (!account->Charge(bytes)) return nullptr;
  void* block = std::malloc(bytes);
  if (!block) {
    account->Release(bytes);
    account->RanOut();
    return nullptr;
  }
  const std::size_t usable = malloc_usable_size(block);
  if (usable > bytes && !account->Charge(usable - bytes)) {
    account->Release(bytes);
    std::free(block);
    return nullptr;
  }
  return block;
}

extern "C" void* desktop_picture_calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* block = desktop_picture_malloc(count * size);
  if (block) std::memset(block, 0, count * size);
  return block;
}

extern "C" void desktop_picture_free(void* block) {
  if (!block) return;
  if (DecodeAccount* account = DecodeAccount::Current()) {
    account->Release(malloc_usable_size(block));
  }
  std::free(block);
}
