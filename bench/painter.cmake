zor_benchmark(bench_painter SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_painter.cpp LIBS zor_view)
