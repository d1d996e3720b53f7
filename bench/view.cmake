zor_benchmark(bench_view SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_view.cpp LIBS zor_view)
