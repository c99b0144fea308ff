/*
 * Decodes a PNG held in memory into RGBA rows through libpng. The decoder hands libpng a reader
 * and an error handler that share one heap state, sets transforms that bring each colour type to
 * four 8-bit channels, then reads all rows straight into the image. Errors after setup jump back
 * to a single cleanup point and come out as a Result with a "png: " message.
 */
#include "internal/orvikpanel/png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

namespace orvikpanel {

namespace {

// Lives on the heap so that nothing the read changes is a local of the frame
// that libpng may long-jump back into.
struct readState {
  std::span<const uint8_t> in;
  size_t pos = 0;
  std::string failure;
  RGBAImage image;
  std::vector<png_bytep> rows;
};

void readBytes(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<readState*>(png_get_io_ptr(png));
  // pos never passes the end, so the subtraction cannot wrap: with 4 bytes left, a request for 8
  // fails before anything is copied.
  if (n > s->in.size() - s->pos) png_error(png, "unexpected end of data");
  std::memcpy(out, s->in.data() + s->pos, n);
  s->pos += n;
}

void onError(png_structp png, png_const_charp message) {
  auto* s = static_cast<readState*>(png_get_error_ptr(png));
  // Kept before the jump, because the message is read only after control is back in DecodePNG.
  s->failure = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

}  // namespace

errs::Result<RGBAImage> DecodePNG(std::span<const uint8_t> bytes) {
  const auto state = std::make_unique<readState>();
  state->in = bytes;
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    return errs::Fail(errs::New("png: not a PNG file"));
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state.get(), onError, onWarning);
  if (png == nullptr) return errs::Fail(errs::New("png: out of memory"));
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return errs::Fail(errs::New("png: out of memory"));
  }
  // Returns 0 when set and 1 after onError's jump. It must precede the reads, or an error would
  // have nowhere to land.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return errs::Fail(errs::New("png: " + state->failure));
  }
  png_set_read_fn(png, state.get(), readBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width > 1 << 16 || height > 1 << 16) png_error(png, "image too large");
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Makes the row size below reflect the transforms; without it the check would see the file's own
  // layout.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_error(png, "unexpected row layout");
  }
  state->image.Width = static_cast<int>(width);
  state->image.Height = static_cast<int>(height);
  state->image.Pix.resize(static_cast<size_t>(width) * height * 4);
  state->rows.resize(height);
  // Pix must have its final size by now, since resizing could move the memory these pointers refer
  // to.
  for (png_uint_32 y = 0; y < height; ++y) {
    state->rows[y] = state->image.Pix.data() + static_cast<size_t>(y) * width * 4;
  }
  png_read_image(png, state->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return std::move(state->image);
}

}  // namespace orvikpanel
