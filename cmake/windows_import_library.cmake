# Run by cmake -P after a DLL is linked with --kill-at: turns the linker's list of
# exports into the .def file that ships with the DLL and builds the import
# library from it.
#
# The linker writes a __stdcall entry as "name = name@N", an alias that would
# give the import library the symbol _name, while a caller compiled with the
# header's __stdcall asks for _name@N. Written as "name@N" and passed through
# dlltool --kill-at, the import library holds _name@N and imports the plain name
# that the DLL exports. On 64-bit Windows there is no @N and nothing changes.
#
# Variables: LINKER_DEF, DEF, DLL_NAME, IMPORT_LIBRARY, DLLTOOL.
file(STRINGS ${LINKER_DEF} lines)
set(content "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^([ \t]*)[A-Za-z_0-9]+ = ([A-Za-z_0-9]+@[0-9]+)" "\\1\\2" line "${line}")
  string(APPEND content "${line}\n")
endforeach()
file(WRITE ${DEF} "${content}")
execute_process(
  COMMAND ${DLLTOOL} --kill-at --input-def ${DEF} --dllname ${DLL_NAME}
          --output-lib ${IMPORT_LIBRARY}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dlltool could not build ${IMPORT_LIBRARY}")
endif()
