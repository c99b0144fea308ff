// Counts heap allocations of a test program. Linking this library replaces
// every form of the global operator new and delete of the whole program
// (plain, array, sized, nothrow and aligned), all over one allocator, so only
// test programs that check allocation-free paths link it.
#pragma once

#include <cstddef>

namespace alloccount {

// Calls of operator new, of every form, so far.
long Count();

// Requests above `bytes` fail from now on (std::bad_alloc, or null from the
// nothrow forms); 0 lifts the limit.
void FailAbove(std::size_t bytes);

}  // namespace alloccount
