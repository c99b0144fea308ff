# The editor: art generator, embedded art, painting and the X11 view.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
set(TESSARAN_ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(TESSARAN_MENU_ART_DIR ${PROJECT_SOURCE_DIR}/internal/orvikpanel/art)

# The generator of the committed art; `cmake --build . --target tessaran_art`
# redraws the files in the source tree.
zelmor_library(tessaran_artgen SOURCES art/artgen.cpp DEPS orvikpanel fontstore text errs PNG::PNG ZLIB::ZLIB)
add_executable(tessaran_artgen_cli art/artgen_main.cpp)
set_target_properties(tessaran_artgen_cli PROPERTIES OUTPUT_NAME tessaran_artgen)
target_link_libraries(tessaran_artgen_cli PRIVATE tessaran_artgen)
add_custom_target(tessaran_art
  COMMAND tessaran_artgen_cli ${TESSARAN_ART_DIR} ${TESSARAN_MENU_ART_DIR}
  DEPENDS tessaran_artgen_cli VERBATIM)

# Art, painting and view; the processor's CreateEditor comes with it.
zelmor_library(tessaran_editor SOURCES artwork.cpp editor.cpp
               DEPS vg orvikpanel plugin_api errs text ZLIB::ZLIB)
zelmor_embed(TARGET tessaran_editor FILE ${TESSARAN_ART_DIR}/captions.gz
             NAMESPACE tessaran SYMBOL captionArtData)
zelmor_embed(TARGET tessaran_editor FILE ${TESSARAN_ART_DIR}/dial.png
             NAMESPACE tessaran SYMBOL dialArtData)
zelmor_embed(TARGET tessaran_editor FILE ${TESSARAN_ART_DIR}/legacy_dial.png
             NAMESPACE tessaran SYMBOL legacyDialArtData)
target_sources(tessaran PRIVATE editor_provider.cpp)
target_link_libraries(tessaran PUBLIC tessaran_editor)

zelmor_test(tessaran_art_test SOURCES art/art_test.cpp DEPS tessaran_artgen tessaran_editor)
target_compile_definitions(tessaran_art_test PRIVATE
  TESSARAN_ART_DIR="${TESSARAN_ART_DIR}" TESSARAN_MENU_ART_DIR="${TESSARAN_MENU_ART_DIR}")
zelmor_test(tessaran_artwork_test SOURCES artwork_test.cpp DEPS tessaran_editor tessaran vst3)
zelmor_test(tessaran_editor_test SOURCES editor_controls_test.cpp editor_view_test.cpp
            DEPS tessaran_editor tessaran vst3 ui_native_xvfbtest)

# The same editor over caption art cut short: broken embedded data must fail
# the attach, not the host.
zelmor_library(tessaran_editor_brokenart SOURCES artwork.cpp editor.cpp
               DEPS vg orvikpanel plugin_api errs text ZLIB::ZLIB)
zelmor_embed(TARGET tessaran_editor_brokenart FILE ${TESSARAN_ART_DIR}/captions.gz LIMIT 1000
             NAMESPACE tessaran SYMBOL captionArtData)
zelmor_embed(TARGET tessaran_editor_brokenart FILE ${TESSARAN_ART_DIR}/dial.png
             NAMESPACE tessaran SYMBOL dialArtData)
zelmor_embed(TARGET tessaran_editor_brokenart FILE ${TESSARAN_ART_DIR}/legacy_dial.png
             NAMESPACE tessaran SYMBOL legacyDialArtData)
zelmor_test(tessaran_broken_art_test SOURCES broken_art_test.cpp
            DEPS tessaran_editor_brokenart)

zelmor_benchmark(tessaran_editor_bench SOURCES editor_bench.cpp DEPS tessaran_editor)
