#include "desktop/heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace desktop {

// The first touch of fresh memory costs more than decoding a picture into it. So all threads share
// one heap, which keeps what a scene frees for the next, and takes what is new in huge pages.
void PrepareHeap() {
  constexpr int kRoom = 384 << 20;  // Addresses only: none of it is memory until it is used.
  constexpr std::uintptr_t kHugePage = 2 << 20;
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 2 * kRoom);
  void* const room = std::malloc(kRoom);
  if (!room) return;
  const auto start = (reinterpret_cast<std::uintptr_t>(room) + kHugePage) & ~(kHugePage - 1);
  madvise(reinterpret_cast<void*>(start), kRoom - kHugePage, MADV_HUGEPAGE);
  std::free(room);
}

}  // namespace desktop
