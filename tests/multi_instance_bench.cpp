// Several instances processed at once, each on its own thread, through the
// built bundle: what a host with one audio thread per track sees. Instances
// share nothing but the module, so each thread should keep the block rate of
// one instance alone; the ratio below says how much of it it keeps.
//
// Every configuration runs for a fixed time per round and the rounds
// interleave the configurations, so a change in the machine's load touches
// all of them alike; the figures are medians over the rounds. Rates are
// given per second of wall time and per second of the thread's own CPU time:
// on a machine whose cores are busy with other work, a thread that waits for
// a core loses wall-time rate only, while threads that slow each other down
// lose both.
//
//   multi_instance_bench [--rounds N] [--seconds S] [--block FRAMES] [--threads 1,2,4,8]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/vst3host/module.h"
#include "tools/vst3host/signal.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int rounds = 7;
  double seconds = 0.5;
  int block = 512;
  std::vector<int> threads{1, 2, 4, 8};
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--rounds") {
      o.rounds = std::atoi(v);
    } else if (a == "--seconds") {
      o.seconds = std::atof(v);
    } else if (a == "--block") {
      o.block = std::atoi(v);
    } else if (a == "--threads") {
      o.threads.clear();
      for (const char* p = v; *p != 0;) {
        o.threads.push_back(std::atoi(p));
        const char* comma = std::strchr(p, ',');
        if (comma == nullptr) break;
        p = comma + 1;
      }
    } else {
      return false;
    }
  }
  if (o.rounds < 1 || !(o.seconds > 0) || o.block < 1 || o.threads.empty()) return false;
  return std::all_of(o.threads.begin(), o.threads.end(), [](int n) { return n >= 1; });
}

// One audio thread's result: blocks processed, the wall time they took and
// the thread's CPU time in it.
struct Rate {
  long blocks = 0;
  double seconds = 0;
  double cpuSeconds = 0;
  double perSecond() const { return seconds > 0 ? static_cast<double>(blocks) / seconds : 0; }
  double perCPUSecond() const { return cpuSeconds > 0 ? static_cast<double>(blocks) / cpuSeconds : 0; }
};

double threadCPUSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runs instances[0..n) on n threads for `seconds`; each thread makes its own
// buffers, so no two threads write the same cache line.
std::vector<Rate> runOnce(const std::vector<std::unique_ptr<vst3host::Instance>>& instances, int n, int block,
                          double seconds) {
  std::vector<Rate> rates(static_cast<size_t>(n));
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < n; ++t) {
    threads.emplace_back([&, t] {
      vst3host::Instance& inst = *instances[static_cast<size_t>(t)];
      const auto frames = static_cast<size_t>(block);
      std::vector<float> left = vst3host::Sine(441.0 * (t + 1), 48000, frames, 0.5);
      std::vector<float> right = vst3host::Sine(331.0 * (t + 1), 48000, frames, 0.5);
      std::vector<float> outLeft(frames), outRight(frames);
      float* ins[2] = {left.data(), right.data()};
      float* outs[2] = {outLeft.data(), outRight.data()};
      ready.fetch_add(1);
      while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
      long blocks = 0;
      const Clock::time_point start = Clock::now();
      const double cpuStart = threadCPUSeconds();
      while (!stop.load(std::memory_order_relaxed)) {
        if (inst.Process(ins, outs, block) != vst3::kResultOk) failures.fetch_add(1);
        ++blocks;
      }
      const double cpuEnd = threadCPUSeconds();
      const Clock::time_point end = Clock::now();
      rates[static_cast<size_t>(t)] = {blocks, std::chrono::duration<double>(end - start).count(), cpuEnd - cpuStart};
      // The default settings pass the signal through: silence means the
      // blocks were not processed.
      if (std::none_of(outLeft.begin(), outLeft.end(), [](float x) { return x > 0.25f; })) failures.fetch_add(1);
    });
  }
  while (ready.load() < n) std::this_thread::yield();
  go.store(true, std::memory_order_release);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop.store(true);
  for (auto& th : threads) th.join();
  if (failures.load() != 0) {
    std::fprintf(stderr, "multi_instance_bench: %d process calls failed or left silence\n", failures.load());
    std::exit(1);
  }
  return rates;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::fputs("usage: multi_instance_bench [--rounds N] [--seconds S] [--block FRAMES] [--threads 1,2,4,8]\n",
               stderr);
    return 2;
  }
  auto module = vst3host::Module::Load(ZELMOR_BUNDLE_DIR);
  if (!module) {
    std::fprintf(stderr, "multi_instance_bench: %s\n", module.error().Message().c_str());
    return 1;
  }
  auto classes = (*module)->Classes();
  if (!classes || classes->empty()) {
    std::fputs("multi_instance_bench: the module offers no class\n", stderr);
    return 1;
  }
  const int most = *std::max_element(opt.threads.begin(), opt.threads.end());
  // Made and set up on this thread, as a host's UI thread would.
  std::vector<std::unique_ptr<vst3host::Instance>> instances;
  for (int i = 0; i < most; ++i) {
    auto inst = vst3host::Instance::Create(**module, classes->front().cid);
    if (!inst) {
      std::fprintf(stderr, "multi_instance_bench: %s\n", inst.error().Message().c_str());
      return 1;
    }
    if (auto err = (*inst)->Start(48000, opt.block)) {
      std::fprintf(stderr, "multi_instance_bench: %s\n", err.Message().c_str());
      return 1;
    }
    instances.push_back(std::move(*inst));
  }

  const double loadBefore = loadAverage();
  // mean[c][r]: the mean per-thread rate of configuration c in round r;
  // worst[c][r] the slowest thread's; cpu[c][r] the mean rate per CPU second.
  const size_t configs = opt.threads.size();
  std::vector<std::vector<double>> mean(configs), worst(configs), cpu(configs);
  for (int r = 0; r < opt.rounds; ++r) {
    for (size_t c = 0; c < configs; ++c) {
      const std::vector<Rate> rates = runOnce(instances, opt.threads[c], opt.block, opt.seconds);
      double sum = 0, sumCPU = 0, low = rates.front().perSecond();
      for (const Rate& x : rates) {
        sum += x.perSecond();
        sumCPU += x.perCPUSecond();
        low = std::min(low, x.perSecond());
      }
      mean[c].push_back(sum / static_cast<double>(rates.size()));
      cpu[c].push_back(sumCPU / static_cast<double>(rates.size()));
      worst[c].push_back(low);
    }
  }
  const double loadAfter = loadAverage();

  // One instance alone: the configuration with one thread, else the first.
  size_t alone = 0;
  for (size_t c = 0; c < opt.threads.size(); ++c) {
    if (opt.threads[c] == 1) alone = c;
  }
  const double base = median(mean[alone]);
  const double baseCPU = median(cpu[alone]);
  std::printf("%d-sample blocks, %d rounds of %.2f s, %u hardware threads, load average %.2f before, %.2f after\n",
              opt.block, opt.rounds, opt.seconds, std::thread::hardware_concurrency(), loadBefore, loadAfter);
  std::printf("%8s %18s %10s %14s %12s\n", "threads", "blocks/s/thread", "ratio", "slowest ratio", "CPU ratio");
  for (size_t c = 0; c < configs; ++c) {
    const double m = median(mean[c]);
    std::printf("%8d %18.0f %10.3f %14.3f %12.3f\n", opt.threads[c], m, m / base, median(worst[c]) / base,
                median(cpu[c]) / baseCPU);
  }
  for (auto& inst : instances) (void)inst->Stop();
  return 0;
}
