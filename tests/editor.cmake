# The product's editor through the built bundle, under a private Xvfb.
if(TARGET tessaran_vst3 AND TARGET vst3host AND TARGET tessaran_editor)
  zelmor_test(editor_e2e_test SOURCES editor_e2e_test.cpp
              DEPS vst3host tessaran_editor tessaran vst3 ui_native_xvfbtest md)
  target_compile_definitions(editor_e2e_test PRIVATE ZELMOR_BUNDLE_DIR="${ZELMOR_BUNDLE_DIR}")
  add_dependencies(editor_e2e_test tessaran_vst3)
endif()
