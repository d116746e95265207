# How plug-in code is compiled and how a plug-in is linked, in one place.
#
# A plug-in runs no code of its own at load or unload, and nothing it holds
# asks for start-up work: no exceptions, no RTTI, no static constructors, no
# thread-local storage, and on Win32 no unwind tables, which the MinGW
# start-up files would otherwise register with whatever libgcc DLL is found
# in the host's process. So a Win32 plug-in is linked without the C
# runtime's start-up files and without any default library: entry point 0
# (the loader then calls nothing at attach or detach), the memory functions
# from msvcrt.dll, the process heap's from KERNEL32.dll, and libgcc's arithmetic helpers linked in from the static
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
#   kel_plugin_cores(SUFFIX [DEFINITIONS defs...] [OPTIONS opts...])
#                                   the object libraries kel_common${SUFFIX}
#                                   and kel_engine${SUFFIX} (the search
#                                   engine), compiled as plug-in code with
#                                   the given definitions and options: the
#                                   deliverables' (no suffix), the test
#                                   build's with its hooks, the fuzzer's
#                                   traced ones, the benchmark's per path
#   kel_plugins(SUFFIX [ONLY plugins...] [DEFINITIONS defs...] [OPTIONS opts...]
#               [OBJECTS objs...])
#                                   each plug-in of KEL_PLUGINS (or ONLY) as the module
#                                   NAME${SUFFIX}, from its method file and
#                                   the cores of the same suffix (made by
#                                   kel_plugin_cores), plus OBJECTS
#
# The files of a vector path are compiled for that path's instruction set
# and are only entered once the processor check has chosen the path; the
# rest is compiled for the plain target, which on Win32 is an i686 without
# SSE. Since a Windows host may call with the stack aligned to 4 bytes
# only, every function of plug-in code that keeps a vector on the stack
# realigns it itself.
#
# Include after kel_strict is defined.

# Each function and datum in a section of its own, so that a plug-in's link
# keeps only what REALPluginMain reaches.
set(KEL_PLUGIN_FLAGS -fno-exceptions -fno-rtti -fvisibility=hidden -ffunction-sections -fdata-sections)
if(WIN32)
  # i686 MinGW describes every frame in .eh_frame for the DWARF-2 unwinder
  # even without exceptions; those tables are what the start-up code
  # registers. Nothing unwinds through plug-in code, so it needs none.
  list(APPEND KEL_PLUGIN_FLAGS -fno-asynchronous-unwind-tables -fno-unwind-tables)
  # A short line's plain pass is a loop of a few instructions; where the
  # link happens to place it across a 64-byte line, it ran 1.7 times as
  # long. Loops start on 32 bytes, so that such a loop lies in one line.
  list(APPEND KEL_PLUGIN_FLAGS -falign-loops=32)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND KEL_PLUGIN_FLAGS -Wglobal-constructors -Wexit-time-destructors)
endif()
if(WIN32)
  list(APPEND KEL_PLUGIN_FLAGS -mincoming-stack-boundary=2 -mpreferred-stack-boundary=2)
else()
  # The native build is called misaligned too, by the test that proves the
  # realignment; clang has no incoming-boundary option, so every function
  # realigns.
  list(APPEND KEL_PLUGIN_FLAGS -mstackrealign)
endif()

set(KEL_COMMON_SOURCES common/host_boundary.cpp common/code_paths.cpp common/sjis.cpp common/sjis_sse2.cpp
                       common/sjis_avx2.cpp)
set(KEL_ENGINE_SOURCES search/portable_scans.cpp search/search_engine.cpp search/search_sse2.cpp
                       search/search_avx2.cpp)
list(TRANSFORM KEL_COMMON_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
list(TRANSFORM KEL_ENGINE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
set(KEL_SSE2_SOURCES ${KEL_COMMON_SOURCES} ${KEL_ENGINE_SOURCES})
list(FILTER KEL_SSE2_SOURCES INCLUDE REGEX "_sse2[.]cpp$")
set(KEL_AVX2_SOURCES ${KEL_COMMON_SOURCES} ${KEL_ENGINE_SOURCES})
list(FILTER KEL_AVX2_SOURCES INCLUDE REGEX "_avx2[.]cpp$")

# The plug-ins: each one's method file, with its table and PluginEntry, and
# the cores it links. KelMid needs no search engine.
set(KEL_PLUGINS KelInStr KelMid KelText)
set(KEL_METHODS_KelInStr ${CMAKE_SOURCE_DIR}/search/search_methods.cpp)
set(KEL_METHODS_KelMid ${CMAKE_SOURCE_DIR}/substring/substring_methods.cpp)
set(KEL_METHODS_KelText ${CMAKE_SOURCE_DIR}/text/text_methods.cpp ${CMAKE_SOURCE_DIR}/text/result_buffer.cpp)
set(KEL_CORES_KelInStr kel_common kel_engine)
set(KEL_CORES_KelMid kel_common)
set(KEL_CORES_KelText kel_common kel_engine)

function(kel_plugin_code target)
  target_compile_options(${target} PRIVATE ${KEL_PLUGIN_FLAGS})
  kel_strict(${target})
endfunction()

function(kel_plugin_cores suffix)
  cmake_parse_arguments(CORES "" "" "DEFINITIONS;OPTIONS" ${ARGN})
  set(common ${KEL_COMMON_SOURCES})
  # The compile-time proofs of the byte forms cost seconds, and hold no
  # code: they are compiled with the deliverables' cores alone.
  if(suffix STREQUAL "")
    list(APPEND common ${CMAKE_SOURCE_DIR}/common/lane_proofs.cpp)
  endif()
  add_library(kel_common${suffix} OBJECT ${common})
  add_library(kel_engine${suffix} OBJECT ${KEL_ENGINE_SOURCES})
  foreach(core kel_common${suffix} kel_engine${suffix})
    kel_plugin_code(${core})
    target_compile_definitions(${core} PRIVATE ${CORES_DEFINITIONS})
    target_compile_options(${core} PRIVATE ${CORES_OPTIONS})
    set_source_files_properties(${KEL_SSE2_SOURCES} TARGET_DIRECTORY ${core} PROPERTIES COMPILE_OPTIONS -msse2)
    set_source_files_properties(${KEL_AVX2_SOURCES} TARGET_DIRECTORY ${core} PROPERTIES COMPILE_OPTIONS
                                "-mavx2;-mpopcnt;-mbmi")
  endforeach()
endfunction()

function(kel_plugins suffix)
  cmake_parse_arguments(PLUGINS "" "" "ONLY;DEFINITIONS;OPTIONS;OBJECTS" ${ARGN})
  set(plugins ${KEL_PLUGINS})
  if(PLUGINS_ONLY)
    set(plugins ${PLUGINS_ONLY})
  endif()
  foreach(plugin ${plugins})
    set(objects)
    foreach(core ${KEL_CORES_${plugin}})
      list(APPEND objects $<TARGET_OBJECTS:${core}${suffix}>)
    endforeach()
    kel_add_plugin(${plugin}${suffix} ${plugin}${suffix} ${KEL_METHODS_${plugin}} ${objects} ${PLUGINS_OBJECTS})
    target_compile_definitions(${plugin}${suffix} PRIVATE ${PLUGINS_DEFINITIONS})
    target_compile_options(${plugin}${suffix} PRIVATE ${PLUGINS_OPTIONS})
  endforeach()
endfunction()

function(kel_link_without_startup target)
  if(NOT WIN32)
    return()
  endif()
  # -nostdlib drops the start-up objects (crt*, crtbegin/crtend) and every
  # default library; an entry point of 0 tells the loader there is nothing
  # to call. -s and no timestamp keep the DLL byte-for-byte reproducible.
  target_link_options(${target} PRIVATE -nostdlib -Wl,--entry=0 -s -Wl,--no-insert-timestamp -Wl,--gc-sections)
  target_link_libraries(${target} PRIVATE msvcrt kernel32 gcc)
endfunction()

function(kel_add_plugin target output_name)
  add_library(${target} MODULE ${ARGN})
  kel_plugin_code(${target})
  kel_link_without_startup(${target})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${output_name})
  if(NOT WIN32)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
  endif()
endfunction()
