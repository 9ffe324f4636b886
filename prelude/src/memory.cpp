/*
 * Multiplies the system's count of physical pages by its page size.
 */
#include "prelude/memory.hpp"

#include <unistd.h>

namespace prelude {

std::uint64_t physicalMemoryBytes() noexcept {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // A failed sysconf gives -1, which the casts would turn huge.
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace prelude
