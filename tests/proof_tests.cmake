# The proofs that no input breaks a plug-in: every method swept over short
# and long texts with guard pages behind every string, and every failure a
# host or the allocator can hand a plug-in.

kel_plugin_test(kel_guard_page_tests guard_page_test.cpp)
kel_every_path(kel_guard_page_tests)

# The host entries withheld or answered null, a long run of calls, no
# resolver at all, and an allocator that refuses everything. The last two
# need the cores linked in, with malloc wrapped at link time so that the
# test can refuse every allocation.
kel_plugin_test(kel_failure_path_tests CORES failure_path_test.cpp failing_alloc.cpp support/unit_stubs.cpp
                $<TARGET_OBJECTS:kel_common_hooked> $<TARGET_OBJECTS:kel_search_core_hooked>
                $<TARGET_OBJECTS:kel_substring_core_hooked>)
target_link_options(kel_failure_path_tests PRIVATE -Wl,--wrap=malloc)
