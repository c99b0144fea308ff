# The panel's PNG decoding, caption fonts and menu art.
find_package(PNG REQUIRED)
target_sources(orvikpanel PRIVATE png.cpp captions.cpp)
target_link_libraries(orvikpanel PUBLIC PNG::PNG fontstore text)
zelmor_embed(TARGET orvikpanel FILE ${CMAKE_CURRENT_SOURCE_DIR}/art/window_choices.png
             NAMESPACE orvikpanel SYMBOL windowChoicesPNGData)
zelmor_test(orvikpanel_captions_test SOURCES captions_test.cpp png_test.cpp DEPS orvikpanel)
