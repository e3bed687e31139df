include(GoogleTest)

# qrn_test_paths(<target> <PUBLIC|PRIVATE>)
# Tells test code where the calling folder's tests/data/ and the output bin/ folder are.
function(qrn_test_paths target scope)
  target_compile_definitions(${target} ${scope}
    QRN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QRN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# qrn_add_gtests(<prefix> LIBS <libs...>)
# Each tests/*_test.cpp of the calling folder becomes one GoogleTest program.
# Sources in tests/support/ are shared by all of them. Known-answer files live in
# tests/data/ and reach the tests as QRN_TEST_DATA_DIR.
function(qrn_add_gtests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(QRN_FUZZ)
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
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
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${prefix})
  endforeach()
endfunction()

# qrn_add_fuzzers(<prefix> LIBS <libs...>)
# Each fuzz/*_fuzz.cpp becomes a libFuzzer program, run by ctest for QRN_FUZZ_SECONDS
# over a scratch corpus seeded from fuzz/corpus/<name>/.
function(qrn_add_fuzzers prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT QRN_FUZZ)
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
