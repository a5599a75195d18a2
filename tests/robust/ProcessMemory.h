// The heap the program holds live now, in bytes: under AddressSanitizer its allocator's count
// (freed blocks in quarantine left out), otherwise the C library's.
#pragma once

#include <cstddef>

namespace app::testing {

[[nodiscard]] std::size_t heapInUse();

} // namespace app::testing
