// Counts heap allocations of a test program. Linking this library replaces
// the global operator new and delete of the whole program, so only test
// programs that check allocation-free paths link it.
#pragma once

#include <cstddef>

namespace alloccount {

// Calls of operator new (all forms that are not over-aligned) so far.
long Count();

// Requests above `bytes` throw std::bad_alloc from now on; 0 lifts the limit.
void FailAbove(std::size_t bytes);

}  // namespace alloccount
