#include "desktop/picture_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace desktop {
namespace {

/// Enough for a lossy photograph of 4096 by 3072 whose soft alpha is compressed losslessly, which
/// its decoder holds whole at 5 bytes a pixel, 63 MB, with its fitted pixels beside; for two of a
/// phone's progressive photographs of 4032 by 3024, 37 MB of coefficients each, but not for two
/// progressive ones of 5120 by 4096, whose 40 MB each leave too little for their pixels.
constexpr std::size_t kSharedBudgetBytes = 80 << 20;
/// Two of the largest pages that the content has, 3280 by 1408 with a soft alpha: 27 MB within
/// its decoder and 18 MB of pixels each, or three of most others.
constexpr std::size_t kPagesBudgetBytes = 96 << 20;
/// How often one who waits for room looks whether it is still wanted. The stop is raised by a flag
/// that nobody notifies.
constexpr auto kLookAgain = std::chrono::milliseconds(5);

thread_local DecodeAccount* current = nullptr;

/// A decoder holds a whole picture for a moment, in blocks this large or larger. Each is mapped on
/// its own and given back when it is freed: in the heap, which keeps what is freed, they left holes
/// that the textures after them seldom fitted, and the menu held about 5 MB more.
constexpr std::size_t kMappedBytes = 1 << 20;

class MappedBlocks {
 public:
  /// Never destroyed, like the budgets, for the decodes that may still run while the program ends.
  static MappedBlocks& All() {
    static MappedBlocks& blocks = *new MappedBlocks;
    return blocks;
  }

  /// Zeroed; none when the system has no room.
  void* Map(std::size_t bytes) {
    const std::size_t size = PageRounded(bytes);
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    const std::lock_guard lock(mutex_);
    sizes_.emplace(block, size);
    return block;
  }
  /// Its whole size; 0 when it is no block of these.
  std::size_t SizeOf(void* block) {
    const std::lock_guard lock(mutex_);
    const auto found = sizes_.find(block);
    return found == sizes_.end() ? 0 : found->second;
  }
  void Unmap(void* block) {
    std::size_t size = 0;
    {
      const std::lock_guard lock(mutex_);
      size = sizes_.extract(block).mapped();
    }
    munmap(block, size);
  }

  static std::size_t PageRounded(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
  }

 private:
  std::mutex mutex_;
  std::map<void*, std::size_t> sizes_;
};

/// From the heap, or mapped apart when large; with its whole size.
std::pair<void*, std::size_t> Allocate(std::size_t bytes) {
  if (bytes >= kMappedBytes && bytes < SIZE_MAX / 2) {
    void* block = MappedBlocks::All().Map(bytes);
    return {block, block ? MappedBlocks::PageRounded(bytes) : 0};
  }
  void* block = std::malloc(bytes);
  return {block, block ? malloc_usable_size(block) : 0};
}

/// Whatever it is, without counting it.
void Free(void* block, std::size_t mapped) {
  if (mapped) return MappedBlocks::All().Unmap(block);
  std::free(block);
}

}  // namespace

// Decodes that nobody waits for may end during the program's own end, after its statics are gone.
PictureBudget& PictureBudget::Shared() {
  static PictureBudget& budget = *new PictureBudget(kSharedBudgetBytes);
  return budget;
}

PictureBudget& PictureBudget::Pages() {
  static PictureBudget& budget = *new PictureBudget(kPagesBudgetBytes);
  return budget;
}

std::size_t PictureBudget::Held() const {
  const std::lock_guard lock(guard_);
  return held_;
}

bool PictureBudget::Fits(std::size_t bytes, std::uint64_t serial) const {
  std::size_t wanted = held_ + bytes;
  // Only the eldest of those who wait is kept room for: the others wait behind it.
  if (!waiting_.empty() && waiting_.begin()->first < serial) wanted += waiting_.begin()->second;
  return wanted <= bytes_;
}

void PictureBudget::Give(std::size_t bytes) {
  if (bytes == 0) return;
  {
    const std::lock_guard lock(guard_);
    held_ -= bytes;
  }
  released_.notify_all();
}

PlaceInLine::PlaceInLine(PictureBudget& budget) : budget_(budget) {
  const std::lock_guard lock(budget_.guard_);
  serial_ = budget_.nextSerial_++;
  budget_.line_.insert(serial_);
}

PlaceInLine::~PlaceInLine() {
  {
    const std::lock_guard lock(budget_.guard_);
    budget_.line_.erase(serial_);
  }
  // The next in line may be the eldest now.
  budget_.released_.notify_all();
}

bool PlaceInLine::WaitForRoom(std::size_t bytes, const std::function<bool()>& goOn) {
  std::unique_lock lock(budget_.guard_);
  budget_.waiting_[serial_] = bytes;
  bool room = true;
  while (!budget_.Eldest(serial_) && !budget_.Fits(bytes, serial_)) {
    if (goOn && !goOn()) {
      room = false;
      break;
    }
    budget_.released_.wait_for(lock, kLookAgain);
  }
  budget_.waiting_.erase(serial_);
  return room;
}

DecodeAccount::DecodeAccount(PlaceInLine& place, std::function<bool()> goOn)
    : budget_(place.budget()), goOn_(std::move(goOn)), serial_(place.serial()), outer_(current) {
  current = this;
}

DecodeAccount::~DecodeAccount() {
  current = outer_;
  budget_.Give(held_);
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
  if (!budget_.Fits(bytes, serial_)) {
    if (!budget_.Eldest(serial_)) {
      shortfall_ = Shortfall::NoRoomNow;
      return false;
    }
    // At the head of the line: what others hold they give back once their decodes end.
    budget_.waiting_[serial_] = bytes;
    while (budget_.held_ + bytes > budget_.bytes_) {
      if (goOn_ && !goOn_()) {
        shortfall_ = Shortfall::Stopped;
        break;
      }
      budget_.released_.wait_for(lock, kLookAgain);
    }
    budget_.waiting_.erase(serial_);
    if (shortfall_ != Shortfall::None) return false;
  }
  budget_.held_ += bytes;
  held_ += bytes;
  peak_ = std::max(peak_, held_);
  return true;
}

void DecodeAccount::Release(std::size_t bytes) {
  // What was allocated before the account opened may be freed within it.
  bytes = std::min(bytes, held_);
  held_ -= bytes;
  budget_.Give(bytes);
}

void DecodeAccount::RanOut() {
  if (shortfall_ == Shortfall::None) shortfall_ = Shortfall::OutOfMemory;
}

std::shared_ptr<const HeldBytes> DecodeAccount::Keep(std::size_t bytes) {
  bytes = std::min(bytes, held_);
  held_ -= bytes;
  return std::make_shared<const HeldBytes>(budget_, bytes);
}

}  // namespace desktop

using desktop::DecodeAccount;
using desktop::kMappedBytes;
using desktop::MappedBlocks;

// The size of a block is the allocator's own, so that a block freed here may come from anywhere.
extern "C" void* desktop_picture_malloc(std::size_t bytes) {
  DecodeAccount* account = DecodeAccount::Current();
  if (!account) return desktop::Allocate(bytes).first;
  if (!account->Charge(bytes)) return nullptr;
  const auto [block, usable] = desktop::Allocate(bytes);
  if (!block) {
    account->Release(bytes);
    account->RanOut();
    return nullptr;
  }
  if (usable > bytes && !account->Charge(usable - bytes)) {
    account->Release(bytes);
    desktop::Free(block, MappedBlocks::All().SizeOf(block));
    return nullptr;
  }
  return block;
}

extern "C" void* desktop_picture_calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* block = desktop_picture_malloc(count * size);
  // A mapped block comes zeroed.
  if (block && count * size < kMappedBytes) std::memset(block, 0, count * size);
  return block;
}

extern "C" void desktop_picture_free(void* block) {
  if (!block) return;
  const std::size_t mapped = MappedBlocks::All().SizeOf(block);
  if (DecodeAccount* account = DecodeAccount::Current()) {
    account->Release(mapped ? mapped : malloc_usable_size(block));
  }
  desktop::Free(block, mapped);
}
