# The proofs that no input breaks a plug-in: every method swept over short
# and long texts with guard pages behind every string, and every failure a
# host can hand a plug-in.

kel_plugin_test(kel_guard_page_tests guard_page_test.cpp support/reference_model.cpp)
kel_every_path(kel_guard_page_tests)

# The host entries withheld or answered null, a long run of calls, and no
# resolver at all.
kel_plugin_test(kel_failure_path_tests failure_path_test.cpp)

# The plug-ins allocate nothing but KelText's result buffer: no allocator
# among what the modules import beyond its malloc and free (natively; on
# Win32 the DLL check compares the whole import list).
set(KEL_ALLOCATOR_KelText malloc free)
if(NOT WIN32)
  foreach(plugin ${KEL_PLUGINS})
    add_test(NAME native.no_allocator.${plugin}
             COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/check-imports $<TARGET_FILE:${plugin}> ${KEL_ALLOCATOR_${plugin}})
  endforeach()
endif()
