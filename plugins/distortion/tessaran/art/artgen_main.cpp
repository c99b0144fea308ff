// Writes the editor's art into a directory, and the panel's menu art into a
// second one: tessaran_artgen <art dir> <menu art dir>
#include <cstdio>
#include <fstream>
#include <string>

#include "plugins/distortion/tessaran/art/artgen.h"

namespace {

// Takes a result rather than plain bytes, so a failure in drawing or encoding is reported here
// under the name of the file it was meant for.
bool write(const std::string& path, const errs::Result<std::vector<uint8_t>>& bytes) {
  if (!bytes) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), bytes.error().Message().c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()),
            static_cast<std::streamsize>(bytes->size()));
  // A failed open leaves the stream in a failed state and makes write do nothing, so this test
  // also catches a missing directory.
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Returns 0 when all four files were written, 1 when one failed and 2 for a wrong argument count.
int main(int argc, char** argv) {
  namespace art = tessaran::artgen;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <art dir> <menu art dir>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1], menuDir = argv[2];
  const int w = art::dialSize * art::dialFrames;
  auto tiles = art::CaptionTiles();
  auto menu = art::WindowChoices();
  bool ok = write(dir + "/captions.gz", tiles ? art::Gzip(*tiles) : errs::Fail(tiles.error()));
  // The call stands before `&& ok`, so short-circuiting cannot skip it: later files are still
  // attempted after an earlier failure.
  ok = write(dir + "/dial.png", art::EncodePNG(art::DialStrip(), w, art::dialSize, 4, true)) && ok;
  ok = write(dir + "/legacy_dial.png",
             art::EncodePNG(art::LegacyDialStrip(), w, art::dialSize, 3, false)) &&
       ok;
  ok = write(menuDir + "/window_choices.png",
             menu ? art::EncodePNG(*menu, art::menuWidth, art::menuRowHeight * art::menuRows, 3,
                                   false)
                  : errs::Fail(menu.error())) &&
       ok;
  return ok ? 0 : 1;
}
