/*
 * Draws the editor's art in memory and packs it as gzip or PNG. Captions and menu rows start as
 * coverage masks from the font store, which are then blended or inverted into RGB. Dials start as
 * shape tests in dialSample, which dialPixel sums over 64 samples and strip lays out frame by
 * frame; the two public strip functions differ just in how they turn a sum into bytes. The
 * encoders are independent of the drawing and take finished buffers.
 */
#include "plugins/distortion/tessaran/art/artgen.h"

#include "internal/orvikpanel/captions.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <memory>
#include <numbers>

#include "internal/fontstore/fontstore.h"
#include "pkg/text/text.h"

namespace tessaran::artgen {

namespace {

struct rgb {
  int r, g, b;
};

constexpr rgb captionColour{198, 214, 222};  // light blue-grey
constexpr rgb ringColour{36, 44, 48};
constexpr rgb bodyTop{82, 98, 105}, bodyBottom{46, 57, 62};
constexpr rgb markColour{236, 240, 242};
constexpr rgb arcColour{255, 146, 28};  // orange

// Straight blend of a coverage 0..255 of fg over bg, rounded.
uint8_t over(int bg, int fg, int a) {
  // Adding 127 before the division rounds to nearest: bg 88, fg 198 and a 128 give (11176 + 25344
  // + 127) / 255 = 143. With a = 0 or 255 the result is exactly bg or fg.
  return static_cast<uint8_t>((bg * (255 - a) + fg * a + 127) / 255);
}

// A coverage mask reduced to `levels` flat shades (0 and 255 included).
int quantise(int a, int levels) {
  // The nearest step is found first and then spread back over 0..255. With 4 levels, a = 128 gives
  // step 2 and shade 170. At least 2 levels are needed, or the division below is by zero.
  const int step = (a * (levels - 1) + 127) / 255;
  return step * 255 / (levels - 1);
}

struct captionStyle {
  bool bold;
  double size;  // pixels
  int baseline;
  int shades;  // 0 keeps the anti-aliased coverage
};

// Set 0 is anti-aliased; the other two use a few flat shades.
constexpr captionStyle captionStyles[setCount] = {
    {false, 11, 12, 0},
    {true, 11, 12, 4},
    {false, 12, 12, 3},
};

std::string captionLabel(int tile) { return tile == 0 ? "Fun." : text::Cat("H", tile + 1); }

// The dial shapes at one sample point, topmost last; nullptr when empty.
// Angles run clockwise from the top mark, the ring is open at the bottom.
const rgb* dialSample(double x, double y, int frame, rgb& scratch) {
  const double dx = x - 24, dy = y - 24;
  const double r = std::sqrt(dx * dx + dy * dy);
  // Passing dx first and -dy second puts zero at the top and makes angles grow clockwise: 90 is
  // right, -90 is left, and 180 or -180 is the bottom.
  const double angle = std::atan2(dx, -dy) * 180 / std::numbers::pi;
  const int steps = frame - 32;  // -32 .. 32
  const double t = std::abs(steps) / 32.0;
  const rgb* hit = nullptr;
  // The limit of 135 degrees on either side leaves a gap of 90 degrees at the bottom.
  if (r >= 17 && r <= 21.5 && std::abs(angle) <= 135) hit = &ringColour;
  if (steps != 0 && r >= 17.75 && r <= 20.75) {
    // The arc runs from the top mark towards one end of the ring. Frame 16 has steps = -16 and t =
    // 0.5, so it covers -67.5 to 0 degrees; frame 48 mirrors it on the right.
    const double extent = 135 * t;
    if ((steps < 0 && angle <= 0 && angle >= -extent) ||
        (steps > 0 && angle >= 0 && angle <= extent)) {
      hit = &arcColour;
    }
  }
  if (r <= 14) {
    // Inside this radius dy lies within -14..14, so f stays within 0..1 and the shade between the
    // two body colours.
    const double f = (dy + 14) / 28;  // shaded from the top
    scratch = {static_cast<int>(std::lround(bodyTop.r + (bodyBottom.r - bodyTop.r) * f)),
               static_cast<int>(std::lround(bodyTop.g + (bodyBottom.g - bodyTop.g) * f)),
               static_cast<int>(std::lround(bodyTop.b + (bodyBottom.b - bodyTop.b) * f))};
    hit = &scratch;
  }
  if (std::abs(dx) <= 1.25 && dy >= -22 && dy <= -10) hit = &markColour;
  if (steps != 0) {
    // Half the stroke width: 2 pixels at frames 0 and 64, but about 0.55 at frames 31 and 33.
    const double half = (1 + 3 * t) / 2;  // the sign grows bolder towards the ends
    const bool bar = std::abs(dx) <= 6 && std::abs(dy) <= half;
    // The bar alone makes a minus below the centre; above it the added stem makes a plus.
    const bool stem = steps > 0 && std::abs(dx) <= half && std::abs(dy) <= 6;
    if (bar || stem) hit = &arcColour;
  }
  return hit;
}

// One dial pixel from 8 x 8 samples: summed colour and the covered count.
struct pixelSum {
  int r = 0, g = 0, b = 0, n = 0;
};

pixelSum dialPixel(int frame, int px, int py) {
  constexpr int grid = 8;
  pixelSum s;
  rgb scratch{};
  for (int j = 0; j < grid; ++j) {
    for (int i = 0; i < grid; ++i) {
      // Samples sit at the centres of an 8 x 8 grid, at offsets 1/16, 3/16 and so on up to 15/16,
      // so none falls on a pixel border.
      const rgb* c = dialSample(px + (i + 0.5) / grid, py + (j + 0.5) / grid, frame, scratch);
      if (c == nullptr) continue;
      s.r += c->r, s.g += c->g, s.b += c->b, ++s.n;
    }
  }
  return s;
}

// `pixel` receives the sample sum and must write exactly `channels` bytes at the pointer it is
// given.
template <typename Pixel>
std::vector<uint8_t> strip(int channels, Pixel pixel) {
  const int width = dialSize * dialFrames;
  std::vector<uint8_t> out(static_cast<size_t>(width) * dialSize * static_cast<size_t>(channels));
  for (int k = 0; k < dialFrames; ++k) {
    for (int y = 0; y < dialSize; ++y) {
      for (int x = 0; x < dialSize; ++x) {
        // Frames stand side by side, so a row step spans the whole strip and not one frame. The
        // pixel at x = 0, y = 1 of frame 1 has index 3120 + 48 = 3168.
        uint8_t* p = &out[(static_cast<size_t>(y) * width + static_cast<size_t>(k * dialSize + x)) *
                          static_cast<size_t>(channels)];
        pixel(dialPixel(k, x, y), p);
      }
    }
  }
  return out;
}

}  // namespace

errs::Result<std::vector<uint8_t>> CaptionTiles() {
  std::vector<uint8_t> out;
  out.reserve(setCount * tileCount * tileWidth * tileHeight * 3);
  std::vector<uint8_t> probe(1);
  for (const captionStyle& style : captionStyles) {
    for (int tile = 0; tile < tileCount; ++tile) {
      const std::string label = captionLabel(tile);
      // This call is made just for the advance it returns; the probe buffer is never read. The
      // width is needed to centre the label, so an advance of 20 starts it at (48 - 20) / 2 = 14.
      auto advance = fontstore::Draw(probe, 0, 0, 0, 0, label, style.size, style.bold);
      if (!advance) return errs::Fail(advance.error());
      auto cell = fontstore::Cell(label, style.bold, tileWidth, tileHeight,
                                  (tileWidth - *advance) / 2, style.baseline, 1, style.size);
      if (!cell) return errs::Fail(cell.error());
      for (uint8_t cover : *cell) {
        const int a = style.shades != 0 ? quantise(cover, style.shades) : cover;
        out.push_back(over(background[0], captionColour.r, a));
        out.push_back(over(background[1], captionColour.g, a));
        out.push_back(over(background[2], captionColour.b, a));
      }
    }
  }
  return out;
}

std::vector<uint8_t> DialStrip() {
  return strip(4, [](const pixelSum& s, uint8_t* p) {
    // A pixel without hits has no colour to average, and dividing by n would fail.
    if (s.n == 0) {
      p[0] = p[1] = p[2] = p[3] = 0;
      return;
    }
    // The colour is averaged over the covered samples alone. Dividing by 64 instead would darken
    // the edges, because the alpha below already carries the coverage.
    p[0] = static_cast<uint8_t>((s.r + s.n / 2) / s.n);
    p[1] = static_cast<uint8_t>((s.g + s.n / 2) / s.n);
    p[2] = static_cast<uint8_t>((s.b + s.n / 2) / s.n);
    // Coverage is scaled to 0..255 with rounding: 32 of 64 samples give (8160 + 32) / 64 = 128,
    // and 64 give 255.
    p[3] = static_cast<uint8_t>((255 * s.n + 32) / 64);
  });
}

std::vector<uint8_t> LegacyDialStrip() {
  return strip(3, [](const pixelSum& s, uint8_t* p) {
    // Uncovered samples count as background, so the blend is built in and no alpha is needed. With
    // n = 0 the result is the background itself.
    const int empty = 64 - s.n;
    p[0] = static_cast<uint8_t>((s.r + empty * background[0] + 32) / 64);
    p[1] = static_cast<uint8_t>((s.g + empty * background[1] + 32) / 64);
    p[2] = static_cast<uint8_t>((s.b + empty * background[2] + 32) / 64);
  });
}

std::vector<std::string> WindowChoiceNames() { return orvikpanel::WindowChoiceNames(); }

// The first letter or digit of each name not taken by an earlier name
// (case-insensitive); the first character when every one is taken.
std::vector<int> AccessKeys(const std::vector<std::string>& names) {
  // The result runs parallel to `names`, and order matters because earlier names take their
  // letters first. After "Hann" has taken h, "Hamming" gets index 1, its a. An empty name also
  // yields 0.
  std::vector<int> keys;
  std::string taken;
  for (const std::string& name : names) {
    int key = -1;
    for (size_t i = 0; i < name.size() && key < 0; ++i) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
      if (std::isalnum(static_cast<unsigned char>(c)) && taken.find(c) == std::string::npos) {
        key = static_cast<int>(i);
        taken.push_back(c);
      }
    }
    keys.push_back(key < 0 ? 0 : key);
  }
  return keys;
}

errs::Result<std::vector<uint8_t>> WindowChoices() {
  constexpr double size = 11;
  constexpr int left = 3;
  const auto names = WindowChoiceNames();
  const auto keys = AccessKeys(names);
  auto metrics = fontstore::Metrics(false, size);
  if (!metrics) return errs::Fail(metrics.error());
  const int baseline = 3 + metrics->first;  // 3 pixels of top margin in each row
  const int height = menuRowHeight * menuRows;
  std::vector<uint8_t> out(static_cast<size_t>(menuWidth) * height * 3, 255);
  std::vector<uint8_t> probe(1);
  for (int row = 0; row < menuRows; ++row) {
    // There must be at least menuRows names, as the row number indexes both `names` and `keys`.
    const std::string& name = names[static_cast<size_t>(row)];
    auto cell = fontstore::Cell(name, false, menuWidth, menuRowHeight, left, baseline, 1, size);
    if (!cell) return errs::Fail(cell.error());
    const int key = keys[static_cast<size_t>(row)];
    {
      // The advance of the text before the key tells where the underline starts; for key 0 that
      // text is empty.
      auto before =
          fontstore::Draw(probe, 0, 0, 0, 0, name.substr(0, static_cast<size_t>(key)), size, false);
      auto glyph = fontstore::RenderGlyph(
          static_cast<unsigned char>(name[static_cast<size_t>(key)]), false, size);
      if (!before || !glyph) return errs::Fail(!before ? before.error() : glyph.error());
      // The underline stops one pixel short of the glyph's advance and is cut off at the right
      // edge of the row.
      const int x0 = left + *before, x1 = std::min(x0 + glyph->Advance - 1, menuWidth);
      // The line goes into the coverage mask two rows below the baseline, so the inversion below
      // turns it black along with the text. That row must stay inside the cell's 17 rows, which
      // holds while metrics->first is at most 11.
      for (int x = x0; x < x1; ++x)
        (*cell)[static_cast<size_t>((baseline + 2) * menuWidth + x)] = 255;
    }
    for (int y = 0; y < menuRowHeight; ++y) {
      for (int x = 0; x < menuWidth; ++x) {
        const uint8_t v =
            static_cast<uint8_t>(255 - (*cell)[static_cast<size_t>(y * menuWidth + x)]);
        uint8_t* p = &out[(static_cast<size_t>(row * menuRowHeight + y) * menuWidth + x) * 3];
        p[0] = p[1] = p[2] = v;
      }
    }
  }
  return out;
}

errs::Result<std::vector<uint8_t>> Gzip(std::span<const uint8_t> data) {
  // Zeroed allocator fields make zlib use its default allocator.
  z_stream z{};
  // windowBits 15 + 16: a gzip wrapper with a zero time stamp and no name.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    return errs::Fail(errs::New("gzip: cannot start deflate"));
  }
  // The buffer is sized from deflateBound so that a single deflate call with Z_FINISH can take the
  // whole input; any result but Z_STREAM_END is an error.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return errs::Fail(errs::New("gzip: deflate did not finish"));
  return out;
}

namespace {

// Shared by the libpng callbacks through the io and error pointers. The row table lives here
// rather than in a local made after setjmp, since a longjmp past a live local's destructor is
// undefined behaviour.
struct writeState {
  std::vector<uint8_t> out;
  std::string failure;
  std::vector<png_const_bytep> rows;
};

void writeBytes(png_structp png, png_bytep data, size_t n) {
  auto* s = static_cast<writeState*>(png_get_io_ptr(png));
  s->out.insert(s->out.end(), data, data + n);
}
// Nothing is buffered outside the vector. It still has to be passed, because libpng replaces a
// null flush function with its own, which takes the io pointer for a FILE.
void flushBytes(png_structp) {}
// libpng requires an error handler not to return, so the message is stored and control jumps back
// to the setjmp in EncodePNG.
void onWriteError(png_structp png, png_const_charp message) {
  static_cast<writeState*>(png_get_error_ptr(png))->failure = message;
  png_longjmp(png, 1);
}

}  // namespace

errs::Result<std::vector<uint8_t>> EncodePNG(std::span<const uint8_t> pix, int width, int height,
                                             int channels, bool colourChunks) {
  // The size must match exactly, as the row pointers below are computed from width and channels
  // without further checks.
  if ((channels != 3 && channels != 4) || pix.size() != static_cast<size_t>(width) *
                                                            static_cast<size_t>(height) *
                                                            static_cast<size_t>(channels)) {
    return errs::Fail(errs::New("png: pixel buffer does not match the size"));
  }
  // Created before setjmp, so the error path can still read the message and free the state on
  // return.
  const auto state = std::make_unique<writeState>();
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, state.get(), onWriteError, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return errs::Fail(errs::New("png: out of memory"));
  }
  // Returns 0 on the first pass and non-zero when onWriteError jumps back here. Every libpng call
  // below depends on it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return errs::Fail(errs::New("png: " + state->failure));
  }
  png_set_write_fn(png, state.get(), writeBytes, flushBytes);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // These must be set before png_write_info, which writes the chunks that come ahead of the image
  // data.
  if (colourChunks) png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  state->rows.resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    state->rows[static_cast<size_t>(y)] =
        pix.data() + static_cast<size_t>(y) * static_cast<size_t>(width * channels);
  }
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(state->rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The move is explicit because `out` is a member reached through a pointer and would otherwise
  // be copied.
  return std::move(state->out);
}

}  // namespace tessaran::artgen
