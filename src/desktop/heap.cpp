#include "desktop/heap.h"

#include <malloc.h>

namespace desktop {

// The first touch of fresh memory costs more than decoding a picture into it. So all threads share
// one heap, which keeps what a scene frees for the next. Asking for huge pages as well cost more
// than it saved: a slower start, half the time, and 10 MB more in the menu.
void PrepareHeap() {
  constexpr int kKept = 768 << 20;
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, kKept);
}

}  // namespace desktop
