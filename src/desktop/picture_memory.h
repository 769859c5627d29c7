#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

/// The memory that the decodes of one kind share, on all threads: what their libraries allocate,
/// our own buffers, and the pixels that they give until those are let go of. Decodes stand in
/// line in the order in which they began, and keep their place when they begin again. The one
/// at the head of the line waits for room within its decode; a younger one gives up its attempt
/// and begins again once there is room, so that two large decodes never wait for each other. No
/// younger one takes the room that an elder one waits for.
class PictureBudget {
 public:
  explicit PictureBudget(std::size_t bytes) : bytes_(bytes) {}
  PictureBudget(const PictureBudget&) = delete;
  PictureBudget& operator=(const PictureBudget&) = delete;

  /// For the pictures from outside. Never destroyed, since decodes that nobody waits for may
  /// still run while the program ends.
  static PictureBudget& Shared();
  /// The content's own pages have a share of their own, so that they never wait for a picture
  /// from outside.
  static PictureBudget& Pages();

  std::size_t Bytes() const { return bytes_; }
  std::size_t Held() const;

 private:
  friend class PlaceInLine;
  friend class DecodeAccount;
  friend class HeldBytes;

  /// Whether `bytes` more fit beside what is held and what those before `serial` wait for.
  bool Fits(std::size_t bytes, std::uint64_t serial) const;
  bool Eldest(std::uint64_t serial) const { return *line_.begin() == serial; }
  void Give(std::size_t bytes);

  std::size_t bytes_;
  mutable std::mutex guard_;
  std::condition_variable released_;
  std::size_t held_ = 0;
  std::uint64_t nextSerial_ = 0;
  std::set<std::uint64_t> line_;  ///< Serials of the decodes that have begun and not ended.
  std::map<std::uint64_t, std::size_t> waiting_;  ///< Of those, the ones that wait for room.
};

/// A decode's place in the line of a budget, from its first attempt to its last.
class PlaceInLine {
 public:
  explicit PlaceInLine(PictureBudget& budget);
  ~PlaceInLine();
  PlaceInLine(const PlaceInLine&) = delete;
  PlaceInLine& operator=(const PlaceInLine&) = delete;

  PictureBudget& budget() const { return budget_; }
  std::uint64_t serial() const { return serial_; }

  /// Until the budget could give `bytes` beside what others hold and what those before wait for,
  /// or this one has come to the head of the line; false once `goOn` says no. For a decode that
  /// found no room.
  bool WaitForRoom(std::size_t bytes, const std::function<bool()>& goOn);

 private:
  PictureBudget& budget_;
  std::uint64_t serial_;
};

/// Bytes of a budget that a decode charged for what outlives it, the pixels that it gave: they
/// are given back when this goes.
class HeldBytes {
 public:
  HeldBytes(PictureBudget& budget, std::size_t bytes) : budget_(budget), bytes_(bytes) {}
  ~HeldBytes() { budget_.Give(bytes_); }
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;

  std::size_t bytes() const { return bytes_; }

 private:
  PictureBudget& budget_;
  std::size_t bytes_;
};

/// One attempt of a decode, charged with what is allocated on its thread while it is open.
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
  DecodeAccount(PlaceInLine& place, std::function<bool()> goOn);
  ~DecodeAccount();
  DecodeAccount(const DecodeAccount&) = delete;
  DecodeAccount& operator=(const DecodeAccount&) = delete;

  /// The account open on this thread, if any.
  static DecodeAccount* Current();

  /// False, and the reason kept, when the bytes cannot be had. Our own buffers are charged so too.
  bool Charge(std::size_t bytes);
  void Release(std::size_t bytes);
  /// A failure of the system's allocator after a charge, unless a charge failed before.
  void RanOut();
  /// Of what it holds, `bytes` that are to outlive it, held until what it gives lets them go.
  std::shared_ptr<const HeldBytes> Keep(std::size_t bytes);

  /// The first reason why a charge failed.
  Shortfall shortfall() const { return shortfall_; }
  /// The most that it held, and asked to hold, in bytes.
  std::size_t Peak() const { return peak_; }
  std::size_t Asked() const { return asked_; }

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
