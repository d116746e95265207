# The proofs that no input breaks a plug-in: every method swept over short
# and long texts with guard pages behind every string, and every failure a
# host or the allocator can hand a plug-in.

kel_test(kel_guard_page_tests guard_page_test.cpp)
target_link_libraries(kel_guard_page_tests PRIVATE kel_stand_in_host)
add_dependencies(kel_guard_page_tests KelInStr KelMid)

# The host entries withheld or answered null, a long run of calls, no
# resolver at all, and the confirmed search's scratch buffers refused. The
# last two need the cores linked in, with malloc and free wrapped at link
# time so that the test can refuse an allocation.
kel_test(kel_failure_path_tests failure_path_test.cpp failing_alloc.cpp support/unit_stubs.cpp
         $<TARGET_OBJECTS:kel_common_hooked> $<TARGET_OBJECTS:kel_search_core_hooked>
         $<TARGET_OBJECTS:kel_substring_core_hooked>)
target_link_libraries(kel_failure_path_tests PRIVATE kel_stand_in_host)
target_link_options(kel_failure_path_tests PRIVATE -Wl,--wrap=malloc)
add_dependencies(kel_failure_path_tests KelInStr KelMid)
