# Third-party packages. Everything comes from Debian packages installed by
# scripts/deps.sh; libraries without CMake config files come through pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(BOTAN2 REQUIRED IMPORTED_TARGET botan-2)

if(HALVICK_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HALVICK_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
if(NOT TARGET PkgConfig::PUGIXML)
  pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
endif()

# wxWidgets has no imported target in this CMake: wrap what FindwxWidgets
# gives into one INTERFACE target for the window targets.
find_package(wxWidgets REQUIRED COMPONENTS core base adv html webview)
add_library(HalvickWx INTERFACE)
target_include_directories(HalvickWx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(HalvickWx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(HalvickWx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(HalvickWx INTERFACE ${wxWidgets_LIBRARIES})

pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
