/*
 * Runs every listed pairing of operator new and operator delete through the same two checks:
 * counting with alignment, and the size limit. The table hides the different signatures behind
 * plain function pointers, so each test is one loop over it. Counter and limit belong to the whole
 * program, so the tests measure differences in the count and lift the limit again in each round.
 */
#include "pkg/alloccount/alloccount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace alloccount {
namespace {

constexpr std::size_t kSize = 100;

std::align_val_t al(std::size_t a) { return static_cast<std::align_val_t>(a); }

// One form of operator new with a delete that pairs with it; the aligned
// forms are asked for `alignment`, the others ignore it.
struct form {
  // Printed with a failed check, to tell which pairing of the table broke.
  const char* name;
  void* (*make)(std::size_t size, std::size_t alignment);
  void (*drop)(void* p, std::size_t size, std::size_t alignment);
  // Selects the expected refusal: null when true, std::bad_alloc when false.
  bool nothrow;
  bool aligned;
};

using sz = std::size_t;

// The entries call the operator functions by name instead of using new expressions, so each one
// picks an exact overload. Lambdas without captures convert to the function pointers of the
// struct.
const form kForms[] = {
    {"new / delete", [](sz n, sz) { return ::operator new(n); }, [](void* p, sz, sz) { ::operator delete(p); }, false,
     false},
    {"new / sized delete", [](sz n, sz) { return ::operator new(n); },
     [](void* p, sz n, sz) { ::operator delete(p, n); }, false, false},
    {"new[] / delete[]", [](sz n, sz) { return ::operator new[](n); }, [](void* p, sz, sz) { ::operator delete[](p); },
     false, false},
    {"new[] / sized delete[]", [](sz n, sz) { return ::operator new[](n); },
     [](void* p, sz n, sz) { ::operator delete[](p, n); }, false, false},
    {"nothrow new / delete", [](sz n, sz) { return ::operator new(n, std::nothrow); },
     [](void* p, sz, sz) { ::operator delete(p); }, true, false},
    {"nothrow new / nothrow delete", [](sz n, sz) { return ::operator new(n, std::nothrow); },
     [](void* p, sz, sz) { ::operator delete(p, std::nothrow); }, true, false},
    {"nothrow new[] / delete[]", [](sz n, sz) { return ::operator new[](n, std::nothrow); },
     [](void* p, sz, sz) { ::operator delete[](p); }, true, false},
    {"nothrow new[] / nothrow delete[]", [](sz n, sz) { return ::operator new[](n, std::nothrow); },
     [](void* p, sz, sz) { ::operator delete[](p, std::nothrow); }, true, false},
    {"aligned new / delete", [](sz n, sz a) { return ::operator new(n, al(a)); },
     [](void* p, sz, sz a) { ::operator delete(p, al(a)); }, false, true},
    {"aligned new / sized delete", [](sz n, sz a) { return ::operator new(n, al(a)); },
     [](void* p, sz n, sz a) { ::operator delete(p, n, al(a)); }, false, true},
    {"aligned new[] / delete[]", [](sz n, sz a) { return ::operator new[](n, al(a)); },
     [](void* p, sz, sz a) { ::operator delete[](p, al(a)); }, false, true},
    {"aligned new[] / sized delete[]", [](sz n, sz a) { return ::operator new[](n, al(a)); },
     [](void* p, sz n, sz a) { ::operator delete[](p, n, al(a)); }, false, true},
    {"aligned nothrow new / nothrow delete", [](sz n, sz a) { return ::operator new(n, al(a), std::nothrow); },
     [](void* p, sz, sz a) { ::operator delete(p, al(a), std::nothrow); }, true, true},
    {"aligned nothrow new[] / nothrow delete[]", [](sz n, sz a) { return ::operator new[](n, al(a), std::nothrow); },
     [](void* p, sz, sz a) { ::operator delete[](p, al(a), std::nothrow); }, true, true},
};

// Every form is counted once and gives memory that its delete takes back;
// the address-sanitizer build reports a pair that crosses allocators.
TEST(AllocCount, EveryFormIsCountedAndPairsWithItsDelete) {
  for (const form& f : kForms) {
    // The aligned forms get alignments above that of std::max_align_t, which take the
    // posix_memalign path. The single 0 gives the other forms one pass; they ignore its value.
    const std::vector<sz> alignments = f.aligned ? std::vector<sz>{32, 64, 4096} : std::vector<sz>{0};
    for (sz alignment : alignments) {
      // Read after the vector above is built, so that its own allocation is not part of the
      // difference.
      const long before = Count();
      // The volatile pointer makes the compiler store and reload the address instead of reasoning
      // the allocation away.
      void* volatile p = f.make(kSize, alignment);
      EXPECT_EQ(Count() - before, 1) << f.name;
      ASSERT_NE(p, nullptr) << f.name;
      const sz want = f.aligned ? alignment : alignof(std::max_align_t);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % want, 0u) << f.name << " alignment " << want;
      // Writing all 100 bytes lets a sanitizer build notice a block that is too small.
      std::memset(p, 0x5a, kSize);
      f.drop(p, kSize, alignment);
    }
  }
}

// Above the limit the throwing forms throw and the nothrow forms give null;
// at the limit, and for any size once it is lifted, every form succeeds.
TEST(AllocCount, FailAboveRefusesLargerRequestsOfEveryForm) {
  for (const form& f : kForms) {
    const sz alignment = f.aligned ? 64 : 0;
    // The limit applies to every allocation of the process, the test framework's included, so it
    // is in force only for the few calls below.
    FailAbove(kSize);
    void* volatile at = f.make(kSize, alignment);
    EXPECT_NE(at, nullptr) << f.name;
    f.drop(at, kSize, alignment);
    if (f.nothrow) {
      // A refused request leaves nothing to drop; only the count has gone up.
      EXPECT_EQ(f.make(kSize + 1, alignment), nullptr) << f.name;
    } else {
      EXPECT_THROW(f.make(kSize + 1, alignment), std::bad_alloc) << f.name;
    }
    FailAbove(0);
    // The same 101 bytes that were just refused must now succeed, which shows that the limit was
    // the cause.
    void* volatile lifted = f.make(kSize + 1, alignment);
    EXPECT_NE(lifted, nullptr) << f.name;
    f.drop(lifted, kSize + 1, alignment);
  }
}

}  // namespace
}  // namespace alloccount
