include(GoogleTest)

# qrn_test_paths(<target> <PUBLIC|PRIVATE>)
# Tells test code where the calling folder's tests/data/ and the output bin/ folder are.
function(qrn_test_paths target scope)
  target_compile_definitions(${target} ${scope}
    QRN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QRN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# qrn_keep_platform_sources(<list var>)
# Platform pieces sit beside each other as <piece>_posix.cpp and <piece>_windows.cpp;
# keeps the ones of the platform being built for.
function(qrn_keep_platform_sources var)
  set(sources ${${var}})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# qrn_drop_host_only_sources(<support list var> <test list var>)
# Removes the test sources that need the build machine itself, directly or
# through a support header whose source does: an oracle library (OpenSSL,
# libgcrypt, libmcrypt) or a POSIX facility (processes, capabilities, file
# modes, mounts). A Windows build has neither.
function(qrn_drop_host_only_sources support_var tests_var)
  set(headers "openssl/" "gcrypt\\.h" "mcrypt\\.h" "unistd\\.h" "sys/" "linux/")
  set(kept_support ${${support_var}})
  set(dropped_any TRUE)
  while(dropped_any)
    set(dropped_any FALSE)
    list(JOIN headers "|" alternatives)
    foreach(src IN LISTS kept_support)
      string(REGEX REPLACE "\\.cpp$" ".h" header ${src})
      set(hits)
      foreach(file IN ITEMS ${src} ${header})
        if(EXISTS ${file})
          file(STRINGS ${file} found REGEX "^#include [<\"](${alternatives})")
          list(APPEND hits ${found})
        endif()
      endforeach()
      if(hits)
        list(REMOVE_ITEM kept_support ${src})
        get_filename_component(name ${src} NAME_WE)
        list(APPEND headers "support/${name}\\.h")
        set(dropped_any TRUE)
      endif()
    endforeach()
  endwhile()
  list(JOIN headers "|" alternatives)
  set(kept_tests)
  foreach(src IN LISTS ${tests_var})
    file(STRINGS ${src} hits REGEX "^#include [<\"](${alternatives})")
    if(NOT hits)
      list(APPEND kept_tests ${src})
    endif()
  endforeach()
  set(${support_var} ${kept_support} PARENT_SCOPE)
  set(${tests_var} ${kept_tests} PARENT_SCOPE)
endfunction()

# qrn_add_gtests(<prefix> LIBS <libs...>)
# Each tests/*_test.cpp of the calling folder becomes one GoogleTest program.
# Sources in tests/support/ are shared by all of them. Known-answer files live in
# tests/data/ and reach the tests as QRN_TEST_DATA_DIR.
function(qrn_add_gtests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(QRN_FUZZ OR NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(WIN32)
    qrn_drop_host_only_sources(support tests)
  endif()
  # The shared test sources are compiled once, not once per test program.
  set(support_lib)
  if(support)
    set(support_lib ${prefix}_test_support)
    add_library(${support_lib} STATIC ${support})
    target_include_directories(${support_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_link_libraries(${support_lib} PUBLIC ${ARG_LIBS} GTest::gtest)
    qrn_test_paths(${support_lib} PUBLIC)
  endif()
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${support_lib} ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    qrn_test_paths(${target} PRIVATE)
    qrn_register_gtest(${target} ${prefix})
  endforeach()
endfunction()

# qrn_register_gtest(<target> <label>)
function(qrn_register_gtest target label)
  if(CMAKE_CROSSCOMPILING)
    # One emulator start per program rather than one per test case.
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS ${label})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label})
  endif()
endfunction()

# qrn_add_windows_gtests(<prefix> LIBS <libs...>)
# Each tests/windows/*_test.cpp becomes a GoogleTest program of the Windows
# builds. They link the DLL itself, through its import library, to test what
# only the DLL has: its loader notifications, its export table, its calling
# conventions and the Windows file system.
function(qrn_add_windows_gtests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT WIN32 OR NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/*_test.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_windows_${name})
    add_executable(${target} ${src})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    qrn_register_gtest(${target} ${prefix})
  endforeach()
endfunction()

# qrn_add_fuzzers(<prefix> LIBS <libs...>)
# Each fuzz/*_fuzz.cpp becomes a libFuzzer program, run by ctest for QRN_FUZZ_SECONDS
# over a scratch corpus seeded from fuzz/corpus/<name>/.
function(qrn_add_fuzzers prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT QRN_FUZZ OR NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(src IN LISTS fuzzers)
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
    file(MAKE_DIRECTORY ${scratch})
    add_test(NAME ${target}
      COMMAND ${target} -max_total_time=${QRN_FUZZ_SECONDS} -rss_limit_mb=2048
              -print_final_stats=1 ${scratch} ${seeds})
    set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 600)
  endforeach()
endfunction()

# qrn_add_bench(<target> LIBS <libs...>)
# One Google Benchmark program from every bench/*.cpp of the calling folder.
function(qrn_add_bench target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT QRN_BUILD_BENCH)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# qrn_public_library(<name> [DESCRIPTION <text>] [REQUIRES <public library>...])
# Gives a shared library its ABI version and its public header folder include/<name>/,
# and installs it for callers: the library (runtime component <name>), and in the dev
# component its headers, its link name, <name>.pc and the CMake package <name>::<name>,
# which finds the public libraries it REQUIRES. Both files locate the installation
# relative to themselves, so a tree unpacked anywhere works.
function(qrn_public_library name)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "REQUIRES" ${ARGN})
  set_target_properties(${name} PROPERTIES
    VERSION ${QRN_LIB_VERSION} SOVERSION ${QRN_LIB_SOVERSION})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(QRN_FUZZ)
    return()
  endif()
  if(NOT WIN32)
    set(exports_map ${PROJECT_SOURCE_DIR}/cmake/c-exports-only.map)
    target_link_options(${name} PRIVATE -Wl,--version-script=${exports_map})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports_map})
  endif()
  # Each public header must stand alone for a C caller.
  if(BUILD_TESTING)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/${name}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(header_name ${header} NAME_WE)
      add_test(NAME ${name}_header_${header_name}_as_c
        COMMAND ${CMAKE_C_COMPILER} -std=c99 -pedantic -Wall -Wextra -Werror -fsyntax-only
                -x c ${header})
      set_tests_properties(${name}_header_${header_name}_as_c PROPERTIES LABELS ${name})
    endforeach()
  endif()

  set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  install(TARGETS ${name} EXPORT ${name}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${name} NAMELINK_COMPONENT dev)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/${name}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
  install(EXPORT ${name}Targets NAMESPACE ${name}:: DESTINATION ${cmake_dir} COMPONENT dev)

  include(CMakePackageConfigHelpers)
  list(JOIN ARG_REQUIRES " " requires)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/package)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package-config.cmake.in
    ${generated}/${name}-config.cmake @ONLY)
  write_basic_package_version_file(${generated}/${name}-config-version.cmake
    VERSION ${QRN_LIB_VERSION} COMPATIBILITY SameMajorVersion)
  file(RELATIVE_PATH pc_to_prefix /prefix/${pc_dir} /prefix)
  set(description ${ARG_DESCRIPTION})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/library.pc.in ${generated}/${name}.pc @ONLY)
  install(FILES ${generated}/${name}-config.cmake ${generated}/${name}-config-version.cmake
    DESTINATION ${cmake_dir} COMPONENT dev)
  install(FILES ${generated}/${name}.pc DESTINATION ${pc_dir} COMPONENT dev)
endfunction()
