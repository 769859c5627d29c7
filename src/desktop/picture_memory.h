#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

// What the decoders of pictures allocate, counted where they allocate it: libpng through the
// allocator that it is given, libjpeg through its memory manager's table, and libwebp, which has
// no hook, through a copy of its archive whose malloc, calloc and free are the functions below.
extern "C" {
void* desktop_picture_malloc(std::size_t bytes);
void* desktop_picture_calloc(std::size_t count, std::size_t size);
void desktop_picture_free(void* block);
}

namespace desktop {

/// The memory that all decodes on all threads share. A decode that asks for more than is free
/// waits while it is the eldest; a younger one gives up its attempt and begins again once there is
/// room, so that two large decodes never wait for each other.
class PictureBudget {
 public:
  explicit PictureBudget(std::size_t bytes) : bytes_(bytes) {}
  PictureBudget(const PictureBudget&) = delete;
  PictureBudget& operator=(const PictureBudget&) = delete;

  /// The one of the device's decoders.
  static PictureBudget& Shared();

  std::size_t Bytes() const { return bytes_; }
  std::size_t Held() const;

 private:
  friend class DecodeAccount;

  std::size_t bytes_;
  mutable std::mutex guard_;
  std::condition_variable released_;
  std::size_t held_ = 0;
  std::uint64_t nextSerial_ = 0;
  std::set<std::uint64_t> holders_;  ///< Serials of the accounts that are open, eldest first.
};

/// One decode's share of a budget, charged with what is allocated on its thread while it is open.
/// Accounts do not nest.
class DecodeAccount {
 public:
  enum class Shortfall {
    None,
    OverTheBound,  ///< The decode alone would need more than the whole budget.
    NoRoomNow,     ///< Others hold what it needs: it may try again once they let go.
    Stopped,       ///< It was no longer wanted while it waited for room.
    OutOfMemory,   ///< The system had no more.
  };

  /// `goOn` is asked while it waits for room; false gives up.
  DecodeAccount(PictureBudget& budget, std::function<bool()> goOn);
  ~DecodeAccount();
  DecodeAccount(const DecodeAccount&) = delete;
  DecodeAccount& operator=(const DecodeAccount&) = delete;

  /// The account open on this thread, if any.
  static DecodeAccount* Current();

  /// False, and the reason kept, when the bytes cannot be had. Our own buffers are charged so too.
  bool Charge(std::size_t bytes);
  void Release(std::size_t bytes);
  /// A failure of the system's allocator after a charge.
  void RanOut() { shortfall_ = Shortfall::OutOfMemory; }

  /// The first reason why a charge failed.
  Shortfall shortfall() const { return shortfall_; }
  /// The most that it held, and asked to hold, in bytes.
  std::size_t Peak() const { return peak_; }
  std::size_t Asked() const { return asked_; }

  /// Until the budget could give `bytes` beside what others hold, or this account's turn has come
  /// to wait within; false once `goOn` says no. For a decode that found no room.
  static bool WaitForRoom(PictureBudget& budget, std::size_t bytes,
                          const std::function<bool()>& goOn);

 private:
  PictureBudget& budget_;
  std::function<bool()> goOn_;
  std::uint64_t serial_;
  DecodeAccount* outer_;
  std::size_t held_ = 0;
  std::size_t peak_ = 0;
  std::size_t asked_ = 0;
  Shortfall shortfall_ = Shortfall::None;
};

/// For our own buffers within a decode: an allocator that charges the open account, and throws
/// `std::bad_alloc` when it cannot.
template <class T>
struct CountedAllocator {
  using value_type = T;
  CountedAllocator() = default;
  template <class U>
  CountedAllocator(const CountedAllocator<U>&) {}  // NOLINT: as allocators convert.

  T* allocate(std::size_t count) {
    void* block =
        count <= SIZE_MAX / sizeof(T) ? desktop_picture_malloc(count * sizeof(T)) : nullptr;
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) { desktop_picture_free(block); }
  bool operator==(const CountedAllocator&) const { return true; }
};

}  // namespace desktop
