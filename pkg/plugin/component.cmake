# The per-instance component (included by CMakeLists.txt). Its tests use the
# fixture's processors; those over the product's processors live with the
# product.
zelmor_library(plugin SOURCES component.cpp programs.cpp process.cpp DEPS plugin_api cacheline state vst3 text)
zelmor_test(plugin_component_test SOURCES component_test.cpp programs_test.cpp process_test.cpp
            DEPS plugin vst3test)
zelmor_test(plugin_alloc_test SOURCES alloc_test.cpp DEPS plugin vst3test alloccount)
zelmor_test(plugin_stress_test SOURCES stress_test.cpp DEPS plugin vst3test TSAN)
