# Targets for files that live in other packages' directories (the compositing
# blenders and pixel format), and the root package vg.
set(VG_BLENDER_DIR ${CMAKE_CURRENT_SOURCE_DIR}/internal/blender)
set(VG_PIXFMT_DIR ${CMAKE_CURRENT_SOURCE_DIR}/internal/pixfmt)

zelmor_library(vg_blender_composite SOURCES ${VG_BLENDER_DIR}/composite_blender.cpp
               DEPS vg_blender vg_color vg_simd)
zelmor_test(vg_blender_composite_test SOURCES ${VG_BLENDER_DIR}/composite_blender_test.cpp
            DEPS vg_blender_composite vg_order)

zelmor_library(vg_pixfmt_composite DEPS vg_blender_composite vg_buffer vg_color vg_order)
zelmor_test(vg_pixfmt_composite_test SOURCES ${VG_PIXFMT_DIR}/pixfmt_composite_test.cpp
            DEPS vg_pixfmt_composite vg_renderer)

zelmor_library(vg SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vg.cpp DEPS errs vg_draw2d)
zelmor_test(vg_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vg_test.cpp DEPS vg)
zelmor_benchmark(vg_frame_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vg_frame_bench.cpp DEPS vg)
# cairo is a peer in the frame benchmark only; nothing else links it.
if(TARGET vg_frame_bench)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(VG_BENCH_CAIRO QUIET IMPORTED_TARGET cairo)
  endif()
  if(VG_BENCH_CAIRO_FOUND)
    target_link_libraries(vg_frame_bench PRIVATE PkgConfig::VG_BENCH_CAIRO)
    target_compile_definitions(vg_frame_bench PRIVATE VG_FRAME_BENCH_CAIRO)
  else()
    message(STATUS "cairo not found: vg_frame_bench runs without its cairo rows")
  endif()
endif()
