/*
 * Turns the embedded archive and PNGs into drawable images and paints the editor from them.
 * Parameter values pass through dialPosition and dialFrame into a snapshot of frame numbers, which
 * renderBitmap uses to pick one image per dial. The art is decoded on first use and kept in
 * function statics, errors included, so artReady should be consulted before dialCanvas
 * dereferences the results. Image tables are indexed by edition, with edition 1 sharing the images
 * of edition 0.
 */
#include "plugins/distortion/tessaran/artwork.h"

#include <zlib.h>

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "internal/orvikpanel/png.h"

namespace tessaran {

extern const unsigned char captionArtData[];
extern const std::size_t captionArtDataSize;
extern const unsigned char dialArtData[];
extern const std::size_t dialArtDataSize;
extern const unsigned char legacyDialArtData[];
extern const std::size_t legacyDialArtDataSize;

std::span<const uint8_t> captionResource() { return {captionArtData, captionArtDataSize}; }
std::span<const uint8_t> dialPNG() { return {dialArtData, dialArtDataSize}; }
std::span<const uint8_t> legacyDialPNG() { return {legacyDialArtData, legacyDialArtDataSize}; }

// Maps 0..1 to -1..1, squares it with the sign kept, and maps back, so movement is finest around
// the middle: 0.75 becomes 0.5, then 0.25, then 0.625. Narrowing to float at these points affects
// which frame a borderline value lands on.
float dialPosition(double normalized) {
  const float p = static_cast<float>(2 * normalized - 1);
  const double square = static_cast<double>(p) * static_cast<double>(p);
  const float signedSquare = static_cast<float>(p < 0 ? -square : square);
  return (signedSquare + 1.0f) * 0.5f;
}

int dialFrame(waveshaperClass edition, double normalized) {
  float position = dialPosition(normalized);
  // A value outside [0, 1] (or NaN) from the host side still names a frame of the strip.
  if (!(position >= 0)) position = 0;
  if (position > 1) position = 1;
  // The editions differ in rounding. A position of 0.01 is 0.64 here and rounds to frame 1, while
  // the path below truncates 0.65 to frame 0.
  if (edition == 2 || edition == 3) {
    return static_cast<int>(std::nearbyint(64.0f * position));  // half to even
  }
  const float scaled = 65.0f * position;
  // Position 1 scales to 65, one past the last frame, and is therefore held at 64.
  return scaled >= 64 ? 64 : static_cast<int>(scaled);
}

dialSnapshot snapshot(waveshaperClass edition, const plugin::EditorParameters& params) {
  dialSnapshot frames{};
  for (int i = 0; i < dialCount; ++i) {
    // The dial index doubles as the parameter index. A parameter that gives no value is shown as
    // 0, which is frame 0.
    const auto [value, ok] = params.Normalized(static_cast<uint32_t>(i));
    frames[static_cast<size_t>(i)] = static_cast<uint8_t>(dialFrame(edition, ok ? value : 0));
  }
  return frames;
}

// The two ends come first and hold for any edition, which lets the opaque strip of edition 0 pass
// through. Valid channels never give a negative result, so -1 is free to signal an error. The
// rules can differ by one: bg 88, fg 255 and alpha 1 give 89 for edition 2 and 88 for edition 3.
int dialChannel(int edition, int bg, int fg, int alpha) {
  if (alpha == 0) return bg;
  if (alpha == 255) return fg;
  switch (edition) {
    case 2:  // the ceiling of (bg (256 - A) + fg A) / 256
      return (256 * bg + alpha * (fg - bg) + 255) / 256;
    case 3:
      return ((bg * (255 - alpha) + 128) >> 8) + ((fg * alpha + 128) >> 8);
    default:
      return -1;
  }
}

errs::Result<std::vector<uint8_t>> inflateCaptions(std::span<const uint8_t> gz) {
  const errs::Error invalid = errs::New("invalid embedded Tessaran caption art");
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return errs::Fail(errs::New("gzip: cannot start inflate"));
  // zlib fills this in while inflating, so it must outlive the inflate calls; `done` becomes 1
  // once a gzip header has been read completely.
  gz_header header{};
  inflateGetHeader(&z, &header);
  // One byte of room beyond the expected length shows a stream that is too long.
  std::vector<uint8_t> out(captionBytes + 1);
  z.next_in = const_cast<Bytef*>(gz.data());
  z.avail_in = static_cast<uInt>(gz.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  const bool headerRead = header.done == 1;
  // Read to the end of the input: a member may follow the one just ended,
  // and anything else there is a read error.
  while (rc == Z_STREAM_END && z.avail_in > 0) {
    // The reset keeps the input and output positions, so a further member is appended to the same
    // buffer and counts towards the total.
    rc = inflateReset(&z) == Z_OK ? inflate(&z, Z_FINISH) : Z_STREAM_ERROR;
  }
  const std::string message = z.msg != nullptr ? z.msg : "";
  const size_t total = out.size() - z.avail_out;  // inflateReset clears total_out
  inflateEnd(&z);
  // Empty input or a wrong signature ends here, apart from damage that comes after a good header.
  if (!headerRead) {
    return errs::Fail(errs::New(message.empty() ? "gzip: invalid header" : "gzip: " + message));
  }
  // Short data misses the expected total, and long data either fills the spare byte or leaves the
  // stream unfinished.
  if (rc != Z_STREAM_END || total != captionBytes) return errs::Fail(invalid);
  out.resize(total);
  return out;
}

errs::Result<captionArt> buildCaptionImages(std::span<const uint8_t> gz) {
  auto rgb = inflateCaptions(gz);
  if (!rgb) return errs::Fail(rgb.error());
  constexpr int tileBytes = dialSize * captionHeight * 4;
  constexpr int sets = 3;
  captionArt art;
  // The buffer gets its final size before images are made on slices of it; a later resize could
  // move the bytes under them.
  art.rgba.resize(static_cast<size_t>(sets) * dialCount * tileBytes);
  for (size_t i = 0, o = 0; i < rgb->size(); i += 3, o += 4) {
    art.rgba[o] = (*rgb)[i];
    art.rgba[o + 1] = (*rgb)[i + 1];
    art.rgba[o + 2] = (*rgb)[i + 2];
    art.rgba[o + 3] = 255;
  }
  // The archive holds three sets for four editions: sets 0, 1 and 2 go to editions 0, 2 and 3, and
  // edition 1 takes over the images of edition 0 afterwards.
  constexpr int setEdition[sets] = {0, 2, 3};
  for (int s = 0; s < sets; ++s) {
    for (int t = 0; t < dialCount; ++t) {
      const auto tile = std::span<const uint8_t>(art.rgba).subspan(
          static_cast<size_t>((s * dialCount + t) * tileBytes), tileBytes);
      art.images[static_cast<size_t>(setEdition[s])][static_cast<size_t>(t)] =
          vg::NewImage(tile, dialSize, captionHeight, dialSize * 4);
    }
  }
  art.images[1] = art.images[0];
  return art;
}

namespace {

// One opaque dial frame as the standard image the renderer converts.
class framePixels : public vg::StandardImage {
 public:
  // Keeps a bare pointer, so the caller's buffer must outlive this object.
  explicit framePixels(const uint8_t* rgb) : rgb_(rgb) {}
  Rect Bounds() const override { return {0, 0, dialSize, dialSize}; }
  RGBA64 At(int x, int y) const override {
    const uint8_t* p = rgb_ + (static_cast<size_t>(y) * dialSize + static_cast<size_t>(x)) * 3;
    // Multiplying by 257 widens 8 bits to 16 exactly: 255 becomes 65535 and 88 becomes 22616.
    return {static_cast<uint16_t>(p[0] * 257), static_cast<uint16_t>(p[1] * 257),
            static_cast<uint16_t>(p[2] * 257), 0xFFFF};
  }

 private:
  const uint8_t* rgb_;
};

}  // namespace

errs::Result<dialArt> loadDialImages(std::span<const uint8_t> png,
                                     std::span<const uint8_t> legacyPNG) {
  auto strip = orvikpanel::DecodePNG(png);
  if (!strip) return errs::Fail(strip.error());
  auto legacy = orvikpanel::DecodePNG(legacyPNG);
  if (!legacy) return errs::Fail(legacy.error());
  for (const auto* s : {&*strip, &*legacy}) {
    // The pixel loops below index by frame and row without checks and rely on these dimensions.
    if (s->Width != dialSize * dialFrames || s->Height != dialSize) {
      return errs::Fail(errs::New("invalid embedded Tessaran dial art"));
    }
  }
  const uint8_t bg[3] = {dialBackground.R, dialBackground.G, dialBackground.B};
  dialArt art;
  std::vector<uint8_t> frame(static_cast<size_t>(dialSize) * dialSize * 3);
  for (int edition : {0, 2, 3}) {
    // Edition 0 uses the strip with the background already drawn in; editions 2 and 3 share the
    // RGBA strip but blend it by their own rules in dialChannel.
    const orvikpanel::RGBAImage& src = edition == 0 ? *legacy : *strip;
    for (int k = 0; k < dialFrames; ++k) {
      for (int y = 0; y < dialSize; ++y) {
        for (int x = 0; x < dialSize; ++x) {
          const uint8_t* p = &src.Pix[(static_cast<size_t>(y) * static_cast<size_t>(src.Width) +
                                       static_cast<size_t>(dialSize * k + x)) *
                                      4];
          for (int c = 0; c < 3; ++c) {
            const int v = dialChannel(edition, bg[c], p[c], p[3]);
            // Edition 0 gets here if the legacy strip holds a partly transparent pixel, for which
            // it has no blending rule.
            if (v < 0) return errs::Fail(errs::New("invalid lorvane dial edition"));
            frame[(static_cast<size_t>(y) * dialSize + static_cast<size_t>(x)) * 3 +
                  static_cast<size_t>(c)] = static_cast<uint8_t>(v);
          }
        }
      }
      art.images[static_cast<size_t>(edition)][static_cast<size_t>(k)] =
          vg::NewImageFromStandardImage(framePixels(frame.data()));
    }
  }
  art.images[1] = art.images[0];
  return art;
}

namespace {

// Broken embedded art is reported once, when it is first found.
template <typename T>
errs::Result<T> reported(errs::Result<T> r) {
  if (!r) std::fprintf(stderr, "tessaran: %s\n", r.error().Message().c_str());
  return r;
}

}  // namespace

const errs::Result<captionArt>& captionImages() {
  // C++ runs this initialiser once even with concurrent callers, and the others wait for it. A
  // failure is stored like a success, so decoding is not tried again.
  static const errs::Result<captionArt> art = reported(buildCaptionImages(captionResource()));
  return art;
}

const errs::Result<dialArt>& dialImages() {
  static const errs::Result<dialArt> art = reported(loadDialImages(dialPNG(), legacyDialPNG()));
  return art;
}

errs::Error artReady() {
  if (const auto& c = captionImages(); !c) return c.error();
  if (const auto& d = dialImages(); !d) return d.error();
  return {};
}

vg::Context renderBitmap(const captionArt& captions, const dialArt& dials, waveshaperClass edition,
                         const dialSnapshot& frames, int width, int height) {
  // An unknown edition falls back to 0 instead of indexing past the image tables.
  const size_t e = edition < editionCount ? edition : 0;
  vg::Context ctx = vg::NewContext(width, height);
  ctx.Clear(dialBackground);
  // From here on coordinates are logical pixels: at a width of 688 the scale is 2, and a dial
  // placed at x = 8 appears at 16.
  ctx.GetDraw2D().Scale(static_cast<double>(width) / editorWidth,
                        static_cast<double>(height) / editorHeight);
  // The test looks at the width alone, so a change in height by itself does not select the filter.
  if (width != editorWidth) ctx.SetImageFilter(vg::FilterBilinear);
  for (int i = 0; i < dialCount; ++i) {
    const auto [x, y] = dialOrigin(i);
    // A snapshot can hold values up to 255, so anything beyond the strip shows the last frame.
    const int frame = frames[static_cast<size_t>(i)] < dialFrames ? frames[static_cast<size_t>(i)]
                                                                  : dialFrames - 1;
    (void)ctx.GetDraw2D().TransformImageSimple(&dials.images[e][static_cast<size_t>(frame)], x, y,
                                               x + dialSize, y + dialSize);
  }
  for (int i = 0; i < dialCount; ++i) {
    const auto [x, y] = dialOrigin(i);
    (void)ctx.GetDraw2D().TransformImageSimple(&captions.images[e][static_cast<size_t>(i)], x,
                                               y + dialSize, x + dialSize,
                                               y + dialSize + captionHeight);
  }
  return ctx;
}

vg::Context dialCanvas(waveshaperClass edition, const dialSnapshot& frames, int width, int height) {
  // Both results are dereferenced without a check, so artReady must have returned no error
  // beforehand.
  return renderBitmap(*captionImages(), *dialImages(), edition, frames, width, height);
}

}  // namespace tessaran
