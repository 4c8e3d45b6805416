# halvick_add_test(NAME name SOURCES ... LIBS ... [TIMEOUT seconds] [ONE_AT_A_TIME | LOCK name] [FIRST])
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
  cmake_parse_arguments(T "ONE_AT_A_TIME;FIRST" "NAME;TIMEOUT;LOCK" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  halvick_test_code(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Helpers every test may use (a temporary folder of its own).
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # ONE_AT_A_TIME: cases that each start web engines or a whole main
  # window; two of them at once starve each other on a small machine. They
  # run one at a time among themselves, beside the other tests (each window
  # test has a display of its own).
  # LOCK: one at a time among themselves only, beside every other test (the
  # long steps: each starts the whole program and the simulator, and they
  # count repaints and memory, not time). FIRST: cases long enough that,
  # started last, they would keep one core busy after the others are done.
  set(T_PROPS "")
  if(T_ONE_AT_A_TIME)
    list(APPEND T_PROPS RESOURCE_LOCK halvick_one_at_a_time)
  elseif(T_LOCK)
    list(APPEND T_PROPS RESOURCE_LOCK ${T_LOCK})
  endif()
  if(T_FIRST)
    list(APPEND T_PROPS COST 1000)
  endif()
  # The window tests' watchdog reads the timeout: it ends a hung case with a
  # word of its own a little before CTest would end it without one.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT ${T_TIMEOUT} ${T_PROPS} ENVIRONMENT HV_TEST_TIMEOUT_SECONDS=${T_TIMEOUT})
endfunction()
