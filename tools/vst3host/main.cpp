// Command-line VST3 host: lists a module's classes and parameters, or renders
// a test tone through one class and reports the level of every harmonic.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pkg/text/text.h"
#include "tools/vst3host/module.h"
#include "tools/vst3host/signal.h"

namespace {

constexpr int kHarmonics = 24;
// Harmonic K is parameter K - 1, so the 24 harmonics take ids 0 to 23 and the volume comes next at
// 24. The two constants have to stay in step with the plug-in's numbering.
constexpr vst3::ParamID kVolumeID = 24;

void usage() {
  std::fputs(
      "usage:\n"
      "  vst3host info BUNDLE\n"
      "  vst3host create BUNDLE [CLASS]   (one instance through its whole lifecycle, then release)\n"
      "  vst3host render BUNDLE [--class NAME] [--harmonic K=DB[:inv] | K=off]... [--volume DB]\n"
      "                  [--freq HZ] [--amplitude A] [--seconds S] [--rate HZ] [--block N] [--out FILE.wav]\n"
      "Harmonic levels are in dB (0 or below); ':inv' inverts the polarity.\n",
      stderr);
}

// Returns 1 so that a command can end with "return fail(...)". Run-time failures therefore exit
// with 1, while main answers bad arguments with 2.
int fail(const std::string& msg) {
  std::fprintf(stderr, "vst3host: %s\n", msg.c_str());
  return 1;
}

// Below -140 dB is float rounding noise, not a harmonic.
std::string levelText(double db) {
  // ToDecibels gives -inf for an amplitude of zero; a NaN takes the same branch.
  if (!std::isfinite(db) || db <= -140) return "-inf";
  // A tiny negative level such as -0.003 is replaced by 0.0, so it does not show up as a negative
  // zero.
  return text::FormatFixed(std::fabs(db) < 0.005 ? 0.0 : db, 2);
}

int info(const std::string& bundle) {
  auto module = vst3host::Module::Load(bundle);
  if (!module) return fail(module.error().Message());
  auto f = (*module)->GetFactoryInfo();
  if (!f) return fail(f.error().Message());
  std::printf("vendor \"%s\" url \"%s\" email \"%s\" flags %d\n", f->vendor.c_str(), f->url.c_str(), f->email.c_str(),
              f->flags);
  auto classes = (*module)->Classes();
  if (!classes) return fail(classes.error().Message());
  for (const auto& c : *classes) {
    std::printf("class \"%s\" category \"%s\" cardinality 0x%X cid %s\n", c.name.c_str(), c.category.c_str(),
                static_cast<unsigned>(c.cardinality), vst3host::TuidHex(c.cid).c_str());
    // The instance lives for one turn of the loop, so it is released before the next class is
    // created and before the module is unloaded.
    auto inst = vst3host::Instance::Create(**module, c.cid);
    if (!inst) return fail(inst.error().Message());
    vst3::IEditController* ec = (*inst)->controller();
    const int32_t n = ec->vtbl->getParameterCount(ec);
    for (int32_t i = 0; i < n; ++i) {
      vst3::ParameterInfo p{};
      // A parameter the controller refuses is left out and the listing goes on, whereas a class
      // that cannot be created ends the command.
      if (ec->vtbl->getParameterInfo(ec, i, &p) != vst3::kResultOk) continue;
      const std::string title = text::Utf16ToUtf8(std::u16string_view(p.title));
      std::printf("  param %u \"%s\" default %s flags 0x%X\n", p.id, title.c_str(),
                  (*inst)->ParamString(p.id, p.defaultNormalizedValue).c_str(), static_cast<unsigned>(p.flags));
    }
  }
  return 0;
}

// Loads, runs one instance through set-up, one block and tear-down, and
// releases everything: the smallest complete session.
int create(const std::string& bundle, const std::string& className) {
  // The module is declared before the instance here and in render. Locals are destroyed in reverse
  // order, so the instance is released while the library holding its code is still loaded.
  auto module = vst3host::Module::Load(bundle);
  if (!module) return fail(module.error().Message());
  auto cls = (*module)->FindClass(className);
  if (!cls) return fail(cls.error().Message());
  auto inst = vst3host::Instance::Create(**module, cls->cid);
  if (!inst) return fail(inst.error().Message());
  if (auto err = (*inst)->Start(48000, 256)) return fail(err.Message());
  std::vector<float> in = vst3host::Sine(1000, 48000, 256, 0.5), l(256), r(256);
  float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {l.data(), r.data()};
  const vst3::tresult pr = (*inst)->Process(ins, outs, 256);
  if (pr != vst3::kResultOk) return fail(text::Cat("process returned ", pr));
  // The state is taken before Stop, because Stop ends by terminating the component.
  auto state = (*inst)->SaveState();
  if (!state) return fail(state.error().Message());
  if (auto err = (*inst)->Stop()) return fail(err.Message());
  std::printf("%s: created, processed 256 frames, %zu state bytes, released\n", className.c_str(), state->size());
  return 0;
}

// The defaults make the measurement exact: 750 Hz at 48000 Hz is 64 samples per period, one second
// holds 750 whole periods, and harmonic 24 lies at 18000 Hz, below half the rate.
struct RenderOptions {
  std::string bundle;
  std::string className = "Tessaran";
  std::map<int, double> harmonics;  // harmonic number -> plain value
  double volumeDb = 0;
  // Tells "--volume 0" from no option at all; without the option no volume change is sent and the
  // plug-in keeps its own value.
  bool volumeSet = false;
  double freq = 750;
  double amplitude = 1;
  double seconds = 1;
  double rate = 48000;
  int block = 512;
  std::string out = "tessaran.wav";
};

// "K=DB", "K=DB:inv" or "K=off" -> harmonic number and plain value.
bool parseHarmonic(const std::string& arg, int& k, double& plain) {
  const size_t eq = arg.find('=');
  if (eq == std::string::npos) return false;
  auto num = text::ParseInt(arg.substr(0, eq));
  if (!num || *num < 1 || *num > kHarmonics) return false;
  k = static_cast<int>(*num);
  std::string value = arg.substr(eq + 1);
  if (value == "off") {
    plain = 0;
    return true;
  }
  bool invert = false;
  // The size test asks for at least one character before the suffix, so a bare ":inv" is not cut
  // down to an empty level.
  if (value.size() > 4 && value.ends_with(":inv")) {
    invert = true;
    value.resize(value.size() - 4);
  }
  auto db = text::ParseFloat(value);
  if (!db || *db > 0 || *db <= -139.86) return false;
  // Maps dB linearly to a magnitude: 0 dB gives 1, -14 dB gives 0.9 and -70 dB gives 0.5. The
  // lower limit above keeps the result over 0.001, so it never meets the 0 that means off, and the
  // sign is free to carry the polarity: "-14:inv" gives -0.9.
  plain = 1 + *db / 140;
  if (invert) plain = -plain;
  return true;
}

int render(const RenderOptions& o) {
  auto module = vst3host::Module::Load(o.bundle);
  if (!module) return fail(module.error().Message());
  auto cls = (*module)->FindClass(o.className);
  if (!cls) return fail(cls.error().Message());
  auto inst = vst3host::Instance::Create(**module, cls->cid);
  if (!inst) return fail(inst.error().Message());
  vst3host::Instance& fx = **inst;
  if (auto err = fx.Start(o.rate, o.block)) return fail(err.Message());

  // Every setting arrives as a parameter change at the first sample.
  vst3::vst3test::ParameterChanges first;
  for (const auto& [k, plain] : o.harmonics) {
    // Parameter changes carry normalized values, so the controller converts the plain value first.
    // Harmonic 1 goes to id 0.
    first.Add(static_cast<vst3::ParamID>(k - 1), 0, fx.PlainToNormalized(static_cast<vst3::ParamID>(k - 1), plain));
  }
  if (o.volumeSet) first.Add(kVolumeID, 0, fx.PlainToNormalized(kVolumeID, o.volumeDb));

  const auto frames = static_cast<size_t>(o.seconds * o.rate);
  // The whole tone is made at once, so its phase runs on unbroken across block borders.
  const std::vector<float> input = vst3host::Sine(o.freq, o.rate, frames, o.amplitude);
  std::vector<std::vector<float>> output(2, std::vector<float>(frames));
  std::vector<float> inL(static_cast<size_t>(o.block)), inR(static_cast<size_t>(o.block));
  for (size_t pos = 0; pos < frames; pos += static_cast<size_t>(o.block)) {
    // The last block may be short: 48000 frames in blocks of 512 make 93 full blocks and one of
    // 384. No block exceeds the maximum given to Start.
    const size_t n = std::min(frames - pos, static_cast<size_t>(o.block));
    // Process takes writable buffers, so each channel gets its own copy and the source tone stays
    // untouched.
    std::copy_n(input.begin() + static_cast<ptrdiff_t>(pos), n, inL.begin());
    std::copy_n(input.begin() + static_cast<ptrdiff_t>(pos), n, inR.begin());
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {output[0].data() + pos, output[1].data() + pos};
    // The changes go in with the first block only; sending them again would repeat the same
    // settings.
    const vst3::tresult r = fx.Process(ins, outs, static_cast<int32_t>(n), pos == 0 ? &first : nullptr);
    if (r != vst3::kResultOk) return fail(text::Cat("process returned ", r));
  }
  if (auto err = fx.Stop()) return fail(err.Message());
  if (auto err = vst3host::WriteWav(o.out, o.rate, output)) return fail(err.Message());

  std::printf("%s: %.0f Hz sine, amplitude %s, %zu frames at %.0f Hz -> %s\n", o.className.c_str(), o.freq,
              text::FormatG(o.amplitude).c_str(), frames, o.rate, o.out.c_str());
  for (int k = 1; k <= kHarmonics; ++k) {
    // Only the left channel is measured. A row stands for its own harmonic as long as freq * k
    // stays below half the sample rate.
    const double a = vst3host::ToneAmplitude(output[0], o.freq * k, o.rate);
    std::printf("harmonic %2d  %8.0f Hz  %8s dBFS\n", k, o.freq * k, levelText(vst3host::ToDecibels(a)).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    usage();
    return 2;
  }
  const std::string cmd = argv[1];
  if (cmd == "info") return info(argv[2]);
  if (cmd == "create") return create(argv[2], argc > 3 ? argv[3] : "Tessaran");
  if (cmd != "render") {
    usage();
    return 2;
  }
  RenderOptions o;
  o.bundle = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    // Options come as name and value, so a name in last place has no value to read.
    if (i + 1 >= argc) {
      usage();
      return 2;
    }
    const std::string v = argv[++i];
    // Stores the number only when the text parses; the range tests that follow it with && then see
    // the new value.
    auto number = [&](double& dst) {
      auto x = text::ParseFloat(v);
      if (x) dst = *x;
      return x.has_value();
    };
    bool ok = true;
    if (a == "--class") {
      o.className = v;
    } else if (a == "--harmonic") {
      int k = 0;
      double plain = 0;
      ok = parseHarmonic(v, k, plain);
      // Giving the same harmonic twice keeps the last value.
      if (ok) o.harmonics[k] = plain;
    } else if (a == "--volume") {
      ok = number(o.volumeDb) && o.volumeDb >= -30 && o.volumeDb <= 6;
      o.volumeSet = true;
    } else if (a == "--freq") {
      ok = number(o.freq) && o.freq > 0;
    } else if (a == "--amplitude") {
      ok = number(o.amplitude);
    } else if (a == "--seconds") {
      ok = number(o.seconds) && o.seconds > 0;
    } else if (a == "--rate") {
      ok = number(o.rate) && o.rate >= 8000;
    } else if (a == "--block") {
      double b = 0;
      // Read as a floating-point number and cut to an integer, so 256.7 becomes 256. The minimum
      // of 1 is what lets the loop in render advance.
      ok = number(b) && b >= 1 && b <= 16384;
      o.block = static_cast<int>(b);
    } else if (a == "--out") {
      o.out = v;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "vst3host: bad option %s %s\n", a.c_str(), v.c_str());
      usage();
      return 2;
    }
  }
  return render(o);
}
