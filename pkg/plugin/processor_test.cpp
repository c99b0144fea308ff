/*
 * Checks how the framework finds out what a product offers. A Plugin creates a processor that is
 * held as a plain Processor pointer, and a dynamic_cast to an optional interface gives a usable
 * pointer when the class derives from it and null when it does not. Rich offers five such
 * interfaces and Plain none, while View does the same for the editor's optional parts.
 */
#include "pkg/plugin/processor.h"

#include <gtest/gtest.h>

#include "pkg/framework/plugin/base_processor.h"

namespace plugin {
namespace {

using framework::plugin::BaseProcessor;

// ProcessAudio is the one member it has to write; BaseProcessor answers the rest of the Processor
// contract.
class Plain final : public BaseProcessor {
 public:
  void ProcessAudio(framework::process::Context& ctx) override { ctx.Clear(); }
};

// Having a Resize member does not make it a ResizableEditor: only the base classes count for the
// cast, and that one is absent.
class View final : public EditorView, public EditorInput, public ScalableEditor {
 public:
  // The context is stored and not used, so the test may pass null.
  explicit View(std::shared_ptr<EditorContext> ctx) : ctx_(std::move(ctx)) {}
  errs::Error Attach(EditorPlatform, uintptr_t) override { return {}; }
  EditorSize InitialSize() override { return {344, 296}; }
  void Remove() override {}
  errs::Error Resize(EditorSize) override { return {}; }
  bool SupportsPlatform(EditorPlatform p) override { return p == "X11EmbedWindowID"; }
  void OnFocus(bool) override {}
  bool OnKey(EditorKey, bool) override { return false; }
  bool OnWheel(float) override { return true; }
  errs::Error SetScaleFactor(float) override { return {}; }

 private:
  std::shared_ptr<EditorContext> ctx_;
};

// The two parameter callbacks share `last` but leave different marks: id 3 gives 3 from automation
// and 103 from the controller side, so the test can tell which one ran.
class Rich final : public BaseProcessor,
                   public AutomationParameterProcessor,
                   public ControllerParameterProcessor,
                   public StatefulProcessor,
                   public FactoryProgramProvider,
                   public EditorProvider {
 public:
  void ProcessAudio(framework::process::Context&) override {}
  void AutomationParameterChanged(uint32_t id, double) override { last = id; }
  void ControllerParameterChanged(uint32_t id, double) override { last = id + 100; }
  errs::Error LoadCustomState(iox::Reader&) override { return {}; }
  errs::Error SaveCustomState(iox::Writer&) override { return {}; }
  void ApplyFactoryProgram(int32_t index) override { program = index; }
  FactoryProgramList FactoryPrograms() override { return {0, "Factory Programs", 25, {"Default"}, 0}; }
  std::unique_ptr<EditorView> CreateEditor(std::shared_ptr<EditorContext> ctx) override {
    return std::make_unique<View>(std::move(ctx));
  }
  uint32_t last = 0;
  int32_t program = -1;
};

class RichPlugin final : public Plugin {
 public:
  std::shared_ptr<Processor> CreateProcessor() override { return std::make_shared<Rich>(); }
  framework::plugin::Info GetInfo() override { return {"test.rich", "Rich", "1.0.0", "V", "Fx"}; }
};

TEST(ContractTest, OptionalInterfacesAreFoundAtRunTime) {
  RichPlugin plugin;
  std::shared_ptr<Processor> p = plugin.CreateProcessor();
  EXPECT_NE(p->GetParameters(), nullptr);

  // The optional interfaces are not related to Processor, so the cast has to go through the
  // complete object to a sibling base. That works at run time only, as the static type says
  // nothing about Rich.
  auto* automation = dynamic_cast<AutomationParameterProcessor*>(p.get());
  auto* controller = dynamic_cast<ControllerParameterProcessor*>(p.get());
  auto* programs = dynamic_cast<FactoryProgramProvider*>(p.get());
  auto* editor = dynamic_cast<EditorProvider*>(p.get());
  ASSERT_NE(automation, nullptr);
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(programs, nullptr);
  ASSERT_NE(editor, nullptr);
  EXPECT_NE(dynamic_cast<StatefulProcessor*>(p.get()), nullptr);
  // None of these is a base of Rich, so each cast gives null and the feature counts as not
  // offered.
  for (bool offered : {dynamic_cast<LatencyChangeProcessor*>(p.get()) != nullptr,
                       dynamic_cast<MIDIControllerMapper*>(p.get()) != nullptr,
                       dynamic_cast<OutputEventCapacityProvider*>(p.get()) != nullptr,
                       dynamic_cast<ProcessingStateProcessor*>(p.get()) != nullptr,
                       dynamic_cast<TerminatingProcessor*>(p.get()) != nullptr,
                       dynamic_cast<EditorStateProvider*>(p.get()) != nullptr,
                       dynamic_cast<HostCallObserver*>(p.get()) != nullptr}) {
    EXPECT_FALSE(offered);
  }

  automation->AutomationParameterChanged(3, 0.5);
  EXPECT_EQ(static_cast<Rich*>(p.get())->last, 3u);
  controller->ControllerParameterChanged(3, 0.5);
  EXPECT_EQ(static_cast<Rich*>(p.get())->last, 103u);
  programs->ApplyFactoryProgram(2);
  EXPECT_EQ(static_cast<Rich*>(p.get())->program, 2);
  EXPECT_EQ(programs->FactoryPrograms().ParameterID, 25u);

  std::unique_ptr<EditorView> view = editor->CreateEditor(nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->InitialSize(), (EditorSize{344, 296}));
  EXPECT_NE(dynamic_cast<EditorInput*>(view.get()), nullptr);
  EXPECT_NE(dynamic_cast<ScalableEditor*>(view.get()), nullptr);
  EXPECT_EQ(dynamic_cast<ResizableEditor*>(view.get()), nullptr);
}

TEST(ContractTest, ProcessorWithoutOptionalInterfaces) {
  std::shared_ptr<Processor> p = std::make_shared<Plain>();
  EXPECT_EQ(dynamic_cast<AutomationParameterProcessor*>(p.get()), nullptr);
  EXPECT_EQ(dynamic_cast<EditorProvider*>(p.get()), nullptr);
  EXPECT_FALSE(p->Initialize(48000, 8192));
  EXPECT_FALSE(p->SetActive(true));
  auto ctx = framework::process::NewContext(8192, p->GetParameters());
  std::vector<float> out(16, 1.0f);
  // Output holds a view of `out` and not a copy, so Clear writes into the vector itself. Its
  // starting 1.0 makes the cleared samples visible.
  ctx->Output.push_back(out);
  p->ProcessAudio(*ctx);
  EXPECT_EQ(out, std::vector<float>(16, 0.0f));
  EXPECT_EQ(p->GetBuses()->GetBusCount(0, 1), 1);
}

}  // namespace
}  // namespace plugin
