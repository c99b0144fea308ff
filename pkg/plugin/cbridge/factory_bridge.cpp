// Factory information, class information, instance creation and final release.
#include <cstdio>
#include <cstring>

#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/call.h"
#include "pkg/plugin/cbridge/classes.h"
#include "pkg/plugin/cbridge/text_fields.h"

namespace plugin::cbridge {

namespace {

// Sizes are in bytes and include the terminating zero, so a 64-byte field holds at most 63 bytes
// of text. putUTF8 fills the whole field, padding with zeros, so the caller's buffer must be at
// least this large.
constexpr size_t kVendorSize = 64;
constexpr size_t kURLSize = 256;
constexpr size_t kEmailSize = 128;
constexpr size_t kCategorySize = 32;
constexpr size_t kNameSize = 64;
constexpr std::string_view kCategory = "Audio Module Class";

// The prefix is printed as plain text, not interpreted as a format. Its length is passed
// explicitly because a string_view need not end in a zero.
void printError(std::string_view format, const errs::Error& err) {
  std::fprintf(stderr, "zelmor: %.*s%s\n", static_cast<int>(format.size()), format.data(), err.Message().c_str());
}

// Returns the new registry ID, or 0 when nothing was created. The class ID is compared as raw
// bytes: cid must point to at least wanted.size() readable bytes and needs no terminator.
uintptr_t createInstance(const char* cid) {
  const ClassList* classes = factoryClasses();
  if (cid == nullptr || classes == nullptr) return 0;
  framework::plugin::UID wanted;
  std::memcpy(wanted.data(), cid, wanted.size());
  const factoryClass* cls = nullptr;
  for (const factoryClass& c : *classes) {
    if (c.cid == wanted) {
      cls = &c;
      break;
    }
  }
  if (cls == nullptr) return 0;
  std::shared_ptr<Processor> processor = cls->plugin->CreateProcessor();
  if (processor == nullptr) return 0;
  auto component = newComponent(processor);
  if (!component) {
    printError("", component.error());
    return 0;
  }
  auto wrapper = std::make_unique<componentWrapper>(std::move(*component));
  // The raw pointer stays valid when the unique_ptr is moved into the registry below, because the
  // wrapper itself does not move. The notifier and the component both keep it without owning it.
  componentWrapper* w = wrapper.get();
  if (auto* latency = dynamic_cast<LatencyChangeProcessor*>(processor.get())) {
    latency->SetLatencyChangeNotifier([w] { w->notifyLatencyChanged(); });
  }
  // Linking back comes before registration, so a lookup by ID cannot find an instance whose
  // component does not yet know its wrapper.
  w->component->attachWrapper(w);
  return registerComponent(std::move(wrapper));
}

// Unregistering comes first: new lookups then fail, and of several calls with the same ID just one
// gets the entry. The others see null and return.
void releaseComponent(uintptr_t id) {
  if (id == 0) return;
  std::unique_ptr<componentWrapper> w = unregisterComponent(id);
  if (w == nullptr) return;
  // The host's handler is dropped even when terminate fails unexpectedly.
  struct DropHandler {
    componentWrapper* w;
    ~DropHandler() { w->releaseComponentHandler(); }
  } drop{w.get()};
  // An error can only be printed, as the caller gets no result. drop is declared after w and so is
  // destroyed before it, which lets the handler go while the wrapper still exists.
  if (auto err = w->component->Terminate()) printError("terminate component on final release: ", err);
}

}  // namespace

}  // namespace plugin::cbridge

using namespace plugin::cbridge;

extern "C" {

// A null output pointer skips that field. When start-up failed, nothing is written at all.
void BridgeGetFactoryInfo(char* vendor, char* url, char* email, int32_t* flags) {
  if (!WaitStarted()) return;
  recoverPanicVoid("BridgeGetFactoryInfo", [&] {
    const plugin::FactoryInfo info = globalFactoryInfo();
    if (vendor != nullptr) putUTF8(vendor, kVendorSize, info.Vendor);
    if (url != nullptr) putUTF8(url, kURLSize, info.URL);
    if (email != nullptr) putUTF8(email, kEmailSize, info.Email);
    if (flags != nullptr) *flags = vst3::kUnicode;
  });
}

int32_t BridgeCountClasses() {
  if (!WaitStarted()) return 0;
  return recoverPanic<int32_t>("BridgeCountClasses", 0, [] {
    const ClassList* classes = factoryClasses();
    return classes != nullptr ? static_cast<int32_t>(classes->size()) : 0;
  });
}

// Valid indexes run from 0 to the class count minus one: with one class, 0 succeeds and both -1
// and 1 give kResultFalse with the outputs untouched.
vst3::tresult BridgeGetClassInfo(int32_t index, char* cid, int32_t* cardinality, char* category, char* name) {
  if (!WaitStarted()) return vst3::kResultFalse;
  return recoverPanicResult("BridgeGetClassInfo", [&] {
    const ClassList* classes = factoryClasses();
    if (classes == nullptr || index < 0 || static_cast<size_t>(index) >= classes->size()) return vst3::kResultFalse;
    const factoryClass& c = (*classes)[static_cast<size_t>(index)];
    // Raw ID bytes, with no terminator added.
    if (cid != nullptr) std::memcpy(cid, c.cid.data(), c.cid.size());
    if (cardinality != nullptr) *cardinality = vst3::kManyInstances;
    if (category != nullptr) putUTF8(category, kCategorySize, kCategory);
    if (name != nullptr) putUTF8(name, kNameSize, c.name);
    return vst3::kResultOk;
  });
}

// An exception during creation is logged and gives 0, the same answer as an unknown class.
uintptr_t BridgeCreateInstance(const char* cid) {
  if (!WaitStarted()) return 0;
  return recoverPanic<uintptr_t>("BridgeCreateInstance", 0, [&] { return createInstance(cid); });
}

void BridgeReleaseComponent(uintptr_t componentID) {
  if (!WaitStarted()) return;
  recoverPanicVoid("BridgeReleaseComponent", [&] { releaseComponent(componentID); });
}

}  // extern "C"
