// One editor-like frame: a canvas of the view's pixel size, cleared, scaled
// from the logical 344 x 296, with 24 dial images of 48 x 48 and 24 caption
// tiles of 48 x 16 drawn with the bilinear filter at the editor's positions.
// The same frame is drawn with cairo onto an image surface when the program
// was built with it ("cairo" rows); "differing_bytes" counts the bytes in
// which cairo's frame differs from ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "renderer/vg.h"

#if defined(VG_FRAME_BENCH_CAIRO)
#include <cairo.h>
#endif

namespace {

constexpr int kLogicalWidth = 344, kLogicalHeight = 296;
constexpr vg::Color kBackground{32, 32, 36, 255};

std::vector<uint8_t> Opaque(int w, int h, int seed) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) {
    px.insert(px.end(), {static_cast<uint8_t>(i * 3 + seed), static_cast<uint8_t>(i / w + seed),
                         static_cast<uint8_t>(seed * 7), 255});
  }
  return px;
}

struct Placement {
  double x, y, w, h;
  bool dial;
};

// Dials first, then the caption tiles right below them.
std::vector<Placement> Layout() {
  std::vector<Placement> out;
  for (int i = 0; i < 24; ++i) out.push_back({8.0 + i % 6 * 56, 8.0 + i / 6 * 72, 48, 48, true});
  for (int i = 0; i < 24; ++i) out.push_back({8.0 + i % 6 * 56, 56.0 + i / 6 * 72, 48, 16, false});
  return out;
}

struct Sources {
  std::vector<uint8_t> dialBytes = Opaque(48, 48, 1);
  std::vector<uint8_t> captionBytes = Opaque(48, 16, 2);
};

struct OurSources {
  vg::Image dial, caption;
  explicit OurSources(const Sources& s)
      : dial(vg::NewImage(s.dialBytes, 48, 48, 48 * 4)),
        caption(vg::NewImage(s.captionBytes, 48, 16, 48 * 4)) {}
};

// The editor's painting pass.
vg::Context OurFrame(const OurSources& s, const std::vector<Placement>& layout, int width,
                     int height) {
  vg::Context ctx = vg::NewContext(width, height);
  ctx.Clear(kBackground);
  vg::Draw2D& d = ctx.GetDraw2D();
  d.Scale(static_cast<double>(width) / kLogicalWidth, static_cast<double>(height) / kLogicalHeight);
  if (width != kLogicalWidth) ctx.SetImageFilter(vg::FilterBilinear);
  for (const Placement& p : layout) {
    (void)d.TransformImageSimple(p.dial ? &s.dial : &s.caption, p.x, p.y, p.x + p.w, p.y + p.h);
  }
  return ctx;
}

void Ours(benchmark::State& state, int width, int height) {
  const Sources s;
  const OurSources os(s);
  const std::vector<Placement> layout = Layout();
  for (auto _ : state) {
    vg::Context ctx = OurFrame(os, layout, width, height);
    benchmark::DoNotOptimize(ctx.GetImage().Data().data());
  }
}

#if defined(VG_FRAME_BENCH_CAIRO)

// Premultiplied R, G, B, A bytes as cairo's native-endian ARGB32 words.
cairo_surface_t* CairoImage(const std::vector<uint8_t>& rgba, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgba[4 * static_cast<size_t>(y * w + x)];
      const uint32_t v = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      std::memcpy(data + static_cast<ptrdiff_t>(y) * stride + 4 * x, &v, 4);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

struct CairoSources {
  cairo_surface_t* dial;
  cairo_surface_t* caption;
  explicit CairoSources(const Sources& s)
      : dial(CairoImage(s.dialBytes, 48, 48)), caption(CairoImage(s.captionBytes, 48, 16)) {}
  ~CairoSources() {
    cairo_surface_destroy(dial);
    cairo_surface_destroy(caption);
  }
  CairoSources(const CairoSources&) = delete;
  CairoSources& operator=(const CairoSources&) = delete;
};

// Edge pixels repeat outside an image, as in our image source; each image
// is drawn source-over through its destination rectangle.
cairo_surface_t* CairoFrame(const CairoSources& s, const std::vector<Placement>& layout, int width,
                            int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, kBackground.R / 255.0, kBackground.G / 255.0, kBackground.B / 255.0);
  cairo_paint(cr);
  cairo_scale(cr, static_cast<double>(width) / kLogicalWidth,
              static_cast<double>(height) / kLogicalHeight);
  for (const Placement& p : layout) {
    cairo_set_source_surface(cr, p.dial ? s.dial : s.caption, p.x, p.y);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

// Bytes of cairo's frame (converted to R, G, B, A) that differ from ours.
int64_t DifferingBytes(const Sources& s, const CairoSources& cs, int width, int height) {
  const vg::Context ctx = OurFrame(OurSources(s), Layout(), width, height);
  const std::span<const uint8_t> ours = ctx.GetImage().Data();
  cairo_surface_t* surface = CairoFrame(cs, Layout(), width, height);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int64_t differ = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t v;
      std::memcpy(&v, data + static_cast<ptrdiff_t>(y) * stride + 4 * x, 4);
      const uint8_t theirs[4] = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                 static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)};
      const uint8_t* mine = &ours[4 * (static_cast<size_t>(y) * width + x)];
      for (int k = 0; k < 4; ++k) differ += theirs[k] != mine[k];
    }
  }
  cairo_surface_destroy(surface);
  return differ;
}

void Cairo(benchmark::State& state, int width, int height) {
  const Sources s;
  const CairoSources cs(s);
  const std::vector<Placement> layout = Layout();
  for (auto _ : state) {
    cairo_surface_t* surface = CairoFrame(cs, layout, width, height);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);
  }
  state.counters["differing_bytes"] = static_cast<double>(DifferingBytes(s, cs, width, height));
  state.SetLabel(std::string("cairo ") + cairo_version_string());
}

#else

void Cairo(benchmark::State& state, int, int) {
  state.SkipWithError("built without cairo (pkg-config found none): no cairo rows");
  for (auto _ : state) {
  }
}

#endif

}  // namespace

// Ours and cairo side by side at each content scale.
int main(int argc, char** argv) {
  for (int scale : {1, 2, 4}) {
    const int w = kLogicalWidth * scale, h = kLogicalHeight * scale;
    const std::string size = "/scale:" + std::to_string(scale);
    benchmark::RegisterBenchmark(("EditorFrame/ours" + size).c_str(), Ours, w, h)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("EditorFrame/cairo" + size).c_str(), Cairo, w, h)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
