// The audio thread's calls allocate nothing: processing (also when the
// polynomial is rebuilt), automation and program switches.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "pkg/framework/param/param.h"
#include "plugins/distortion/tessaran/program_processor.h"

namespace {
std::atomic<long> allocations{0};

[[gnu::noinline]] void* allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace tessaran {
namespace {

TEST(AudioThread, AllocatesNothing) {
  auto p = newProgramProcessor();
  auto program = framework::param::Choice(programParameterID, "Program",
                                          {{0, "Default", {}}, {1, "Preset 1", {}},
                                           {2, "Preset 2", {}}})
                     .TryBuild()
                     .first;
  ASSERT_FALSE(p->GetParameters()->Add({program}));
  ASSERT_FALSE(p->Initialize(48000, 256));
  std::vector<float> in(256, 0.25f), outL(256), outR(256), mono(256);
  auto stereo = framework::process::NewContext(256, p->GetParameters());
  stereo->Input = {in, in};
  stereo->Output = {outL, outR};
  auto single = framework::process::NewContext(256, p->GetParameters());
  single->Input = {in};
  single->Output = {mono};

  const long before = allocations.load();
  for (int i = 0; i < 50; ++i) {
    p->AutomationParameterChanged(static_cast<uint32_t>(i % controlCount), (i % 7) / 7.0);
    p->ProcessAudio(*stereo);
    p->ProcessAudio(*single);
    if (i % 10 == 0) {
      p->ApplyFactoryProgram((i / 10) % programCount);
      program->SetPlain((i / 10) % programCount);
    }
  }
  EXPECT_EQ(allocations.load(), before);
}

}  // namespace
}  // namespace tessaran
