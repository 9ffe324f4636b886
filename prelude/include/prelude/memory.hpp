// What the machine can hold.
#pragma once

#include <cstdint>

namespace prelude {

// The size of the machine's physical memory in bytes; 0 when it is unknown.
std::uint64_t physicalMemoryBytes() noexcept;

}  // namespace prelude
