// In-process test classes: a processor with switches for failures and an
// editor that records what reaches it, for the test programs of the bridge
// functions and of the C objects over them, with their registration; and an
// instance filed through the bridge functions alone.
#pragma once

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg/framework/param/param.h"
#include "pkg/framework/plugin/base_processor.h"
#include "pkg/framework/plugin/info.h"
#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/classes.h"
#include "pkg/plugin/editor.h"
#include "pkg/plugin/processor.h"

namespace cbridgetest {

class testEditor;

struct editorLog {
  testEditor* last = nullptr;  // the newest editor, while it lives
  int attaches = 0;
  int removes = 0;
  int destroyed = 0;
  std::vector<std::string> input;
  std::vector<plugin::EditorSize> resizes;
  std::vector<float> scales;
  int ticks = 0;
};

// Behaviour of the next editor made.
struct editorSetup {
  plugin::EditorSize size{344, 296};
  bool scalable = true;
  bool failAttach = false;
  bool timerOnAttach = false;  // a 32 ms timer started inside Attach
};

class testEditor : public plugin::EditorView, public plugin::EditorInput {
 public:
  testEditor(std::shared_ptr<plugin::EditorContext> ctx, editorLog* log, editorSetup setup)
      : ctx(std::move(ctx)), log_(log), setup_(setup) {
    log_->last = this;
  }
  ~testEditor() override {
    log_->destroyed++;
    if (log_->last == this) log_->last = nullptr;
  }

  errs::Error Attach(plugin::EditorPlatform, uintptr_t) override {
    log_->attaches++;
    if (setup_.timerOnAttach) {
      auto stop = ctx->StartTimer(std::chrono::milliseconds(32), [this] { log_->ticks++; });
      if (stop) this->stop = *stop;
    }
    return setup_.failAttach ? errs::New("attach refused") : errs::Error();
  }
  plugin::EditorSize InitialSize() override { return setup_.size; }
  void Remove() override { log_->removes++; }
  errs::Error Resize(plugin::EditorSize size) override {
    log_->resizes.push_back(size);
    return size.Width == 13 ? errs::New("odd size") : errs::Error();
  }
  bool SupportsPlatform(plugin::EditorPlatform p) override { return p == "X11EmbedWindowID"; }
  void OnFocus(bool focused) override { log_->input.push_back(focused ? "focus" : "blur"); }
  bool OnKey(plugin::EditorKey key, bool down) override {
    log_->input.push_back(std::string(down ? "down " : "up ") + std::to_string(key.Code));
    return true;
  }
  bool OnWheel(float d) override {
    log_->input.push_back("wheel " + std::to_string(d));
    return true;
  }

  std::shared_ptr<plugin::EditorContext> ctx;
  plugin::StopTimer stop;

 private:
  editorLog* log_;
  editorSetup setup_;
};

class scalableEditor : public testEditor, public plugin::ScalableEditor {
 public:
  using testEditor::testEditor;
  errs::Error SetScaleFactor(float f) override { return f > 4 ? errs::New("too large") : errs::Error(); }
};

// Switches of a processor; tests flip them after creation.
struct processorSwitches {
  bool throwOnInitialize = false;
  bool throwOnSetActive = false;
  bool throwInProcess = false;
  bool editor = true;
  editorSetup setup;
  editorLog* log = nullptr;
  int terminates = 0;
  int destroyed = 0;
  // Traced host calls as "method argument"; the observer may run on any thread.
  std::mutex callsMu;
  std::vector<std::string> calls;
};

class testProcessor : public framework::plugin::BaseProcessor,
                      public plugin::EditorProvider,
                      public plugin::TerminatingProcessor,
                      public plugin::LatencyChangeProcessor,
                      public plugin::HostCallObserver {
 public:
  explicit testProcessor(processorSwitches* sw) : sw_(sw) {
    auto [gain, err1] = framework::param::New(0, "Gain").Range(0, 1).TryBuild();
    auto [delay, err2] = framework::param::New(1, "Delay").Range(0, 100).TryBuild();
    (void)Parameters().Add({gain, delay});
  }
  ~testProcessor() override { sw_->destroyed++; }

  errs::Error Initialize(double rate, int32_t block) override {
    if (sw_->throwOnInitialize) throw std::runtime_error("boom");
    return BaseProcessor::Initialize(rate, block);
  }
  errs::Error SetActive(bool active) override {
    if (sw_->throwOnSetActive) throw std::out_of_range("index 9 out of range");
    return BaseProcessor::SetActive(active);
  }
  void ProcessAudio(framework::process::Context& ctx) override {
    for (auto& ch : ctx.Output) std::fill(ch.begin(), ch.end(), 0.75f);
    if (sw_->throwInProcess) throw std::runtime_error("audio failure");
  }
  int32_t GetLatencySamples() override {
    return static_cast<int32_t>(Parameters().GetOK(1)->GetPlain());
  }
  errs::Error Terminate() override {
    sw_->terminates++;
    return {};
  }
  void SetLatencyChangeNotifier(std::function<void()> notify) override { notify_ = std::move(notify); }
  void ObserveHostCall(const plugin::HostCall& call) override {
    std::lock_guard lock(sw_->callsMu);
    sw_->calls.push_back(std::string(call.Method) + " " + std::to_string(call.Int[0]));
  }

  std::unique_ptr<plugin::EditorView> CreateEditor(std::shared_ptr<plugin::EditorContext> ctx) override {
    if (!sw_->editor) return nullptr;
    if (sw_->setup.scalable) return std::make_unique<scalableEditor>(std::move(ctx), sw_->log, sw_->setup);
    return std::make_unique<testEditor>(std::move(ctx), sw_->log, sw_->setup);
  }

 private:
  processorSwitches* sw_;
  std::function<void()> notify_;
};

// The switches of every processor the test class makes, newest last.
inline std::vector<std::unique_ptr<processorSwitches>>& made() {
  static std::vector<std::unique_ptr<processorSwitches>> all;
  return all;
}

class testPlugin : public plugin::Plugin {
 public:
  // Instances may be made on several threads at once.
  std::shared_ptr<plugin::Processor> CreateProcessor() override {
    static std::mutex mu;
    std::lock_guard lock(mu);
    made().push_back(std::make_unique<processorSwitches>());
    return std::make_shared<testProcessor>(made().back().get());
  }
  framework::plugin::Info GetInfo() override { return {"test.plain", "Plain Test", "1.0.0", "Tests", "Fx"}; }
};

// The test programs' registration, for their ModuleInit: the factory's
// description and the one test class.
inline void RegisterTestClasses() {
  plugin::cbridge::SetFactoryInfo({"Tests", "https://example.org", ""});
  std::vector<std::shared_ptr<plugin::Plugin>> classes{std::make_shared<testPlugin>()};
  if (auto err = plugin::cbridge::RegisterClasses(classes)) throw std::runtime_error(err.Message());
}

inline vst3::Tuid testClassID() {
  vst3::Tuid t{};
  const auto uid = framework::plugin::generateDeterministicUID("test.plain");
  std::memcpy(t.bytes, uid.data(), 16);
  return t;
}

// One instance filed by BridgeCreateInstance; released at the end of scope.
struct bridgeInstance {
  uintptr_t id = 0;
  processorSwitches* sw = nullptr;

  bridgeInstance() {
    const vst3::Tuid cid = testClassID();
    id = BridgeCreateInstance(cid.data());
    if (id != 0) sw = made().back().get();
  }
  ~bridgeInstance() {
    if (id != 0) BridgeReleaseComponent(id);
  }
  bridgeInstance(const bridgeInstance&) = delete;
  bridgeInstance& operator=(const bridgeInstance&) = delete;

  // The final release, now.
  void release() {
    BridgeReleaseComponent(id);
    id = 0;
  }
};

}  // namespace cbridgetest
