// The built bundle seen by a host: loaded with dlopen through the tools host
// and driven only through the VST3 interfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "pkg/text/text.h"
#include "tests/class_id_testing.h"
#include "tools/vst3host/module.h"
#include "tools/vst3host/signal.h"

namespace {

using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kNotImplemented;
using vst3::kResultFalse;
using vst3::kResultOk;
using vst3host::Instance;
using vst3host::Module;

// Loads the built module once for the whole suite and checks, through raw vtable calls and a thin
// host wrapper, what its factory, component, processor, controller, unit and view interfaces
// answer. Class IDs are derived from the base ID plus an edition's suffix, so the table of
// editions drives the ID checks, the creation of instances and the expectations that depend on
// programs. The module is the one state the tests share, while instances belong to a single test.
// Several tests assert exact reference counts, so references taken by hand have to be given back.
constexpr const char* kBaseID = "org.orvikproject.tessaran";

struct Edition {
  const char* name;
  const char* idSuffix;
  // Decides whether the unit interface is expected. It goes with the parameter count too: the
  // tests expect 26 parameters from the first edition, and 25 from the second, which has no
  // programs.
  bool programs;
};

// The order is part of the contract: entry i is compared with class i of the factory, and tests
// pick editions by index, for instance 1 for the one without programs.
constexpr Edition kEditions[] = {
    {"Tessaran", "", true},
    {"Tessaran (Pallidor)", "-pallidor", false},
    {"Tessaran (Fallow)", "-fallow", true},
    {"Tessaran (Gossamer)", "-gossamer", true},
};

using tests::classID;

// Reads up to the first zero unit or max, whichever comes first, so a name that fills its 128-unit
// field without a terminator is not read past its end. The limit counts UTF-16 code units, not
// characters. The pointer must not be null.
std::string toUtf8(const vst3::TChar* s, size_t max = 128) {
  size_t n = 0;
  while (n < max && s[n] != 0) ++n;
  return text::Utf16ToUtf8(std::u16string_view(s, n));
}

class Bundle : public ::testing::Test {
 protected:
  // Runs once before the first test. A failed load returns from the assertion before module_ is
  // set; otherwise ownership passes to the raw static pointer and ends in TearDownTestSuite.
  static void SetUpTestSuite() {
    auto m = Module::Load(ZELMOR_BUNDLE_DIR);
    ASSERT_TRUE(m.has_value()) << m.error().Message();
    module_ = m->release();
  }
  static void TearDownTestSuite() {
    delete module_;
    module_ = nullptr;
  }

  static vst3::IPluginFactory* factory() { return module_->factory(); }

  // Non-fatal checks are used because gtest's ASSERT macros need a function returning void. A
  // failure is therefore reported here and handed on as null, which callers must test before they
  // use the instance.
  static std::unique_ptr<Instance> create(const Edition& e) {
    auto inst = Instance::Create(*module_, classID(std::string(kBaseID) + e.idSuffix));
    EXPECT_TRUE(inst.has_value()) << inst.error().Message();
    return inst ? std::move(*inst) : nullptr;
  }

  static Module* module_;
};

Module* Bundle::module_ = nullptr;

TEST_F(Bundle, ReportsTheVendor) {
  auto info = module_->GetFactoryInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->vendor, "Orvik Project");
  EXPECT_EQ(info->email, "");
  EXPECT_FALSE(info->url.empty());
  EXPECT_EQ(info->flags, 16);
  // A null destination is refused as an invalid argument instead of being written through.
  EXPECT_EQ(factory()->vtbl->getFactoryInfo(factory(), nullptr), kInvalidArgument);
}

TEST_F(Bundle, ReportsFourClassesWithTheirDerivedIDs) {
  auto classes = module_->Classes();
  ASSERT_TRUE(classes.has_value());
  // Fatal, because the loop below indexes four entries without checking again.
  ASSERT_EQ(classes->size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto& c = (*classes)[i];
    SCOPED_TRACE(kEditions[i].name);
    EXPECT_EQ(c.name, kEditions[i].name);
    EXPECT_EQ(c.category, "Audio Module Class");
    EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
    // The expected ID comes from the test's own hash, not from the module. Comparing hex strings
    // makes a mismatch readable in the failure message.
    EXPECT_EQ(vst3host::TuidHex(c.cid), vst3host::TuidHex(classID(std::string(kBaseID) + kEditions[i].idSuffix)));
  }
}

TEST_F(Bundle, ClassInfoOutOfRangeIsAllZero) {
  // The two indices just outside the valid range 0 to 3.
  for (int32_t index : {-1, 4}) {
    vst3::PClassInfo info;
    // Filled with a non-zero pattern so that a zero byte afterwards can only have been written by
    // the call. Without it, a call that wrote nothing might pass by chance.
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(factory()->vtbl->getClassInfo(factory(), index, &info), kResultFalse);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    for (size_t i = 0; i < sizeof info; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }
}

TEST_F(Bundle, FactoryOffersOnlyIPluginFactory) {
  // Pointing obj at itself gives a non-null start value, so the null found after the refusal must
  // have been stored by the query.
  void* obj = &obj;
  EXPECT_EQ(factory()->vtbl->queryInterface(factory(), vst3::kIID_IPluginFactory2.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  for (const vst3::Tuid* iid : {&vst3::kIID_FUnknown, &vst3::kIID_IPluginFactory}) {
    ASSERT_EQ(factory()->vtbl->queryInterface(factory(), iid->data(), &obj), kResultOk);
    EXPECT_EQ(obj, factory());
    // Gives back the reference the successful query added. The factory is shared by the suite, and
    // a leak here would upset the exact count checked in GetPluginFactoryHandsOutOneSharedFactory.
    factory()->vtbl->release(factory());
  }
}

TEST_F(Bundle, GetPluginFactoryHandsOutOneSharedFactory) {
  using GetFactory = vst3::IPluginFactory* (*)();
  // Looks the entry point up by its exported name and calls it a second time, after the module has
  // already obtained its factory. The same pointer must come back with one more reference on it.
  auto get = reinterpret_cast<GetFactory>(module_->Symbol("GetPluginFactory"));
  ASSERT_NE(get, nullptr);
  vst3::IPluginFactory* again = get();
  EXPECT_EQ(again, factory());
  EXPECT_EQ(again->vtbl->release(again), 1u);  // the module's own reference remains
}

TEST_F(Bundle, CreateInstanceRejectsUnknownClassesAndInterfaces) {
  void* obj = &obj;
  const vst3::Tuid unknown = classID("org.example.none");
  EXPECT_EQ(factory()->vtbl->createInstance(factory(), unknown.data(), vst3::kIID_IComponent.data(), &obj),
            kNoInterface);
  EXPECT_EQ(obj, nullptr);
  const vst3::Tuid known = classID(kBaseID);
  // The refusal above left null behind, so the marker has to be set again for the next check to
  // mean anything.
  obj = &obj;
  // Here the class exists but does not offer the requested interface. The answer is the same as
  // for an unknown class.
  EXPECT_EQ(factory()->vtbl->createInstance(factory(), known.data(), vst3::kIID_IPlugView.data(), &obj),
            kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(factory()->vtbl->createInstance(factory(), nullptr, vst3::kIID_IComponent.data(), &obj),
            kInvalidArgument);
  EXPECT_EQ(factory()->vtbl->createInstance(factory(), known.data(), vst3::kIID_IComponent.data(), nullptr),
            kInvalidArgument);
}

TEST_F(Bundle, EveryEditionAnswersItsInterfaces) {
  for (const Edition& e : kEditions) {
    SCOPED_TRACE(e.name);
    auto inst = create(e);
    ASSERT_NE(inst, nullptr);
    for (const vst3::Tuid* iid : {&vst3::kIID_FUnknown, &vst3::kIID_IPluginBase, &vst3::kIID_IComponent,
                                  &vst3::kIID_IAudioProcessor, &vst3::kIID_IEditController}) {
      // Each VST3 interface begins with the FUnknown methods, so release can be called through
      // this type whichever interface was asked for.
      auto* obj = static_cast<vst3::FUnknown*>(inst->Query(*iid));
      ASSERT_NE(obj, nullptr);
      obj->vtbl->release(obj);
    }
    auto* unit = static_cast<vst3::FUnknown*>(inst->Query(vst3::kIID_IUnitInfo));
    // The unit interface must be present exactly when the edition has programs; a null here is the
    // right answer for the others.
    EXPECT_EQ(unit != nullptr, e.programs);
    if (unit != nullptr) unit->vtbl->release(unit);
    EXPECT_EQ(inst->Query(vst3::kIID_IMidiMapping), nullptr);
    EXPECT_EQ(inst->Query(vst3::kIID_IPluginFactory), nullptr);
  }
}

// Every interface of an object answers the same queries with the same
// pointers; each successful query adds one reference to the object's one
// count, a refused one leaves null behind, a null out-pointer is refused.
TEST_F(Bundle, QueriesAnswerAlikeAndCountReferences) {
  auto inst = create(kEditions[0]);
  ASSERT_NE(inst, nullptr);
  auto* unit = static_cast<vst3::FUnknown*>(inst->Query(vst3::kIID_IUnitInfo));
  ASSERT_NE(unit, nullptr);
  vst3::IEditController* ec = inst->controller();
  // May be null when the editor is not built in, which is why everything about the view below is
  // guarded.
  vst3::IPlugView* view = ec->vtbl->createView(ec, "editor");
  void* scale = nullptr;
  if (view != nullptr) {
    ASSERT_EQ(view->vtbl->queryInterface(view, vst3::kIID_IPlugViewContentScaleSupport.data(), &scale), kResultOk);
  }
  // Relies on every vtable starting with queryInterface, addRef and release, so one pointer type
  // can drive all the faces.
  auto fu = [](auto* p) { return reinterpret_cast<vst3::FUnknown*>(p); };
  // Reads the count without changing it: addRef returns the new total, release undoes it, and one
  // is subtracted. With 4 references held, addRef returns 5 and the result is 4.
  auto count = [](vst3::FUnknown* o) {
    const uint32_t n = o->vtbl->addRef(o);
    o->vtbl->release(o);
    return n - 1;
  };
  struct Answer {
    const vst3::Tuid* iid;
    void* want;  // null: refused
  };
  // Faces are the different interface pointers to one object. Each of them is put through the
  // whole list of answers, so a face that answers differently from its siblings shows up.
  struct Object {
    const char* name;
    std::vector<vst3::FUnknown*> faces;
    std::vector<Answer> answers;
  };
  // Asking any face of the instance for FUnknown must give the component pointer. That single
  // pointer is how a host can tell that two interfaces belong to the same object.
  std::vector<Object> objects = {
      {"factory",
       {fu(factory())},
       {{&vst3::kIID_FUnknown, factory()},
        {&vst3::kIID_IPluginFactory, factory()},
        {&vst3::kIID_IPluginFactory2, nullptr},
        {&vst3::kIID_IComponent, nullptr}}},
      {"instance",
       {fu(inst->component()), fu(inst->processor()), fu(ec), unit},
       {{&vst3::kIID_FUnknown, inst->component()},
        {&vst3::kIID_IPluginBase, inst->component()},
        {&vst3::kIID_IComponent, inst->component()},
        {&vst3::kIID_IAudioProcessor, inst->processor()},
        {&vst3::kIID_IEditController, ec},
        {&vst3::kIID_IUnitInfo, unit},
        {&vst3::kIID_IMidiMapping, nullptr},
        {&vst3::kIID_IPlugView, nullptr}}},
  };
  if (view != nullptr) {
    objects.push_back({"view",
                       {fu(view), fu(scale)},
                       {{&vst3::kIID_FUnknown, view},
                        {&vst3::kIID_IPlugView, view},
                        {&vst3::kIID_IPlugViewContentScaleSupport, scale},
                        {&vst3::kIID_IPlugFrame, nullptr},
                        {&vst3::kIID_IEditController, nullptr}}});
  }
  for (const Object& o : objects) {
    for (vst3::FUnknown* face : o.faces) {
      SCOPED_TRACE(o.name);
      const uint32_t before = count(face);
      for (const Answer& a : o.answers) {
        // Starts non-null so that a refused query is seen to store null.
        void* obj = &obj;
        const vst3::tresult r = face->vtbl->queryInterface(face, a.iid->data(), &obj);
        EXPECT_EQ(r, a.want != nullptr ? kResultOk : kNoInterface) << vst3host::TuidHex(*a.iid);
        EXPECT_EQ(obj, a.want) << vst3host::TuidHex(*a.iid);
        if (r == kResultOk) {
          EXPECT_EQ(count(face), before + 1) << vst3host::TuidHex(*a.iid);
          // Released through the face that was asked, although the query may have returned another
          // one. The count returns to its old value only because all faces share it.
          EXPECT_EQ(face->vtbl->release(face), before);
        }
      }
      EXPECT_EQ(face->vtbl->queryInterface(face, vst3::kIID_FUnknown.data(), nullptr), kInvalidArgument);
      // Confirms that neither the balanced queries nor the refused null out-pointer left a
      // reference behind.
      EXPECT_EQ(count(face), before);
    }
  }
  if (view != nullptr) {
    // The view holds the controller until its last reference goes, through either face.
    const uint32_t held = count(fu(ec));
    vst3::FUnknown* s = fu(scale);
    // The view has two references, one from createView and one from the scale query. The first
    // release leaves 1, the second 0.
    EXPECT_EQ(s->vtbl->release(s), 1u);
    EXPECT_EQ(view->vtbl->release(view), 0u);
    EXPECT_EQ(count(fu(ec)), held - 1);
  }
  unit->vtbl->release(unit);
}

TEST_F(Bundle, InterfacesShareOneReferenceCount) {
  auto inst = create(kEditions[0]);
  ASSERT_NE(inst, nullptr);
  vst3::IAudioProcessor* ap = inst->processor();
  void* ec = nullptr;
  ASSERT_EQ(ap->vtbl->queryInterface(ap, vst3::kIID_IEditController.data(), &ec), kResultOk);
  EXPECT_EQ(ec, inst->controller());
  // Instance holds three references; the query added a fourth.
  EXPECT_EQ(ap->vtbl->addRef(ap), 5u);
  EXPECT_EQ(inst->component()->vtbl->release(inst->component()), 4u);
  // Drops the reference added by the query and leaves the three that the wrapper will release
  // itself. Releasing one more here would make the wrapper's own releases go too far.
  EXPECT_EQ(inst->controller()->vtbl->release(ec), 3u);
}

TEST_F(Bundle, FixedAnswersOfTheCombinedObject) {
  auto inst = create(kEditions[0]);
  ASSERT_NE(inst, nullptr);
  vst3::IComponent* c = inst->component();
  char cid[16];
  // A known pattern shows that the refusal leaves the caller's buffer alone, at least in the first
  // byte, which is checked below.
  std::memset(cid, 0x77, sizeof cid);
  EXPECT_EQ(c->vtbl->getControllerClassId(c, cid), kNotImplemented);
  EXPECT_EQ(cid[0], 0x77);
  EXPECT_EQ(c->vtbl->getRoutingInfo(c, nullptr, nullptr), kNotImplemented);
  vst3::IEditController* ec = inst->controller();
  EXPECT_EQ(ec->vtbl->initialize(ec, nullptr), kResultOk);
  EXPECT_EQ(ec->vtbl->terminate(ec), kResultOk);
  // The view name is matched with its case: "Editor" gives nothing, even in a build where "editor"
  // gives a view.
  EXPECT_EQ(ec->vtbl->createView(ec, "Editor"), nullptr);
  EXPECT_EQ(ec->vtbl->createView(ec, nullptr), nullptr);
  // The product's editor may or may not be built in; a view, when there is
  // one, answers as a view.
  if (vst3::IPlugView* v = ec->vtbl->createView(ec, "editor")) {
    void* obj = nullptr;
    EXPECT_EQ(v->vtbl->queryInterface(v, vst3::kIID_IPlugView.data(), &obj), kResultOk);
    // Two releases for two references, one from createView and one from the query just above.
    v->vtbl->release(v);
    v->vtbl->release(v);
  }
}

TEST_F(Bundle, ParameterChangesApplyAtTheirSampleOffsets) {
  auto inst = create(kEditions[1]);
  ASSERT_NE(inst, nullptr);
  ASSERT_FALSE(inst->Start(44100, 64));
  // The outputs start at 9, a value that matches neither expected result, so a sample the
  // processor never wrote fails the comparison.
  std::vector<float> in(64, 0.5f), outL(64, 9), outR(64, 9);
  float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {outL.data(), outR.data()};
  vst3::vst3test::ParameterChanges changes;
  changes.Add(0, 32, inst->PlainToNormalized(0, 0));      // harmonic 1 off from sample 32
  changes.Add(24, 48, inst->PlainToNormalized(24, -30));  // volume -30 dB from sample 48 (still silent)
  ASSERT_EQ(inst->Process(ins, outs, 64, &changes), kResultOk);
  for (size_t i = 0; i < 64; ++i) {
    SCOPED_TRACE(i);
    // Harmonic 1 at its default passes the input through unchanged, giving 0.5 up to sample 31.
    // From sample 32 no harmonic is on, and the volume change at 48 only scales silence.
    EXPECT_EQ(outL[i], i < 32 ? 0.5f : 0.0f);
    EXPECT_EQ(outR[i], outL[i]);
  }
  // The controller reflects a change that arrived with the audio block. Plain 0 lies in the middle
  // of the harmonic's range, hence 0.5.
  EXPECT_NEAR(inst->controller()->vtbl->getParamNormalized(inst->controller(), 0), 0.5, 1e-12);
  EXPECT_FALSE(inst->Stop());
}

TEST_F(Bundle, SecondHarmonicIsTwoXSquaredMinusOneBitForBit) {
  auto inst = create(kEditions[0]);
  ASSERT_NE(inst, nullptr);
  ASSERT_FALSE(inst->Start(48000, 480));
  const std::vector<float> in = vst3host::Sine(440, 48000, 480, 1.0);
  std::vector<float> outL(480), outR(480);
  // The casts only satisfy the parameter type. The expected values are computed from the same
  // buffer after processing, so the input has to stay unmodified.
  float* ins[2] = {const_cast<float*>(in.data()), const_cast<float*>(in.data())};
  float* outs[2] = {outL.data(), outR.data()};
  vst3::vst3test::ParameterChanges changes;
  // Both changes sit at offset 0 and so hold for the entire block. The volume keeps its default,
  // which must be unity gain for the exact comparison to work.
  changes.Add(0, 0, inst->PlainToNormalized(0, 0));  // harmonic 1 off
  changes.Add(1, 0, inst->PlainToNormalized(1, 1));  // harmonic 2 at 0 dB
  ASSERT_EQ(inst->Process(ins, outs, 480, &changes), kResultOk);
  for (size_t i = 0; i < in.size(); ++i) {
    const double x = in[i];
    // The second Chebyshev polynomial, computed in double and rounded to float once at the end; an
    // input of 0.5 gives -0.5. Rounding at an intermediate step could change the last bit and fail
    // the test.
    const float want = static_cast<float>(2 * x * x - 1);
    // Compares bit patterns, which also tells +0 from -0, and stops at the first wrong sample
    // instead of reporting hundreds.
    ASSERT_EQ(std::bit_cast<uint32_t>(outL[i]), std::bit_cast<uint32_t>(want)) << "sample " << i;
    ASSERT_EQ(std::bit_cast<uint32_t>(outR[i]), std::bit_cast<uint32_t>(want)) << "sample " << i;
  }
  EXPECT_FALSE(inst->Stop());
}

TEST_F(Bundle, StateMovesBetweenInstances) {
  for (const Edition& e : kEditions) {
    SCOPED_TRACE(e.name);
    auto a = create(e);
    auto b = create(e);
    ASSERT_TRUE(a && b);
    vst3::IEditController* ea = a->controller();
    // 0.875 and 0.25 are exact binary fractions, so the checks on the second instance can demand
    // equality instead of a tolerance.
    ASSERT_EQ(ea->vtbl->setParamNormalized(ea, 3, 0.875), kResultOk);
    ASSERT_EQ(ea->vtbl->setParamNormalized(ea, 24, 0.25), kResultOk);
    auto state = a->SaveState();
    ASSERT_TRUE(state.has_value());
    ASSERT_FALSE(b->LoadState(*state));
    vst3::IEditController* eb = b->controller();
    EXPECT_EQ(eb->vtbl->getParamNormalized(eb, 3), 0.875);
    EXPECT_EQ(eb->vtbl->getParamNormalized(eb, 24), 0.25);
    auto again = b->SaveState();
    ASSERT_TRUE(again.has_value());
    // Saving what was loaded must give the same bytes, so loading loses nothing that the state
    // records.
    EXPECT_EQ(*again, *state);
    // The controller's state is the component's.
    vst3::vst3test::MemoryStream cs;
    ASSERT_EQ(eb->vtbl->getState(eb, cs.stream()), kResultOk);
    EXPECT_EQ(cs.data, *state);
    EXPECT_EQ(b->component()->vtbl->setState(b->component(), nullptr), kResultFalse);
  }
}

TEST_F(Bundle, ControllerDescribesFormatsAndParsesParameters) {
  struct Case {
    // A reference is enough because the entries of kEditions have static storage and outlive the
    // loop.
    const Edition& edition;
    int32_t count;
  };
  for (const Case& c : {Case{kEditions[0], 26}, Case{kEditions[1], 25}}) {
    auto inst = create(c.edition);
    ASSERT_NE(inst, nullptr);
    vst3::IEditController* ec = inst->controller();
    ASSERT_EQ(ec->vtbl->getParameterCount(ec), c.count);
    vst3::ParameterInfo info{};
    ASSERT_EQ(ec->vtbl->getParameterInfo(ec, 0, &info), kResultOk);
    EXPECT_EQ(info.id, 0u);
    EXPECT_EQ(toUtf8(info.title), "Harmonic 1");
    ASSERT_EQ(ec->vtbl->getParameterInfo(ec, 24, &info), kResultOk);
    EXPECT_EQ(toUtf8(info.title), "Volume");
    // The indices start at 0, so the count itself is the first one out of range: 26 with programs,
    // 25 without.
    EXPECT_EQ(ec->vtbl->getParameterInfo(ec, c.count, &info), kResultFalse);
    EXPECT_EQ(ec->vtbl->getParameterInfo(ec, 0, nullptr), kResultFalse);
    if (c.count == 26) {
      ASSERT_EQ(ec->vtbl->getParameterInfo(ec, 25, &info), kResultOk);
      EXPECT_EQ(toUtf8(info.title), "Program");
      EXPECT_NE(info.flags & 0x8000, 0);
    }
  }
  auto inst = create(kEditions[0]);
  ASSERT_NE(inst, nullptr);
  vst3::IEditController* ec = inst->controller();
  for (double n : {0.0, 0.25, 0.8333333333333334, 1.0}) {
    SCOPED_TRACE(n);
    vst3::String128 s{};
    ASSERT_EQ(ec->vtbl->getParamStringByValue(ec, 24, n, s), kResultOk);
    // Starts outside the range 0 to 1, so a parse that reports success without storing a value
    // cannot pass.
    double back = -1;
    ASSERT_EQ(ec->vtbl->getParamValueByString(ec, 24, s, &back), kResultOk);
    // The text has fewer digits than the double, so the round trip is allowed an error of 1e-3,
    // which is 0.036 dB on this 36 dB range.
    EXPECT_NEAR(back, n, 1e-3);
    // The volume runs linearly from -30 to 6 dB: 0.25 gives -21, and 0.8333 gives 0.
    EXPECT_NEAR(ec->vtbl->normalizedParamToPlain(ec, 24, n), -30 + 36 * n, 1e-9);
  }
  vst3::String128 s{};
  EXPECT_EQ(ec->vtbl->getParamStringByValue(ec, 999, 0.5, s), kResultFalse);
  // For an unknown parameter the normalized value comes back unconverted.
  EXPECT_EQ(ec->vtbl->normalizedParamToPlain(ec, 999, 0.3), 0.3);
}

TEST_F(Bundle, ProgramListOfTheEditionsWithPrograms) {
  auto inst = create(kEditions[2]);
  ASSERT_NE(inst, nullptr);
  auto* unit = static_cast<vst3::IUnitInfo*>(inst->Query(vst3::kIID_IUnitInfo));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->vtbl->getUnitCount(unit), 1);
  vst3::UnitInfo u{};
  ASSERT_EQ(unit->vtbl->getUnitInfo(unit, 0, &u), kResultOk);
  EXPECT_EQ(u.id, 0);
  EXPECT_EQ(u.parentUnitId, -1);
  EXPECT_EQ(toUtf8(u.name), "Factory Programs");
  EXPECT_EQ(unit->vtbl->getUnitInfo(unit, 1, &u), kInvalidArgument);
  ASSERT_EQ(unit->vtbl->getProgramListCount(unit), 1);
  vst3::ProgramListInfo list{};
  ASSERT_EQ(unit->vtbl->getProgramListInfo(unit, 0, &list), kResultOk);
  EXPECT_EQ(toUtf8(list.name), "Factory Programs");
  ASSERT_EQ(list.programCount, 3);
  // A host finds a unit's programs by this ID, so the unit and the list have to agree on it.
  EXPECT_EQ(list.id, u.programListId);
  const char* names[] = {"Default", "Preset 1", "Preset 2"};
  for (int32_t i = 0; i < 3; ++i) {
    vst3::String128 name{};
    ASSERT_EQ(unit->vtbl->getProgramName(unit, list.id, i, name), kResultOk);
    EXPECT_EQ(toUtf8(name), names[i]);
  }
  // A program that is not there writes nothing.
  for (auto [listID, index] : {std::pair{list.id, 3}, std::pair{list.id, -1}, std::pair{list.id + 1, 0}}) {
    vst3::String128 name;
    // All 128 units are filled, and all are compared after the call, so even a lone terminator
    // written on failure would be noticed.
    std::fill(std::begin(name), std::end(name), u'#');
    EXPECT_EQ(unit->vtbl->getProgramName(unit, listID, index, name), kResultFalse);
    EXPECT_EQ(std::u16string_view(name, 128), std::u16string(128, u'#'));
  }
  vst3::String128 name{};
  // A null buffer is an invalid argument, unlike a missing program, which answers false.
  EXPECT_EQ(unit->vtbl->getProgramName(unit, list.id, 0, nullptr), kInvalidArgument);
  EXPECT_EQ(unit->vtbl->getProgramListInfo(unit, 1, &list), kInvalidArgument);
  EXPECT_EQ(unit->vtbl->getProgramInfo(unit, list.id, 0, "name", name), kResultFalse);
  EXPECT_EQ(unit->vtbl->hasProgramPitchNames(unit, list.id, 0), kResultFalse);
  vst3::UnitID byBus = 77;
  EXPECT_EQ(unit->vtbl->getUnitByBus(unit, vst3::kAudio, vst3::kInput, 0, 0, &byBus), kResultFalse);
  // The marker survives, so a refused lookup does not touch the caller's variable.
  EXPECT_EQ(byBus, 77);
  EXPECT_EQ(unit->vtbl->selectUnit(unit, 0), kResultOk);
  EXPECT_EQ(unit->vtbl->selectUnit(unit, 1), kInvalidArgument);
  // Still 0 after the refused attempt to select unit 1.
  EXPECT_EQ(unit->vtbl->getSelectedUnit(unit), 0);
  EXPECT_EQ(unit->vtbl->setUnitProgramData(unit, 0, 0, nullptr), kNotImplemented);
  unit->vtbl->release(unit);
}

TEST_F(Bundle, ComponentHandlerIsHeldOnceAndReleasedWithTheInstance) {
  // Declared outside the inner block so that it outlives the instance and its count can be read
  // after the instance is destroyed.
  vst3::vst3test::ComponentHandler handler;
  {
    auto inst = create(kEditions[0]);
    ASSERT_NE(inst, nullptr);
    vst3::IEditController* ec = inst->controller();
    ASSERT_EQ(ec->vtbl->setComponentHandler(ec, handler.handler()), kResultOk);
    // One reference is the handler's own and one is the controller's. Setting the same handler
    // again must leave the total at 2, not raise it to 3.
    EXPECT_EQ(handler.refs.load(), 2);
    ASSERT_EQ(ec->vtbl->setComponentHandler(ec, handler.handler()), kResultOk);
    EXPECT_EQ(handler.refs.load(), 2);
  }
  EXPECT_EQ(handler.refs.load(), 1);
}

TEST_F(Bundle, BusesAndArrangementsOfTheStereoEffect) {
  auto inst = create(kEditions[0]);
  ASSERT_NE(inst, nullptr);
  ASSERT_EQ(inst->component()->vtbl->initialize(inst->component(), nullptr), kResultOk);
  vst3::IComponent* c = inst->component();
  EXPECT_EQ(c->vtbl->getBusCount(c, vst3::kAudio, vst3::kInput), 1);
  EXPECT_EQ(c->vtbl->getBusCount(c, vst3::kAudio, vst3::kOutput), 1);
  vst3::BusInfo bus{};
  ASSERT_EQ(c->vtbl->getBusInfo(c, vst3::kAudio, vst3::kOutput, 0, &bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 2);
  EXPECT_EQ(c->vtbl->getBusInfo(c, vst3::kAudio, vst3::kOutput, 1, &bus), kResultFalse);
  vst3::IAudioProcessor* ap = inst->processor();
  vst3::SpeakerArrangement stereo = vst3::kSpeakerStereo, mono = vst3::kSpeakerMono, got = 0;
  EXPECT_EQ(ap->vtbl->setBusArrangements(ap, &stereo, 1, &stereo, 1), kResultOk);
  // Mono is refused even though input and output agree with each other.
  EXPECT_EQ(ap->vtbl->setBusArrangements(ap, &mono, 1, &mono, 1), kResultFalse);
  EXPECT_EQ(ap->vtbl->setBusArrangements(ap, nullptr, 1, &stereo, 1), kResultFalse);
  // Read after the two refusals, to show that they left the stereo arrangement in place.
  ASSERT_EQ(ap->vtbl->getBusArrangement(ap, vst3::kOutput, 0, &got), kResultOk);
  EXPECT_EQ(got, vst3::kSpeakerStereo);
  EXPECT_EQ(ap->vtbl->canProcessSampleSize(ap, vst3::kSample32), kResultOk);
  EXPECT_EQ(ap->vtbl->canProcessSampleSize(ap, vst3::kSample64), kResultFalse);
  EXPECT_EQ(ap->vtbl->getLatencySamples(ap), 0u);
  EXPECT_EQ(ap->vtbl->getTailSamples(ap), 0u);
  EXPECT_EQ(c->vtbl->terminate(c), kResultOk);
}

}  // namespace
