# How plug-in code is compiled and how a plug-in is linked, in one place.
#
# A plug-in runs no code of its own at load or unload, and nothing it holds
# asks for start-up work: no exceptions, no RTTI, no static constructors, no
# thread-local storage, and on Win32 no unwind tables, which the MinGW
# start-up files would otherwise register with whatever libgcc DLL is found
# in the host's process. So a Win32 plug-in is linked without the C
# runtime's start-up files and without any default library: entry point 0
# (the loader then calls nothing at attach or detach), the memory functions
# from msvcrt.dll, and libgcc's arithmetic helpers linked in from the static
# archive. Anything else the code comes to need (a guard for a function-local
# static, __cxa_*, a TLS helper) then fails to link instead of slipping in.
#
#   KEL_PLUGIN_FLAGS                the compile options of plug-in code
#   kel_plugin_code(TARGET)         applies them, with warnings as errors, to
#                                   a target holding plug-in code (an object
#                                   library the plug-ins are linked from)
#   kel_link_without_startup(TARGET)
#                                   the Win32 link of a DLL with no start-up
#                                   code (nothing on other platforms)
#   kel_add_plugin(TARGET OUTPUT_NAME SOURCES...)
#                                   a plug-in module OUTPUT_NAME.dll / .so
#                                   from sources and $<TARGET_OBJECTS:...>,
#                                   compiled and linked as above
#
# Include after kel_strict is defined.

set(KEL_PLUGIN_FLAGS -fno-exceptions -fno-rtti -fvisibility=hidden)
if(WIN32)
  # i686 MinGW describes every frame in .eh_frame for the DWARF-2 unwinder
  # even without exceptions; those tables are what the start-up code
  # registers. Nothing unwinds through plug-in code, so it needs none.
  list(APPEND KEL_PLUGIN_FLAGS -fno-asynchronous-unwind-tables -fno-unwind-tables)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND KEL_PLUGIN_FLAGS -Wglobal-constructors -Wexit-time-destructors)
endif()

function(kel_plugin_code target)
  target_compile_options(${target} PRIVATE ${KEL_PLUGIN_FLAGS})
  kel_strict(${target})
endfunction()

function(kel_link_without_startup target)
  if(NOT WIN32)
    return()
  endif()
  # -nostdlib drops the start-up objects (crt*, crtbegin/crtend) and every
  # default library; an entry point of 0 tells the loader there is nothing
  # to call. -s and no timestamp keep the DLL byte-for-byte reproducible.
  target_link_options(${target} PRIVATE -nostdlib -Wl,--entry=0 -s -Wl,--no-insert-timestamp)
  target_link_libraries(${target} PRIVATE msvcrt gcc)
endfunction()

function(kel_add_plugin target output_name)
  add_library(${target} MODULE ${ARGN})
  kel_plugin_code(${target})
  kel_link_without_startup(${target})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${output_name})
endfunction()
