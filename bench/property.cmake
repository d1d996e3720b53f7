# The property command on the 100,000-element sheet with a parts list, through
# the real control library as the program hosts it.
zor_benchmark(bench_property CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_property.cpp LIBS zor_draw_variant zor_model)
target_link_libraries(bench_property PRIVATE zor_shell_test_headers)
# The control is registered from this program's own folder.
