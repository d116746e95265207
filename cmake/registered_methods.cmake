# What each DLL registers, in order, read from docs/host.md's table
# ("| DLL | Registers, in order |"), so that the version resources and
# kelcall's knowledge of which DLL holds which method follow the one list
# a user reads. Sets KEL_REGISTERED_DLLS (KelInStr;KelMid;KelText, in the
# table's order) and, for each, KEL_REGISTERED_METHODS_<name> (its method
# names, in registration order). A table that is missing or names no method
# stops the configure step.
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/host.md kel_host_lines ENCODING UTF-8)
set(KEL_REGISTERED_DLLS "")
set(kel_in_table FALSE)
foreach(kel_line IN LISTS kel_host_lines)
  if(kel_line MATCHES "^ *[|] DLL [|] Registers, in order [|]$")
    set(kel_in_table TRUE)
  elseif(kel_in_table AND NOT kel_line MATCHES "^ *[|]")
    set(kel_in_table FALSE)
  elseif(kel_in_table AND kel_line MATCHES "^ *[|] *`([A-Za-z]+)[.]dll` *[|] *(.*[^ ]) *[|]$")
    set(kel_dll ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "`[A-Za-z_]+`" kel_names "${CMAKE_MATCH_2}")
    list(TRANSFORM kel_names REPLACE "`" "")
    if(NOT kel_names)
      message(FATAL_ERROR "docs/host.md: the row of ${kel_dll}.dll names no method")
    endif()
    list(APPEND KEL_REGISTERED_DLLS ${kel_dll})
    set(KEL_REGISTERED_METHODS_${kel_dll} ${kel_names})
  endif()
endforeach()
if(NOT KEL_REGISTERED_DLLS)
  message(FATAL_ERROR "docs/host.md has no table of what each DLL registers")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/host.md)
unset(kel_host_lines)
unset(kel_in_table)
