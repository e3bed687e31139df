# Run by cpack once it has written the packages (CPACK_POST_BUILD_SCRIPTS).
# CPack hands every package with a shared library under usr/lib maintainer scripts that
# call ldconfig. The library packages refresh the loader cache through dpkg's ldconfig
# trigger instead, so they carry no maintainer script: each is rebuilt here without
# them, its files, control fields and compression otherwise as CPack wrote them.
set(compressions gz gzip xz xz zst zstd)

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND dpkg-deb --field ${deb} Package
    OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT package IN_LIST CPACK_QRN_TRIGGERED_LIBRARY_PACKAGES)
    continue()
  endif()
  execute_process(COMMAND ar t ${deb}
    OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "data\\.tar\\.([a-z]+)" member "${members}")
  list(FIND compressions "${CMAKE_MATCH_1}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${deb}: unknown data compression in: ${members}")
  endif()
  math(EXPR at "${at} + 1")
  list(GET compressions ${at} compression)

  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(
    COMMAND dpkg-deb --root-owner-group -Z${compression} --build ${tree} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
