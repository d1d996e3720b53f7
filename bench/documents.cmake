# The drawing program's File > Open of a large drawing and one element added to
# it, through the real control library as the program hosts it.
zor_benchmark(bench_documents CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_documents.cpp LIBS zor_draw_variant zor_model)
target_link_libraries(bench_documents PRIVATE zor_shell_test_headers)
# The control is registered from this program's own folder.
