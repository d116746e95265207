# The reference model, held against hand-worked answers and, over every
# small input, against the loaded plug-ins (both configurations).
kel_test(kel_model_tests model_test.cpp support/reference_model.cpp)
target_link_libraries(kel_model_tests PRIVATE kel_stand_in_host)
add_dependencies(kel_model_tests KelInStr KelMid)
