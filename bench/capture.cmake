zor_benchmark(bench_capture SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_capture.cpp LIBS zor_editing)
