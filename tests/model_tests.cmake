# The reference model, held against hand-worked answers and, over every
# small input, against the loaded plug-ins (both configurations).
kel_plugin_test(kel_model_tests model_test.cpp support/reference_model.cpp)
kel_every_path(kel_model_tests)
