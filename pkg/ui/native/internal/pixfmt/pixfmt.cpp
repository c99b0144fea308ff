/*
 * Turns RGBA rows into the bytes of an X visual, resampling as it goes. Convert checks format,
 * destination and source before writing, so a refused call leaves dst untouched. It builds the
 * column map once, picks a source row for each destination row, then either reorders bytes
 * directly when Fast holds or ORs three looked-up channel words and stores them in the visual's
 * byte order. The tables are filled through Channel, which keeps the general path equal to Pixel.
 */
#include "pkg/ui/native/internal/pixfmt/pixfmt.h"

#include <array>
#include <optional>
#include <vector>

namespace ui::native::pixfmt {

const errs::Error ErrFormat = errs::New("pixfmt: unsupported pixel format");
const errs::Error ErrDestination = errs::New("pixfmt: destination too small");
const errs::Error ErrSource = errs::New("pixfmt: source too small");

size_t Visual::Stride(int width) const {
  const size_t pad = ScanlinePad == 0 ? 32 : ScanlinePad;
  const size_t w = width < 0 ? 0 : static_cast<size_t>(width);
  // Rounds the row's bits up to whole pads, then converts to bytes: 5 pixels of 24 bits with pad
  // 32 are 120 bits, rounded to 128, so 16 bytes.
  return pad * ((w * BitsPerPixel + pad - 1) / pad) / 8;
}

uint32_t Visual::Opaque() const { return Depth == 32 ? ~(Red | Green | Bl) : 0; }

bool Visual::Fast() const {
  return BitsPerPixel == 32 && !MSBFirst && Red == 0xFF0000 && Green == 0xFF00 && Bl == 0xFF;
}

uint32_t Channel(uint32_t mask, uint8_t value) {
  if (mask == 0) return 0;
  // Isolates the lowest set bit, the channel's place value: 0x7E0 gives 0x20. Dividing the mask by
  // it gives the channel's largest value, 63, provided the mask bits are contiguous.
  const uint32_t low = mask & (~mask + 1);
  // Adding 127 rounds to nearest: for mask 0xF800 and value 128, (31 * 128 + 127) / 255 is 16, and
  // 16 * 0x800 is 0x8000.
  return low * ((mask / low * value + 127) / 255);
}

uint32_t Visual::Pixel(uint8_t r, uint8_t g, uint8_t b) const {
  return Opaque() | Channel(Red, r) | Channel(Green, g) | Channel(Bl, b);
}

namespace {

// Column map: source column of each destination column. Small widths stay
// on the stack.
class sampleMap {
 public:
  sampleMap(int srcWidth, int width) {
    size_t* xs = small_.data();
    if (static_cast<size_t>(width) > small_.size()) {
      big_.resize(width);
      xs = big_.data();
    }
    for (int x = 0; x < width; x++) {
      xs[x] =
          srcWidth == width ? x : static_cast<size_t>(static_cast<int64_t>(srcWidth) * x / width);
    }
    // Points into this object's own storage, so a copied map would still read the array of the one
    // it came from.
    xs_ = xs;
  }
  size_t operator[](int x) const { return xs_[x]; }

 private:
  std::array<size_t, 4> small_{};
  std::vector<size_t> big_;
  const size_t* xs_ = nullptr;
};

// The source row that destination row y of a `height`-row frame shows.
const uint8_t* sourceRow(const Image& src, int y, int height) {
  const int srcHeight = src.Bounds.Dy();
  const size_t sy = height == srcHeight
                        ? static_cast<size_t>(y)
                        : static_cast<size_t>(static_cast<int64_t>(y) * srcHeight / height);
  return src.Pix.data() + sy * static_cast<size_t>(src.Stride);
}

// Pixel's value of each channel byte, the opaque bits in the red table.
struct ChannelTables {
  explicit ChannelTables(const Visual& v) {
    const uint32_t opaque = v.Opaque();
    for (int i = 0; i < 256; i++) {
      const uint8_t b = static_cast<uint8_t>(i);
      t[0][i] = opaque | Channel(v.Red, b);
      t[1][i] = Channel(v.Green, b);
      t[2][i] = Channel(v.Bl, b);
    }
  }
  const std::array<uint32_t, 256>& operator[](int c) const { return t[c]; }
  std::array<std::array<uint32_t, 256>, 3> t;
};

}  // namespace

errs::Error Visual::Convert(std::span<uint8_t> dst, const Image& src, int width, int height, int y0,
                            int y1) const {
  if (BitsPerPixel != 8 && BitsPerPixel != 16 && BitsPerPixel != 24 && BitsPerPixel != 32) {
    return ErrFormat;
  }
  if (width < 0 || height < 0) return ErrDestination;
  const size_t stride = Stride(width);
  // The buffer must hold the whole frame even when only a band is written, because rows are
  // addressed from the frame's top.
  if (dst.size() < static_cast<size_t>(height) * stride || y0 < 0 || y1 > height || y1 < y0) {
    return ErrDestination;
  }
  if (y0 == y1 || width == 0) return {};

  // Every row and column the map can reach must lie inside the source bytes.
  const int srcWidth = src.Bounds.Dx();
  const int srcHeight = src.Bounds.Dy();
  // The last row needs only its pixels, not a full stride, hence Stride * (rows - 1) plus srcWidth
  // * 4.
  if (srcWidth <= 0 || srcHeight <= 0 || src.Stride < 0 ||
      static_cast<size_t>(src.Stride) < static_cast<size_t>(srcWidth) * 4 ||
      src.Pix.size() <
          static_cast<size_t>(src.Stride) * (srcHeight - 1) + static_cast<size_t>(srcWidth) * 4) {
    return ErrSource;
  }

  const sampleMap xs(srcWidth, width);
  const bool fast = Fast();
  // The general path looks each channel up, so its pixel loop divides nothing.
  std::optional<ChannelTables> channels;
  if (!fast) channels.emplace(*this);
  // The fast masks leave just the top byte uncovered, so this is 0xFF at depth 32 and 0 otherwise.
  const uint8_t alpha = static_cast<uint8_t>(Opaque() >> 24);
  const int bytes = BitsPerPixel / 8;
  for (int y = y0; y < y1; y++) {
    const uint8_t* row = sourceRow(src, y, height);
    uint8_t* out = dst.data() + static_cast<size_t>(y) * stride;
    if (fast) {
      for (int x = 0; x < width; x++) {
        const uint8_t* p = row + xs[x] * 4;
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = alpha;
        out += 4;
      }
      continue;
    }
    for (int x = 0; x < width; x++) {
      const uint8_t* p = row + xs[x] * 4;
      const uint32_t v = (*channels)[0][p[0]] | (*channels)[1][p[1]] | (*channels)[2][p[2]];
      for (int i = 0; i < bytes; i++) {
        // With 3 bytes the shifts run 16, 8, 0 when MSB first and 0, 8, 16 when LSB first.
        const int shift = 8 * (MSBFirst ? bytes - 1 - i : i);
        out[i] = static_cast<uint8_t>(v >> shift);
      }
      out += bytes;
    }
  }
  return {};
}

}  // namespace ui::native::pixfmt
