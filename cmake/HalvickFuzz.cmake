# Fuzz targets for the readers of outside input: each is one source file
# with LLVMFuzzerTestOneInput that calls the real reader, and a small seed
# corpus in fuzz/corpus/<name>/.
#
# HALVICK_FUZZ (clang only; scripts/fuzz.sh configures build-fuzz/ so): every
# library is compiled with libFuzzer's coverage and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and each target becomes the libFuzzer program
# <name>_fuzz.
# Otherwise, with the tests: each target is built with the normal compiler
# and a small main that replays its corpus, <name>_replay, which CTest runs
# as fuzz_<name>; no clang needed.
option(HALVICK_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)

if(HALVICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HALVICK_FUZZ needs clang for C and C++ (scripts/fuzz.sh configures it)")
  endif()
  # Undefined behaviour ends the run like a crash, so that libFuzzer keeps
  # the input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# halvick_add_fuzz_target(NAME name SOURCES ... LIBS ...)
function(halvick_add_fuzz_target)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${F_NAME})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${F_NAME} has no corpus folder ${corpus}")
  endif()
  if(HALVICK_FUZZ)
    add_executable(${F_NAME}_fuzz ${F_SOURCES})
    target_link_libraries(${F_NAME}_fuzz PRIVATE ${F_LIBS})
    target_link_options(${F_NAME}_fuzz PRIVATE -fsanitize=fuzzer)
  elseif(HALVICK_BUILD_TESTS)
    add_executable(${F_NAME}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    add_test(NAME fuzz_${F_NAME} COMMAND ${F_NAME}_replay ${corpus})
    set_tests_properties(fuzz_${F_NAME} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
