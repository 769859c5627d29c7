#pragma once

namespace desktop {

/// Sets the allocator up for pictures that come and go by tens of megabytes. To be called first in
/// `main`.
void PrepareHeap();

}  // namespace desktop
