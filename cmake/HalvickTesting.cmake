# halvick_add_test(NAME name SOURCES ... LIBS ... [TIMEOUT seconds] [RUN_SERIAL])
# One GoogleTest executable; every discovered case gets a CTest timeout so a
# hung test never hangs CI.
if(HALVICK_BUILD_TESTS)
  enable_testing()
  include(GoogleTest)
endif()

# Test code is built without optimisation: it compiles a good deal faster (the
# suite's programs are most of the build), and what the tests drive, the
# program's own libraries, keeps the build type's optimisation. The test
# programs, each of which links most of the program, link with lld, a few
# times faster than the system's linker; the programs themselves keep it.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld HALVICK_TESTS_LINK_WITH_LLD)
function(halvick_test_code target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  get_target_property(type ${target} TYPE)
  if(HALVICK_TESTS_LINK_WITH_LLD AND type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()

function(halvick_add_test)
  if(NOT HALVICK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "RUN_SERIAL" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  halvick_test_code(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Helpers every test may use (a temporary folder of its own).
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # RUN_SERIAL: cases that cannot share the machine with others (media
  # playback of the web engine).
  set(T_SERIAL FALSE)
  if(T_RUN_SERIAL)
    set(T_SERIAL TRUE)
  endif()
  # The window tests' watchdog reads the timeout: it ends a hung case with a
  # word of its own a little before CTest would end it without one.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT ${T_TIMEOUT} RUN_SERIAL ${T_SERIAL} ENVIRONMENT HV_TEST_TIMEOUT_SECONDS=${T_TIMEOUT})
endfunction()
