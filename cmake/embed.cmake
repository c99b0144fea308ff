# zelmor_embed(TARGET target FILE path NAMESPACE ns SYMBOL name [LIMIT bytes])
# Turns a binary file into a byte array compiled into `target`:
#   namespace ns { extern const unsigned char name[]; extern const std::size_t nameSize; }
# The array is written at build time by CMake alone and rewritten whenever the
# file changes. LIMIT keeps only the first bytes (for tests of broken data).
include_guard(GLOBAL)

function(zelmor_embed)
  cmake_parse_arguments(ARG "" "TARGET;FILE;NAMESPACE;SYMBOL;LIMIT" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${ARG_TARGET}/${ARG_SYMBOL}.cpp)
  set(ZELMOR_EMBED_SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_file.cmake)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ARG_FILE} -DOUTPUT=${out}
            -DNAMESPACE=${ARG_NAMESPACE} -DSYMBOL=${ARG_SYMBOL} -DLIMIT=${ARG_LIMIT}
            -P ${ZELMOR_EMBED_SCRIPT}
    DEPENDS ${ARG_FILE} ${ZELMOR_EMBED_SCRIPT}
    COMMENT "Embedding ${ARG_FILE}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${out})
endfunction()
