# The Windows DLLs are cross-built with mingw-w64 (cmake/toolchains/) and tested
# under Wine. The oracle libraries, the benchmark library and Qt exist only for
# the build machine, so the editor, the benchmarks and the tests that call an
# oracle stay out; GoogleTest is compiled from Debian's sources.
set(QRN_BUILD_EDITOR OFF)
set(QRN_BUILD_BENCH OFF)
find_program(QRN_DLLTOOL ${QRN_MINGW_TRIPLE}-dlltool REQUIRED)
# The DLLs' version resources, compiled by the toolchain's windres.
enable_language(RC)

if(BUILD_TESTING)
  set(QRN_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH
      "GoogleTest sources compiled for the Windows test programs")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own CMake files name the targets GTest::gtest and GTest::gtest_main.
  add_subdirectory(${QRN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# The holder and year of the Debian packages' copyright, for the DLLs' own.
set(copyright_file ${PROJECT_SOURCE_DIR}/packaging/debian/copyright)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${copyright_file})
file(STRINGS ${copyright_file} copyright_line REGEX "^Copyright: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright: " "" QRN_RC_COPYRIGHT_YEARS_HOLDER "${copyright_line}")
string(REGEX REPLACE "^[0-9, -]+ " "" QRN_RC_COMPANY "${QRN_RC_COPYRIGHT_YEARS_HOLDER}")
if(NOT QRN_RC_COMPANY)
  message(FATAL_ERROR "packaging/debian/copyright names no copyright holder")
endif()

# qrn_windows_version_resource(<target> <description>)
# Gives the DLL a version resource (cmake/version.rc.in): the project's version as
# file and product version, and the DLL's own name and description.
function(qrn_windows_version_resource target description)
  set(QRN_RC_NAME ${target})
  set(QRN_RC_FILE_NAME ${target}.dll)
  set(QRN_RC_DESCRIPTION "${description}")
  set(QRN_RC_COPYRIGHT "Copyright (C) ${QRN_RC_COPYRIGHT_YEARS_HOLDER}. All rights reserved.")
  set(tweak 0)
  if(PROJECT_VERSION_TWEAK)
    set(tweak ${PROJECT_VERSION_TWEAK})
  endif()
  set(QRN_RC_VERSION_NUMBERS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${tweak}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# qrn_windows_dll(<target> DESCRIPTION <text>)
# Names the DLL and its import library after the library itself (qrncrypto.dll,
# qrncrypto.lib) and exports its entry points under their plain names (no @N
# that __stdcall adds on 32-bit). Beside the DLL lands its .def file, and the
# import library is rebuilt from it (see windows_import_library.cmake). The DLL
# carries a version resource with the one-line DESCRIPTION.
function(qrn_windows_dll target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  qrn_windows_version_resource(${target} "${ARG_DESCRIPTION}")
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
