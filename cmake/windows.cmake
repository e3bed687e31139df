# The Windows DLLs are cross-built with mingw-w64 (cmake/toolchains/) and tested
# under Wine. The oracle libraries, the benchmark library and Qt exist only for
# the build machine, so the editor, the benchmarks and the tests that call an
# oracle stay out; GoogleTest is compiled from Debian's sources.
set(QRN_BUILD_EDITOR OFF)
set(QRN_BUILD_BENCH OFF)
find_program(QRN_DLLTOOL ${QRN_MINGW_TRIPLE}-dlltool REQUIRED)

if(BUILD_TESTING)
  set(QRN_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH
      "GoogleTest sources compiled for the Windows test programs")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own CMake files name the targets GTest::gtest and GTest::gtest_main.
  add_subdirectory(${QRN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# qrn_windows_dll(<target>)
# Names the DLL and its import library after the library itself (qrncrypto.dll,
# qrncrypto.lib) and exports its entry points under their plain names (no @N
# that __stdcall adds on 32-bit). Beside the DLL lands its .def file, and the
# import library is rebuilt from it (see windows_import_library.cmake).
function(qrn_windows_dll target)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".lib")
  set(linker_def ${CMAKE_CURRENT_BINARY_DIR}/${target}.linker.def)
  target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--output-def,${linker_def})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DLINKER_DEF=${linker_def}
            -DDEF=$<TARGET_FILE_DIR:${target}>/${target}.def
            -DDLL_NAME=$<TARGET_FILE_NAME:${target}>
            -DIMPORT_LIBRARY=$<TARGET_LINKER_FILE:${target}>
            -DDLLTOOL=${QRN_DLLTOOL}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_import_library.cmake
    VERBATIM)
endfunction()
