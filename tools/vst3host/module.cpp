/*
 * Loads a VST3 shared object, reads its factory and drives one effect instance through the C-style
 * interface tables. A Module owns the library handle and one factory reference; Instance::Create
 * uses that factory to obtain the component and asks it for its processor and controller. An
 * Instance must be destroyed before its Module, since its release calls run code inside the
 * library. Audio flows only between Start and Stop, and result codes become errors through one
 * shared helper, except in Process, which hands the code back unchanged.
 */
#include "tools/vst3host/module.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "pkg/text/text.h"

namespace vst3host {

using vst3::kResultOk;

namespace {

using GetFactoryFn = vst3::IPluginFactory* (*)();
using EntryFn = bool (*)(void*);
using ExitFn = bool (*)();

// The source is a fixed-size array that may be full and lack a terminator, so the length search
// stops at its size.
std::string field(const char* p, size_t size) { return std::string(p, strnlen(p, size)); }

// An empty error means success, which lets callers write "if (auto err = check(...))" and name the
// failing call in the message.
errs::Error check(const char* what, vst3::tresult r) {
  if (r == kResultOk) return {};
  return errs::New(text::Cat(what, " returned ", r));
}

}  // namespace

std::string ModulePath(const std::string& bundleOrFile) {
  namespace fs = std::filesystem;
  fs::path p(bundleOrFile);
  // A path that does not exist also leaves here, and dlopen then reports the failure.
  if (!fs::is_directory(p)) return bundleOrFile;
  // "Foo.vst3/" has an empty last component because of the trailing slash; its parent path is
  // "Foo.vst3", whose stem "Foo" names the library.
  if (p.filename().empty()) p = p.parent_path();
  const std::string name = p.stem().string();
  return (p / "Contents" / "x86_64-linux" / (name + ".so")).string();
}

std::string TuidHex(const vst3::Tuid& id) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : id.bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

errs::Result<std::unique_ptr<Module>> Module::Load(const std::string& bundleOrFile) {
  const std::string path = ModulePath(bundleOrFile);
  // RTLD_NOW resolves symbols at once, so an unresolved function fails here and not in the middle
  // of processing. RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return errs::Fail(errs::New(text::Cat("load ", path, ": ", dlerror())));
  std::unique_ptr<Module> m(new Module());
  // From here on the Module owns the handle, so the early returns below close the library through
  // the destructor.
  m->handle_ = handle;
  auto entry = reinterpret_cast<EntryFn>(m->Symbol("ModuleEntry"));
  auto getFactory = reinterpret_cast<GetFactoryFn>(m->Symbol("GetPluginFactory"));
  if (entry == nullptr || getFactory == nullptr || m->Symbol("ModuleExit") == nullptr) {
    return errs::Fail(errs::New(text::Cat("load ", path, ": missing VST3 entry points")));
  }
  if (!entry(handle)) return errs::Fail(errs::New(text::Cat("load ", path, ": ModuleEntry failed")));
  // A null factory does not fail the load; the functions that need the factory test for it and
  // return an error.
  m->factory_ = getFactory();
  return m;
}

Module::~Module() {
  // The factory's release function lives in the library, so it has to run before ModuleExit and
  // dlclose.
  if (factory_ != nullptr) factory_->vtbl->release(factory_);
  if (auto exit = reinterpret_cast<ExitFn>(Symbol("ModuleExit"))) exit();
  if (handle_ != nullptr) dlclose(handle_);
}

void* Module::Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

errs::Result<FactoryInfo> Module::GetFactoryInfo() const {
  if (factory_ == nullptr) return errs::Fail(errs::New("module has no factory"));
  vst3::PFactoryInfo info;
  // The non-zero fill makes a field the plug-in never wrote come out as a run of 0xAB bytes;
  // zeroed memory would pass for an empty string.
  std::memset(&info, 0xAB, sizeof info);
  if (auto err = check("getFactoryInfo", factory_->vtbl->getFactoryInfo(factory_, &info))) return errs::Fail(err);
  return FactoryInfo{field(info.vendor, sizeof info.vendor), field(info.url, sizeof info.url),
                     field(info.email, sizeof info.email), info.flags};
}

errs::Result<std::vector<ClassInfo>> Module::Classes() const {
  if (factory_ == nullptr) return errs::Fail(errs::New("module has no factory"));
  std::vector<ClassInfo> out;
  const int32_t n = factory_->vtbl->countClasses(factory_);
  for (int32_t i = 0; i < n; ++i) {
    vst3::PClassInfo info;
    std::memset(&info, 0xAB, sizeof info);
    // One unreadable class fails the whole list, and with it FindClass, even when the wanted class
    // came earlier.
    if (auto err = check("getClassInfo", factory_->vtbl->getClassInfo(factory_, i, &info))) return errs::Fail(err);
    ClassInfo c;
    std::memcpy(c.cid.bytes, info.cid, 16);
    c.cardinality = info.cardinality;
    c.category = field(info.category, sizeof info.category);
    c.name = field(info.name, sizeof info.name);
    out.push_back(std::move(c));
  }
  return out;
}

errs::Result<ClassInfo> Module::FindClass(const std::string& name) const {
  auto classes = Classes();
  if (!classes) return errs::Fail(classes.error());
  for (const ClassInfo& c : *classes) {
    if (c.name == name) return c;
  }
  return errs::Fail(errs::New(text::Cat("no class named \"", name, "\"")));
}

errs::Result<std::unique_ptr<Instance>> Instance::Create(const Module& module, const vst3::Tuid& cid) {
  vst3::IPluginFactory* f = module.factory();
  if (f == nullptr) return errs::Fail(errs::New("module has no factory"));
  void* obj = nullptr;
  if (auto err = check("createInstance",
                       f->vtbl->createInstance(f, cid.data(), vst3::kIID_IComponent.data(), &obj))) {
    return errs::Fail(err);
  }
  // The new object is wrapped at once, so its reference is released if one of the queries below
  // fails.
  std::unique_ptr<Instance> inst(new Instance());
  inst->component_ = static_cast<vst3::IComponent*>(obj);
  inst->processor_ = static_cast<vst3::IAudioProcessor*>(inst->Query(vst3::kIID_IAudioProcessor));
  inst->controller_ = static_cast<vst3::IEditController*>(inst->Query(vst3::kIID_IEditController));
  // Both interfaces must come from the component object itself; a plug-in that offers its
  // controller only as a separate class is refused here.
  if (inst->processor_ == nullptr || inst->controller_ == nullptr) {
    return errs::Fail(errs::New("instance lacks IAudioProcessor or IEditController"));
  }
  return inst;
}

Instance::~Instance() {
  // References go back in the reverse order of Create. The null tests cover an instance whose
  // creation stopped halfway.
  if (controller_ != nullptr) controller_->vtbl->release(controller_);
  if (processor_ != nullptr) processor_->vtbl->release(processor_);
  if (component_ != nullptr) component_->vtbl->release(component_);
}

void* Instance::Query(const vst3::Tuid& iid) const {
  void* obj = nullptr;
  if (component_->vtbl->queryInterface(component_, iid.data(), &obj) != kResultOk) return nullptr;
  return obj;
}

errs::Error Instance::Start(double sampleRate, int32_t maxBlockSize) {
  if (auto err = check("initialize", component_->vtbl->initialize(component_, nullptr))) return err;
  // The format has to be agreed before setActive. Later Process calls must not pass more frames
  // than maxBlockSize.
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, maxBlockSize, sampleRate};
  if (auto err = check("setupProcessing", processor_->vtbl->setupProcessing(processor_, &setup))) return err;
  if (auto err = check("setActive", component_->vtbl->setActive(component_, 1))) return err;
  return check("setProcessing", processor_->vtbl->setProcessing(processor_, 1));
}

errs::Error Instance::Stop() {
  // Undoes Start from the last step to the first, and returns at the first step that fails.
  if (auto err = check("setProcessing", processor_->vtbl->setProcessing(processor_, 0))) return err;
  if (auto err = check("setActive", component_->vtbl->setActive(component_, 0))) return err;
  return check("terminate", component_->vtbl->terminate(component_));
}

vst3::tresult Instance::Process(std::span<float* const> inputs, std::span<float* const> outputs, int32_t frames,
                                vst3::vst3test::ParameterChanges* changes) {
  vst3::AudioBusBuffers in{};
  in.numChannels = static_cast<int32_t>(inputs.size());
  // The interface wants a float**, so the cast drops only the const of the pointer array; the
  // samples are writable anyway.
  in.channelBuffers32 = const_cast<float**>(inputs.data());
  vst3::AudioBusBuffers out{};
  out.numChannels = static_cast<int32_t>(outputs.size());
  out.channelBuffers32 = const_cast<float**>(outputs.data());
  vst3::vst3test::EventList events;
  // Zeroed first, so fields not set below stay null or 0. The structures it points to are locals
  // and are valid only during this call.
  vst3::ProcessData data{};
  data.processMode = vst3::kRealtime;
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  data.inputParameterChanges = changes != nullptr ? changes->changes() : nullptr;
  data.inputEvents = events.list();
  return processor_->vtbl->process(processor_, &data);
}

std::string Instance::ParamString(vst3::ParamID id, double normalized) const {
  vst3::String128 s{};
  if (controller_->vtbl->getParamStringByValue(controller_, id, normalized, s) != kResultOk) return {};
  // The search stops at 128 units, so text that fills the array without a terminator is still read
  // within bounds.
  size_t n = 0;
  while (n < 128 && s[n] != 0) ++n;
  return text::Utf16ToUtf8(std::u16string_view(s, n));
}

double Instance::PlainToNormalized(vst3::ParamID id, double plain) const {
  return controller_->vtbl->plainParamToNormalized(controller_, id, plain);
}

double Instance::NormalizedToPlain(vst3::ParamID id, double normalized) const {
  return controller_->vtbl->normalizedParamToPlain(controller_, id, normalized);
}

errs::Result<std::vector<uint8_t>> Instance::SaveState() const {
  vst3::vst3test::MemoryStream s;
  if (auto err = check("getState", component_->vtbl->getState(component_, s.stream()))) return errs::Fail(err);
  return std::move(s.data);
}

errs::Error Instance::LoadState(const std::vector<uint8_t>& bytes) const {
  vst3::vst3test::MemoryStream s(bytes);
  if (auto err = check("setState", component_->vtbl->setState(component_, s.stream()))) return err;
  // Reading moves a stream's position, so the controller gets a fresh stream over the same bytes
  // and starts at the beginning. The component takes the state first, then the controller follows
  // it.
  vst3::vst3test::MemoryStream c(bytes);
  return check("setComponentState", controller_->vtbl->setComponentState(controller_, c.stream()));
}

}  // namespace vst3host
